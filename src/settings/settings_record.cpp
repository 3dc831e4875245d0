// The settings row of this terminal in the table 환경설정: read into the screen at start-up and written
// back by the save. Both directions are tables walked by one loop.
#include "settings/settings_record.h"
#include "common/conversions.h"
#include "common/message_form.h"
#include "devices/printer_codes.h"
#include "platform/db/connection.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "settings/controls.h"
#include "settings/extended_options.h"
#include "settings/local_config.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <cmath>

namespace {

using platform::RuntimeError;

// clang-format off
const ReadColumn kReadColumns[] = {
    {"매장코드", "매장코드", ReadRule::Text},
    {"POSID", "POSID", ReadRule::Text},
    {"매장명", "매장명", ReadRule::Text},
    {"매장전화", "매장전화", ReadRule::Text},
    {"포스타입", "포스타입", ReadRule::Text},
    {"신용카드승인유형", "신용카드승인유형", ReadRule::Text},
    {"기본준비금액", "기본준비금액", ReadRule::Text},
    {"전자저울시작코드01", "전자저울시작코드(0)", ReadRule::Text},
    {"전자저울시작코드02", "전자저울시작코드(1)", ReadRule::Text},
    {"전자저울시작코드03", "전자저울시작코드(2)", ReadRule::Text},
    {"전자저울금액위치01", "전자저울금액위치(0)", ReadRule::Text},
    {"전자저울금액위치02", "전자저울금액위치(1)", ReadRule::Text},
    {"전자저울금액위치03", "전자저울금액위치(2)", ReadRule::Text},
    {"점서버IP", "점서버IP", ReadRule::Text},
    {"점서버DB종류", "점서버DB종류", ReadRule::Text},
    {"본점서버IP", "본점서버IP", ReadRule::Text},
    {"본점서버DB이름", "본사서버DB이름", ReadRule::Text},
    {"고객서버IP", "고객관리서버IP", ReadRule::Text},
    {"고객서버DB이름", "고객서버DB이름", ReadRule::Text},
    {"백업서버IP", "백업서버IP", ReadRule::Text},
    {"프린터종류", "프린터종류", ReadRule::Text},
    {"프린터포트", "프린터포트", ReadRule::Text},
    {"프린터파라미터", "프린터파라미터", ReadRule::Text},
    {"모바일계산서IP", "모바일계산서IP", ReadRule::Text},
    {"모바일계산서종류", "모바일계산서종류", ReadRule::Text},
    {"모바일계산서포트", "모바일계산서포트", ReadRule::Text},
    {"스캐너포트1", "스캐너포트1", ReadRule::Text},
    {"스캐너파라미터1", "스캐너파라미터1", ReadRule::Text},
    {"스캐너포트2", "스캐너포트2", ReadRule::Text},
    {"스캐너파라미터2", "스캐너파라미터2", ReadRule::Text},
    {"계량저울로사용", "체크계량저울", ReadRule::Int},
    {"돈통포트", "돈통포트", ReadRule::Text},
    {"핀", "핀", ReadRule::Text},
    {"현금고객포인트기준", "현금고객포인트기준", ReadRule::Text},
    {"신용카드고객포인트기준", "카드고객포인트기준", ReadRule::Text},
    {"현금영수증고객포인트기준", "현금영수증고객포인트기준", ReadRule::Text},
    {"현금고객포인트점수", "현금고객포인트점수", ReadRule::Text},
    {"신용카드고객포인트점수", "카드고객포인트점수", ReadRule::Text},
    {"현금영수증고객포인트점수", "현금영수증고객포인트점수", ReadRule::Text},
    {"상단내용", "상단내용", ReadRule::Text},
    {"헤드내용", "헤드내용", ReadRule::Text},
    {"하단내용", "하단내용", ReadRule::Text},
    {"상단확대", "상단확대", ReadRule::Flag},
    {"로고인쇄", "로고인쇄", ReadRule::Flag},
    {"부가세표시", "부가세표시", ReadRule::Flag},
    {"고객포인트표시", "고객포인트표시", ReadRule::Flag},
    {"고객코드표시", "고객코드표시", ReadRule::Flag},
    {"합계금액확대", "합계금액확대", ReadRule::Flag},
    {"영수증번호바코드로표시", "영수증번호바코드로표시", ReadRule::Int},
    {"영수증번호인쇄안함", "영수증번호인쇄안함", ReadRule::Int},
    {"좌측여백", "좌측여백", ReadRule::Text},
    {"하단마진", "하단마진", ReadRule::Text},
    {"영수증드라이버로명판인쇄", "영수증드라이버로인쇄", ReadRule::Flag},
    {"영수증드라이버명", "영수증드라이버명", ReadRule::Text},
    {"영수증하단배너인쇄", "영수증하단배너인쇄", ReadRule::Flag},
    {"영수증하단배너명", "영수증하단배너명", ReadRule::Text},
    {"영수증인쇄장수", "체크신용카드2장인쇄", ReadRule::Two},
    {"단말기번호", "단말기번호", ReadRule::Text},
    {"가맹점명", "가맹점명", ReadRule::Text},
    {"가맹점대표", "가맹점대표", ReadRule::Text},
    {"가맹점주소", "가맹점주소", ReadRule::Text},
    {"사업자번호", "사업자번호", ReadRule::Text},
    {"밴사종류", "밴사종류", ReadRule::Text},
    {"단말기연동승인", "단말기연동승인", ReadRule::Int},
    {"단말기연동포트", "단말기연동포트", ReadRule::Text},
    {"승인데몬연동", "승인데몬연동", ReadRule::Flag},
    {"현금영수증단말기번호", "현금영수증단말기번호", ReadRule::Text},
    {"현금영수증밴사종류", "현금영수증밴사종류", ReadRule::Text},
    {"원단위절사", "원단위절사", ReadRule::Flag},
    {"주문서에객수표시", "주문서에객수표시", ReadRule::Flag},
    {"터치메뉴에단가표시", "터치메뉴에단가표시", ReadRule::Flag},
    {"주문서에헤드라인표시", "주문서에헤드라인표시", ReadRule::Flag},
    {"주문완료시계산서자동출력", "주문완료시계산서자동출력", ReadRule::Flag},
    {"테이블이동시주방에알림", "테이블이동시주방에알림", ReadRule::Flag},
    {"주문서자동컷팅", "주문서자동컷팅", ReadRule::Flag},
    {"주문자선택", "주문자선택", ReadRule::Int},
    {"주문테이블에메뉴표시", "주문테이블에메뉴표시", ReadRule::Flag},
    {"카드결제시돈통열지않음", "카드결제시돈통열지않음", ReadRule::Flag},
    {"동일주방출력품목모으기", "동일주방출력품목모으기", ReadRule::Flag},
    {"동일품목합산", "동일품목합산", ReadRule::Flag},
    {"정산지자동출력안함", "정산지자동출력안함", ReadRule::Flag},
    {"대기번호시작", "대기번호시작", ReadRule::Text},
    {"대기번호종료", "대기번호종료", ReadRule::Text},
    {"주방프린터글자크기", "주방프린터글자크기", ReadRule::Text},
    {"듀얼모니터", "듀얼모니터", ReadRule::Flag},
    {"동영상주소", "동영상주소", ReadRule::Text},
    {"듀얼모니터딜레이타임", "듀얼모니터딜레이타임", ReadRule::Text},
    {"세트주문시기본메뉴주방출력", "세트기본출력", ReadRule::Flag},
    {"기본층", "기본주문층", ReadRule::Text},
    {"반품사용", "반품사용", ReadRule::Flag},
    {"고객포인트사용기준금액", "포인트사용기준", ReadRule::Text},
    {"전자영수증사용", "체크전자영수증", ReadRule::Flag},
    {"메뉴확대", "체크메뉴확대", ReadRule::Flag},
    {"계산완료시영수증자동인쇄", "체크영수증자동인쇄", ReadRule::Flag},
    {"주문만가능", "체크주문만가능", ReadRule::Flag},
    {"영수증딜레이타임", "딜레이타임", ReadRule::Text},
    {"영수증2장인쇄", "체크영수증2장", ReadRule::Flag},
    {"호출번호발행", "호출번호발행", ReadRule::Flag},
    {"호출번호시작", "호출번호시작", ReadRule::Text},
    {"호출번호종료", "호출번호종료", ReadRule::Text},
    {"푸드코트명표시", "체크푸드코트명표시", ReadRule::Flag},
    {"진동벨포트", "진동벨호출기포트", ReadRule::Text},
    {"메인포스로사용", "체크메인", ReadRule::Flag},
    {"모바일좌석점유동기화", "체크좌석", ReadRule::Flag},
    {"메뉴버튼크게", "메뉴버튼크게", ReadRule::Flag},
    {"키오스크종류", "키오스크종류", ReadRule::Text},
    {"주방프린터하단마진", "주방프린터하단마진", ReadRule::Text},
    {"키오스크메뉴단가표시", "체크키오스크메뉴", ReadRule::Flag},
    {"키오스크후불제주문", "체크후불제주문", ReadRule::Flag},
    {"키오스크동영상주소", "키오스크동영상", ReadRule::Text},
    {"키오스크현금계산가능", "체크키오스크현금결제", ReadRule::Flag},
    {"키오스크상품명위치", "상품명위치", ReadRule::Text},
    {"키오스크상품명폰트", "상품명폰트명", ReadRule::Caption},
    {"키오스크상품명폰트크기", "상품명폰트크기", ReadRule::Caption},
    {"키오스크상품명폰트굵게", "상품명폰트명", ReadRule::Bold},
    {"키오스크상품명폰트색깔", "상품명폰트명", ReadRule::Colour},
    {"키오스크단가위치", "단가위치", ReadRule::Text},
    {"키오스크단가폰트", "단가폰트명", ReadRule::Caption},
    {"키오스크단가폰트크기", "단가폰트크기", ReadRule::Caption},
    {"키오스크단가폰트굵게", "단가폰트명", ReadRule::Bold},
    {"키오스크단가폰트색깔", "단가폰트명", ReadRule::Colour},
    {"키오스크대분류위치", "대분류위치", ReadRule::Text},
    {"키오스크대분류폰트", "대분류폰트명", ReadRule::Caption},
    {"키오스크대분류폰트크기", "대분류폰트크기", ReadRule::Caption},
    {"키오스크대분류폰트굵게", "대분류폰트명", ReadRule::Bold},
    {"키오스크대분류폰트색깔", "대분류폰트명", ReadRule::Colour},
    {"대분류명칭", "대분류명칭", ReadRule::Text},
    {"메뉴선택명칭", "메뉴명칭", ReadRule::Text},
    {"카드리더기위치", "카드리더기위치", ReadRule::Text},
    {"카운터계산사용", "카운터계산사용", ReadRule::Flag},
    {"키오스크초기화면타이머", "초기화면타이머", ReadRule::Text},
    {"메뉴별커팅", "체크메뉴별커팅", ReadRule::Flag},
    {"RF리더기사용", "체크RF", ReadRule::Flag},
    {"자신층출력서버", "체크자신층출력", ReadRule::Flag},
    {"계산서서버IP", "계산서서버IP", ReadRule::Text},
    {"계산서서버포트", "계산서서버포트", ReadRule::Text},
    {"계산서서버파라미터", "계산서서버파라미터", ReadRule::Text},
    {"출력서버사용", "체크주방서버", ReadRule::One},
    {"사원별정산안함", "체크사원정산안함", ReadRule::One},
    {"층별테이블락", "층별주문락", ReadRule::One},
    {"스템프방문회수로처리", "스템프방문회수처리", ReadRule::One},
    {"신용승인자동요청", "신용승인자동요청", ReadRule::One},
};

// WriteSettingsRow walks this table in order. Each entry adds one column to the insert, except the
// Codes entry, which adds as many columns as FillPrinterCodes returns. Order matters: 프린터종류 and 핀
// must come before the Codes entry, because that entry reads the model and pin captured from them;
// placed earlier, it would get an empty model and pin. Constants and the extended options name no
// control. The Codes entry names no column but still requires its control to exist.
const WriteColumn kWriteColumns[] = {
    {"매장코드", "매장코드", WriteRule::Trim},
    {"POSID", "POSID", WriteRule::Trim},
    {"매장명", "매장명", WriteRule::Trim},
    {"매장전화", "매장전화", WriteRule::Trim},
    {"포스타입", "포스타입", WriteRule::Trim},
    {"신용카드승인유형", "신용카드승인유형", WriteRule::Trim},
    {"기본준비금액", "기본준비금액", WriteRule::Trim},
    {"전자저울시작코드01", "전자저울시작코드(0)", WriteRule::TwoDigits},
    {"전자저울시작코드02", "전자저울시작코드(1)", WriteRule::TwoDigits},
    {"전자저울시작코드03", "전자저울시작코드(2)", WriteRule::TwoDigits},
    {"전자저울금액위치01", "전자저울금액위치(0)", WriteRule::TwoDigits},
    {"전자저울금액위치02", "전자저울금액위치(1)", WriteRule::TwoDigits},
    {"전자저울금액위치03", "전자저울금액위치(2)", WriteRule::TwoDigits},
    {"점서버IP", "점서버IP", WriteRule::Trim},
    {"점서버DB종류", "점서버DB종류", WriteRule::Trim},
    {"본점서버IP", "본점서버IP", WriteRule::Trim},
    {"본점서버DB이름", "본사서버DB이름", WriteRule::Trim},
    {"고객서버IP", "고객관리서버IP", WriteRule::Trim},
    {"고객서버DB이름", "고객서버DB이름", WriteRule::Trim},
    {"백업서버IP", "백업서버IP", WriteRule::Trim},
    {"프린터종류", "프린터종류", WriteRule::Trim},
    {"프린터포트", "프린터포트", WriteRule::Trim},
    {"프린터파라미터", "프린터파라미터", WriteRule::Trim},
    {"스캐너포트1", "스캐너포트1", WriteRule::Trim},
    {"스캐너파라미터1", "스캐너파라미터1", WriteRule::Trim},
    {"스캐너포트2", "스캐너포트2", WriteRule::Trim},
    {"스캐너파라미터2", "스캐너파라미터2", WriteRule::Trim},
    {"계량저울로사용", "체크계량저울", WriteRule::Digit},
    {"모바일계산서IP", "모바일계산서IP", WriteRule::Trim},
    {"모바일계산서종류", "모바일계산서종류", WriteRule::Trim},
    {"모바일계산서포트", "모바일계산서포트", WriteRule::Trim},
    {"MSR2트랙시작코드", nullptr, WriteRule::Constant, ";"},
    {"MSR2트랙종료코드", nullptr, WriteRule::Constant, "?"},
    {"고객카드리더기포트", nullptr, WriteRule::Constant, "NONE"},
    {"교통카드리더기포트", nullptr, WriteRule::Constant, "NONE"},
    {"돈통포트", "돈통포트", WriteRule::Trim},
    {"핀", "핀", WriteRule::Pin},
    {nullptr, "프린터종류", WriteRule::Codes},
    {"고객카드시작위치", nullptr, WriteRule::Constant, "1"},
    {"고객카드길이", nullptr, WriteRule::Constant, "16"},
    {"고객카드식별문자", nullptr, WriteRule::Constant, ""},
    {"현금고객포인트기준", "현금고객포인트기준", WriteRule::Trim},
    {"신용카드고객포인트기준", "카드고객포인트기준", WriteRule::Trim},
    {"현금영수증고객포인트기준", "현금영수증고객포인트기준", WriteRule::Trim},
    {"현금고객포인트점수", "현금고객포인트점수", WriteRule::Trim},
    {"신용카드고객포인트점수", "카드고객포인트점수", WriteRule::Trim},
    {"현금영수증고객포인트점수", "현금영수증고객포인트점수", WriteRule::Trim},
    {"상단내용", "상단내용", WriteRule::Raw},
    {"헤드내용", "헤드내용", WriteRule::Head},
    {"하단내용", "하단내용", WriteRule::Raw},
    {"상단확대", "상단확대", WriteRule::Number},
    {"로고인쇄", "로고인쇄", WriteRule::Number},
    {"부가세표시", "부가세표시", WriteRule::Number},
    {"고객포인트표시", "고객포인트표시", WriteRule::Number},
    {"고객코드표시", "고객코드표시", WriteRule::Number},
    {"합계금액확대", "합계금액확대", WriteRule::Number},
    {"영수증번호바코드로표시", "영수증번호바코드로표시", WriteRule::Number},
    {"영수증번호인쇄안함", "영수증번호인쇄안함", WriteRule::Number},
    {"좌측여백", "좌측여백", WriteRule::Trim},
    {"하단마진", "하단마진", WriteRule::Trim},
    {"영수증드라이버로명판인쇄", "영수증드라이버로인쇄", WriteRule::Digit},
    {"영수증드라이버명", "영수증드라이버명", WriteRule::Trim},
    {"영수증하단배너인쇄", "영수증하단배너인쇄", WriteRule::Digit},
    {"영수증하단배너명", "영수증하단배너명", WriteRule::Trim},
    {"영수증인쇄장수", "체크신용카드2장인쇄", WriteRule::Copies},
    {"단말기번호", "단말기번호", WriteRule::Trim},
    {"밴사종류", "밴사종류", WriteRule::Trim},
    {"가맹점명", "가맹점명", WriteRule::Trim},
    {"가맹점대표", "가맹점대표", WriteRule::Trim},
    {"가맹점주소", "가맹점주소", WriteRule::Trim},
    {"사업자번호", "사업자번호", WriteRule::Trim},
    {"단말기연동승인", "단말기연동승인", WriteRule::Number},
    {"단말기연동포트", "단말기연동포트", WriteRule::Trim},
    {"승인데몬연동", "승인데몬연동", WriteRule::Number},
    {"현금영수증단말기번호", "현금영수증단말기번호", WriteRule::Trim},
    {"현금영수증밴사종류", "현금영수증밴사종류", WriteRule::Trim},
    {"원단위절사", "원단위절사", WriteRule::Number},
    {"주문서에객수표시", "주문서에객수표시", WriteRule::Number},
    {"터치메뉴에단가표시", "터치메뉴에단가표시", WriteRule::Number},
    {"주문서에헤드라인표시", "주문서에헤드라인표시", WriteRule::Number},
    {"주문완료시계산서자동출력", "주문완료시계산서자동출력", WriteRule::Number},
    {"테이블이동시주방에알림", "테이블이동시주방에알림", WriteRule::Number},
    {"주문서자동컷팅", "주문서자동컷팅", WriteRule::Number},
    {"주문자선택", "주문자선택", WriteRule::Number},
    {"주문테이블에메뉴표시", "주문테이블에메뉴표시", WriteRule::Number},
    {"카드결제시돈통열지않음", "카드결제시돈통열지않음", WriteRule::Number},
    {"동일주방출력품목모으기", "동일주방출력품목모으기", WriteRule::Number},
    {"동일품목합산", "동일품목합산", WriteRule::Number},
    {"정산지자동출력안함", "정산지자동출력안함", WriteRule::Number},
    {"대기번호시작", "대기번호시작", WriteRule::Trim},
    {"대기번호종료", "대기번호종료", WriteRule::Trim},
    {"주방프린터글자크기", "주방프린터글자크기", WriteRule::Trim},
    {"듀얼모니터", "듀얼모니터", WriteRule::Number},
    {"동영상주소", "동영상주소", WriteRule::Trim},
    {"듀얼모니터딜레이타임", "듀얼모니터딜레이타임", WriteRule::Trim},
    {"세트주문시기본메뉴주방출력", "세트기본출력", WriteRule::Digit},
    {"기본층", "기본주문층", WriteRule::Raw},
    {"반품사용", "반품사용", WriteRule::Digit},
    {"고객포인트사용기준금액", "포인트사용기준", WriteRule::Raw},
    {"전자영수증사용", "체크전자영수증", WriteRule::Digit},
    {"메뉴확대", "체크메뉴확대", WriteRule::Digit},
    {"계산완료시영수증자동인쇄", "체크영수증자동인쇄", WriteRule::Digit},
    {"주문만가능", "체크주문만가능", WriteRule::Digit},
    {"영수증딜레이타임", "딜레이타임", WriteRule::Raw},
    {"영수증2장인쇄", "체크영수증2장", WriteRule::Digit},
    {"호출번호발행", "호출번호발행", WriteRule::Digit},
    {"호출번호시작", "호출번호시작", WriteRule::Trim},
    {"호출번호종료", "호출번호종료", WriteRule::Trim},
    {"푸드코트명표시", "체크푸드코트명표시", WriteRule::Digit},
    {"진동벨포트", "진동벨호출기포트", WriteRule::Raw},
    {"메인포스로사용", "체크메인", WriteRule::Digit},
    {"모바일좌석점유동기화", "체크좌석", WriteRule::Digit},
    {"메뉴버튼크게", "메뉴버튼크게", WriteRule::Digit},
    {"키오스크종류", "키오스크종류", WriteRule::Trim},
    {"주방프린터하단마진", "주방프린터하단마진", WriteRule::Trim},
    {"키오스크메뉴단가표시", "체크키오스크메뉴", WriteRule::Digit},
    {"키오스크후불제주문", "체크후불제주문", WriteRule::Digit},
    {"키오스크동영상주소", "키오스크동영상", WriteRule::Raw},
    {"키오스크현금계산가능", "체크키오스크현금결제", WriteRule::Digit},
    {"키오스크상품명위치", "상품명위치", WriteRule::Raw},
    {"키오스크상품명폰트", "상품명폰트명", WriteRule::Caption},
    {"키오스크상품명폰트크기", "상품명폰트크기", WriteRule::Caption},
    {"키오스크상품명폰트굵게", "상품명폰트명", WriteRule::Bold},
    {"키오스크상품명폰트색깔", "상품명폰트명", WriteRule::Colour},
    {"키오스크단가위치", "단가위치", WriteRule::Raw},
    {"키오스크단가폰트", "단가폰트명", WriteRule::Caption},
    {"키오스크단가폰트크기", "단가폰트크기", WriteRule::Caption},
    {"키오스크단가폰트굵게", "단가폰트명", WriteRule::Bold},
    {"키오스크단가폰트색깔", "단가폰트명", WriteRule::Colour},
    {"키오스크대분류위치", "대분류위치", WriteRule::Raw},
    {"키오스크대분류폰트", "대분류폰트명", WriteRule::Caption},
    {"키오스크대분류폰트크기", "대분류폰트크기", WriteRule::Caption},
    {"키오스크대분류폰트굵게", "대분류폰트명", WriteRule::Bold},
    {"키오스크대분류폰트색깔", "대분류폰트명", WriteRule::Colour},
    {"대분류명칭", "대분류명칭", WriteRule::Raw},
    {"메뉴선택명칭", "메뉴명칭", WriteRule::Raw},
    {"카드리더기위치", "카드리더기위치", WriteRule::Raw},
    {"카운터계산사용", "카운터계산사용", WriteRule::Digit},
    {"키오스크세로타입2", nullptr, WriteRule::Constant, "0"},
    {"키오스크초기화면타이머", "초기화면타이머", WriteRule::Raw},
    {"메뉴별커팅", "체크메뉴별커팅", WriteRule::Digit},
    {"RF리더기사용", "체크RF", WriteRule::Digit},
    {"자신층출력서버", "체크자신층출력", WriteRule::Digit},
    {"계산서서버IP", "계산서서버IP", WriteRule::Raw},
    {"계산서서버포트", "계산서서버포트", WriteRule::Raw},
    {"계산서서버파라미터", "계산서서버파라미터", WriteRule::Raw},
    {"출력서버사용", "체크주방서버", WriteRule::Digit},
    {"사원별정산안함", "체크사원정산안함", WriteRule::Digit},
    {"층별테이블락", "층별주문락", WriteRule::Digit},
    {"스템프방문회수로처리", "스템프방문회수처리", WriteRule::Digit},
    {"신용승인자동요청", "신용승인자동요청", WriteRule::Digit},
    {"기타옵션", nullptr, WriteRule::Options},
};
// clang-format on

}  // namespace

