/*
 * Tests the extended-options text of the settings window: the 85 CR LF lines that
 * BuildExtendedOptions writes into ExtendedOptionsText and that ApplyExtendedOptions reads back
 * onto the controls. Expected texts come from kFreshLines rather than from the code under test.
 * freshValues adds the three default colours read from the labels, and linesWith replaces chosen
 * 1-based lines. observed reads each control directly. The tests check the option table against
 * the window, the exact fresh text, how values are written, a save-and-load round trip, how
 * damaged or partial stored texts are read, and what reading does to the controls.
 */
#include "settings/controls.h"
#include "settings/extended_options.h"
#include "settings/font_substitutes.h"
#include "settings/page_table.h"
#include "settings/settings_window.h"
#include "support/recording_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using Changes = QMap<int, QString>;

struct Line {
    const char* key;
    const char* value;  // nullptr: the label's own default colour
};

// What a fresh screen writes, typed out from the stored format on its own rather than taken from the
// option table, so that a slip in either shows.
// clang-format off
const Line kFreshLines[] = {
    {"24시 이후 마감창 띄우기 = ", "0"},
    {"현금장비 포트 = ", "NONE"},
    {"현금장비 파라미터 = ", "9600,E,8,1"},
    {"동전방출기 권종 = ", "100 원"},
    {"낱장처리 = ", "1"},
    {"키오스크에서 현금영수증발행 = ", "0"},
    {"키오스크에서 테이크아웃 사용 = ", "0"},
    {"주방 출력시 한줄 띄우기 = ", "0"},
    {"계산서 세로 확대 = ", "0"},
    {"키오스크 이미지 자동 조절 = ", "0"},
    {"키오스크 주문합계 폰트명 = ", "Arial"},
    {"키오스크 주문합계 폰트크기 = ", "36"},
    {"키오스크 주문합계 폰트굵기 = ", "True"},
    {"키오스크 주문합계 폰트색깔 = ", "255"},
    {"키오스크 대분류선택 폰트명 = ", "굴림체"},
    {"키오스크 대분류선택 폰트크기 = ", "24"},
    {"키오스크 대분류선택 폰트굵기 = ", "False"},
    {"키오스크 대분류선택 폰트색깔 = ", nullptr},
    {"키오스크 메뉴선택 폰트명 = ", "굴림체"},
    {"키오스크 메뉴선택 폰트크기 = ", "24"},
    {"키오스크 메뉴선택 폰트굵기 = ", "False"},
    {"키오스크 메뉴선택 폰트색깔 = ", nullptr},
    {"본점 사업자 번호 = ", ""},
    {"본점에서 마스타 수신 = ", "0"},
    {"소계금액 원단위 절사 = ", "0"},
    {"CID포트 = ", "NONE"},
    {"CID종류 = ", "NONE"},
    {"CID포트파라미터 = ", "9600,n,8,1"},
    {"영수증 주방 출력서버에서 출력 = ", "0"},
    {"객수 입력 창 뛰우기 = ", "0"},
    {"테이블 이동시 메뉴 출력 안함 = ", "0"},
    {"결제시 주방 미전송 자료 자동 전송 = ", "0"},
    {"현금 카운터 계산 사용시 바로 주문 처리 = ", "0"},
    {"주방DID 사용시 호출 문자로 알림 = ", "0"},
    {"키오스크 주문시 상세 주문창 띄우기 = ", "1"},
    {"키오스크 배경색 = ", nullptr},
    {"점서버포트 = ", "1433"},
    {"본점서버포트 = ", ""},
    {"고객서버포트 = ", ""},
    {"백업서버포트 = ", ""},
    {"주문전테이크아웃 선택 = ", "0"},
    {"개폐점 사용 = ", "0"},
    {"최초주문시만 계산서 출력 = ", "0"},
    {"뷔페가능시간 = ", "120"},
    {"페이코 사용 = ", "0"},
    {"지폐방출권종 = ", "1000 원"},
    {"주문금액표시 안함 = ", "0"},
    {"계산선테이크아웃 선택 = ", "0"},
    {"RF테그 연계 = ", "0"},
    {"키오스크 영수증출력 안함 = ", "0"},
    {"현금 보드 종류 = ", "BAC 2400"},
    {"제로페이 사용 = ", "0"},
    {"매출단가 변경 = ", "0"},
    {"배달 주무시 주방에도 주소 전화번호 출력 = ", "0"},
    {"키오스크에서 5만원 이상 결제시 할부개월 입력 = ", "0"},
    {"키오스크에서 현금 결제시 할인비율 = ", "0"},
    {"키오스크에서 주문전 포장 매장 딜레이 타임 = ", "60"},
    {"주문옵션 선택시 수량 입력 창 띄우기 = ", "0"},
    {"현금 결제시 현금영수증 번호가 없으면 현금영수증 자진발급 = ", "0"},
    {"주문번호 일원화 관리 = ", "0"},
    {"주문옵션 50가지 선택 = ", "0"},
    {"라벨프린터명 = ", ""},
    {"주문 다른행 처리 = ", "0"},
    {"테이블 화면에 주방DID 표시 = ", "0"},
    {"테이블 화면에 배달주문현황 표시 = ", "0"},
    {"포장 할인 비율 = ", "0"},
    {"직원 할인 비율 = ", "0"},
    {"키오스크 매출집계 비활성화 = ", "0"},
    {"보류시 주문서 출력 = ", "0"},
    {"간편결제 단말기번호 = ", ""},
    {"계산서 집계 출력 = ", "0"},
    {"주문옵션 글자크기 = ", "0"},
    {"주문옵션 글자크기 = ", "0"},
    {"주문옵션 상품처럼 처리 = ", "0"},
    {"지역화폐 종류 = ", ""},
    {"웨이팅 탬플릿 = ", "FOOD_001"},
    {"주방 템플릿 = ", "FOOD_002"},
    {"현금결제시 확인 창 = ", "0"},
    {"키오스크 포인트적립 = ", "0"},
    {"스템프 사용시만 메뉴 할인 가능 = ", "0"},
    {"스템프 사용 단위 = ", "10"},
    {"고객바코드사용 = ", "0"},
    {"스템프할인금액 =  ", "1500"},
    {"키오스크에서 스템프사용불가 =  ", "0"},
    {"스템프사용량 체크안함 =  ", "0"},
};
// clang-format on

