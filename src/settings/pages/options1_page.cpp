/*
 * Lists the first options page: numbered check boxes with a few number boxes and lists. None of
 * them fills stored, so the page adds nothing to StoredColumns or OptionLines. The label numbers
 * run 1) to 5) and 7) to 18) in the left column and 19) to 35) in the right. Item 6) and the two
 * video rows sit on wide lines. The array interleaves the places, and each column is filled in
 * array order. Join rows sit on the line before them, such as 최초주문시 만 beside 5) and each range's
 * end box beside its start.
 */
#include "settings/page_table.h"

using enum ControlKind;
using enum Place;

namespace {
// Ordering and kitchen printing.
const ControlDef kControls[] = {
    {.name = "원단위절사", .kind = Check, .place = Left, .label = "1) 원 단위 절사", .initial = "1"},
    {.name = "주문서에객수표시", .kind = Check, .place = Left, .label = "2) 주문서에 객수 표시", .initial = "1"},
    {.name = "터치메뉴에단가표시", .kind = Check, .place = Left, .label = "3) 터치 메뉴 버튼에 단가 표시", .initial = "1"},
    {.name = "주문서에헤드라인표시", .kind = Check, .place = Left, .label = "4) 주문서에 주문서 헤드라인 표시", .initial = "1"},
    {.name = "주문완료시계산서자동출력", .kind = Check, .place = Left, .label = "5) 계산서 자동 출력", .initial = "1"},
    {.name = "체크최초주문시계산서출력", .kind = Check, .place = Join, .label = "최초주문시 만"},
    {.name = "정산지자동출력안함", .kind = Check, .place = Right, .label = "19) 정산시 정산지 자동출력 안함"},
    {.name = "체크영수증자동인쇄", .kind = Check, .place = Right, .label = "20) 계산완료시 영수증 자동 인쇄", .initial = "1"},
    {.name = "체크주문만가능", .kind = Check, .place = Right, .label = "21) 주문만 가능"},
    {.name = "체크주문금액표시안함", .kind = Check, .place = Join, .label = "주문금액 표시안함"},
    {.name = "반품사용", .kind = Check, .place = Right, .label = "22) 상품별 반품기능을 사용"},
    {.name = "체크전자영수증", .kind = Check, .place = Right, .label = "23) 전자 영수증 사용", .initial = "1"},
    {.name = "테이블이동시주방에알림", .kind = Check, .place = Wide, .label = "6) 테이블 이동 주방에 알림", .initial = "1"},
    {.name = "체크메뉴출력안함", .kind = Check, .place = Join, .label = "이동시 메뉴출력안함"},
    {.name = "주문서자동컷팅", .kind = Check, .place = Left, .label = "7) 주문서 자동커팅", .initial = "1"},
    {.name = "주문자선택", .kind = Check, .place = Left, .label = "8) 주문완료시 주문자선택"},
    {.name = "주문테이블에메뉴표시", .kind = Check, .place = Left, .label = "9) 주문 테이블에 메뉴표시", .initial = "1"},
    {.name = "카드결제시돈통열지않음", .kind = Check, .place = Left, .label = "10) 카드결제시 돈통열지 않음"},
    {.name = "동일품목합산", .kind = Check, .place = Left, .label = "11)동일 품목 합산 주문"},
    {.name = "체크다른행주문", .kind = Check, .place = Join, .label = "다른행 주문"},
    {.name = "동일주방출력품목모으기", .kind = Check, .place = Left, .label = "12) 동일 주방 출력 품목 모으기", .initial = "1"},
    {.name = "호출번호발행", .kind = Check, .place = Left, .label = "13) 호출번호 자동 발행"},
    {.name = "호출번호시작", .kind = Number, .place = Left, .label = "14) 전광판 호출번호 구간", .unit = "~",
     .initial = "100", .minimum = 0, .maximum = 999, .width = 50},
    {.name = "호출번호종료", .kind = Number, .place = Join, .initial = "150", .minimum = 0, .width = 50},
    {.name = "체크푸드코트명표시", .kind = Check, .place = Left, .label = "15) 주문서에 푸드코트명 표시"},
    {.name = "대기번호시작", .kind = Number, .place = Left, .label = "16) 영수증 주문서 번호구간", .unit = "~",
     .initial = "1", .minimum = 0, .maximum = 999, .width = 50},
    {.name = "대기번호종료", .kind = Number, .place = Join, .initial = "999", .minimum = 0, .width = 50},
    {.name = "세트기본출력", .kind = Check, .place = Left, .label = "17) 세트메뉴 주문시 기본메뉴 주방 출력", .initial = "1"},
    {.name = "체크메뉴확대", .kind = Check, .place = Left, .label = "18) 메뉴 버튼 클릭시 메뉴명 확대 표시"},
    {.name = "주방프린터글자크기", .kind = Combo, .place = Right, .label = "24) 주방프린터 글자",
     .items = "세로확대|세로확대 단가표시|가로확대|가로확대 단가표시|가로세로확대|가로세로확대 단가표시", .initial = "가로세로확대"},
    {.name = "체크좌석", .kind = Check, .place = Right, .label = "25) 주문 단말기와 좌석동기화"},
    {.name = "메뉴버튼크게", .kind = Check, .place = Right, .label = "26) 메뉴 버튼 크게 표시(3 X 3)"},
    {.name = "주방프린터하단마진", .kind = Combo, .place = Right, .label = "27) 주방 프린터 하단마진", .items = kMargins,
     .initial = "4", .width = 50},
    {.name = "듀얼모니터", .kind = Check, .place = Right, .label = "28) 듀얼모니터", .initial = "1"},
    {.name = "체크메뉴별커팅", .kind = Check, .place = Right, .label = "29) 주문서 메뉴별 컷팅"},
    {.name = "체크주방서버", .kind = Check, .place = Right, .label = "30) 주방 출력 서버 프로그램 사용", .initial = "1"},
    {.name = "체크사원정산안함", .kind = Check, .place = Right, .label = "31) 마감시 사원별 정산 안함(POS별 정산)",
     .initial = "1"},
    {.name = "층별주문락", .kind = Check, .place = Right, .label = "32) 층별 주문 락 처리", .initial = "1"},
    {.name = "체크소계원단위", .kind = Check, .place = Right, .label = "33) 소계 원 단위 절사"},
    {.name = "체크객수입력", .kind = Check, .place = Right, .label = "34) 객수입력 창 뛰우기(후불제)"},
    {.name = "체크결제시주방자동출력", .kind = Check, .place = Right, .label = "35) 결제시 주방 미전송 자료 자동 전송"},
    {.name = "동영상주소", .kind = Text, .place = Wide, .label = "동영상 URL를 입력하면 URL주소로 접속하여 동영상을 표시 합니다",
     .note = "서버에 있는 동영상 파일명 이나 이미지 파일명"},
    {.name = "듀얼모니터딜레이타임", .kind = Number, .place = Wide, .label = "듀얼광고 이미지로 표시할 때 딜레이 타임",
     .unit = "초   0 입력시 사용 안 함", .initial = "0", .minimum = 0, .width = 70},
};
// clang-format on
}  // namespace

// Fifth in SettingsPages, so this is the fifth tab. At 15 twips per pixel, its tabTopTwips of 2520
// is 168 pixels, 450 twips below the card page. In the two number ranges, only the start box has a
// maximum, 999. The end boxes keep minimum 0 and maximum 0, which the table reads as no upper
// bound. So 호출번호 starts at 100 ~ 150 and 대기번호 at 1 ~ 999, and only the starts are capped. The
// delay box is also unbounded and starts at 0, which its unit text marks as off. The kitchen
// margin list offers 0 to 7 and starts at 4.
extern const PageDef kOptions1PageDef{"기타옵션설정1", "라벨기타설정1", "기타설정 1", 2520, kControls};
