/*
 * Lists the peripherals page's controls in screen order. No row fills stored, so nothing here
 * enters StoredColumns or OptionLines. Join rows chain onto the line before them. The printer
 * type, its port and its parameter text share one wide line. So do the mobile bill printer's IP,
 * port and type, and the bill server's IP, port and parameters. Each parameter text box starts at
 * 9600,n,8,1 and takes at most 20 characters. Each point row pairs an amount box, followed by 원당,
 * with a points box that is followed by 점 and starts at 1. 탬플릿코드(0) and 탬플릿코드(1) are elements 0
 * and 1 of one control array.
 */
#include "settings/page_table.h"

using enum ControlKind;
using enum Place;

// Printers, serial peripherals, cash drawer, caller ID and customer points.
namespace {
// clang-format off
const ControlDef kControls[] = {
    {.name = "프린터종류", .kind = Combo, .place = Wide, .label = "영수증 프린터 종류",
     .items = "TM-T88|TM-T83|KCP-C4000|KIS-P100|KIS-P300|KIS-P500|KIS-P5600|NCR-M129|POVI|SK-M2000|SRP-350|IBM-4610|TPS-550|WRP-100|REXOD",
     .initial = "TM-T88", .width = 110},
    {.name = "프린터포트", .kind = Combo, .place = Join, .label = "포트", .items = kPrinterPorts, .initial = "NONE",
     .width = 72},
    {.name = "프린터파라미터", .kind = Text, .place = Join, .label = "파라미터", .initial = "9600,n,8,1",
     .maxLength = 20, .width = 90},
    {.name = "체크영수증주방출력서버출력", .kind = Check, .place = Wide,
     .label = "주방 출력 서버에서 영수증  출력(DB가 SQL 이고 주방출력서버 사용체크)"},
    {.name = "스캐너포트1", .kind = Combo, .place = Wide, .label = "바코드 스캐너 포트 1", .items = kSerialPorts,
     .initial = "NONE", .width = 72},
    {.name = "스캐너파라미터1", .kind = Text, .place = Join, .label = "파라미터", .initial = "9600,n,8,1",
     .maxLength = 20, .width = 90},
    {.name = "스캐너포트2", .kind = Combo, .place = Wide, .label = "바코드 스캐너 포트 2", .items = kSerialPorts,
     .initial = "NONE", .width = 72},
    {.name = "스캐너파라미터2", .kind = Text, .place = Join, .label = "파라미터", .initial = "9600,n,8,1",
     .maxLength = 20, .width = 90},
    {.name = "체크계량저울", .kind = Check, .place = Left, .label = "계량저울 포트로 사용"},
    {.name = "체크RF", .kind = Check, .place = Left, .label = "RF리더기로 사용(역순 16자리)"},
    {.name = "모바일계산서IP", .kind = Text, .place = Wide, .label = "모바일 계산서 프린터 IP", .maxLength = 20,
     .width = 110},
    {.name = "모바일계산서포트", .kind = Text, .place = Join, .label = "포트", .initial = "9100", .width = 50},
    {.name = "모바일계산서종류", .kind = Combo, .place = Join, .label = "프린터 종류",
     .items = "IBM-4610|KCP-C4000|KIS-P100|KIS-P300|KIS-P500|KIS-P5600|NCR-M129|POVI|SK-M2000|SRP-350|STP-131|TM-T83|TM-T88|TPS-550|WRP-100",
     .initial = "TM-T88", .width = 110},
    {.name = "계산서서버IP", .kind = Text, .place = Wide, .label = "계산서 출력서버IP", .maxLength = 20, .width = 110},
    {.name = "계산서서버포트", .kind = Combo, .place = Join, .label = "포트", .items = kPrinterPorts,
     .initial = "NONE", .width = 72},
    {.name = "계산서서버파라미터", .kind = Text, .place = Join, .label = "파라미터", .initial = "9600,n,8,1",
     .maxLength = 20, .width = 90},
    {.name = "진동벨호출기포트", .kind = Combo, .place = Left, .label = "진동벨 호출기 포트", .items = kSerialPorts,
     .initial = "NONE", .width = 72},
    {.name = "버튼진동벨번호세팅", .kind = LabelButton, .place = Left, .label = "진동벨 번호 세팅"},
    {.name = "돈통포트", .kind = Combo, .place = Left, .label = "금전함 포트",
     .items = "영수프린터|VPS7700|IBM-4674|SURE-563", .initial = "영수프린터", .width = 100},
    {.name = "핀", .kind = Combo, .place = Left, .label = "금전함 포트 핀번호", .items = "2|5", .initial = "2",
     .width = 50},
    {.name = "CID포트", .kind = Combo, .place = Left, .label = "CID 포트", .items = kSerialPorts,
     .initial = "NONE", .width = 72},
    {.name = "CID포트파라미터", .kind = Text, .place = Join, .initial = "9600,n,8,1", .maxLength = 20, .width = 80},
    {.name = "CID종류", .kind = Combo, .place = Left, .label = "CID 종류", .items = "NONE|콜스타|선포전자|KT API",
     .initial = "NONE", .width = 100},
    {.name = "현금고객포인트기준", .kind = Digits, .place = Right, .label = "현금 포인트 기준", .unit = "원당", .width = 55},
    {.name = "현금고객포인트점수", .kind = Digits, .place = Join, .unit = "점", .initial = "1", .width = 35},
    {.name = "카드고객포인트기준", .kind = Digits, .place = Right, .label = "신용카드 포인트 기준", .unit = "원당", .width = 55},
    {.name = "카드고객포인트점수", .kind = Digits, .place = Join, .unit = "점", .initial = "1", .width = 35},
    {.name = "현금영수증고객포인트기준", .kind = Digits, .place = Right, .label = "현금영수증 포인트 기준", .unit = "원당",
     .width = 55},
    {.name = "현금영수증고객포인트점수", .kind = Digits, .place = Join, .unit = "점", .initial = "1", .width = 35},
    {.name = "뷔페가능시간", .kind = Digits, .place = Right, .label = "RF 테그 뷔페가능시간(분)", .unit = "분",
     .initial = "120", .width = 55},
    {.name = "포인트사용기준", .kind = Digits, .place = Right, .label = "포인트 사용기준 금액", .note = "포인트 이상 부터 사용 가능",
     .initial = "10000", .width = 80},
    {.name = "스템프할인금액", .kind = Digits, .place = Right, .label = "스템프10장당 할인금액", .initial = "1500",
     .width = 80},
    {.name = "탬플릿코드(0)", .kind = Text, .place = Right, .label = "웨이팅 카톡 알림 탬플릿", .initial = "FOOD_001"},
    {.name = "탬플릿코드(1)", .kind = Text, .place = Right, .label = "주문 카톡 알림 탬플릿", .initial = "FOOD_002"},
};
// clang-format on
}  // namespace

// Second in SettingsPages, so this is the second tab. At the 15 twips per pixel that the page size
// implies (8925 / 595), its tabTopTwips of 1170 is 78 pixels. The card page, two places on, sits
// at 2070 = 1170 + 2 × 450, and options 1, one place further, sits at 2520. The span covers all
// thirty-four rows of kControls. Within each place, their order is the order in which the builder
// fills the column, and Tab runs down the left column first, then the right, then the wide lines.
extern const PageDef kDevicesPageDef{"주변기기설정", "라벨주변기기설정", "주변기기설정", 1170, kControls};