const QString kCrLf = QStringLiteral("\r\n");

// The kinds of line the test tells apart, from the rule that reads each back.
enum class Form { Flag, Text, FontName, FontSize, Bold, Colour, Background };

// Maps each option's read rule to the kind of check the test applies; any rule not listed counts
// as plain text, held in a line edit or combo box.
Form formOf(const StoredSetting& line) {
    switch (line.stored.read) {
    case ReadRule::CheckState: return Form::Flag;
    case ReadRule::FaceName: return Form::FontName;
    case ReadRule::Caption: return Form::FontSize;
    case ReadRule::Bold: return Form::Bold;
    case ReadRule::TextColour: return Form::Colour;
    case ReadRule::Background: return Form::Background;
    default: return Form::Text;
    }
}

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Packs a colour the stored way, red in the low byte: QColor(0x12, 0x34, 0x56) gives 0x563412 =
// 5649426, and pure blue gives 16711680.
qint32 windowsColour(const QColor& colour) {
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

QLabel* label(const FrmPOS_식음환경설정& window, const char* name) {
    return window.control<QLabel>(u8(name));
}

// The 85 values a fresh screen writes, the default colours read from the labels themselves.
QStringList freshValues() {
    // Built once from a constructed window, since the label colours need a real screen, and cached
    // for every later call.
    static const QStringList values = [] {
        FrmPOS_식음환경설정 window;
        QStringList fresh;
        for (const Line& line : kFreshLines)
            fresh << u8(line.value);
        fresh[17] = QString::number(
            windowsColour(label(window, "대분류선택폰트명")->palette().color(QPalette::WindowText)));
        fresh[21] = QString::number(
            windowsColour(label(window, "메뉴선택폰트명")->palette().color(QPalette::WindowText)));
        // The background line takes the label's Window role, while the two font colours take its
        // WindowText role.
        fresh[35] =
            QString::number(windowsColour(label(window, "라벨배경색")->palette().color(QPalette::Window)));
        return fresh;
    }();
    return values;
}

// Lines as written, without their CR LF: the fresh ones with some values replaced.
QStringList linesWith(const Changes& changes) {
    // Change keys are 1-based line numbers, so {2, "COM3"} replaces values[1]; the result keeps
    // one entry per kFreshLines row.
    QStringList values = freshValues();
    for (auto [line, value] : changes.asKeyValueRange())
        values[line - 1] = value;
    QStringList lines;
    // Each line is its key, " = " included, followed directly by the value, so outer blanks in a
    // value stay as they are.
    for (int i = 0; i < values.size(); ++i)
        lines << u8(kFreshLines[i].key) + values[i];
    return lines;
}

// Joins lines in the stored form, with CR LF after every line including the last.
QString storedText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + kCrLf;
    return text;
}

