/*
 * Declares the 기타설정 3 settings page as a constant table of controls and publishes it through
 * kOptions3PageDef. The controls cover kiosk take-out choices, the cash device, discount
 * percentages, stamps and order printing. The cash-device rows pick a port from the shared
 * kSerialPorts list, starting at "NONE", and hold the line parameters as free text of at most 20
 * characters, initially "9600,E,8,1". The three discount rows, the stamp unit and the delay row
 * are Text controls rather than Number boxes. So unlike the Number rows of the other pages, they
 * carry no minimum or maximum.
 */
#include "settings/page_table.h"

using enum ControlKind;
using enum Place;

namespace {
// Kiosk cash handling, discounts and stamps.
const ControlDef kControls[] = {
    {.name = "체크주문전테이크아웃선택", .kind = Check, .place = Left, .label = " 1) 키오스크 주문전 포장 매장 선택"},
    {.name = "체크계산전테이크아웃선택", .kind = Check, .place = Left, .label = " 2) 키오스크 계산전 포장 매장 선택"},
    {.name = "RF테그연계", .kind = Check, .place = Left, .label = " 3) 키오스크 주문용으로 사용시 RF 테그 연계 주문"},
    {.name = "키오스크영수증출력안함", .kind = Check, .place = Left, .label = " 4) 키오스크 계산완료시 영수증 출력 안함"},
    {.name = "현금장비포트", .kind = Combo, .place = Right, .label = "현금 장비 포트", .items = kSerialPorts,
     .initial = "NONE", .width = 75},
    {.name = "현금장비파라미터", .kind = Text, .place = Right, .label = "파라미터", .initial = "9600,E,8,1",
     .maxLength = 20, .width = 100},
    {.name = "지폐방출권종", .kind = Combo, .place = Right, .label = "지폐권종", .items = "1000 원|5000 원|10000 원",
     .initial = "1000 원", .width = 100},
    {.name = "동전방출기권종", .kind = Combo, .place = Right, .label = "동전권종", .items = "100 원|500 원",
     .initial = "100 원", .width = 100},
    {.name = "현금보드종류", .kind = Combo, .place = Right, .label = "현금 보드 종류", .items = "BAC 2400|BAC 3400",
     .initial = "BAC 2400", .width = 100},
    {.name = "스템프사용단위", .kind = Text, .place = Right, .unit = "개 단위 사용", .initial = "10", .width = 50},
    {.name = "체크제로페이", .kind = Check, .place = Left, .label = " 5) 카카오,제로페이 등 사용"},
    {.name = "체크메뉴할인", .kind = Check, .place = Left, .label = " 6) 스템프 사용시만 메뉴할인 가능"},
    {.name = "체크매출단가변경", .kind = Check, .place = Left, .label = " 7) 매출단가변경시 상품마스타 단가도 변경"},
    {.name = "체크배달시주소출력", .kind = Check, .place = Left, .label = " 8) 배달 주문시 주방에도 주소 전화번호 출력"},
    {.name = "체크할부개월", .kind = Check, .place = Left, .label = " 9) 키오스크에서 5만원 이상 결제시 할부개월 입력"},
    {.name = "현금할인비울", .kind = Text, .place = Left, .label = "키오스크에서 현금 결제시 ", .unit = "% 할인 처리",
     .initial = "0", .width = 40},
    {.name = "포장할인비율", .kind = Text, .place = Left, .label = "키오스크에서 포장 결제시 ", .unit = "% 할인 처리",
     .initial = "0", .width = 40},
    {.name = "직원할인비율", .kind = Text, .place = Left, .label = "키오스크에서 직원 결제시 ", .unit = "% 할인 처리",
     .initial = "0", .width = 40},
    {.name = "포장매장딜레이타임", .kind = Text, .place = Wide, .label = "키오스크에서 계산전 포장 매장 선택시 타임아웃 시간",
     .unit = "초 Deley", .initial = "60", .width = 50},
    {.name = "주문옵션수량입력", .kind = Check, .place = Left, .label = "10) 주문옵션 선택시 수량 입력 창 띄우기"},
    {.name = "주문옵션50가지처리", .kind = Check, .place = Left, .label = "11) 키오스크 주문옵션 50가지 선택가능"},
    {.name = "체크주문번호일원화", .kind = Check, .place = Left, .label = "12) 주문번호 일원화 관리"},
    {.name = "체크DID표시", .kind = Check, .place = Left, .label = "13) 테이블 화면에 주방DID 표시"},
    {.name = "체크배달", .kind = Check, .place = Left, .label = "14) 테이블 화면에 배달주문현황 표시"},
    {.name = "체크키오스크매출집계비활성화", .kind = Check, .place = Left, .label = "15) 키오스크에서 매출집계 비활성화"},
    {.name = "체크보류시주문서출력", .kind = Check, .place = Left, .label = "16) 보류시 보류 주문서 출력"},
    {.name = "체크계산서집계출력", .kind = Check, .place = Right, .label = "17) 계산서 영수증 집계 출력"},
    {.name = "체크주문옵션글자확대안함", .kind = Check, .place = Right, .label = "18) 주방출력시 주문옵션 글자 세로 확대처리"},
    {.name = "체크선불시테이블선택", .kind = Check, .place = Right, .label = "19) 선불키오스크에서 테이블 선택"},
    {.name = "주문옵션상품처럼처리", .kind = Check, .place = Right, .label = "20) 주문옵션을 상품처럼처리 "},
    {.name = "체크현금결제", .kind = Check, .place = Right, .label = "21) 현금결제시 확인 창 띄우기"},
    {.name = "체크고객바코드", .kind = Check, .place = Right, .label = "22) 고객바코드 사용"},
    {.name = "스템프사용불가", .kind = Check, .place = Right, .label = "23) 키오스크에서 스템프 사용 불가"},
    {.name = "스템프사용량체크안함", .kind = Check, .place = Right, .label = "24) 스템프사용량 체크 안함"},
};
// clang-format on
}  // namespace

// Exported with extern for the same reason as the other page definitions: a namespace-scope const
// would otherwise be visible only in this file. Its kControls shares a name with the arrays of the
// other page files but not their identity, since each sits in its own anonymous namespace.
extern const PageDef kOptions3PageDef{"기타옵션설정3", "라벨기타설정3", "기타설정 3", 3420, kControls};
