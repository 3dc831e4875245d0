-- Reference store database (브렐포스식음원본.MDB): the structure a missing store database is copied
-- from and the structure the schema utility brings a store database up to.
-- The file is SQLite; every declared column type is a Jet type word, which SQLite keeps verbatim,
-- so type and text length survive for the schema utility.
--
-- Comments stay outside the CREATE statements: SQLite keeps a statement's text in the schema.

BEGIN;

-- One row per terminal, keyed by store code (4 digits) and POS number (2 digits): every column the
-- settings save writes and the load reads back, in the order the save writes them.
-- - Texts are at least as wide as their edit box limit or longest list item.
-- - Scale prefixes and price positions keep their leading zero ("07"): text, never numbers.
-- - SHORT holds a check box written as the number 0 or 1, TEXT(1) one written as the text "0"/"1";
--   핀 and 영수증인쇄장수 are small numbers; kiosk font colours are Windows RGB values (LONG).
-- - The eight printer control codes are three decimal digits per byte ("027033032"); a model
--   without codes leaves them empty rather than NULL.
-- - Memo columns are declared LONGTEXT, Jet's other name for MEMO: the word MEMO would give them
--   numeric affinity in SQLite, and a receipt text of just "0123" would come back as 123.

CREATE TABLE 환경설정 (
    매장코드 TEXT(4) NOT NULL,
    POSID TEXT(2) NOT NULL,
    매장명 TEXT(50),
    매장전화 TEXT(30),
    포스타입 TEXT(10),
    신용카드승인유형 TEXT(20),
    기본준비금액 TEXT(10),
    전자저울시작코드01 TEXT(10),
    전자저울시작코드02 TEXT(10),
    전자저울시작코드03 TEXT(10),
    전자저울금액위치01 TEXT(10),
    전자저울금액위치02 TEXT(10),
    전자저울금액위치03 TEXT(10),
    점서버IP TEXT(50),
    점서버DB종류 TEXT(10),
    본점서버IP TEXT(50),
    본점서버DB이름 TEXT(50),
    고객서버IP TEXT(50),
    고객서버DB이름 TEXT(50),
    백업서버IP TEXT(50),
    프린터종류 TEXT(20),
    프린터포트 TEXT(10),
    프린터파라미터 TEXT(20),
    스캐너포트1 TEXT(10),
    스캐너파라미터1 TEXT(20),
    스캐너포트2 TEXT(10),
    스캐너파라미터2 TEXT(20),
    계량저울로사용 TEXT(1),
    모바일계산서IP TEXT(50),
    모바일계산서종류 TEXT(20),
    모바일계산서포트 TEXT(10),
    MSR2트랙시작코드 TEXT(10),
    MSR2트랙종료코드 TEXT(10),
    고객카드리더기포트 TEXT(10),
    교통카드리더기포트 TEXT(10),
    돈통포트 TEXT(20),
    핀 SHORT,
    가로확대제어코드 TEXT(100) DEFAULT '',
    가로확대해제코드 TEXT(100) DEFAULT '',
    세로확대제어코드 TEXT(100) DEFAULT '',
    세로확대해제코드 TEXT(100) DEFAULT '',
    가로세로확대제어 TEXT(100) DEFAULT '',
    가로세로확대해제 TEXT(100) DEFAULT '',
    영수증컷팅코드 TEXT(100) DEFAULT '',
    돈통열기코드 TEXT(100) DEFAULT '',
    고객카드시작위치 TEXT(5),
    고객카드길이 TEXT(5),
    고객카드식별문자 TEXT(10),
    현금고객포인트기준 TEXT(10),
    신용카드고객포인트기준 TEXT(10),
    현금영수증고객포인트기준 TEXT(10),
    현금고객포인트점수 TEXT(10),
    신용카드고객포인트점수 TEXT(10),
    현금영수증고객포인트점수 TEXT(10),
    상단내용 LONGTEXT,
    헤드내용 LONGTEXT,
    하단내용 LONGTEXT,
    상단확대 SHORT,
    로고인쇄 SHORT,
    부가세표시 SHORT,
    고객포인트표시 SHORT,
    고객코드표시 SHORT,
    합계금액확대 SHORT,
    영수증번호바코드로표시 SHORT,
    영수증번호인쇄안함 SHORT,
    좌측여백 TEXT(5),
    하단마진 TEXT(5),
    영수증드라이버로명판인쇄 TEXT(1),
    영수증드라이버명 TEXT(255),
    영수증하단배너인쇄 TEXT(1),
    영수증하단배너명 TEXT(255),
    영수증인쇄장수 BYTE,
    단말기번호 TEXT(20),
    밴사종류 TEXT(20),
    가맹점명 TEXT(50),
    가맹점대표 TEXT(30),
    가맹점주소 TEXT(100),
    사업자번호 TEXT(20),
    단말기연동승인 SHORT,
    단말기연동포트 TEXT(10),
    승인데몬연동 SHORT,
    현금영수증단말기번호 TEXT(20),
    현금영수증밴사종류 TEXT(20),
    원단위절사 SHORT,
    주문서에객수표시 SHORT,
    터치메뉴에단가표시 SHORT,
    주문서에헤드라인표시 SHORT,
    주문완료시계산서자동출력 SHORT,
    테이블이동시주방에알림 SHORT,
    주문서자동컷팅 SHORT,
    주문자선택 SHORT,
    주문테이블에메뉴표시 SHORT,
    카드결제시돈통열지않음 SHORT,
    동일주방출력품목모으기 SHORT,
    동일품목합산 SHORT,
    정산지자동출력안함 SHORT,
    대기번호시작 TEXT(10),
    대기번호종료 TEXT(10),
    주방프린터글자크기 TEXT(20),
    듀얼모니터 SHORT,
    동영상주소 TEXT(255),
    듀얼모니터딜레이타임 TEXT(10),
    세트주문시기본메뉴주방출력 TEXT(1),
    기본층 TEXT(10),
    반품사용 TEXT(1),
    고객포인트사용기준금액 TEXT(10),
    전자영수증사용 TEXT(1),
    메뉴확대 TEXT(1),
    계산완료시영수증자동인쇄 TEXT(1),
    주문만가능 TEXT(1),
    영수증딜레이타임 TEXT(20),
    영수증2장인쇄 TEXT(1),
    호출번호발행 TEXT(1),
    호출번호시작 TEXT(10),
    호출번호종료 TEXT(10),
    푸드코트명표시 TEXT(1),
    진동벨포트 TEXT(10),
    메인포스로사용 TEXT(1),
    모바일좌석점유동기화 TEXT(1),
    메뉴버튼크게 TEXT(1),
    키오스크종류 TEXT(20),
    주방프린터하단마진 TEXT(5),
    키오스크메뉴단가표시 TEXT(1),
    키오스크후불제주문 TEXT(1),
    키오스크동영상주소 TEXT(255),
    키오스크현금계산가능 TEXT(1),
    키오스크상품명위치 TEXT(10),
    키오스크상품명폰트 TEXT(50),
    키오스크상품명폰트크기 TEXT(10),
    키오스크상품명폰트굵게 TEXT(5),
    키오스크상품명폰트색깔 LONG,
    키오스크단가위치 TEXT(10),
    키오스크단가폰트 TEXT(50),
    키오스크단가폰트크기 TEXT(10),
    키오스크단가폰트굵게 TEXT(5),
    키오스크단가폰트색깔 LONG,
    키오스크대분류위치 TEXT(10),
    키오스크대분류폰트 TEXT(50),
    키오스크대분류폰트크기 TEXT(10),
    키오스크대분류폰트굵게 TEXT(5),
    키오스크대분류폰트색깔 LONG,
    대분류명칭 TEXT(50),
    메뉴선택명칭 TEXT(50),
    카드리더기위치 TEXT(10),
    카운터계산사용 TEXT(1),
    키오스크세로타입2 TEXT(1),
    키오스크초기화면타이머 TEXT(10),
    메뉴별커팅 TEXT(1),
    RF리더기사용 TEXT(1),
    자신층출력서버 TEXT(1),
    계산서서버IP TEXT(50),
    계산서서버포트 TEXT(10),
    계산서서버파라미터 TEXT(20),
    출력서버사용 TEXT(1),
    사원별정산안함 TEXT(1),
    층별테이블락 TEXT(1),
    스템프방문회수로처리 TEXT(1),
    신용승인자동요청 TEXT(1),
    기타옵션 LONGTEXT,
    PRIMARY KEY (매장코드, POSID)
);

