/*
 * Qt Test suite that builds the settings window FrmPOS_식음환경설정 and checks it against the page
 * tables returned by SettingsPages(): for each named row it checks the control's class, captions,
 * items, initial value, limits and storage target. Other slots check the same window in other
 * ways: fixed design values looked up directly rather than through the tables, layout fit, tab
 * placement and page switching, check boxes that exclude each other, font and colour dialogs
 * recorded by RecordingDialogs, the receipt header button, the bell port check, keyboard focus
 * moves and window dragging. Every slot builds its own window, so no state passes between slots.
 * Each data-driven slot reads the columns that its _data partner adds through QFETCH.
 */
#include "common/image_button.h"
#include "settings/controls.h"
#include "settings/font_substitutes.h"
#include "settings/page_builder.h"
#include "settings/page_table.h"
#include "settings/settings_window.h"
#include "support/recording_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Page tables hold C strings, and this helper decodes them as UTF-8 so the Korean names match the
// widgets' object names. A null pointer stands for an absent column in a row and gives an empty
// QString, so such a column compares as empty text.
QString u8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Texts of the labels that describe a control: its caption, unit and note.
QStringList captionsOf(const QWidget* control) {
    // The search covers the whole top-level window, not only the control's page, because a caption
    // only has to name the control as its buddy and need not share its parent. A control with no
    // such label gives an empty list.
    QStringList texts;
    for (const QLabel* label : control->window()->findChildren<QLabel*>())
        if (label->buddy() == control)
            texts << label->text();
    return texts;
}

// Buttons and captions run commands or explain; every other kind holds a value.
bool holdsValue(ControlKind kind) {
    // Every kind not excluded here, such as Text, Number, Combo, Check or Colour, counts as
    // holding a value.
    return kind != ControlKind::CommandButton && kind != ControlKind::LabelButton &&
           kind != ControlKind::ImageButton && kind != ControlKind::Caption;
}

// Gives the class name that metaObject()->className() must report for a kind. LabelButton,
// ImageButton, Colour and any kind not listed fall to the default, so all of them must be built as
// ImageButton.
const char* expectedClass(ControlKind kind) {
    switch (kind) {
    case ControlKind::Text:
    case ControlKind::Digits: return "QLineEdit";
    case ControlKind::MultiLine: return "QPlainTextEdit";
    case ControlKind::Number: return "QSpinBox";
    case ControlKind::Combo:
    case ControlKind::PickList: return "QComboBox";
    case ControlKind::Check: return "QCheckBox";
    case ControlKind::CommandButton: return "QPushButton";
    case ControlKind::Caption: return "QLabel";
    default: return "ImageButton";
    }
}

// The controls a person looks at on a page: its direct children and those of its framed groups.
QList<QWidget*> visibleParts(QFrame* page) {
    QList<QWidget*> parts;
    // The check uses isVisibleTo(page) rather than isVisible(), so the result depends only on the
    // page's own children and not on whether the page is currently shown. Only one level of group
    // box is opened: a group nested inside a group is listed, but its children are not.
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(page))
            continue;
        parts << child;
        // The group box is listed before its children, which lets the overlap check skip each
        // ancestor/child pair.
        if (qobject_cast<QGroupBox*>(child))
            for (QWidget* inner : child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (inner->isVisibleTo(page))
                    parts << inner;
    }
    return parts;
}

QRect rectIn(QWidget* widget, QWidget* ancestor) {
    // The widget's origin is mapped into the ancestor's coordinates and its size is kept. For
    // example, a widget at (5,5) inside a group placed at (10,20) on the page gives a rectangle
    // starting at (15,25).
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    // The event is built by hand so that a move can carry a held-buttons mask that differs from
    // the button that triggered it, such as left pressed while right is also held. The global
    // position is computed when the event is sent, so it follows the window after it has moved.
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    // sendEvent delivers the event at once, so the window's position can be read directly after
    // the call.
    QApplication::sendEvent(target, &event);
}

}  // namespace