// The built text cut into its lines, after checking that each of them ends with CR LF.
QStringList builtLines(FrmPOS_식음환경설정& window) {
    // On a bad ending or a stray CR or LF it returns one message instead of lines, so a comparison
    // with expected lines fails and shows the reason.
    BuildExtendedOptions(window);
    const QString& text = window.ExtendedOptionsText;
    if (!text.endsWith(kCrLf))
        return {QStringLiteral("the text does not end with CR LF")};
    // Splitting text that ends in CR LF leaves one empty entry after the last separator, which is
    // dropped.
    QStringList lines = text.split(kCrLf);
    lines.removeLast();
    for (const QString& line : lines)
        if (line.contains(u'\r') || line.contains(u'\n'))
            return {QStringLiteral("a lone CR or LF in: ") + line};
    return lines;
}

// A control's state as the test reads it, without the code under test.
QString observed(const FrmPOS_식음환경설정& window, const StoredSetting& line) {
    // Each form reads the control directly: a flag as its check-state number (0, 1 or 2), a font
    // name as the label text and its font family, a colour as its #rrggbb name.
    QWidget* control = window.control(line.controlName());
    auto* asLabel = qobject_cast<QLabel*>(control);
    switch (formOf(line)) {
    case Form::Flag: return QString::number(qobject_cast<QCheckBox*>(control)->checkState());
    case Form::Text: return ControlText(control);
    case Form::FontName: return asLabel->text() + u'/' + asLabel->font().family();
    case Form::FontSize: return asLabel->text();
    case Form::Bold: return asLabel->font().bold() ? u"bold"_qs : u"normal"_qs;
    case Form::Colour: return asLabel->palette().color(QPalette::WindowText).name();
    case Form::Background: return asLabel->palette().color(QPalette::Window).name();
    }
    return {};
}

QStringList observedAll(const FrmPOS_식음환경설정& window) {
    QStringList states;
    for (const StoredSetting& line : OptionLines())
        states << QString::number(line.stored.line) + u": "_qs + observed(window, line);
    return states;
}

// Gives every control a value other than its fresh one. Of the take-out pair only one box can be
// ticked: the one on `tickedTakeOut`.
void setOtherValues(FrmPOS_식음환경설정& window, int tickedTakeOut) {
    // Every option gets a value that differs from its fresh one and depends on its line number, so
    // a value read back onto the wrong control shows up.
    for (const StoredSetting& option : OptionLines()) {
        QWidget* control = window.control(option.controlName());
        auto* asLabel = qobject_cast<QLabel*>(control);
        const int line = option.stored.line;
        const Form form = formOf(option);
        switch (form) {
        case Form::Flag:
            if (line == 41 || line == 48)
                SetChecked(control, line == tickedTakeOut);
            else
                SetChecked(control, !IsChecked(control));
            break;
        case Form::Text: SetControlText(control, QString::number(9000 + line)); break;
        case Form::FontName: {
            // The face is set on the font as well, so the family that observed reads matches the
            // label text.
            asLabel->setText(u"Face"_qs + QString::number(line));
            QFont font = asLabel->font();
            font.setFamily(asLabel->text());
            asLabel->setFont(font);
            break;
        }
        case Form::FontSize: asLabel->setText(QString::number(line) + u".5"_qs); break;
        case Form::Bold: {
            QFont font = asLabel->font();
            font.setBold(!font.bold());
            asLabel->setFont(font);
            break;
        }
        case Form::Colour:
        case Form::Background: {
            const QPalette::ColorRole role = form == Form::Colour ? QPalette::WindowText : QPalette::Window;
            QPalette palette = asLabel->palette();
            palette.setColor(role, QColor(line, 255 - line, (line * 7) % 256));
            asLabel->setPalette(palette);
            break;
        }
        }
    }
}

}  // namespace