-- POS terminals of the store and the business day each is in
CREATE TABLE POSID (
    매장코드 TEXT(4) NOT NULL,
    POSID TEXT(2) NOT NULL,
    POS명 TEXT(20),
    영업일자 TEXT(8),
    개점여부 BIT,
    마지막영수증번호 LONG,
    최종접속일시 DATETIME,
    PRIMARY KEY (매장코드, POSID)
);

-- Opening and closing of a business day per terminal
CREATE TABLE 개폐점 (
    매장코드 TEXT(4) NOT NULL,
    영업일자 TEXT(8) NOT NULL,
    POSID TEXT(2) NOT NULL,
    개점일시 DATETIME,
    폐점일시 DATETIME,
    준비금 CURRENCY,
    개점사원 TEXT(10),
    폐점사원 TEXT(10),
    마감여부 BIT,
    PRIMARY KEY (매장코드, 영업일자, POSID)
);

CREATE TABLE 사원 (
    매장코드 TEXT(4) NOT NULL,
    사원코드 TEXT(10) NOT NULL,
    사원명 TEXT(20),
    비밀번호 TEXT(20),
    권한등급 BYTE,
    휴대전화 TEXT(20),
    입사일자 DATETIME,
    시급 CURRENCY,
    퇴사여부 BIT,
    비고 LONGTEXT,
    PRIMARY KEY (매장코드, 사원코드)
);