// Each private slot is one test case, and the ones ending in _data supply rows for the slot of the
// same name.
class TestSettingsScreen : public QObject {
    Q_OBJECT
private slots:
    // Every row of every page table is on the built window as the table describes it.
    void pagesMatchTheirTables() {
        // The window is never shown here, so the size and flag checks rely on the constructor
        // alone.
        FrmPOS_식음환경설정 window;
        QCOMPARE(window.size(), QSize(730, 540));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        int controls = 0;
        for (const PageDef& def : SettingsPages()) {
            QFrame* page = window.page(u8(def.name));
            QVERIFY2(page, def.name);
            for (const ControlDef& row : def.controls) {
                // A row with no name cannot be looked up on the window, so it is neither checked
                // nor counted.
                if (!row.name)
                    continue;
                ++controls;
                const QString name = u8(row.name);
                QWidget* control = window.control(name);
                QVERIFY2(control, row.name);
                QVERIFY2(page->isAncestorOf(control), row.name);
                // QCOMPARE on two const char* values compares the texts, not the pointers.
                QCOMPARE(control->metaObject()->className(), expectedClass(row.kind));
                const QStringList captions = captionsOf(control);
                // For these kinds the label is the control's own text, either as ControlText
                // returns it or as the button text. The || stops early, so the button cast is only
                // reached when ControlText differs.
                if (row.kind == ControlKind::Check || row.kind == ControlKind::CommandButton ||
                    row.kind == ControlKind::LabelButton || row.kind == ControlKind::Colour)
                    QCOMPARE(ControlText(control) == u8(row.label) ||
                                 qobject_cast<QAbstractButton*>(control)->text() == u8(row.label),
                             true);
                else if (row.label)
                    QVERIFY2(
                        captions.contains(u8(row.label)) || (row.group && captions.contains(u8(row.label))),
                        row.name);
                // A unit or note, like a caption, must be a label whose buddy is this control.
                if (row.unit)
                    QVERIFY2(captions.contains(u8(row.unit)), row.name);
                if (row.note)
                    QVERIFY2(captions.contains(u8(row.note)), row.name);
                if (auto* combo = qobject_cast<QComboBox*>(control)) {
                    // Only Combo may be typed into; a PickList offers a fixed list.
                    QCOMPARE(combo->isEditable(), row.kind == ControlKind::Combo);
                    QStringList items;
                    for (int i = 0; i < combo->count(); ++i)
                        items << combo->itemText(i);
                    // Items must equal ItemsOf(row), in the same order.
                    QCOMPARE(items, ItemsOf(row));
                }
                // A Number row with no initial value must read "0", because a spin box always
                // shows a number. Every other value kind must show its initial text exactly, where
                // a null initial means empty.
                if (row.kind != ControlKind::Check && row.kind != ControlKind::CommandButton &&
                    row.kind != ControlKind::LabelButton && row.kind != ControlKind::Colour &&
                    row.kind != ControlKind::ImageButton)
                    QCOMPARE(ControlText(control),
                             u8(row.initial).isEmpty() && row.kind == ControlKind::Number
                                 ? QStringLiteral("0")
                                 : u8(row.initial));
                // Only an initial value of exactly "1" starts the box ticked; "0", empty or
                // anything else leaves it clear.
                if (row.kind == ControlKind::Check)
                    QCOMPARE(IsChecked(control), u8(row.initial) == QStringLiteral("1"));
                if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                    // A maxLength of zero or less in the table means no table limit, so the edit
                    // must keep QLineEdit's default maximum of 32767.
                    QCOMPARE(edit->maxLength(), row.maxLength > 0 ? row.maxLength : 32767);
                    // validate() takes non-const references, hence these local variables. A Digits
                    // edit must have a validator that rejects "a"; any other line edit must have
                    // no validator or one that does not call "a" Invalid.
                    int at = 0;
                    QString letter = QStringLiteral("a");
                    QCOMPARE(
                        edit->validator() && edit->validator()->validate(letter, at) == QValidator::Invalid,
                        row.kind == ControlKind::Digits);
                }
                if (auto* spin = qobject_cast<QSpinBox*>(control)) {
                    QCOMPARE(spin->minimum(), row.minimum);
                    // A table maximum of zero or less means the spin box must allow up to INT_MAX;
                    // the minimum is compared as it stands.
                    QCOMPARE(spin->maximum(), row.maximum > 0 ? row.maximum : INT_MAX);
                }
                // Every control that holds a value is a setting the row keeps; only the task picker
                // is a command.
                if (holdsValue(row.kind) && name != u8("콤보작업선택"))
                    QVERIFY2(row.stored[0].isColumn() || row.stored[0].isLine(), row.name);
            }
        }
        qInfo("%d controls on the pages", controls);
        // If SettingsPages() returned too few rows, every loop above would pass without checking
        // much, so this floor catches tables that have gone empty.
        QVERIFY(controls >= 220);
    }

    // Facts of the screen checked on their own, so that a slip in a table row is caught too.
    void designTimeValues_data() {
        // Each row names a control, its expected text and its item count, where -1 means no count
        // is checked because the control is not a combo box.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("items");
        QTest::newRow("db kind") << "점서버DB종류"
                                 << "MS-SQL" << 2;
        QTest::newRow("printer model") << "프린터종류"
                                       << "TM-T88" << 15;
        QTest::newRow("printer port") << "프린터포트"
                                      << "NONE" << 19;
        QTest::newRow("bell port") << "진동벨호출기포트"
                                   << "NONE" << 17;
        // The text and the item count are checked separately, so a row may expect a shown text
        // that is not among the combo's items.
        QTest::newRow("terminal port: NONE not in its list") << "단말기연동포트"
                                                             << "NONE" << 16;
        QTest::newRow("cash receipt van: no SPC") << "현금영수증밴사종류"
                                                  << "NONE" << 13;
        QTest::newRow("van") << "밴사종류"
                             << "NONE" << 14;
        QTest::newRow("left margin") << "좌측여백"
                                     << "1" << 4;
        QTest::newRow("kitchen letters") << "주방프린터글자크기"
                                         << "가로세로확대" << 6;
        QTest::newRow("kitchen margin") << "주방프린터하단마진"
                                        << "4" << 8;
        QTest::newRow("scale prefix 1") << "전자저울시작코드(0)"
                                        << "20" << -1;
        QTest::newRow("scale prefix 2") << "전자저울시작코드(1)"
                                        << "" << -1;
        QTest::newRow("price position") << "전자저울금액위치(0)"
                                        << "07" << -1;
        QTest::newRow("template 2") << "탬플릿코드(1)"
                                    << "FOOD_002" << -1;
        QTest::newRow("cash device parameters") << "현금장비파라미터"
                                                << "9600,E,8,1" << -1;
        QTest::newRow("call numbers end") << "호출번호종료"
                                          << "150" << -1;
        QTest::newRow("order numbers end") << "대기번호종료"
                                           << "999" << -1;
        QTest::newRow("order-total size") << "주문합계폰트크기"
                                          << "36" << -1;
        QTest::newRow("price font") << "단가폰트명"
                                    << "Arial" << -1;
        QTest::newRow("main pos ticked") << "체크메인"
                                         << "1" << -1;
        QTest::newRow("daemon ticked") << "승인데몬연동"
                                       << "1" << -1;
        QTest::newRow("terminal clear") << "단말기연동승인"
                                        << "0" << -1;
        // The expected default header has two message lines and a column header between two rules
        // of 40 dashes, with every line ending in CRLF.
        QTest::newRow("receipt header")
            << "헤드내용"
            << " 영수증은 반품시 반드시 필요하오니\r\n 잘 보관 하시기 바랍니다.\r\n " + QString(40, u'-') +
                   "\r\n  품     명       단  가   수량    금  액\r\n " + QString(40, u'-') + "\r\n"
            << -1;
    }
    void designTimeValues() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, items);
        FrmPOS_식음환경설정 window;
        QWidget* control = window.control(name);
        QVERIFY(control);
        QCOMPARE(ControlText(control), text);
        // The cast is only made for rows with a count, and those rows all name combo boxes.
        if (items >= 0)
            QCOMPARE(qobject_cast<QComboBox*>(control)->count(), items);
    }

    // Nothing overlaps, nothing sticks out of its page, and every caption has the room it needs.
    void pagesFitTheirPlace() {
        FrmPOS_식음환경설정 window;
        // The window is shown and exposed first, so that layouts have run and the geometry values
        // are real.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const PageDef& def : SettingsPages()) {
            QFrame* page = window.page(u8(def.name));
            window.ShowPage(page);
            // Processing events after ShowPage lets pending layout requests finish before anything
            // is measured.
            QCoreApplication::processEvents();
            // Every page fills the same area, which ends at x 604, just left of the tab column at
            // x 608.
            QCOMPARE(page->geometry(), QRect(9, 40, 595, 457));
            // Every line gets the height it asks for: nothing is squeezed onto its neighbour.
            qInfo("%s needs %d of %d px", def.name, page->layout()->sizeHint().height(), page->height());
            QVERIFY2(page->layout()->sizeHint().height() <= page->height(), def.name);
            const QList<QWidget*> parts = visibleParts(page);
            QVERIFY(!parts.isEmpty());
            for (QWidget* part : parts) {
                // Unnamed labels are identified by their text in failure messages.
                const QString where =
                    u8(def.name) + u": "_qs +
                    (part->objectName().isEmpty() ? part->property("text").toString() : part->objectName());
                // The whole part, not just its origin, must lie inside the page.
                QVERIFY2(page->rect().contains(rectIn(part, page)), qPrintable(where));
                auto* label = qobject_cast<QLabel*>(part);
                if (label && label->wordWrap()) {
                    // A wrapping label must be at least as tall as its text needs at its current
                    // width.
                    QVERIFY2(part->height() >= label->heightForWidth(part->width()),
                             qPrintable(where + u" is cut off"_qs));
                } else if (label || qobject_cast<QAbstractButton*>(part)) {
                    // Unwrapped labels and buttons need their full hinted width. Their height may
                    // fall short of the hint, but never below the smaller of the hint and 16 px.
                    QVERIFY2(part->width() >= part->sizeHint().width(),
                             qPrintable(where + u" is cut off"_qs));
                    QVERIFY2(part->height() >= qMin(part->sizeHint().height(), 16), qPrintable(where));
                }
                // Every pair of parts is compared. Pairs where one contains the other are skipped,
                // because a group box always covers its own children.
                for (QWidget* other : parts)
                    if (other != part && !part->isAncestorOf(other) && !other->isAncestorOf(part))
                        QVERIFY2(!rectIn(part, page).intersects(rectIn(other, page)),
                                 qPrintable(where + u" overlaps "_qs + other->objectName() +
                                            other->property("text").toString()));
            }
        }
    }

    void tabsAndPages_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("page");
        // The top of each tab is given in twips and converted at 15 twips per pixel; for example,
        // 750 becomes 50 px and 2070 becomes 138 px.
        QTest::addColumn<int>("topTwips");
        QTest::newRow("basic") << "라벨기본설정"
                               << "기본설정"
                               << "기본설정" << 750;
        QTest::newRow("devices") << "라벨주변기기설정"
                                 << "주변기기설정"
                                 << "주변기기설정" << 1170;
        QTest::newRow("receipt") << "라벨영수증설정"
                                 << "영수증설정"
                                 << "영수증설정" << 1620;
        // The tab caption and the page name need not match, as this row shows.
        QTest::newRow("card") << "라벨신용카드"
                              << "신용카드설정"
                              << "신용교통캐시백" << 2070;
        QTest::newRow("options 1") << "라벨기타설정1"
                                   << "기타설정 1"
                                   << "기타옵션설정1" << 2520;
        QTest::newRow("options 2") << "라벨기타설정2"
                                   << "기타설정 2"
                                   << "기타옵션설정2" << 2970;
        QTest::newRow("options 3") << "라벨기타설정3"
                                   << "기타설정 3"
                                   << "기타옵션설정3" << 3420;
    }
    void tabsAndPages() {
        QFETCH(QString, tab);
        QFETCH(QString, caption);
        QFETCH(QString, page);
        QFETCH(int, topTwips);
        FrmPOS_식음환경설정 window;
        window.show();
        auto* label = window.control<ImageButton>(tab);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        // Every tab sits in the right-hand column at x 608, measuring 111 by 25 px.
        QCOMPARE(label->geometry(), QRect(608, qRound(topTwips / 15.0), 111, 25));
        for (int clicks = 0; clicks < 2; ++clicks) {  // the tab of the page shown changes nothing
            QTest::mouseClick(label, Qt::LeftButton);
            QCOMPARE(window.currentPage(), window.page(page));
            QCOMPARE(window.currentPage()->geometry(), QRect(9, 40, 595, 457));
            int shown = 0;
            for (const PageDef& def : SettingsPages())
                shown += window.page(u8(def.name))->isVisible();
            // Exactly one page may be visible after each click, so the click must hide the page
            // shown before it.
            QCOMPARE(shown, 1);
        }
    }

    void windowControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("serial test") << "라벨씨리얼"
                                     << "씨리얼 포트 테스트" << QRect(4, 508, 117, 25);
        QTest::newRow("save") << "라벨저장"
                              << "저 장" << QRect(572, 510, 69, 25);
        QTest::newRow("exit") << "라벨종료"
                              << "종 료" << QRect(656, 510, 69, 25);
    }
    void windowControls() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        FrmPOS_식음환경설정 window;
        auto* button = window.control<ImageButton>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->geometry(), place);
        // These three controls are only checked for existence, and the check repeats on every row.
        QVERIFY(window.control<ImageButton>(QStringLiteral("디비비교")));
        QVERIFY(window.control<ImageButton>(QStringLiteral("Image_가상키보드")));
        QVERIFY(window.control<QLabel>(QStringLiteral("라벨버젼")));
    }

    void exclusivePairs_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Each pair is listed in both orders, so the exclusion is tested from each side.
        QTest::newRow("terminal and daemon") << "단말기연동승인"
                                             << "승인데몬연동";
        QTest::newRow("daemon and terminal") << "승인데몬연동"
                                             << "단말기연동승인";
        QTest::newRow("take-out before order") << "체크주문전테이크아웃선택"
                                               << "체크계산전테이크아웃선택";
        QTest::newRow("take-out before payment") << "체크계산전테이크아웃선택"
                                                 << "체크주문전테이크아웃선택";
    }
    void exclusivePairs() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        FrmPOS_식음환경설정 window;
        window.show();
        auto* a = window.control<QCheckBox>(first);
        auto* b = window.control<QCheckBox>(second);
        // The partner box is ticked first, so that ticking the other box has something to clear.
        b->setChecked(true);
        // The click lands 8 px from the left edge at mid-height, near the box's indicator, so it
        // toggles the box.
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(8, a->height() / 2));
        QVERIFY(a->isChecked());
        QVERIFY(!b->isChecked());
        // Unticking the first box does not tick its partner again; both end up clear.
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(8, a->height() / 2));
        QVERIFY(!a->isChecked());
        QVERIFY(!b->isChecked());
        // Set from code, as the load does: the box set last wins.
        SetChecked(a, true);
        // Setting the partner from code clears the box that was set just before it, the same way a
        // click does.
        SetChecked(b, true);
        QVERIFY(!a->isChecked());
        QVERIFY(b->isChecked());
    }

    void fontDialog() {
        // RecordingDialogs records each font and colour request and answers it from the queued
        // answers. No answer queued is taken as cancel, as the first click below shows.
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        auto* totalName = window.control<QLabel>(QStringLiteral("주문합계폰트명"));
        auto* totalSize = window.control<QLabel>(QStringLiteral("주문합계폰트크기"));

        // Cancel: the order-total font stays Arial 36 bold red.
        window.control<QPushButton>(QStringLiteral("버튼주문합계폰트설정"))->click();
        // With no answer queued, the dialog is asked once and every label keeps its stored face,
        // size, weight and colour.
        QCOMPARE(dialogs.fontRequests.size(), 1);
        // The dialog opens on the stored face, or on the one that stands in for it on this machine.
        QCOMPARE(dialogs.fontRequests[0].face, QStringLiteral("Liberation Sans"));
        QCOMPARE(dialogs.fontRequests[0].pointSize, 36.0);
        QCOMPARE(dialogs.fontRequests[0].colour, QColor(255, 0, 0));
        QCOMPARE(totalName->text(), QStringLiteral("Arial"));
        QVERIFY(totalName->font().bold());
        QCOMPARE(totalName->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(totalSize->text(), QStringLiteral("36"));

        // Gulim 12 bold blue for the selected-menu font.
        dialogs.fontAnswers << platform::ui::FontChoice{QStringLiteral("Gulim"), 12, true, QColor(0, 0, 255)};
        window.control<QPushButton>(QStringLiteral("버튼메뉴선택폰트설정"))->click();
        auto* menuName = window.control<QLabel>(QStringLiteral("메뉴선택폰트명"));
        // The second request opens on this control's own stored face and size, not on the previous
        // control's.
        QCOMPARE(dialogs.fontRequests[1].face, QStringLiteral("NanumGothicCoding"));
        QCOMPARE(dialogs.fontRequests[1].pointSize, 24.0);
        QCOMPARE(menuName->text(), QStringLiteral("Gulim"));
        QVERIFY(menuName->font().bold());
        QCOMPARE(menuName->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(window.control<QLabel>(QStringLiteral("메뉴선택폰트크기"))->text(), QStringLiteral("12"));

        // The shared dialog remembers bold; a fractional size is written as a decimal number.
        dialogs.fontAnswers << platform::ui::FontChoice{QStringLiteral("Arial"), 10.5, false,
                                                        QColor(0, 128, 0)};
        window.control<QPushButton>(QStringLiteral("버튼단가폰트설정"))->click();
        // The previous answer set bold, so the third request starts bold even though this
        // control's settings were not used for it.
        QVERIFY(dialogs.fontRequests[2].bold);
        // A size of 10.5 is written as "10.5", not rounded to a whole number.
        QCOMPARE(window.control<QLabel>(QStringLiteral("단가폰트크기"))->text(), QStringLiteral("10.5"));

        // A size that is no number: no dialog, no change.
        window.control<QLabel>(QStringLiteral("상품명폰트크기"))->setText(QStringLiteral("큼"));
        window.control<QPushButton>(QStringLiteral("버튼상품명폰트설정"))->click();
        // The request count stays at 3, which shows that a size that is not a number stops the
        // button before any dialog opens.
        QCOMPARE(dialogs.fontRequests.size(), 3);
        QCOMPARE(window.control<QLabel>(QStringLiteral("상품명폰트명"))->text(), QStringLiteral("굴림체"));

        // The colour dialog starts from the colour the shared dialog last held.
        dialogs.colourAnswers << QColor(10, 20, 30);
        window.control<QPushButton>(QStringLiteral("버튼배경색"))->click();
        // The colour dialog starts from the green of the last font answer, not from the label's
        // background.
        QCOMPARE(dialogs.colourRequests.value(0), QColor(0, 128, 0));
        auto* background = window.control<QLabel>(QStringLiteral("라벨배경색"));
        QCOMPARE(background->palette().color(QPalette::Window), QColor(10, 20, 30));
        // No colour answer is queued this time, so this click is a cancel and the background stays
        // as it was.
        window.control<QPushButton>(QStringLiteral("버튼배경색"))->click();  // cancelled
        QCOMPARE(dialogs.colourRequests.value(1), QColor(10, 20, 30));
        QCOMPARE(background->palette().color(QPalette::Window), QColor(10, 20, 30));
    }

    // A size label is whatever the row stored. One no single-precision number can hold is an overflow,
    // like one that is no number at all: no dialog, and the font group stays as it was.
    void fontSizeBeyondASingle_data() {
        QTest::addColumn<QString>("size");
        // The largest float is about 3.4e38, so 1e39, -1e39 and the 40-digit value (about 1.2e39)
        // all lie outside it, and 1e999 lies outside even a double.
        QTest::newRow("1e39") << "1e39";
        QTest::newRow("-1e39") << "-1e39";
        QTest::newRow("beyond a double") << "1e999";
        QTest::newRow("40 digits") << "1234567890123456789012345678901234567890";
    }
    void fontSizeBeyondASingle() {
        QFETCH(QString, size);
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        window.control<QLabel>(QStringLiteral("상품명폰트크기"))->setText(size);
        // An answer is queued so that any request would be answered; the checks below show that
        // none was made.
        dialogs.fontAnswers << platform::ui::FontChoice{QStringLiteral("Gulim"), 12, true, QColor(0, 0, 255)};
        window.control<QPushButton>(QStringLiteral("버튼상품명폰트설정"))->click();
        QCOMPARE(dialogs.fontRequests.size(), 0);
        // The refusal is silent: no message box is shown.
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(window.control<QLabel>(QStringLiteral("상품명폰트명"))->text(), QStringLiteral("굴림체"));
        // The size label keeps the text that was put into it.
        QCOMPARE(window.control<QLabel>(QStringLiteral("상품명폰트크기"))->text(), size);
    }

    void receiptHeader_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("header");
        QTest::newRow("filled")
            << QStringList{"브렐 분식", "123-45-67890", "홍길동", "서울시 종로구 1"}
            << QStringLiteral(
                   "        <<--  브렐 분식  -->>\r\n\r\n 사업자 : 123-45-67890     대표자 : "
                   "홍길동\r\n 주  소 : 서울시 종로구 1\r\n");
        QTest::newRow("empty, blanks kept")
            << QStringList{"", "", "", " "}
            << QStringLiteral("        <<--    -->>\r\n\r\n 사업자 :      대표자 : \r\n 주  소 :  \r\n");
    }
    void receiptHeader() {
        QFETCH(QStringList, fields);
        QFETCH(QString, header);
        FrmPOS_식음환경설정 window;
        // These names follow the same order as the columns in fields.
        const char* names[] = {"가맹점명", "사업자번호", "가맹점대표", "가맹점주소"};
        for (int i = 0; i < 4; ++i)
            SetControlText(window.control(u8(names[i])), fields[i]);
        // The field is filled with old text first, so the check shows that the button replaces the
        // text rather than appending to it.
        SetControlText(window.control(QStringLiteral("상단내용")), QStringLiteral("old text\r\nline"));
        window.control<QPushButton>(QStringLiteral("버튼영수증명판"))->click();
        QCOMPARE(ControlText(window.control(QStringLiteral("상단내용"))), header);
    }

    void bellButtonNeedsAPort_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("refused");
        // Both "none" and "NONE" are refused, so the port check ignores letter case; an empty port
        // is refused too.
        QTest::newRow("none") << "none" << true;
        QTest::newRow("NONE") << "NONE" << true;
        QTest::newRow("empty") << "" << true;
        // A real port passes without any message.
        QTest::newRow("COM3") << "COM3" << false;
    }
    void bellButtonNeedsAPort() {
        QFETCH(QString, port);
        QFETCH(bool, refused);
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        SetControlText(window.control(QStringLiteral("진동벨호출기포트")), port);
        window.control<ImageButton>(QStringLiteral("버튼진동벨번호세팅"))->click();
        QCOMPARE(dialogs.messages(),
                 refused ? QStringList{QStringLiteral("진동벨 포트를 설정 하세요")} : QStringList{});
    }

    void keyboardAndPhoneNumber() {
        FrmPOS_식음환경설정 window;
        window.show();
        window.activateWindow();
        // The window must be active, or the key clicks below would reach no focused widget.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ShowPage(window.page(QStringLiteral("기본설정")));
        auto* phone = window.control<QLineEdit>(QStringLiteral("매장전화"));
        phone->setFocus();
        QTest::keyClicks(phone, QStringLiteral("(02)1234 5678"));
        QCOMPARE(phone->text(), QStringLiteral("(02)1234 5678"));  // typing is left alone
        // Return leaves the field and reformats the number on the way out: "(02)1234 5678" becomes
        // "02-1234-5678".
        QTest::keyClick(phone, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!phone->hasFocus());
        QCOMPARE(phone->text(), QStringLiteral("02-1234-5678"));

        // Enter in a receipt text moves on and inserts no line break.
        window.ShowPage(window.page(QStringLiteral("영수증설정")));
        auto* bottom = window.control<QPlainTextEdit>(QStringLiteral("하단내용"));
        bottom->setFocus();
        QTest::keyClicks(bottom, QStringLiteral("Thank you"));
        // In the plain-text edit, Return moves focus on instead of adding a line break, so the
        // text stays one line.
        QTest::keyClick(bottom, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(bottom->toPlainText(), QStringLiteral("Thank you"));
        QVERIFY(!bottom->hasFocus());
        // Up goes back to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCoreApplication::processEvents();
        QVERIFY(bottom->hasFocus());
    }

    void dragging_data() {
        // Buttons are passed as int columns and cast back in the test slot.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << int(Qt::RightButton) << false;
        // Holding the right button as well as the left stops the drag, so only the left button
        // held alone moves the window.
        QTest::newRow("both") << int(Qt::LeftButton) << int(Qt::LeftButton | Qt::RightButton) << false;
    }
    void dragging() {
        QFETCH(int, button);
        QFETCH(int, buttons);
        QFETCH(bool, moves);
        FrmPOS_식음환경설정 window;
        window.move(100, 100);
        window.show();
        const QPoint start = window.pos();
        const auto held = Qt::MouseButtons(buttons);
        sendMouse(&window, QEvent::MouseButtonPress, QPoint(300, 20), Qt::MouseButton(button), held);
        // The move is 30 px right and 25 px down from the press point.
        sendMouse(&window, QEvent::MouseMove, QPoint(330, 45), Qt::NoButton, held);
        // The window has followed the pointer, which is again at (300, 20) inside it; 10 more to the right.
        const QPoint afterFirst = moves ? QPoint(300, 20) : QPoint(330, 45);
        sendMouse(&window, QEvent::MouseMove, afterFirst + QPoint(10, 0), Qt::NoButton, held);
        // When dragging works, the window has moved by (30,25) and then by 10 more px to the
        // right, (40,25) in all. Otherwise the pointer's local position just changes and the
        // window stays put.
        QCOMPARE(window.pos(), moves ? start + QPoint(40, 25) : start);

        // A press on a page is no press on the window's surface: the page keeps the drag to itself.
        const QPoint before = window.pos();
        QFrame* page = window.page(QStringLiteral("기본설정"));
        window.ShowPage(page);
        // The press is inside the page, which measures 595 by 457 px.
        sendMouse(page, QEvent::MouseButtonPress, QPoint(580, 440), Qt::LeftButton, Qt::LeftButton);
        sendMouse(page, QEvent::MouseMove, QPoint(500, 300), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(window.pos(), before);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettingsScreen)
#include "test_settings_screen.moc"
