#include "settings/extended_options.h"

#include "common/conversions.h"
#include "common/message_form.h"
#include "platform/error.h"
#include "settings/controls.h"
#include "settings/local_config.h"
#include "settings/settings_window.h"

#include <QCheckBox>
#include <QLabel>
#include <optional>

using enum OptionForm;

namespace {

// clang-format off
constexpr ExtendedOption kOptions[] = {
    {1, "24시 이후 마감창 띄우기 = ", "체크마감알림창", Flag, "0"},
    {2, "현금장비 포트 = ", "현금장비포트", Text, "NONE"},
    {3, "현금장비 파라미터 = ", "현금장비파라미터", Text, "9600,E,8,1"},
    {4, "동전방출기 권종 = ", "동전방출기권종", Text, "100 원"},
    {5, "낱장처리 = ", "체크낱장처리", Flag, "1"},
    {6, "키오스크에서 현금영수증발행 = ", "체크현금영수증발행", Flag, "0"},
    {7, "키오스크에서 테이크아웃 사용 = ", "체크테이크아웃", Flag, "0"},
    {8, "주방 출력시 한줄 띄우기 = ", "체크한줄띄우기", Flag, "0"},
    {9, "계산서 세로 확대 = ", "체크계산서세로확대", Flag, "0"},
    {10, "키오스크 이미지 자동 조절 = ", "체크이미지자동", Flag, "0"},
    {11, "키오스크 주문합계 폰트명 = ", "주문합계폰트명", FontName, "Arial"},
    {12, "키오스크 주문합계 폰트크기 = ", "주문합계폰트크기", FontSize, "36"},
    {13, "키오스크 주문합계 폰트굵기 = ", "주문합계폰트명", Bold, "True"},
    {14, "키오스크 주문합계 폰트색깔 = ", "주문합계폰트명", Colour, "255"},
    {15, "키오스크 대분류선택 폰트명 = ", "대분류선택폰트명", FontName, "굴림체"},
    {16, "키오스크 대분류선택 폰트크기 = ", "대분류선택폰트크기", FontSize, "24"},
    {17, "키오스크 대분류선택 폰트굵기 = ", "대분류선택폰트명", Bold, "False"},
    {18, "키오스크 대분류선택 폰트색깔 = ", "대분류선택폰트명", Colour, nullptr},
    {19, "키오스크 메뉴선택 폰트명 = ", "메뉴선택폰트명", FontName, "굴림체"},
    {20, "키오스크 메뉴선택 폰트크기 = ", "메뉴선택폰트크기", FontSize, "24"},
    {21, "키오스크 메뉴선택 폰트굵기 = ", "메뉴선택폰트명", Bold, "False"},
    {22, "키오스크 메뉴선택 폰트색깔 = ", "메뉴선택폰트명", Colour, nullptr},
    {23, "본점 사업자 번호 = ", "본점사업자", Text, ""},
    {24, "본점에서 마스타 수신 = ", "체크다운로드", Flag, "0"},
    {25, "소계금액 원단위 절사 = ", "체크소계원단위", Flag, "0"},
    {26, "CID포트 = ", "CID포트", Text, "NONE"},
    {27, "CID종류 = ", "CID종류", Text, "NONE"},
    {28, "CID포트파라미터 = ", "CID포트파라미터", Text, "9600,n,8,1"},
    {29, "영수증 주방 출력서버에서 출력 = ", "체크영수증주방출력서버출력", Flag, "0"},
    {30, "객수 입력 창 뛰우기 = ", "체크객수입력", Flag, "0"},
    {31, "테이블 이동시 메뉴 출력 안함 = ", "체크메뉴출력안함", Flag, "0"},
    {32, "결제시 주방 미전송 자료 자동 전송 = ", "체크결제시주방자동출력", Flag, "0"},
    {33, "현금 카운터 계산 사용시 바로 주문 처리 = ", "체크바로주문", Flag, "0"},
    {34, "주방DID 사용시 호출 문자로 알림 = ", "체크주문알림", Flag, "0"},
    {35, "키오스크 주문시 상세 주문창 띄우기 = ", "체크상세주문창", Flag, "1"},
    {36, "키오스크 배경색 = ", "라벨배경색", Background, nullptr},
    {37, "점서버포트 = ", "점서버포트", Text, "1433"},
    {38, "본점서버포트 = ", "본점서버포트", Text, ""},
    {39, "고객서버포트 = ", "고객서버포트", Text, ""},
    {40, "백업서버포트 = ", "백업서버포트", Text, ""},
    {41, "주문전테이크아웃 선택 = ", "체크주문전테이크아웃선택", Flag, "0"},
    {42, "개폐점 사용 = ", "체크개폐점사용", Flag, "0"},
    {43, "최초주문시만 계산서 출력 = ", "체크최초주문시계산서출력", Flag, "0"},
    {44, "뷔페가능시간 = ", "뷔페가능시간", Text, "120"},
    {45, "페이코 사용 = ", "체크페이코", Flag, "0"},
    {46, "지폐방출권종 = ", "지폐방출권종", Text, "1000 원"},
    {47, "주문금액표시 안함 = ", "체크주문금액표시안함", Flag, "0"},
    {48, "계산선테이크아웃 선택 = ", "체크계산전테이크아웃선택", Flag, "0"},
    {49, "RF테그 연계 = ", "RF테그연계", Flag, "0"},
    {50, "키오스크 영수증출력 안함 = ", "키오스크영수증출력안함", Flag, "0"},
    {51, "현금 보드 종류 = ", "현금보드종류", Text, "BAC 2400"},
    {52, "제로페이 사용 = ", "체크제로페이", Flag, "0"},
    {53, "매출단가 변경 = ", "체크매출단가변경", Flag, "0"},
    {54, "배달 주무시 주방에도 주소 전화번호 출력 = ", "체크배달시주소출력", Flag, "0"},
    {55, "키오스크에서 5만원 이상 결제시 할부개월 입력 = ", "체크할부개월", Flag, "0"},
    {56, "키오스크에서 현금 결제시 할인비율 = ", "현금할인비울", Text, "0"},
    {57, "키오스크에서 주문전 포장 매장 딜레이 타임 = ", "포장매장딜레이타임", Text, "60"},
    {58, "주문옵션 선택시 수량 입력 창 띄우기 = ", "주문옵션수량입력", Flag, "0"},
    {59, "현금 결제시 현금영수증 번호가 없으면 현금영수증 자진발급 = ", "체크현금영수증자진발급", Flag, "0"},
    {60, "주문번호 일원화 관리 = ", "체크주문번호일원화", Flag, "0"},
    {61, "주문옵션 50가지 선택 = ", "주문옵션50가지처리", Flag, "0"},
    {62, "라벨프린터명 = ", "라벨프린터", Text, ""},
    {63, "주문 다른행 처리 = ", "체크다른행주문", Flag, "0"},
    {64, "테이블 화면에 주방DID 표시 = ", "체크DID표시", Flag, "0"},
    {65, "테이블 화면에 배달주문현황 표시 = ", "체크배달", Flag, "0"},
    {66, "포장 할인 비율 = ", "포장할인비율", Text, "0"},
    {67, "직원 할인 비율 = ", "직원할인비율", Text, "0"},
    {68, "키오스크 매출집계 비활성화 = ", "체크키오스크매출집계비활성화", Flag, "0"},
    {69, "보류시 주문서 출력 = ", "체크보류시주문서출력", Flag, "0"},
    {70, "간편결제 단말기번호 = ", "간편결제단말기번호", Text, ""},
    {71, "계산서 집계 출력 = ", "체크계산서집계출력", Flag, "0"},
    {72, "주문옵션 글자크기 = ", "체크주문옵션글자확대안함", Flag, "0"},
    {73, "주문옵션 글자크기 = ", "체크선불시테이블선택", Flag, "0"},
    {74, "주문옵션 상품처럼 처리 = ", "주문옵션상품처럼처리", Flag, "0"},
    {75, "지역화폐 종류 = ", "지역화폐", Text, ""},
    {76, "웨이팅 탬플릿 = ", "탬플릿코드(0)", Text, "FOOD_001"},
    {77, "주방 템플릿 = ", "탬플릿코드(1)", Text, "FOOD_002"},
    {78, "현금결제시 확인 창 = ", "체크현금결제", Flag, "0"},
    {79, "키오스크 포인트적립 = ", "키오스크포인트적립", Flag, "0"},
    {80, "스템프 사용시만 메뉴 할인 가능 = ", "체크메뉴할인", Flag, "0"},
    {81, "스템프 사용 단위 = ", "스템프사용단위", Text, "10"},
    {82, "고객바코드사용 = ", "체크고객바코드", Flag, "0"},
    {83, "스템프할인금액 =  ", "스템프할인금액", Text, "1500"},
    {84, "키오스크에서 스템프사용불가 =  ", "스템프사용불가", Flag, "0"},
    {85, "스템프사용량 체크안함 =  ", "스템프사용량체크안함", Flag, "0"},
};
// clang-format on

constexpr bool linesInOrder() {
    for (int i = 0; i < int(std::size(kOptions)); ++i)
        if (kOptions[i].line != i + 1)
            return false;
    return true;
}
static_assert(std::size(kOptions) == 85 && linesInOrder());

// RF-tag buffets need a time, so an empty one falls back to the default.
constexpr int kBuffetLine = 44;
const QString kBuffetDefault = QStringLiteral("120");

// What Windows stores for a system colour: the high bit and the colour's index. A label's default
// colours are such values, so rows written on Windows carry them. They are read as the Windows 10
// default of that colour; index 25 is unused.
constexpr quint32 kSystemColourBit = 0x80000000u;
struct Rgb {
    int red, green, blue;
};
// clang-format off
constexpr Rgb kSystemColours[] = {
    {200, 200, 200},  // scroll bar
    {0, 0, 0},        // desktop
    {153, 180, 209},  // active caption
    {191, 205, 219},  // inactive caption
    {240, 240, 240},  // menu
    {255, 255, 255},  // window
    {100, 100, 100},  // window frame
    {0, 0, 0},        // menu text
    {0, 0, 0},        // window text
    {0, 0, 0},        // caption text
    {180, 180, 180},  // active border
    {244, 247, 252},  // inactive border
    {171, 171, 171},  // application workspace
    {0, 120, 215},    // highlight
    {255, 255, 255},  // highlight text
    {240, 240, 240},  // button face
    {160, 160, 160},  // button shadow
    {109, 109, 109},  // grey text
    {0, 0, 0},        // button text
    {0, 0, 0},        // inactive caption text
    {255, 255, 255},  // button highlight
    {105, 105, 105},  // 3D dark shadow
    {227, 227, 227},  // 3D light
    {0, 0, 0},        // tooltip text
    {255, 255, 225},  // tooltip background
    {-1, -1, -1},     // unused
    {0, 102, 204},    // hot-tracked item
    {185, 209, 234},  // active caption gradient
    {215, 228, 242},  // inactive caption gradient
    {51, 153, 255},   // highlighted menu item
    {240, 240, 240},  // menu bar
};
// clang-format on

qint32 toWindowsColour(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// nullopt for a value that is neither an RGB colour nor a known system colour.
std::optional<QColor> fromWindowsColour(qint32 value) {
    if (value >= 0 && value <= 0xFFFFFF)
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    const quint32 bits = quint32(value);
    const quint32 index = bits & ~kSystemColourBit;
    if ((bits & kSystemColourBit) && index < std::size(kSystemColours) && kSystemColours[index].red >= 0)
        return QColor(kSystemColours[index].red, kSystemColours[index].green, kSystemColours[index].blue);
    return std::nullopt;
}

QPalette::ColorRole colourRole(OptionForm form) {
    return form == Background ? QPalette::Window : QPalette::WindowText;
}

template <typename T>
T* controlOf(const FrmPOS_식음환경설정& window, const ExtendedOption& option) {
    auto* control = window.control<T>(QString::fromUtf8(option.control));
    if (!control)
        throw platform::RuntimeError(
            QStringLiteral("'%1' 컨트롤이 화면에 없습니다.").arg(QString::fromUtf8(option.control)));
    return control;
}

QString writtenValue(const FrmPOS_식음환경설정& window, const ExtendedOption& option) {
    switch (option.form) {
    case Flag: return QString::number(CheckValue(controlOf<QCheckBox>(window, option)));
    case Text:
    case FontName:
    case FontSize: return ControlText(controlOf<QWidget>(window, option));
    case Bold:
        return controlOf<QLabel>(window, option)->font().bold() ? QStringLiteral("True")
                                                                : QStringLiteral("False");
    case Colour:
    case Background:
        return QString::number(
            toWindowsColour(controlOf<QLabel>(window, option)->palette().color(colourRole(option.form))));
    }
    return {};
}

// Everything after the first "=", or the whole line when it has none; keys are never looked at.
QString valueOf(const QString& element) {
    const qsizetype equals = element.indexOf(u'=');
    return TrimSpaces(equals < 0 ? element : element.mid(equals + 1));
}

// A conversion that fails skips its line, so it yields nothing instead of throwing.
template <typename Convert>
auto converted(Convert convert, const QString& text) -> std::optional<decltype(convert(text))> {
    try {
        return convert(text);
    } catch (const platform::RuntimeError&) {
        return std::nullopt;
    }
}

void applyValue(FrmPOS_식음환경설정& window, const ExtendedOption& option, const QString& value) {
    switch (option.form) {
    case Flag: {
        const std::optional<qint16> state = converted(ToInteger, value);
        if (!state)
            return;
        // A state the box does not have throws and ends the reading. The state is set as a click
        // would, so the take-out pair excludes each other.
        SetCheckValue(controlOf<QCheckBox>(window, option), *state);
        return;
    }
    case Text: SetControlText(controlOf<QWidget>(window, option), value); return;
    case FontName: {
        auto* label = controlOf<QLabel>(window, option);
        label->setText(value);
        // The name label previews its font.
        QFont font = label->font();
        font.setFamily(value);
        label->setFont(font);
        return;
    }
    case FontSize: controlOf<QLabel>(window, option)->setText(value); return;
    case Bold: {
        const std::optional<bool> bold = converted(ToBoolean, value);
        if (!bold)
            return;
        auto* label = controlOf<QLabel>(window, option);
        QFont font = label->font();
        font.setBold(*bold);
        label->setFont(font);
        return;
    }
    case Colour:
    case Background: {
        const std::optional<qint32> number = converted(ToLong, value);
        const std::optional<QColor> colour = number ? fromWindowsColour(*number) : std::nullopt;
        if (!colour)
            return;
        auto* label = controlOf<QLabel>(window, option);
        QPalette palette = label->palette();
        palette.setColor(colourRole(option.form), *colour);
        label->setPalette(palette);
        return;
    }
    }
}

}  // namespace

std::span<const ExtendedOption> ExtendedOptions() {
    return kOptions;
}

void BuildExtendedOptions(FrmPOS_식음환경설정& window) {
    QString text;
    for (const ExtendedOption& option : kOptions)
        text += QString::fromUtf8(option.key) + writtenValue(window, option) + QStringLiteral("\r\n");
    window.ExtendedOptionsText = text;
}

void ApplyExtendedOptions(FrmPOS_식음환경설정& window, const QVariant& storedText) {
    const QString text = storedText.isNull() ? QString() : storedText.toString();
    QStringList elements = text.split(QStringLiteral("\r\n"));
    // A text without a single CR LF is not taken at all.
    if (elements.size() < 2)
        return;
    // Every line ends with CR LF, so what follows the last one is no line: read as one, it would clear
    // the text box of the line after a short text.
    if (elements.last().isEmpty())
        elements.removeLast();
    try {
        for (const ExtendedOption& option : kOptions) {
            if (option.line <= elements.size())
                applyValue(window, option, valueOf(elements[option.line - 1]));
            if (option.line == kBuffetLine) {
                auto* buffet = controlOf<QWidget>(window, option);
                if (ControlText(buffet).isEmpty())
                    SetControlText(buffet, kBuffetDefault);
            }
        }
    } catch (const platform::RuntimeError& error) {
        ShowMessage(QStringLiteral("\r\n") + error.description());
    }
}