-- Per-employee settlement at closing; 정산차수 counts settlements of the same day
CREATE TABLE 사원정산 (
    매장코드 TEXT(4) NOT NULL,
    영업일자 TEXT(8) NOT NULL,
    POSID TEXT(2) NOT NULL,
    사원코드 TEXT(10) NOT NULL,
    정산차수 SHORT NOT NULL,
    객수 LONG,
    총매출액 CURRENCY,
    할인액 CURRENCY,
    현금매출 CURRENCY,
    카드매출 CURRENCY,
    현금시재 CURRENCY,
    정산일시 DATETIME,
    PRIMARY KEY (매장코드, 영업일자, POSID, 사원코드, 정산차수)
);

CREATE TABLE 대분류 (
    매장코드 TEXT(4) NOT NULL,
    대분류코드 TEXT(4) NOT NULL,
    대분류명 TEXT(30),
    영문대분류명 TEXT(50),
    표시순서 SHORT,
    버튼색상 LONG,
    키오스크표시 BIT,
    PRIMARY KEY (매장코드, 대분류코드)
);

-- Products. The five flag columns are texts "0"/"1", as the empty-column clean-up writes them.
CREATE TABLE 상품코드 (
    매장코드 TEXT(4) NOT NULL,
    상품코드 TEXT(20) NOT NULL,
    상품명 TEXT(50),
    영문상품명 TEXT(50),
    대분류코드 TEXT(4),
    판매단가 CURRENCY,
    원가 CURRENCY,
    과세구분 TEXT(1),
    주방프린터번호 BYTE,
    표시순서 SHORT,
    버튼색상 LONG,
    할인율 SINGLE,
    포인트적용여부 TEXT(1),
    중량저울상품 TEXT(1),
    테이블화면에표시 TEXT(1),
    일괄DC제외상품 TEXT(1),
    재고적용여부 TEXT(1),
    재고수량 DOUBLE,
    상품설명 LONGTEXT,
    사용여부 BIT,
    등록일시 DATETIME,
    PRIMARY KEY (매장코드, 상품코드)
);

-- Dining tables by floor, with their place on the table screen (in twips)
CREATE TABLE 테이블정보 (
    매장코드 TEXT(4) NOT NULL,
    층 SHORT NOT NULL,
    테이블번호 SHORT NOT NULL,
    테이블명 TEXT(20),
    좌석수 BYTE,
    위치X LONG,
    위치Y LONG,
    폭 LONG,
    높이 LONG,
    사용여부 BIT,
    PRIMARY KEY (매장코드, 층, 테이블번호)
);

-- Sales: one header per receipt, one detail row per item
CREATE TABLE 매출헤더 (
    매장코드 TEXT(4) NOT NULL,
    영업일자 TEXT(8) NOT NULL,
    POSID TEXT(2) NOT NULL,
    영수증번호 TEXT(6) NOT NULL,
    매출일시 DATETIME,
    층 SHORT,
    테이블번호 SHORT,
    객수 SHORT,
    총매출액 CURRENCY,
    할인액 CURRENCY,
    실매출액 CURRENCY,
    부가세 CURRENCY,
    결제구분 TEXT(2),
    사원코드 TEXT(10),
    고객코드 TEXT(20),
    적립포인트 DOUBLE,
    반품여부 BIT,
    비고 LONGTEXT,
    PRIMARY KEY (매장코드, 영업일자, POSID, 영수증번호)
);

CREATE TABLE 매출내역 (
    매장코드 TEXT(4) NOT NULL,
    영업일자 TEXT(8) NOT NULL,
    POSID TEXT(2) NOT NULL,
    영수증번호 TEXT(6) NOT NULL,
    순번 SHORT NOT NULL,
    상품코드 TEXT(20),
    수량 DOUBLE,
    판매단가 CURRENCY,
    할인액 CURRENCY,
    매출액 CURRENCY,
    주방출력여부 BIT,
    주문옵션 LONGTEXT,
    PRIMARY KEY (매장코드, 영업일자, POSID, 영수증번호, 순번)
);

-- Sales of one product are looked up by product
CREATE INDEX 매출내역_상품코드 ON 매출내역 (매장코드, 상품코드);

-- Card approvals of a receipt
CREATE TABLE 카드승인 (
    매장코드 TEXT(4) NOT NULL,
    영업일자 TEXT(8) NOT NULL,
    POSID TEXT(2) NOT NULL,
    영수증번호 TEXT(6) NOT NULL,
    승인순번 SHORT NOT NULL,
    카드번호 TEXT(20),
    카드사명 TEXT(20),
    승인번호 TEXT(12),
    할부개월 BYTE,
    승인금액 CURRENCY,
    승인일시 DATETIME,
    밴사종류 TEXT(20),
    단말기번호 TEXT(20),
    취소여부 BIT,
    PRIMARY KEY (매장코드, 영업일자, POSID, 영수증번호, 승인순번)
);

COMMIT;
