/*
 * Declares the 기본설정 page and publishes it through kStorePageDef. It covers store identity, POS
 * number and type, the default floor and the 기본 준비금액 (0 to 5000000), the card approval mode, the
 * electronic scale codes, and the addresses and ports of the main, head-office, customer and
 * backup servers. The scale start-code and amount-position settings are three Digits boxes each,
 * named (0) to (2). Only the (0) box has a label and an initial value, and the (1) and (2) boxes
 * Join it on one row. The port fields are Text limited to four characters, so the main server's
 * initial "1433" just fits.
 */
#include "settings/page_table.h"

using enum ControlKind;
using enum Place;

// Store, POS and servers.
namespace {
// clang-format off
const ControlDef kControls[] = {
    {.name = "매장코드", .kind = Digits, .place = Left, .label = "매장코드", .note = "매장코드는 4자리로 입력해야 합니다",
     .width = 70},
    {.name = "매장명", .kind = Text, .place = Left, .label = "매장명", .maxLength = 20},
    {.name = "매장전화", .kind = Text, .place = Left, .label = "매장전화", .maxLength = 20},
    {.name = "POSID", .kind = Digits, .place = Left, .label = "POS 번호",
     .note = "POS번호는 2자리로 입력합니다 판매를 하는 포스는 01,02..나머지는 99로 ", .width = 50},
    {.name = "포스타입", .kind = Combo, .place = Left, .label = "포스 타입", .items = "후불형|선불형", .initial = "후불형"},
    {.name = "기본주문층", .kind = Number, .place = Left, .label = "기본 주문 층", .unit = "층", .initial = "1",
     .minimum = 0, .maximum = 5000000, .width = 90},
    {.name = "체크자신층출력", .kind = Check, .place = Left, .label = "자신층 출력 서버로 사용"},
    {.name = "점서버IP", .kind = Text, .place = Right, .label = "메인서버 IP"},
    {.name = "점서버DB종류", .kind = Combo, .place = Right, .label = "메인서버 DB 종류", .items = "MS-SQL|ACCESS",
     .initial = "MS-SQL"},
    {.name = "점서버포트", .kind = Text, .place = Right, .label = "메인서버 포트", .initial = "1433", .maxLength = 4,
     .width = 60},
    {.name = "체크메인", .kind = Check, .place = Right, .label = "메인포스 장비", .initial = "1"},
    {.name = "신용카드승인유형", .kind = Combo, .place = Left, .label = "신용카드 승인 유형", .items = "단일 단말기 ID|다중 단말기 ID",
     .initial = "단일 단말기 ID"},
    {.name = "기본준비금액", .kind = Number, .place = Left, .label = "기본 준비금액", .initial = "0", .minimum = 0,
     .maximum = 5000000, .width = 90},
    {.name = "전자저울시작코드(0)", .kind = Digits, .place = Left, .label = "전저자울 시작코드", .initial = "20",
     .width = 45},
    {.name = "전자저울시작코드(1)", .kind = Digits, .place = Join, .width = 45},
    {.name = "전자저울시작코드(2)", .kind = Digits, .place = Join, .width = 45},
    {.name = "전자저울금액위치(0)", .kind = Digits, .place = Left, .label = "전저자울 금액위치", .initial = "07",
     .width = 45},
    {.name = "전자저울금액위치(1)", .kind = Digits, .place = Join, .width = 45},
    {.name = "전자저울금액위치(2)", .kind = Digits, .place = Join, .width = 45},
    {.name = "본점서버IP", .kind = Text, .place = Right, .label = "본점서버 IP"},
    {.name = "본사서버DB이름", .kind = Text, .place = Right, .label = "본점서버 DB 명", .maxLength = 20},
    {.name = "본점서버포트", .kind = Text, .place = Right, .label = "서버 포트", .maxLength = 4, .width = 60},
    {.name = "본점사업자", .kind = Text, .place = Right, .label = "본점 사업자 번호", .maxLength = 12},
    {.name = "체크다운로드", .kind = Check, .place = Right, .label = "개점시 본점에서 마스터 다운로드"},
    {.name = "고객관리서버IP", .kind = Text, .place = Right, .label = "고객서버 IP"},
    {.name = "고객서버DB이름", .kind = Text, .place = Right, .label = "고객서버 DB 명", .maxLength = 20},
    {.name = "고객서버포트", .kind = Text, .place = Right, .label = "서버 포트", .maxLength = 4, .width = 60},
    {.name = "백업서버IP", .kind = Text, .place = Right, .label = "백업 서버 IP"},
    {.name = "백업서버포트", .kind = Text, .place = Right, .label = "서버 포트", .maxLength = 4, .width = 60},
};
// clang-format on
}  // namespace

// The 매장코드 and POSID notes ask for 4 and 2 digits, the same widths the history table in
// settings_history.cpp gives those two key columns. Only the notes say so, since these Digits rows
// set no maxLength. Exported with extern so other files can reach it.
extern const PageDef kStorePageDef{"기본설정", "라벨기본설정", "기본설정", 750, kControls};