class TestExtendedOptions : public QObject {
    Q_OBJECT
private slots:
    // The page rows declare each of the 85 lines once, on controls of a kind their rules can read and
    // write; bold and colour belong to the name label of a font group.
    void linesMatchTheWindow() {
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        const std::span<const StoredSetting> lines = OptionLines();
        QCOMPARE(lines.size(), std::size_t(85));
        QSet<QString> fontNames;
        for (const StoredSetting& line : lines) {
            const QString where = QString::number(line.stored.line) + u' ' + line.controlName();
            // A row's line number must equal its position plus one, so the table is in stored
            // order with no gaps or repeats.
            QCOMPARE(line.stored.line, int(&line - lines.data()) + 1);
            // Keys are compared with the separate list, so a mistyped key shows, spacing around
            // "=" included.
            QCOMPARE(u8(line.stored.key), u8(kFreshLines[line.stored.line - 1].key));
            QWidget* control = window.control(line.controlName());
            QVERIFY2(control, qPrintable(where + u" is not on the window"_qs));
            switch (formOf(line)) {
            case Form::Flag: QVERIFY2(qobject_cast<QCheckBox*>(control), qPrintable(where)); break;
            case Form::Text:
                QVERIFY2(qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control),
                         qPrintable(where));
                break;
            // Font-name rows are recorded as they pass and then, like size and background rows,
            // checked as labels by the default branch.
            case Form::FontName: fontNames << line.controlName(); [[fallthrough]];
            default: QVERIFY2(qobject_cast<QLabel*>(control), qPrintable(where)); break;
            }
            // Names are collected in table order, so a bold or colour row must come after the
            // font-name row of the same label.
            if (formOf(line) == Form::Bold || formOf(line) == Form::Colour)
                QVERIFY2(fontNames.contains(line.controlName()), qPrintable(where));
        }
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A fresh screen writes exactly the stored format: 85 lines, each key, value and CR LF.
    void freshScreenText() {
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        BuildExtendedOptions(window);
        const QString text = window.ExtendedOptionsText;
        // Counting CR LF, LF and CR separately shows that every line end is a pair and that no
        // lone CR or LF occurs.
        QCOMPARE(text.count(kCrLf), 85);
        QCOMPARE(text.count(u'\n'), 85);
        QCOMPARE(text.count(u'\r'), 85);
        // The whole text must equal the one built from kFreshLines plus the three label colours.
        QCOMPARE(text, storedText(linesWith({})));

        const QStringList lines = builtLines(window);
        QCOMPARE(lines.size(), 85);
        QCOMPARE(lines[0], u"24시 이후 마감창 띄우기 = 0"_qs);
        QCOMPARE(lines[3], u"동전방출기 권종 = 100 원"_qs);
        QCOMPARE(lines[12], u"키오스크 주문합계 폰트굵기 = True"_qs);
        QCOMPARE(lines[13], u"키오스크 주문합계 폰트색깔 = 255"_qs);
        QCOMPARE(lines[14], u"키오스크 대분류선택 폰트명 = 굴림체"_qs);
        QCOMPARE(lines[16], u"키오스크 대분류선택 폰트굵기 = False"_qs);
        QCOMPARE(lines[22], u"본점 사업자 번호 = "_qs);
        QCOMPARE(lines[43], u"뷔페가능시간 = 120"_qs);
        QCOMPARE(lines[47], u"계산선테이크아웃 선택 = 0"_qs);
        QCOMPARE(lines[71], u"주문옵션 글자크기 = 0"_qs);
        QCOMPARE(lines[72], u"주문옵션 글자크기 = 0"_qs);
        QCOMPARE(lines[75], u"웨이팅 탬플릿 = FOOD_001"_qs);
        // These keys carry two blanks after "=", and both are written unchanged.
        QCOMPARE(lines[82], u"스템프할인금액 =  1500"_qs);
        QCOMPARE(lines[83], u"키오스크에서 스템프사용불가 =  0"_qs);
        QCOMPARE(lines[84], u"스템프사용량 체크안함 =  0"_qs);
        // The default colours are plain RGB values.
        for (int line : {18, 22, 36}) {
            // These keys end in "= ", so the number starts two characters after "=".
            const qint64 colour = lines[line - 1].mid(lines[line - 1].indexOf(u'=') + 2).toLongLong();
            QVERIFY2(colour >= 0 && colour <= 0xFFFFFF, qPrintable(lines[line - 1]));
        }
    }

