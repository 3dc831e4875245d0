/*
 * Declares the controls of the 기타설정 2 settings page as one constant table, mostly kiosk display,
 * font, payment and printing switches, and publishes it through kOptions2PageDef. Each ControlDef
 * names its control and gives its kind and placement. It may also carry a label, a unit text,
 * combo choices and an initial value, with number limits and a width. Combo choices come either as
 * one '|'-separated string or as a shared list such as kKioskPositions. A row is a Wide, Left or
 * Right entry followed by its Join entries, so moving an entry in the array moves its control to
 * another row. Unlike the receipt page, no entry here lists .stored columns.
 */
#include "settings/page_table.h"

using enum ControlKind;
using enum Place;

namespace {
// Kiosk screen and counter. Each font row: its leading control, the face name sample, the size and
// the button that runs the font dialog.
const ControlDef kControls[] = {
    {.name = "키오스크종류", .kind = Combo, .place = Wide, .label = " 1) 키오스크 표시 위치", .items = "단독 사용|포스 후면 모니터 사용",
     .initial = "단독 사용", .width = 150},
    {.name = "라벨배경색", .kind = Colour, .place = Join, .label = "키오스크 배경색", .width = 110},
    {.name = "버튼배경색", .kind = CommandButton, .place = Join, .label = "배경색설정"},
    {.name = "체크키오스크메뉴", .kind = Check, .place = Wide, .label = " 2) 키오스크 화면에 메뉴명 단가 표시", .initial = "1"},
    {.name = "체크상세주문창", .kind = Check, .place = Join, .label = " 키오스크 주문시 상세 주문창 띄우기", .initial = "1"},
    {.name = "체크후불제주문", .kind = Check, .place = Wide, .label = " 3) 키오스크를 후불제 주문포스로 사용(주문완료시 테이블 입력)"},
    {.name = "초기화면타이머", .kind = Number, .place = Wide, .label = "키오스크 사용시 초기화면 먼저 표시",
     .unit = "초   0 입력시 사용 안 함", .initial = "0", .minimum = 0, .width = 70},
    {.name = "키오스크동영상", .kind = Text, .place = Wide, .label = "초기화면 동영상 URL를 입력하면 URL주소로 접속하여 동영상을 표시"},
    {.name = "체크키오스크현금결제", .kind = Check, .place = Wide,
     .label = " 4) 키오스크 현금계산 가능(현금 인식기,지폐 및 동전 방출기가 있는 경우)"},
    {.name = "상품명위치", .kind = Combo, .place = Wide, .label = "5) 키오스크 상품명 위치", .items = kKioskPositions,
     .initial = "상단중앙", .width = 90},
    {.name = "상품명폰트명", .kind = FontName, .place = Join, .label = "폰트", .initial = "굴림체"},
    {.name = "상품명폰트크기", .kind = FontSize, .place = Join, .initial = "18"},
    {.name = "버튼상품명폰트설정", .kind = CommandButton, .place = Join, .label = "폰트설정"},
    {.name = "단가위치", .kind = Combo, .place = Wide, .label = "6) 키오스크 상품단가 위치", .items = kKioskPositions,
     .initial = "하단우측", .width = 90},
    {.name = "단가폰트명", .kind = FontName, .place = Join, .label = "폰트", .initial = "Arial"},
    {.name = "단가폰트크기", .kind = FontSize, .place = Join, .initial = "18"},
    {.name = "버튼단가폰트설정", .kind = CommandButton, .place = Join, .label = "폰트설정"},
    {.name = "대분류위치", .kind = Combo, .place = Wide, .label = "7) 키오스크 대분류 위치", .items = "상단|중단|하단",
     .initial = "중단", .width = 90},
    {.name = "대분류폰트명", .kind = FontName, .place = Join, .label = "폰트", .initial = "굴림체"},
    {.name = "대분류폰트크기", .kind = FontSize, .place = Join, .initial = "24"},
    {.name = "버튼대분류폰트설정", .kind = CommandButton, .place = Join, .label = "폰트설정"},
    {.name = "주문합계폰트명", .kind = FontName, .place = Wide, .label = "8) 키오스크 주문 합계 금액 폰트 종류 및 크기",
     .initial = "Arial"},
    {.name = "주문합계폰트크기", .kind = FontSize, .place = Join, .initial = "36"},
    {.name = "버튼주문합계폰트설정", .kind = CommandButton, .place = Join, .label = "폰트설정"},
    {.name = "대분류명칭", .kind = Text, .place = Wide, .label = "9) 대분류 및 메뉴 명칭", .width = 90},
    {.name = "대분류선택폰트명", .kind = FontName, .place = Join, .label = "폰트", .initial = "굴림체"},
    {.name = "대분류선택폰트크기", .kind = FontSize, .place = Join, .initial = "24"},
    {.name = "버튼대분류선택폰트설정", .kind = CommandButton, .place = Join, .label = "폰트설정"},
    {.name = "메뉴명칭", .kind = Text, .place = Wide, .width = 90},
    {.name = "메뉴선택폰트명", .kind = FontName, .place = Join, .label = "폰트", .initial = "굴림체"},
    {.name = "메뉴선택폰트크기", .kind = FontSize, .place = Join, .initial = "24"},
    {.name = "버튼메뉴선택폰트설정", .kind = CommandButton, .place = Join, .label = "폰트설정"},
    {.name = "카드리더기위치", .kind = Combo, .place = Wide, .label = "10) 카드리더기 위치", .items = "우측|하단",
     .initial = "우측", .width = 60},
    {.name = "카운터계산사용", .kind = Check, .place = Wide, .label = "11) 카운터 계산 사용 가능"},
    {.name = "체크바로주문", .kind = Check, .place = Join, .label = "현금 카운터 계산 사용시 바로 주문 처리"},
    {.name = "체크마감알림창", .kind = Check, .place = Left, .label = "12) 24시 이후 마감알림 창 띄우기"},
    {.name = "체크낱장처리", .kind = Check, .place = Left, .label = "13) 입장권,입욕권등을 낱장으로 출력", .initial = "1"},
    {.name = "체크현금영수증발행", .kind = Check, .place = Left, .label = "14) 키오스크에서 현금영수증 발행"},
    {.name = "체크테이크아웃", .kind = Check, .place = Left, .label = "15) 테이크 아웃 사용"},
    {.name = "체크이미지자동", .kind = Check, .place = Left, .label = "16) 키오스크 이미지 자동 조절"},
    {.name = "체크계산서세로확대", .kind = Check, .place = Left, .label = "17) 계산서 출력시 세로 확대"},
    {.name = "체크한줄띄우기", .kind = Check, .place = Right, .label = "18) 주방 출력시 한줄 띄우기"},
    {.name = "체크주문알림", .kind = Check, .place = Right, .label = "19) 주방DID 사용시 호출 문자로 알림"},
    {.name = "체크페이코", .kind = Check, .place = Right, .label = "20) 페이코 사용"},
    {.name = "체크개폐점사용", .kind = Check, .place = Right, .label = "21) 개점 폐점 사용"},
    {.name = "키오스크포인트적립", .kind = Check, .place = Right, .label = "22) 키오스크에서 포인트적립"},
};
// clang-format on
}  // namespace

// extern is needed because a const object at namespace scope otherwise has internal linkage, and
// this definition must be reachable from other files. The kControls it takes lives in this file's
// anonymous namespace, so the arrays of the same name in the other page files never clash with it.
extern const PageDef kOptions2PageDef{"기타옵션설정2", "라벨기타설정2", "기타설정 2", 2970, kControls};