// Both spans cover the whole static table, so a caller walks the same entries, in the same order,
// as the load and the save do.
std::span<const ReadColumn> SettingsReadColumns() {
    return kReadColumns;
}
std::span<const WriteColumn> SettingsWriteColumns() {
    return kWriteColumns;
}

// Null and invalid values both give an empty text. Booleans become "True" or "False", and doubles
// are printed in the shortest form with up to 15 significant digits, so a stored 2.0 gives "2" and
// 0.5 gives "0.5". Every other type uses QVariant's own string conversion.
QString StoredText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

// Alpha is dropped and the top byte stays zero, so the result is never negative. Pure blue (0, 0,
// 255) gives 0xFF0000, that is 16711680, and pure red gives 255.
qint32 WindowsColour(const QColor& colour) {
    return qint32(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

QColor FromWindowsColour(qint32 value) {
    // The value is read as unsigned so each shift picks one byte, and the top byte is ignored;
    // 0x00FF8000 gives red 0, green 128, blue 255.
    const auto bits = quint32(value);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

namespace {

// Table entries may hold nullptr, which becomes a null QString instead of being passed to
// fromUtf8.
QString u8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// A table entry naming a control the window does not have throws here, which ends the surrounding
// load or save at that entry.
QWidget* require(const FrmPOS_식음환경설정& window, const char* name) {
    QWidget* control = window.control(u8(name));
    if (!control)
        throw RuntimeError(QStringLiteral("'%1' 컨트롤을 찾을 수 없습니다.").arg(u8(name)));
    return control;
}

// The field name is looked up in the recordset on each call. A column that the table names but the
// database row lacks throws with code 3265 instead of giving an empty value.
QVariant fieldValue(const platform::db::Recordset& row, const char* column) {
    const int index = row.fieldIndex(u8(column));
    if (index < 0)
        throw RuntimeError(
            QStringLiteral("요청한 이름 또는 서수에 해당하는 항목을 컬렉션에서 찾을 수 없습니다. (%1)")
                .arg(u8(column)),
            3265);
    return row.value(index);
}

// The integer a check box takes from a stored value; NULL cannot be one.
int checkValueOf(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        throw RuntimeError(QStringLiteral("Null을 잘못 사용했습니다."), 94);
    // Otherwise the value goes through its text form, so a double 1.0 becomes "1" before ToInteger
    // reads it.
    return ToInteger(StoredText(value));
}

void applyColumn(FrmPOS_식음환경설정& window, const ReadColumn& column, const QVariant& value) {
    // Every rule first requires the named control, so a missing control throws even when the value
    // would not matter. On NULL, Text and Caption show an empty text, Flag, One and Two untick,
    // and Int, Bold and Colour throw code 94.
    QWidget* control = require(window, column.control);
    switch (column.rule) {
    case ReadRule::Text:
        // An integer box cannot take text, so its value is set from the number that ToLong reads.
        if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(ToLong(StoredText(value)));
        else
            SetControlText(control, StoredText(value));
        break;
    // Int has no NULL fallback: checkValueOf throws code 94 and stops the load at this column.
    case ReadRule::Int: SetCheckValue(control, checkValueOf(value)); break;
    // Flag differs from Int only on NULL, which unticks the box instead of throwing.
    case ReadRule::Flag: SetCheckValue(control, value.isNull() ? 0 : checkValueOf(value)); break;
    // The comparison is on the exact text, so "1" or a double 1.0 ticks the box, but "True", " 1"
    // or "01" do not.
    case ReadRule::One: SetCheckValue(control, StoredText(value) == QStringLiteral("1") ? 1 : 0); break;
    case ReadRule::Two: {
        bool number = false;
        // The text must parse as a number equal to 2, so "2" and "2.0" tick the box. The empty
        // text from NULL, or any non-numeric text, fails the parse and leaves the box unticked.
        const double copies = StoredText(value).toDouble(&number);
        SetCheckValue(control, number && copies == 2 ? 1 : 0);
        break;
    }
    case ReadRule::Caption: SetControlText(control, StoredText(value)); break;
    // Bold and Colour act on the same label that the font-name Caption entry fills, for example
    // 상품명폰트명, so one label carries the font name, its bold and its colour.
    case ReadRule::Bold: {
        if (value.isNull())
            throw RuntimeError(QStringLiteral("Null을 잘못 사용했습니다."), 94);
        QFont font = control->font();
        // The stored text is read by ToBoolean, the counterpart of the "True"/"False" that the
        // save writes.
        font.setBold(ToBoolean(StoredText(value)));
        control->setFont(font);
        break;
    }
    case ReadRule::Colour: {
        if (value.isNull())
            throw RuntimeError(QStringLiteral("Null을 잘못 사용했습니다."), 94);
        QPalette palette = control->palette();
        // The stored number is unpacked by FromWindowsColour, so 255 paints the label's text red.
        palette.setColor(QPalette::WindowText, FromWindowsColour(ToLong(StoredText(value))));
        control->setPalette(palette);
        break;
    }
    }
}

}  // namespace

void FrmPOS_식음환경설정::LoadSettings() {
    try {
        // Without a store connection, the screen simply keeps its design-time values and nothing
        // is reported.
        platform::db::Connection* connection = StoreConnection();
        if (!connection)
            return;
        // The key comes from the local configuration, not from the screen, and is bound rather
        // than pasted into the statement.
        const platform::db::Recordset row =
            connection->query(QStringLiteral("Select * From 환경설정 Where 매장코드 = ? and POSID = ?"),
                              {LocalConfig.storeCode, LocalConfig.posId});
        // With no row for this terminal, the screen stays as designed.
        if (row.isEmpty())
            return;
        // Columns are applied in table order. The first missing column, missing control or
        // forbidden NULL throws to the outer handler, so the controls of earlier entries hold the
        // stored values and the rest keep what they had.
        for (const ReadColumn& column : kReadColumns)
            applyColumn(*this, column, fieldValue(row, column.column));
        // A row without the options column is reported by the options' own trap; the load is done anyway.
        QVariant options;
        try {
            options = fieldValue(row, "기타옵션");
        } catch (const RuntimeError& error) {
            ShowMessage(QStringLiteral("\r\n") + error.description());
            return;
        }
        // The extended options are applied only after every table column has been applied.
        ApplyExtendedOptions(*this, options);
    } catch (const RuntimeError&) {
        // The load stops where it failed: what was set stays, the rest keeps its design-time value.
    }
}

void FrmPOS_식음환경설정::SaveSettings() {
    using platform::ui::MessageButtons;
    using platform::ui::MessageIcon;
    try {
        // text reads the control's text untrimmed. A store code or POS ID of only spaces therefore
        // passes its emptiness check and then fails the trimmed length check, while the other
        // fields accept spaces.
        const auto text = [this](const char* name) { return ControlText(require(*this, name)); };
        // All checks are evaluated when the array is built, before any is reported, so a missing
        // control throws here and is shown by the catch below instead of a check message.
        const struct {
            bool failed;
            const char* message;
            const char* title;
        } checks[] = {
            {text("매장코드").isEmpty(), "매장코드는 반드시 입력해야 합니다.", "매장코드 입력"},
            {TrimSpaces(text("매장코드")).size() != 4, "매장코드는 4자리로 입력해야 합니다.",
             "매장코드 입력"},
            {text("POSID").isEmpty(), "POSID는 반드시 입력해야 합니다.", "POSID 입력"},
            {TrimSpaces(text("POSID")).size() != 2, "POSID는 2자리로 입력해야 합니다.", "POSID 입력"},
            {text("포스타입").isEmpty(), "포스타입은 반드시 입력해야 합니다.", "포스타입 입력"},
            {text("사업자번호").isEmpty(), "신용카드항목에 사업자번호는 반드시 입력해야 합니다.",
             "사업자번호입력"},
            {text("밴사종류").isEmpty(), "신용카드항목에 밴사종류는 반드시 입력해야 합니다.", "밴사종류"},
            {text("단말기번호").isEmpty(), "신용카드항목에 단말기번호는 반드시 입력해야 합니다.",
             "단말기번호"},
            {text("가맹점주소").isEmpty(), "신용카드항목에 가맹점주소는 반드시 입력해야 합니다.",
             "가맹점주소"},
            {text("매장전화").isEmpty(), "매장전화번호는 반드시 입력해야 합니다.", "매장전화 입력"},
        };
        // Only the first failed check is shown, and the save then stops without writing the local
        // config or the row. For example, a store code "012" passes the first check and fails the
        // four-character one.
        for (const auto& check : checks)
            if (check.failed) {
                platform::ui::messageBox(this, MessageIcon::Information, MessageButtons::Ok, u8(check.title),
                                         u8(check.message));
                return;
            }

        const QString kind = text("점서버DB종류");
        if (kind.toUpper() == QStringLiteral("ACCESS") && text("점서버IP") != QStringLiteral("127.0.0.1")) {
            ShowMessage(QStringLiteral(
                "DB종류가 ACCESS 인 경우에는\r\n\r\n점서버IP를 127.0.0.1 로\r\n\r\n세팅 해야합니다"));
            return;
        }

        // This comparison is case-sensitive. Any change of kind, even of case alone, drops the
        // store connection, rewrites and rereads the local config, and reconnects before anything
        // else is saved.
        if (kind != LocalConfig.databaseKind) {
            ReleaseStoreConnection();
            WriteLocalConfig();
            ReadLocalConfig();
            if (!ConnectDatabase()) {
                ShowMessage(QStringLiteral("환경설정DB 연결 실패"));
                return;
            }
        } else {
            // WriteLocalConfig reports its own failures and returns normally, so the save goes on
            // even when the config could not be written.
            WriteLocalConfig();
        }

        // This runs before WriteSettingsRow, whose Options entry writes ExtendedOptionsText as it
        // stands at that moment.
        BuildExtendedOptions(*this);
        // The database is connected again whether or not the kind changed; a failure shows the
        // message and writes no row.
        if (!ConnectDatabase()) {
            ShowMessage(QStringLiteral("환경설정DB 연결 실패"));
            return;
        }
        // Failures while writing, such as a closed connection or a failed insert, reach the catch
        // below and are shown with their description.
        WriteSettingsRow();
    } catch (const RuntimeError& error) {
        ShowMessage(QStringLiteral("\r\n") + error.description());
    }
}

void FrmPOS_식음환경설정::WriteLocalConfig() {
    try {
        // The five values are passed as typed, without trimming; a failure is shown here and not
        // passed on to the caller.
        WriteLocalConfigFile(
            {ControlText(require(*this, "사업자번호")), ControlText(require(*this, "매장코드")),
             ControlText(require(*this, "POSID")), ControlText(require(*this, "점서버IP")),
             ControlText(require(*this, "점서버DB종류"))},
            DatabaseKindKey::Screen);
    } catch (const RuntimeError& error) {
        ShowMessage(QStringLiteral("\r\n") + error.description());
    }
}

void FrmPOS_식음환경설정::WriteSettingsRow() {
    platform::db::Connection* connection = StoreConnection();
    // Thrown with code 3704 and caught by SaveSettings, which shows the message; no row is
    // deleted.
    if (!connection)
        throw RuntimeError(QStringLiteral("연결이 닫혀 있으면 작업이 허용되지 않습니다."), 3704);

    QStringList columns;
    QVariantList values;
    // columns and values grow together, so the column at position i binds the value at position i
    // in the insert.
    const auto add = [&](const QString& column, const QVariant& value) {
        columns << column;
        values << value;
    };
    // model and pin carry values from earlier entries to the later Codes entry; both stay empty
    // until 프린터종류 and 핀 are reached.
    QString model;
    QVariant pin;
    for (const WriteColumn& column : kWriteColumns) {
        // An entry naming a control requires it even when its rule does not read it, as for Codes.
        // Entries naming none get a null control, which only Constant and Options leave unused.
        QWidget* control = column.control ? require(*this, column.control) : nullptr;
        // For the Codes entry the column is nullptr, so name is empty and nothing is added under
        // it; the codes bring their own column names.
        const QString name = u8(column.column);
        switch (column.rule) {
        case WriteRule::Trim: add(name, TrimSpaces(ControlText(control))); break;
        case WriteRule::Raw:
        case WriteRule::Caption: add(name, ControlText(control)); break;
        case WriteRule::TwoDigits: add(name, FormatDigits(ControlText(control), 2)); break;
        // Number binds the check value as an integer and Digit binds it as text, so a ticked box
        // is written as 1 in one case and "1" in the other.
        case WriteRule::Number: add(name, CheckValue(control)); break;
        case WriteRule::Digit: add(name, QString::number(CheckValue(control))); break;
        case WriteRule::Pin: {
            const QString trimmed = TrimSpaces(ControlText(control));
            // An empty pin is written as the integer 2, and the Codes entry then sees it through
            // StoredText as "2".
            pin = trimmed.isEmpty() ? QVariant(2) : QVariant(trimmed);
            add(name, pin);
            break;
        }
        case WriteRule::Codes:
            // Each pair that FillPrinterCodes returns becomes one column and value.
            for (const auto& [codeColumn, code] : FillPrinterCodes(model, StoredText(pin)))
                add(codeColumn, code);
            break;
        case WriteRule::Head: {
            QString head = ControlText(control).remove(u'\t');
            // The box shows the cleaned text too.
            SetControlText(control, head);
            // Only the final line break pair is dropped: "Head\r\n" is stored as "Head", while the
            // box keeps its CR LF.
            if (head.endsWith(u'\n'))
                head.chop(2);
            add(name, head);
            break;
        }
        // A ticked box writes 2 copies and anything else writes 1, the counterpart of
        // ReadRule::Two.
        case WriteRule::Copies: add(name, CheckValue(control) == 1 ? 2 : 1); break;
        case WriteRule::Bold:
            // Written as the text that ToBoolean reads back on load.
            add(name, control->font().bold() ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case WriteRule::Colour:
            // Stored as the packed integer, so red text is written as 255 and read back by
            // FromWindowsColour.
            add(name, WindowsColour(control->palette().color(QPalette::WindowText)));
            break;
        case WriteRule::Options: add(name, ExtendedOptionsText); break;
        case WriteRule::Constant: add(name, u8(column.value)); break;
        }
        // Captured after the Trim entry has added it, so model holds the trimmed printer kind for
        // the Codes entry that follows.
        if (name == QStringLiteral("프린터종류"))
            model = values.last().toString();
    }

    // The old row goes only when the new one is stored: a failed insert leaves it as it was. The key
    // values are bound, so a quote in them names no other row.
    const QString storeCode = LocalConfig.storeCode;
    // The POS ID is taken from the screen as typed, while the store code comes from the local
    // configuration; together they key the delete.
    const QString posId = ControlText(require(*this, "POSID"));
    QStringList marks;
    // One placeholder per column, so the statement binds exactly as many values as columns were
    // added.
    marks.fill(QStringLiteral("?"), columns.size());
    platform::db::Transaction transaction(*connection);
    connection->execute(QStringLiteral("Delete From 환경설정 Where 매장코드 = ? and POSID = ?"),
                        {storeCode, posId});
    connection->execute(QStringLiteral("Insert Into 환경설정 (") + columns.join(QStringLiteral(", ")) +
                            QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) +
                            QStringLiteral(")"),
                        values);
    transaction.commit();

    // Reached only after the commit; any throw above skips it, and SaveSettings shows the error
    // instead.
    platform::ui::messageBox(this, platform::ui::MessageIcon::Information, platform::ui::MessageButtons::Ok,
                             QStringLiteral("환경설정 저장"), QStringLiteral("환경설정이 저장 되었습니다."));
}