    // Values are written as the screen shows them: texts untrimmed, sizes as typed, bold as True/False,
    // colours with red in the low byte.
    void writtenForms() {
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        SetControlText(window.control(u"점서버포트"_qs), u" 91 "_qs);
        SetControlText(window.control(u"현금장비포트"_qs), u"COM3"_qs);
        SetControlText(window.control(u"탬플릿코드(1)"_qs), u"A=B"_qs);
        SetChecked(window.control(u"체크선불시테이블선택"_qs), true);
        SetChecked(window.control(u"체크낱장처리"_qs), false);
        QLabel* menu = label(window, "메뉴선택폰트명");
        menu->setText(u"Gulim"_qs);
        QFont font = menu->font();
        font.setBold(true);
        menu->setFont(font);
        QPalette palette = menu->palette();
        palette.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
        menu->setPalette(palette);
        label(window, "메뉴선택폰트크기")->setText(u"10.5"_qs);
        QLabel* background = label(window, "라벨배경색");
        palette = background->palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 255));
        background->setPalette(palette);

        const QStringList expected = linesWith({{2, "COM3"},
                                                {5, "0"},
                                                {19, "Gulim"},
                                                {20, "10.5"},
                                                {21, "True"},
                                                {22, "5649426"},
                                                {36, "16711680"},
                                                {37, " 91 "},
                                                {73, "1"},
                                                {77, "A=B"}});
        QCOMPARE(builtLines(window), expected);
    }

    // Every control survives a save and a load onto a fresh screen.
    void roundTrip_data() {
        // Run once with each box of the take-out pair ticked, since the two cannot be ticked
        // together.
        QTest::addColumn<int>("tickedTakeOut");
        QTest::newRow("take-out asked before ordering") << 41;
        QTest::newRow("take-out asked before payment") << 48;
    }
    void roundTrip() {
        QFETCH(int, tickedTakeOut);
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 saved;
        const QStringList fresh = observedAll(saved);
        setOtherValues(saved, tickedTakeOut);
        const QStringList states = observedAll(saved);
        for (int i = 0; i < 85; ++i)
            if (i + 1 != 41 && i + 1 != 48)
                QVERIFY2(states[i] != fresh[i], qPrintable(states[i]));
        BuildExtendedOptions(saved);

        FrmPOS_식음환경설정 loaded;
        // Loading into a fresh window must reproduce every control's state and, once built again,
        // the very same text.
        ApplyExtendedOptions(loaded, saved.ExtendedOptionsText);
        QCOMPARE(observedAll(loaded), states);
        BuildExtendedOptions(loaded);
        QCOMPARE(loaded.ExtendedOptionsText, saved.ExtendedOptionsText);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // Stored texts of every shape: what each line leaves on the screen, and the messages shown.
    void awkwardTexts_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("buffetBefore");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QStringList>("unreadable");
        const QStringList none;
        const QString line1 = u"24시 이후 마감창 띄우기 = 1"_qs;
        // full makes a whole stored text with the given changes; first keeps only its first count
        // lines.
        auto full = [](const Changes& changes) { return QVariant(storedText(linesWith(changes))); };
        auto first = [](int count, const Changes& changes) {
            return QVariant(storedText(linesWith(changes).first(count)));
        };

        // A NULL column changes nothing; the buffet time stays at the 120 set before.
        QTest::newRow("NULL column") << QVariant() << "120" << Changes{} << none;
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "" << Changes{} << none;
        QTest::newRow("empty text") << QVariant(QString()) << "" << Changes{} << none;
        QTest::newRow("one line without CR LF") << QVariant(line1) << "120" << Changes{} << none;
        QTest::newRow("LF line ends")
            << QVariant(linesWith({{1, "1"}, {2, "COM3"}}).join(u'\n')) << "120" << Changes{} << none;
        QTest::newRow("one line") << QVariant(line1 + kCrLf) << "120" << Changes{{1, "1"}} << none;
        QTest::newRow("first 40 lines")
            << first(40, {{1, "1"}, {2, "COM3"}, {37, "9100"}, {40, "7000"}, {41, "1"}, {85, "1"}}) << ""
            << Changes{{1, "1"}, {2, "COM3"}, {37, "9100"}, {40, "7000"}, {44, "120"}} << none;
        QTest::newRow("first 45 lines: the text line after them is kept")
            << first(45, {{44, "90"}, {46, "5000 원"}}) << "120" << Changes{{44, "90"}} << none;
        QTest::newRow("lines after 85 ignored")
            << QVariant(storedText(linesWith({{85, "1"}}) << u"스템프사용량 체크안함 =  0"_qs)) << "120"
            << Changes{{85, "1"}} << none;
        // The last line is read even with no CR LF after it.
        QTest::newRow("no CR LF after line 85") << QVariant(linesWith({{84, "1"}, {85, "1"}}).join(kCrLf))
                                                << "120" << Changes{{84, "1"}, {85, "1"}} << none;

        QTest::newRow("take-out both ticked: the later line wins")
            << full({{41, "1"}, {48, "1"}}) << "120" << Changes{{48, "1"}} << none;
        QTest::newRow("take-out before ordering alone")
            << full({{41, "1"}}) << "120" << Changes{{41, "1"}} << none;
        QTest::newRow("72 and 73 share a key, not a box")
            << full({{72, "1"}, {73, "0"}}) << "120" << Changes{{72, "1"}} << none;
        QTest::newRow("73 ticked alone") << full({{73, "1"}}) << "120" << Changes{{73, "1"}} << none;

        // A flag value that is not a number, or does not fit in 16 bits, is skipped without being
        // named, and the next line is still read.
        QTest::newRow("flag abc skipped")
            << full({{5, "abc"}, {6, "1"}}) << "120" << Changes{{6, "1"}} << none;
        QTest::newRow("flag empty skipped")
            << full({{5, ""}, {6, "1"}}) << "120" << Changes{{6, "1"}} << none;
        QTest::newRow("flag beyond 16 bits skipped")
            << full({{5, "99999"}, {6, "1"}}) << "120" << Changes{{6, "1"}} << none;
        // Decimal and &H values are accepted: "0.4" reads as 0, "1.0" and "&H1" as 1.
        QTest::newRow("flag as a decimal number") << full({{5, "0.4"}, {6, "1.0"}, {7, "&H1"}}) << "120"
                                                  << Changes{{5, "0"}, {6, "1"}, {7, "1"}} << none;
        // A state the box does not have is named, and the lines after it are read all the same: the next
        // save must not put initial values over them.
        QTest::newRow("flag 7 is named, the rest is read")
            << full({{1, "1"}, {5, "7"}, {6, "1"}, {44, ""}, {85, "1"}}) << ""
            << Changes{{1, "1"}, {6, "1"}, {44, "120"}, {85, "1"}}
            << QStringList{u"기타옵션 5행 (낱장처리)"_qs};
        QTest::newRow("flag -1 is named, the rest is read")
            << full({{60, "-1"}, {61, "1"}}) << "120" << Changes{{61, "1"}}
            << QStringList{u"기타옵션 60행 (주문번호 일원화 관리)"_qs};
        // 2 is a state the box has, so it is applied as partially checked and written back as 2.
        QTest::newRow("flag 2 is the greyed state")
            << full({{84, "2"}, {85, "1"}}) << "120" << Changes{{84, "2"}, {85, "1"}} << none;

        QTest::newRow("value with =") << full({{76, "A=B"}}) << "120" << Changes{{76, "A=B"}} << none;
        // Outer blanks are removed from every kind of value, and a buffet time of only blanks
        // reads as 120.
        QTest::newRow("blanks around values")
            << full({{1, " 1 "},
                     {2, "  COM3 "},
                     {12, " 12 "},
                     {13, " False "},
                     {14, " 65280"},
                     {23, " 123-45-67890 "},
                     {37, "  9100  "},
                     {44, "  "},
                     {83, "   2000"}})
            << "90" << Changes{{1, "1"},      {2, "COM3"},   {12, "12"},
                               {13, "False"}, {14, "65280"}, {23, "123-45-67890"},
                               {37, "9100"},  {44, "120"},   {83, "2000"}}
            << none;
        // Tabs around a value are kept; only blanks are trimmed.
        QTest::newRow("only blanks are trimmed")
            << full({{75, "\t지역화폐\t"}}) << "120" << Changes{{75, "\t지역화폐\t"}} << none;
        QStringList bare = linesWith({});
        bare[1] = u"COM3"_qs;
        bare[4] = u"0"_qs;
        // A line with no "=" is taken whole as the value of the line at that position.
        QTest::newRow("a line without = is all value")
            << QVariant(storedText(bare)) << "120" << Changes{{2, "COM3"}, {5, "0"}} << none;
        QStringList swapped = linesWith({});
        swapped[0] = u"현금장비 포트 = 1"_qs;
        swapped[1] = u"24시 이후 마감창 띄우기 = COM3"_qs;
        QTest::newRow("keys swapped: position decides")
            << QVariant(storedText(swapped)) << "120" << Changes{{1, "1"}, {2, "COM3"}} << none;

        QTest::newRow("buffet time empty") << full({{44, ""}}) << "90" << Changes{{44, "120"}} << none;
        QTest::newRow("buffet time set") << full({{44, "45"}}) << "" << Changes{{44, "45"}} << none;
        QTest::newRow("buffet time missing, stays as it was")
            << first(43, {}) << "90" << Changes{{44, "90"}} << none;

        // Bold accepts "true" in any case and "-1" as True.
        QTest::newRow("bold False and numbers") << full({{13, "False"}, {17, "-1"}, {21, "true"}}) << "120"
                                                << Changes{{13, "False"}, {17, "True"}, {21, "True"}} << none;
        QTest::newRow("bold unreadable skipped")
            << full({{13, "굵게"}, {14, "16711680"}}) << "120" << Changes{{14, "16711680"}} << none;
        // &H hex colours are read, so "&HFF00" is written back as 65280.
        QTest::newRow("colours") << full({{14, "&HFF00"}, {18, "255"}, {36, "16711680"}}) << "120"
                                 << Changes{{14, "65280"}, {18, "255"}, {36, "16711680"}} << none;
        // Colours above 0xFFFFFF (16777216 is one past it), at 2^32, non-numeric or empty are
        // skipped and keep their fresh values.
        QTest::newRow("colours unreadable skipped")
            << full({{14, "red"}, {18, "16777216"}, {22, "4294967296"}, {36, ""}}) << "120" << Changes{}
            << none;
        // A system colour is shown as its colour and written back as the same number.
        QTest::newRow("Windows system colours")
            << full({{14, "-2147483630"}, {22, "-2147483643"}, {36, "-2147483633"}}) << "120"
            << Changes{{14, "-2147483630"}, {22, "-2147483643"}, {36, "-2147483633"}} << none;
    }
    void awkwardTexts() {
        QFETCH(QVariant, stored);
        QFETCH(QString, buffetBefore);
        QFETCH(Changes, changes);
        QFETCH(QStringList, unreadable);
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        SetControlText(window.control(u"뷔페가능시간"_qs), buffetBefore);
        Changes expected{{44, buffetBefore}};
        expected.insert(changes);

        // The return value lists the lines that could not be read; no message is shown during the
        // read.
        QCOMPARE(ApplyExtendedOptions(window, stored), unreadable);
        QCOMPARE(builtLines(window), linesWith(expected));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // What the read values do to the controls themselves.
    void appliedLooks() {
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        ApplyExtendedOptions(window, storedText(linesWith({{11, "Gulim"},
                                                           {12, "12"},
                                                           {13, "False"},
                                                           {14, "65280"},
                                                           {36, "16711680"},
                                                           {41, "1"},
                                                           {48, "1"},
                                                           {84, "2"}})));
        QLabel* total = label(window, "주문합계폰트명");
        QCOMPARE(total->text(), u"Gulim"_qs);
        // The sample shows the face, or the face that stands in for it on this machine.
        QCOMPARE(total->font().family(), u"NanumGothic"_qs);
        QVERIFY(!total->font().bold());
        // 65280 is 0x00FF00, green with red in the low byte, and 16711680 is blue.
        QCOMPARE(total->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        QCOMPARE(label(window, "주문합계폰트크기")->text(), u"12"_qs);
        QCOMPARE(label(window, "라벨배경색")->palette().color(QPalette::Window), QColor(0, 0, 255));
        QVERIFY(!IsChecked(window.control(u"체크주문전테이크아웃선택"_qs)));
        QVERIFY(IsChecked(window.control(u"체크계산전테이크아웃선택"_qs)));
        QCOMPARE(window.control<QCheckBox>(u"스템프사용불가"_qs)->checkState(), Qt::PartiallyChecked);
        // The next save writes the take-out pair as shown.
        const QStringList lines = builtLines(window);
        QCOMPARE(lines[40], u"주문전테이크아웃 선택 = 0"_qs);
        QCOMPARE(lines[47], u"계산선테이크아웃 선택 = 1"_qs);
    }
};

QTEST_MAIN(TestExtendedOptions)
#include "test_extended_options.moc"
