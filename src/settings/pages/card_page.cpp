#include "settings/page_table.h"

using enum ControlKind;
using enum Place;

// Card payment: the merchant, the card network and its terminal.
namespace {
// clang-format off
const ControlDef kControls[] = {
    {.name = "단말기번호", .kind = Text, .place = Left, .label = "카드 단말기 번호", .maxLength = 20,
     .stored = {Column("단말기번호")}},
    {.name = "가맹점명", .kind = Text, .place = Left, .label = "가맹점명", .maxLength = 20,
     .stored = {Column("가맹점명")}},
    {.name = "가맹점대표", .kind = Text, .place = Left, .label = "가맹점대표", .maxLength = 20,
     .stored = {Column("가맹점대표")}},
    {.name = "사업자번호", .kind = Text, .place = Left, .label = "사업자 번호", .maxLength = 12,
     .stored = {Column("사업자번호")}},
    {.name = "가맹점주소", .kind = Text, .place = Wide, .label = "주소", .maxLength = 60,
     .stored = {Column("가맹점주소")}},
    {.name = "밴사종류", .kind = Combo, .place = Left, .label = "밴사종류",
     .items = "JTNET|KCP|KFTC|KICC|KIS|KMPS|KOCES|KOVAN|KSNET|NCVAN|NICE|SMATRO|SPC|STARVAN",
     .initial = "NONE",
     .stored = {Column("밴사종류")}},
    {.name = "콤보작업선택", .kind = PickList, .place = Right, .label = "밴사선행업무",
     .items = "KCP 다운로드|KMPS POS 다운로드|KOCES 다운로드|KOCES 단말기 등록|SPC IC 가상단말기 개시거래|"
              "SPC IC 가상단말기 상호인증|스마트로 워크키 다운로드|스타밴 사업자 개시거래"},
    {.name = "버튼부가장비", .kind = ImageButton, .place = Join},
    {.name = "승인데몬연동", .kind = Check, .place = Left, .label = "승인 데몬 연동", .initial = "1",
     .stored = {Column("승인데몬연동", ReadRule::CheckStateOrClear, WriteRule::CheckNumber)}},
    {.name = "단말기연동승인", .kind = Check, .place = Left, .label = "단말기 연동 승인",
     .stored = {Column("단말기연동승인", ReadRule::CheckState, WriteRule::CheckNumber)}},
    {.name = "단말기연동포트", .kind = Combo, .place = Left, .label = "단말기 연결 포트", .items = kCardTerminalPorts,
     .initial = "NONE", .width = 80,
     .stored = {Column("단말기연동포트")}},
    {.name = "신용승인자동요청", .kind = Check, .place = Left, .label = "신용승인 자동요청",
     .stored = {Column("신용승인자동요청", ReadRule::TickedIfOne, WriteRule::CheckDigit)}},
    {.name = "체크신용카드2장인쇄", .kind = Check, .place = Left, .label = "신용카드 승인 영수증 2장 인쇄",
     .stored = {Column("영수증인쇄장수", ReadRule::TickedIfTwo, WriteRule::CopiesOneOrTwo)}},
    {.name = "현금영수증단말기번호", .kind = Text, .place = Wide, .label = "단말기 번호", .maxLength = 20,
     .group = "현금영수증을 신용카드와 다른 밴사로 승인 받을 경우 (다중승인버젼에서는 사용 안함) ",
     .stored = {Column("현금영수증단말기번호")}},
    {.name = "현금영수증밴사종류", .kind = Combo, .place = Wide, .label = "VAN사 종류",
     .items = "JTNET|KCP|KFTC|KICC|KIS|KMPS|KOCES|KOVAN|KSNET|NCVAN|NICE|SMATRO|STARVAN", .initial = "NONE",
     .group = "현금영수증을 신용카드와 다른 밴사로 승인 받을 경우 (다중승인버젼에서는 사용 안함) ",
     .stored = {Column("현금영수증밴사종류")}},
    {.name = "간편결제단말기번호", .kind = Text, .place = Left, .label = "간편결제 단말기번호", .note = "NICE VAN 모듈로 승인",
     .stored = {TextLine(70, "간편결제 단말기번호 = ")}},
    {.name = "지역화폐", .kind = Text, .place = Left, .label = "지역화폐 종류",
     .stored = {TextLine(75, "지역화폐 종류 = ")}},
    {.name = "체크현금영수증자진발급", .kind = Check, .place = Wide, .label = "현금 결제시 현금영수증 번호가 없으면 현금영수증 자진발급",
     .stored = {FlagLine(59, "현금 결제시 현금영수증 번호가 없으면 현금영수증 자진발급 = ")}},
};
// clang-format on
}  // namespace

// Fourth in SettingsPages, so this is the fourth tab. The page size implies 15 twips per pixel
// (8925 / 595), so its tabTopTwips of 2070 is 138 pixels, 900 twips below the devices page's 1170.
// The span covers all eighteen rows of kControls.
extern const PageDef kCardPageDef{"신용교통캐시백", "라벨신용카드", "신용카드설정", 2070, kControls};
