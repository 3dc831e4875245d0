/*
 * Declares the receipt page's controls and, for most of them, where the settings row keeps each
 * value and how it is converted. A .stored entry made by Column names the column, which can differ
 * from the control's name; for example, 체크영수증2장 is saved in 영수증2장인쇄. The entry also names the
 * ReadRule and WriteRule that setting_values.cpp applies when showing and saving the value. A
 * Column given only a name leaves the rules to Column's defaults. 라벨프린터 is kept as a TextLine with
 * its own prefix instead of a column, and the button and the unnamed caption store nothing.
 */
#include "settings/page_table.h"

using enum ControlKind;
using enum Place;

// Receipt texts and receipt printing.
namespace {
// clang-format off
const ControlDef kControls[] = {
    {.name = "상단내용", .kind = MultiLine, .place = Left, .label = "상단내용", .width = 281, .height = 97,
     .stored = {Column("상단내용", ReadRule::Text, WriteRule::AsShown)}},
    {.name = "상단확대", .kind = Check, .place = Right, .label = "상단확대", .initial = "1",
     .stored = {Column("상단확대", ReadRule::CheckStateOrClear, WriteRule::CheckNumber)}},
    {.name = "로고인쇄", .kind = Check, .place = Right, .label = "로고 명판 인쇄",
     .stored = {Column("로고인쇄", ReadRule::CheckStateOrClear, WriteRule::CheckNumber)}},
    {.name = "부가세표시", .kind = Check, .place = Right, .label = "부가세 표시",
     .stored = {Column("부가세표시", ReadRule::CheckStateOrClear, WriteRule::CheckNumber)}},
    {.name = "고객포인트표시", .kind = Check, .place = Right, .label = "고객포인트 표시", .initial = "1",
     .stored = {Column("고객포인트표시", ReadRule::CheckStateOrClear, WriteRule::CheckNumber)}},
    {.name = "고객코드표시", .kind = Check, .place = Right, .label = "영수증에 고객코드 표시",
     .stored = {Column("고객코드표시", ReadRule::CheckStateOrClear, WriteRule::CheckNumber)}},
    {.name = "헤드내용", .kind = MultiLine, .place = Left, .label = "헤드내용",
     .initial = " 영수증은 반품시 반드시 필요하오니\r\n 잘 보관 하시기 바랍니다.\r\n ----------------------------------------\r\n  품     명       단  가   수량    금  액\r\n ----------------------------------------\r\n",
     .width = 281, .height = 95,
     .stored = {Column("헤드내용", ReadRule::Text, WriteRule::HeaderLines)}},
    {.name = "합계금액확대", .kind = Check, .place = Right, .label = "영수증 합계금액 확대",
     .stored = {Column("합계금액확대", ReadRule::CheckStateOrClear, WriteRule::CheckNumber)}},
    {.name = "체크영수증2장", .kind = Check, .place = Right, .label = "영수증 2 장 인쇄",
     .stored = {Column("영수증2장인쇄", ReadRule::CheckStateOrClear, WriteRule::CheckDigit)}},
    {.name = "영수증번호바코드로표시", .kind = Check, .place = Right, .label = "영수증번호 바코드 형태로 표시", .initial = "1",
     .stored = {Column("영수증번호바코드로표시", ReadRule::CheckState, WriteRule::CheckNumber)}},
    {.name = "영수증번호인쇄안함", .kind = Check, .place = Right, .label = "영수증번호 인쇄 안함",
     .stored = {Column("영수증번호인쇄안함", ReadRule::CheckState, WriteRule::CheckNumber)}},
    {.name = "하단내용", .kind = MultiLine, .place = Left, .label = "하단내용", .width = 281, .height = 105,
     .stored = {Column("하단내용", ReadRule::Text, WriteRule::AsShown)}},
    {.name = "좌측여백", .kind = Combo, .place = Right, .label = "좌측여백", .items = "0|1|2|3", .initial = "1",
     .width = 50,
     .stored = {Column("좌측여백")}},
    {.name = "하단마진", .kind = Combo, .place = Join, .label = "하단마진", .items = kMargins, .initial = "4",
     .width = 50,
     .stored = {Column("하단마진")}},
    {.name = "스템프방문회수처리", .kind = Check, .place = Right, .label = "스템프를 방문회수로 처리",
     .stored = {Column("스템프방문회수로처리", ReadRule::TickedIfOne, WriteRule::CheckDigit)}},
    {.name = "딜레이타임", .kind = Text, .place = Right, .label = "영수증 출력시 딜레이 타임", .initial = "0", .width = 60,
     .stored = {Column("영수증딜레이타임", ReadRule::Text, WriteRule::AsShown)}},
    {.name = "영수증드라이버로인쇄", .kind = Check, .place = Right, .label = "영수증 명판 드라이버로 인쇄",
     .stored = {Column("영수증드라이버로명판인쇄", ReadRule::CheckStateOrClear, WriteRule::CheckDigit)}},
    {.name = "영수증드라이버명", .kind = Combo, .place = Right,
     .stored = {Column("영수증드라이버명")}},
    {.name = "영수증하단배너인쇄", .kind = Check, .place = Wide, .label = "영수증 프린터 드라이버로 인쇄시 영수증 하단에 광고배너 인쇄",
     .stored = {Column("영수증하단배너인쇄", ReadRule::CheckStateOrClear, WriteRule::CheckDigit)}},
    {.name = "영수증하단배너명", .kind = Text, .place = Left, .label = "개별 배너광고 파일명",
     .stored = {Column("영수증하단배너명")}},
    {.name = "라벨프린터", .kind = Combo, .place = Right, .label = "라벨 프린터",
     .stored = {TextLine(62, "라벨프린터명 = ")}},
    {.name = "버튼영수증명판", .kind = CommandButton, .place = Right, .label = "영수증 상단 내용 생성", .width = 205},
    {.name = nullptr, .kind = Caption, .place = Wide, .label = "기존의 시리얼,패러럴 포트 와 USB포트 동시에 사용 가능 합니다"},
};
// clang-format on
}  // namespace

// The .stored rules decide what a save writes. HeaderLines drops tabs and, when the text ends in a
// line feed, its last two characters, so the initial 헤드내용 ending in \r\n is saved without that
// final break. The two 영수증번호 checks use CheckState, which rejects a NULL column, while the
// CheckStateOrClear rows show NULL as unticked.
extern const PageDef kReceiptPageDef{"영수증설정", "라벨영수증설정", "영수증설정", 1620, kControls};
