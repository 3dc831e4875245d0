/*
 * Drives the settings screen FrmPOS_식음환경설정 with real focus, key clicks and mouse events, and
 * checks what each gesture leads to. The cases cover save checks that jump to a field, the
 * unsaved-edits question on 종료, Tab and arrow order, page changes by key, font substitution, the
 * look shared with related windows, and the keys inside windows the screen opens. ShownScreen
 * shows and activates one screen per test and finds its pages and controls by name. settle drains
 * queued events after a keystroke so its follow-on work has run before the next check.
 * RecordingDialogs and ProgramFolderFixture let a test script answers and count boxes and end
 * requests with no person at the keyboard.
 */
#include "common/image_button.h"
#include "common/window_look.h"
#include "dbtools/db_object_window.h"
#include "settings/basic_settings_dialog.h"
#include "settings/controls.h"
#include "settings/font_substitutes.h"
#include "settings/settings_window.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "support/settings_terminal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// Registered so that QTest::addColumn and QFETCH can carry these types in the rows of
// enterAnswersAMessageBox_data.
Q_DECLARE_METATYPE(std::optional<platform::ui::MessageAnswer>)
Q_DECLARE_METATYPE(platform::ui::MessageAnswer)

namespace {

// The screen shown and active, as a person has it in front of them.
struct ShownScreen {
    // The window is built before the constructor body runs, so show and activateWindow act on a
    // complete screen; each test gets its own screen, which lasts as long as the fixture.
    FrmPOS_식음환경설정 window;
    ShownScreen() {
        window.show();
        window.activateWindow();
    }
    // Tests QVERIFY this before sending keys, because focus, and so QApplication::focusWidget,
    // only settles inside an active window.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    // Names come as UTF-8 literals and are converted explicitly; the page that page() finds is
    // then handed to ShowPage.
    void showPage(const char* name) { window.ShowPage(window.page(QString::fromUtf8(name))); }
    // T defaults to QWidget, so a test that only compares focus can write control(name) without
    // naming a type.
    template <typename T = QWidget>
    T* control(const char* name) {
        return window.control<T>(QString::fromUtf8(name));
    }
};

// Two passes: events posted while the first pass is delivering are handled by the second, so a
// keystroke's queued effects have landed before the test checks focus or text.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Shows a window the screen opened and makes it the active one.
bool activate(QWidget* form) {
    form->show();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

}  // namespace

// Each private slot is one QtTest case; for a slot X, X_data fills the table of rows, and QtTest
// runs X once per row.
class TestScreenUse : public QObject {
    Q_OBJECT
private slots:
    // A save that stops at one of its checks takes the person to the field it names.
    void failedCheckShowsItsField_data() {
        QTest::addColumn<QStringList>("filled");  // fields given a good value; the rest stay empty
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("page");
        // The fields in the order in which the rows expect the save to stop. Row n fills the first
        // n fields and leaves the rest empty, so field n is the first check to fail. For example,
        // all.mid(0, 3) fills 매장코드, POSID and 사업자번호, so that row expects 밴사종류 on page 신용교통캐시백.
        const QStringList all{QStringLiteral("매장코드"),   QStringLiteral("POSID"),
                              QStringLiteral("사업자번호"), QStringLiteral("밴사종류"),
                              QStringLiteral("단말기번호"), QStringLiteral("가맹점주소"),
                              QStringLiteral("매장전화")};
        QTest::newRow("store code") << QStringList{} << "매장코드"
                                    << "기본설정";
        QTest::newRow("POS number") << all.mid(0, 1) << "POSID"
                                    << "기본설정";
        QTest::newRow("business number") << all.mid(0, 2) << "사업자번호"
                                         << "신용교통캐시백";
        QTest::newRow("VAN") << all.mid(0, 3) << "밴사종류"
                             << "신용교통캐시백";
        QTest::newRow("terminal") << all.mid(0, 4) << "단말기번호"
                                  << "신용교통캐시백";
        QTest::newRow("address") << all.mid(0, 5) << "가맹점주소"
                                 << "신용교통캐시백";
        QTest::newRow("phone") << all.mid(0, 6) << "매장전화"
                               << "기본설정";
        QTest::newRow("ACCESS away from 127.0.0.1") << all << "점서버IP"
                                                    << "기본설정";
    }
    void failedCheckShowsItsField() {
        QFETCH(QStringList, filled);
        QFETCH(QString, field);
        QFETCH(QString, page);
        RecordingDialogs dialogs;
        ShownScreen s;
        QVERIFY(s.ready());
        // The values this test treats as passing. A field missing from the row's filled list is
        // set to an empty string instead.
        const QHash<QString, QString> good{{QStringLiteral("매장코드"), QStringLiteral("0001")},
                                           {QStringLiteral("POSID"), QStringLiteral("01")},
                                           {QStringLiteral("사업자번호"), QStringLiteral("1234567890")},
                                           {QStringLiteral("밴사종류"), QStringLiteral("KCP")},
                                           {QStringLiteral("단말기번호"), QStringLiteral("T1")},
                                           {QStringLiteral("가맹점주소"), QStringLiteral("서울")},
                                           {QStringLiteral("매장전화"), QStringLiteral("02-123-4567")}};
        // Every field is set, not only the filled ones, so each field's content comes from the row
        // alone and never from what the screen loaded.
        for (auto it = good.cbegin(); it != good.cend(); ++it)
            SetControlText(s.window.control(it.key()), filled.contains(it.key()) ? it.value() : QString());
        // This pair is set on every row, but only the last row passes the earlier checks and
        // reaches it.
        SetControlText(s.window.control(QStringLiteral("점서버DB종류")), QStringLiteral("ACCESS"));
        SetControlText(s.window.control(QStringLiteral("점서버IP")), QStringLiteral("10.0.0.9"));
        // The save starts from a different page, so finding the expected page afterwards shows
        // that the save switched to the failing field's page.
        s.showPage("기타옵션설정3");
        s.window.SaveSettings();
        // Exactly one message, whether it came as a box or as a plain message, shows that the save
        // stopped at its first failure and did not report several.
        QCOMPARE(dialogs.boxes.size() + dialogs.messages().size(), 1);
        QCOMPARE(s.window.currentPage()->objectName(), page);
        QWidget* target = s.window.control(field);
        // Focus may rest in a child of the named control, such as a line box inside a composite
        // control, hence the ancestor check.
        QVERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    }

    // 종료 asks once when the screen differs from what was loaded or saved, and only then.
    void leavingWithUnsavedEdits() {
        // endCalls gets one entry each time the screen asks to end, so its size tells leaving
        // apart from staying.
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        ShownScreen s;
        QVERIFY(s.ready());
        auto* exit = s.control<ImageButton>("라벨종료");
        QVERIFY(!s.window.hasUnsavedEdits());
        // With nothing edited, 종료 ends at once and shows no box.
        exit->click();
        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(folder.endCalls, QList<int>{0});

        // A change on a page built later counts; changing it back is no change.
        auto* name = s.control<QLineEdit>("가맹점명");
        const QString before = name->text();
        name->setText(QStringLiteral("브렐 분식"));
        QVERIFY(s.window.hasUnsavedEdits());
        // The scripted answer No means stay, so endCalls must not grow after the question.
        dialogs.answers = {platform::ui::MessageAnswer::No};
        exit->click();
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].icon, platform::ui::MessageIcon::Question);
        QCOMPARE(dialogs.boxes[0].buttons, platform::ui::MessageButtons::YesNo);
        // No is the default, so an Enter on the question keeps the edits.
        QCOMPARE(dialogs.boxes[0].defaultAnswer, platform::ui::MessageAnswer::No);
        QCOMPARE(folder.endCalls.size(), 1);  // stayed
        // Restoring the original text clears the unsaved state, so edits are judged by comparison
        // with the loaded values and not by a flag set on any change.
        name->setText(before);
        QVERIFY(!s.window.hasUnsavedEdits());

        // A font sample's bold is a setting too.
        auto* sample = s.control<QLabel>("상품명폰트명");
        // Toggling bold instead of setting it makes this a real change whatever the sample's
        // current weight.
        QFont bold = sample->font();
        bold.setBold(!bold.bold());
        sample->setFont(bold);
        QVERIFY(s.window.hasUnsavedEdits());
        dialogs.answers = {platform::ui::MessageAnswer::Yes};
        exit->click();
        QCOMPARE(dialogs.boxes.size(), 2);
        // Yes ends the screen and adds a second entry. The box count is cumulative, so 2 means one
        // new question.
        QCOMPARE(folder.endCalls, (QList<int>{0, 0}));
    }

    // Tab runs down the left column, then the right, then the wide lines, band by band; after the page
    // the window's buttons and the page tabs, and round to the page again.
    void tabOrderReadsThePage() {
        ShownScreen s;
        QVERIFY(s.ready());
        s.showPage("신용교통캐시백");
        // The walk starts on 단말기번호 and the list ends on it, so 28 Tab presses cover 27 distinct
        // stops and come back to the start.
        s.control("단말기번호")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), s.control("단말기번호"));
        const QStringList expected{"가맹점명",
                                   "가맹점대표",
                                   "사업자번호",
                                   "가맹점주소",  // a band with one column, a wide line
                                   "밴사종류",
                                   "승인데몬연동",
                                   "단말기연동승인",
                                   "단말기연동포트",
                                   "신용승인자동요청",
                                   "체크신용카드2장인쇄",
                                   "콤보작업선택",
                                   "버튼부가장비",  // left column, then the right
                                   "현금영수증단말기번호",
                                   "현금영수증밴사종류",
                                   "간편결제단말기번호",
                                   "지역화폐",
                                   "체크현금영수증자진발급",
                                   "라벨씨리얼",
                                   "라벨저장",
                                   "라벨종료",
                                   "라벨기본설정",
                                   "라벨주변기기설정",
                                   "라벨영수증설정",
                                   "라벨신용카드",
                                   "라벨기타설정1",
                                   "라벨기타설정2",
                                   "라벨기타설정3",
                                   "단말기번호"};
        QStringList visited;
        // One Tab per expected entry; each stop is recorded by the name of the nearest named
        // widget.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            while (at && at->objectName().isEmpty())  // an editable list's own line box
                at = at->parentWidget();
            // A focus widget with no named ancestor is recorded as an empty string, which makes
            // the comparison fail at that step.
            visited << (at ? at->objectName() : QString());
        }
        QCOMPARE(visited, expected);

        // Down and Up on a check box move one control, as on any other.
        s.control("승인데몬연동")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), s.control("승인데몬연동"));
        // settle runs before each comparison, so any queued focus move has completed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        settle();
        QCOMPARE(QApplication::focusWidget(), s.control("단말기연동승인"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        settle();
        QCOMPARE(QApplication::focusWidget(), s.control("승인데몬연동"));

        // The first page has a long left column; the right column comes after all of it.
        s.showPage("기본설정");
        // 전자저울금액위치(2) is the last stop of the long left column: Tab from it must reach 점서버IP in
        // the right column, and Shift+Tab must come back.
        s.control("전자저울금액위치(2)")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), s.control("전자저울금액위치(2)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.control("점서버IP"));
        // QTest sends Backtab with Shift, which is how Qt reports Shift+Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), s.control("전자저울금액위치(2)"));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab change page; Space presses the tab or button that has the focus.
    void pagesByKeys() {
        RecordingDialogs dialogs;
        ShownScreen s;
        QVERIFY(s.ready());
        s.showPage("기타옵션설정3");
        // 기타옵션설정3 is the last page, so Ctrl+Tab wraps round to 기본설정, and focus has to move into
        // the new page with it.
        s.control("체크주문전테이크아웃선택")->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(s.window.currentPage()->objectName(), QStringLiteral("기본설정"));  // round to the first
        QVERIFY(s.window.currentPage()->isAncestorOf(QApplication::focusWidget()));
        // Ctrl+Shift+Tab steps back: from the first page round to the last, then one more step to
        // 기타옵션설정2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.window.currentPage()->objectName(), QStringLiteral("기타옵션설정3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.window.currentPage()->objectName(), QStringLiteral("기타옵션설정2"));

        // Also from a receipt box, where Tab itself would be text.
        s.showPage("영수증설정");
        // In a plain-text box a bare Tab could be typed as text. Ctrl+Tab must still change page,
        // and the empty text afterwards shows that nothing was typed into the box.
        s.control("하단내용")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), s.control("하단내용"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(s.window.currentPage()->objectName(), QStringLiteral("신용교통캐시백"));
        QCOMPARE(ControlText(s.control("하단내용")), QString());

        auto* tab = s.control("라벨영수증설정");
        tab->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), tab);
        // Space on a page tab works like a click and shows that tab's page.
        QTest::keyClick(tab, Qt::Key_Space);
        QCOMPARE(s.window.currentPage()->objectName(), QStringLiteral("영수증설정"));
        QTest::keyClick(tab, Qt::Key_Return);  // Enter moves on, as everywhere on the screen
        settle();
        // Enter moved focus to the next tab in order but did not switch to that tab's page.
        QCOMPARE(QApplication::focusWidget(), s.control("라벨신용카드"));
        QCOMPARE(s.window.currentPage()->objectName(), QStringLiteral("영수증설정"));

        s.showPage("주변기기설정");
        auto* bell = s.control("버튼진동벨번호세팅");
        bell->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), bell);
        // Space presses the focused button and runs its action; here the action is a message,
        // which is recorded instead of shown, and the test expects exactly that one message.
        QTest::keyClick(bell, Qt::Key_Space);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("진동벨 포트를 설정 하세요")});
    }

    // A stored face the machine lacks is shown in its stand-in; the name shown and stored stays.
    void fontsStandIn_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("standIn");
        // Each row pairs a stored face with the family the machine is expected to render in its
        // place. An empty standIn means the face is installed and is shown as itself.
        QTest::newRow("굴림체") << "상품명폰트명"
                                << "굴림체"
                                << "NanumGothicCoding";
        QTest::newRow("Arial") << "단가폰트명"
                               << "Arial"
                               << "Liberation Sans";
        QTest::newRow("굴림") << "대분류폰트명"
                              << "굴림"
                              << "NanumGothic";
        QTest::newRow("installed") << "메뉴선택폰트명"
                                   << "NanumGothic" << QString();
    }
    void fontsStandIn() {
        QFETCH(QString, sample);
        QFETCH(QString, face);
        QFETCH(QString, standIn);
        // These checks make the test fail loudly, instead of passing by accident, on a machine
        // where the substitution would not happen or could not be seen.
        QVERIFY2(!IsInstalledFamily(QStringLiteral("굴림체")) && !IsInstalledFamily(QStringLiteral("Arial")),
                 "the machine has the Windows faces; the stand-ins cannot be seen here");
        QVERIFY2(IsInstalledFamily(QStringLiteral("Liberation Sans")) &&
                     IsInstalledFamily(QStringLiteral("NanumGothicCoding")),
                 "scripts/setup installs the stand-ins");
        RecordingDialogs dialogs;
        ShownScreen s;
        QVERIFY(s.ready());
        auto* label = s.window.control<QLabel>(sample);
        // The label's font resolves to the substitute family, while its text and ControlText keep
        // the stored name, so what is read back from the control is unchanged.
        ShowFaceName(label, face);
        QCOMPARE(label->text(), face);
        QCOMPARE(QFontInfo(label->font()).family(), standIn.isEmpty() ? face : standIn);
        QCOMPARE(ControlText(label), face);

        // The chooser opens on the stand-in and says so; keeping it keeps the stored face.
        dialogs.fontAnswers << platform::ui::FontChoice{standIn.isEmpty() ? face : standIn, 20, true,
                                                        Qt::red};
        QLabel* sizeLabel = s.window.control<QLabel>(
            QString(sample).replace(QStringLiteral("폰트명"), QStringLiteral("폰트크기")));
        s.window.ChooseFont(label, sizeLabel);
        QCOMPARE(dialogs.fontRequests.size(), 1);
        QCOMPARE(dialogs.fontRequests[0].face, standIn.isEmpty() ? face : standIn);
        const QString note = dialogs.fontRequests[0].note;
        // When a substitute is shown, the request carries a note naming both faces; when the face
        // is installed, there is no note.
        QVERIFY(standIn.isEmpty() ? note.isEmpty() : note.contains(face) && note.contains(standIn));
        QCOMPARE(label->text(), face);
        QCOMPARE(sizeLabel->text(), QStringLiteral("20"));
        // Bold follows the scripted answer even though the face name stayed the stored one.
        QVERIFY(label->font().bold());

        // Another face chosen is that face.
        dialogs.fontAnswers << platform::ui::FontChoice{QStringLiteral("NanumMyeongjo"), 20, false, Qt::red};
        s.window.ChooseFont(label, sizeLabel);
        QCOMPARE(label->text(), QStringLiteral("NanumMyeongjo"));
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("NanumMyeongjo"));
    }

    // A face name is shown whole, however long; the font rows still fit their page.
    void longFaceNamesShowWhole_data() {
        QTest::addColumn<QString>("face");
        QTest::newRow("short") << "Arial";
        QTest::newRow("stand-in") << "NanumGothicCoding";
        QTest::newRow("long") << "Noto Sans CJK KR DemiLight";
    }
    void longFaceNamesShowWhole() {
        QFETCH(QString, face);
        ShownScreen s;
        QVERIFY(s.ready());
        s.showPage("기타옵션설정2");
        for (const char* name : {"상품명폰트명", "단가폰트명", "대분류폰트명", "주문합계폰트명",
                                 "대분류선택폰트명", "메뉴선택폰트명"}) {
            auto* label = s.control<QLabel>(name);
            ShowFaceName(label, face);
            settle();
            // The label may shrink its font so the name fits: the name's advance in the label's
            // current font must fit the contents rect, at no less than 6 points.
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(face) <= label->contentsRect().width(),
                     name);
            QVERIFY2(label->font().pointSizeF() >= 6, name);
        }
        // Every widget visible on the page must lie wholly inside the page rectangle, so wider
        // font rows cannot push other controls out of it.
        QFrame* page = s.window.currentPage();
        for (QWidget* widget : page->findChildren<QWidget*>())
            if (widget->isVisibleTo(page))
                QVERIFY2(page->rect().contains(QRect(widget->mapTo(page, QPoint(0, 0)), widget->size())),
                         qPrintable(widget->objectName()));
    }

    // The schema utility has the screen's look and is moved by dragging its surface, as the screen is;
    // the basic-settings dialog shares the look.
    void oneLook_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("moves");
        // Only a left-button drag moves the window; the right button, or right held together with
        // left, leaves it in place.
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("both") << int(Qt::LeftButton | Qt::RightButton) << false;
    }
    void oneLook() {
        QFETCH(int, buttons);
        QFETCH(bool, moves);
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        // The screen is built but never shown; the utility and the dialog only take their parent
        // and their look from it.
        FrmPOS_식음환경설정 window;
        FrmPOS_DB객체 utility(&window, {});
        QVERIFY(utility.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(utility.font().family(), window.font().family());
        auto* compare = utility.findChild<QLabel*>(QStringLiteral("버튼비교"));
        // The button style is compared with the exact style-sheet string from window_look, so any
        // change to the shared style must reach both windows.
        QCOMPARE(compare->styleSheet(), window_look::ButtonStyle(window_look::kBlue));
        utility.move(100, 100);
        utility.show();
        const QPoint start = utility.pos();
        const auto held = Qt::MouseButtons(buttons);
        // Left is pressed whenever it is among the held buttons. held carries every button, so the
        // both row presses left while right is also down.
        const Qt::MouseButton button = held & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton;
        const QPoint grip(300, 15);  // the title band
        // The events are sent straight to the utility, so the drag is handled by the widget itself
        // and not by the window system.
        QMouseEvent press(QEvent::MouseButtonPress, grip, utility.mapToGlobal(grip), button, held, {});
        QApplication::sendEvent(&utility, &press);
        QMouseEvent move(QEvent::MouseMove, grip + QPoint(30, 20), utility.mapToGlobal(grip + QPoint(30, 20)),
                         Qt::NoButton, held, {});
        QApplication::sendEvent(&utility, &move);
        // A drag of (30, 20) must move the window by exactly that offset, or not at all.
        QCOMPARE(utility.pos(), moves ? start + QPoint(30, 20) : start);
        utility.close();

        FrmPOS_기본설정 basic(&window);
        QCOMPARE(basic.font().family(), window.font().family());
        QCOMPARE(basic.findChild<QPushButton*>(QStringLiteral("버튼저장"))->styleSheet(),
                 window_look::ButtonStyle(window_look::kBlue));
    }

    // Loading or saving a row leaves nothing "unsaved", on every page, built early or late.
    void loadedAndSavedRowsAreNoEdits() {
        // start returns the screen it opened. The second start opens a new screen that reads back
        // what the first one saved, as the 상품명폰트명 check below confirms.
        Terminal t;
        FrmPOS_식음환경설정& first = t.start();
        t.fillRequired();
        t.set("상품명폰트명", QStringLiteral("Arial"));
        QVERIFY(first.hasUnsavedEdits());
        first.SaveSettings();
        QCOMPARE(t.dialogs.boxes.size(), 1);  // saved
        // BuildNextPage returns true while pages remain unbuilt. Building every page after the
        // save checks that pages built late also take the saved values as their baseline.
        while (first.BuildNextPage()) {
        }
        QVERIFY(!first.hasUnsavedEdits());

        FrmPOS_식음환경설정& again = t.start();
        QVERIFY(!again.hasUnsavedEdits());
        while (again.BuildNextPage()) {
        }
        QVERIFY(!again.hasUnsavedEdits());
        QCOMPARE(t.text("상품명폰트명"), QStringLiteral("Arial"));
        // Flipping a check box on a late page shows that the baseline still detects real changes
        // once all pages are built.
        SetChecked(t.control("체크페이코"), !IsChecked(t.control("체크페이코")));
        QVERIFY(again.hasUnsavedEdits());
    }

    // The screen's keys stay on the screen: a window it opens keeps its own.
    void openedWindowsKeepTheirKeys() {
        ShownScreen s;
        QVERIFY(s.ready());

        // A tool window the screen opens (as the serial tester is): a text box and a line box.
        QDialog tool(&s.window);
        // The tool is parented to the screen, so it counts as a window the screen opened. The
        // controls are moved apart so the button does not cover the boxes.
        auto* input = new QPlainTextEdit(&tool);
        auto* parameters = new QLineEdit(&tool);
        auto* send = new QPushButton(QStringLiteral("출력"), &tool);
        send->move(0, 120);
        parameters->move(0, 90);
        int sent = 0;
        connect(send, &QPushButton::clicked, [&] { ++sent; });
        QVERIFY(activate(&tool));
        input->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), input);
        QTest::keyClicks(input, QStringLiteral("AT"));
        // Return in the text box must break the line and keep focus, not move on as it does on the
        // screen.
        QTest::keyClick(input, Qt::Key_Return);
        QTest::keyClicks(input, QStringLiteral("Z"));
        settle();
        QCOMPARE(input->toPlainText(), QStringLiteral("AT\nZ"));
        QVERIFY(input->hasFocus());
        int returns = 0;
        connect(parameters, &QLineEdit::returnPressed, [&] { ++returns; });
        parameters->setFocus();
        // Return in the line box must reach returnPressed exactly once and leave focus where it
        // is.
        QTest::keyClick(parameters, Qt::Key_Return);
        settle();
        QVERIFY(parameters->hasFocus());
        QCOMPARE(returns, 1);  // the box itself got its Enter
        // Down must not move on either.
        QTest::keyClick(parameters, Qt::Key_Down);
        settle();
        QVERIFY(parameters->hasFocus());
        tool.close();
    }

    // Down and Up in the schema utility's 쉬트테이블 move one row within the same column and keep focus
    // in the grid instead of moving to another control.
    void schemaUtilityGridMovesByRows() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        ShownScreen s;
        QVERIFY(s.ready());
        FrmPOS_DB객체 utility(&s.window, {});
        auto* grid = utility.findChild<QTableWidget*>(QStringLiteral("쉬트테이블"));
        // Three rows of seven cells, each holding row*10+column, so cell (1, 1) reads 11.
        grid->setRowCount(3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 7; ++column)
                grid->setItem(row, column, new QTableWidgetItem(QString::number(row * 10 + column)));
        QVERIFY(activate(&utility));
        grid->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), grid);
        grid->setCurrentCell(0, 1);
        QTest::keyClick(grid, Qt::Key_Down);
        settle();
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Up);
        settle();
        QCOMPARE(grid->currentRow(), 0);
        utility.close();
    }

    // Enter presses a message box's default button, as everywhere else; a question names its default.
    void enterAnswersAMessageBox_data() {
        // named is the default the box is asked for. Without one, the first button, Yes, is
        // expected to be the default.
        QTest::addColumn<std::optional<platform::ui::MessageAnswer>>("named");
        QTest::addColumn<platform::ui::MessageAnswer>("answer");
        QTest::newRow("named 아니요")
            << std::optional(platform::ui::MessageAnswer::No) << platform::ui::MessageAnswer::No;
        QTest::newRow("first button")
            << std::optional<platform::ui::MessageAnswer>() << platform::ui::MessageAnswer::Yes;
    }
    void enterAnswersAMessageBox() {
        QFETCH(std::optional<platform::ui::MessageAnswer>, named);
        QFETCH(platform::ui::MessageAnswer, answer);
        ShownScreen s;
        QVERIFY(s.ready());
        bool pressed = false;
        QTimer press;
        // messageBox blocks in its own event loop, so this 20 ms timer presses Enter once the
        // modal box holds the focus.
        connect(&press, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // pressed limits this to a single press, and waiting for focus inside the box keeps
            // the keystroke from going to the screen.
            if (pressed || !box || !box->isAncestorOf(QApplication::focusWidget()))
                return;
            pressed = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        press.start(20);
        QTimer::singleShot(5000, [] {  // never hangs the suite
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        // The answer returned is whatever button Enter pressed, which is the box's default.
        const platform::ui::MessageAnswer got = platform::ui::dialogs().messageBox(
            &s.window, {platform::ui::MessageIcon::Question, platform::ui::MessageButtons::YesNo,
                        QStringLiteral("종 료"), QStringLiteral("?"), named});
        QVERIFY(pressed);
        QCOMPARE(got, answer);
    }

    // A pick-only list opens on a click anywhere on it, and Down, Enter choose in the open list.
    void pickOnlyListOpensAndChooses() {
        ShownScreen s;
        QVERIFY(s.ready());
        s.showPage("신용교통캐시백");
        auto* tasks = s.control<QComboBox>("콤보작업선택");
        QVERIFY(!tasks->isEditable());
        QVERIFY(tasks->count() > 1);
        // Nothing is chosen at first, so a non-negative index after the keys proves that Down and
        // Enter made a choice.
        QCOMPARE(tasks->currentIndex(), -1);
        // Clicks at the centre and near the left edge: the whole face of the list opens it, not
        // only its arrow.
        for (const QPoint at : {tasks->rect().center(), QPoint(4, tasks->height() / 2)}) {
            QTest::mouseClick(tasks, Qt::LeftButton, {}, at);
            QTRY_VERIFY(tasks->view()->isVisible());
            tasks->hidePopup();
            QTRY_VERIFY(!tasks->view()->isVisible());
        }
        tasks->showPopup();
        QTRY_VERIFY(tasks->view()->isVisible());
        QWidget* list = tasks->view();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!tasks->view()->isVisible());
        QVERIFY(tasks->currentIndex() >= 0);
        QCOMPARE(QApplication::focusWidget(), tasks);  // the choice does not move on by itself
    }

    // Enter moves on in the receipt boxes; Ctrl+Enter breaks the line. The boxes show receipt lines
    // unwrapped in a fixed-pitch face.
    void receiptBoxesBreakLinesWithCtrlEnter_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("상단내용") << QStringLiteral("상단내용");
        QTest::newRow("하단내용") << QStringLiteral("하단내용");
        QTest::newRow("헤드내용") << QStringLiteral("헤드내용");
    }
    void receiptBoxesBreakLinesWithCtrlEnter() {
        QFETCH(QString, name);
        ShownScreen s;
        QVERIFY(s.ready());
        s.showPage("영수증설정");
        auto* box = s.window.control<QPlainTextEdit>(name);
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        box->clear();
        QTest::keyClicks(box, QStringLiteral("Thanks"));
        // Ctrl+Return and keypad Ctrl+Enter both break the line; the expected string shows that
        // ControlText ends each line with CRLF.
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("Bye"));
        QTest::keyClick(box, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        settle();
        QVERIFY(box->hasFocus());
        QCOMPARE(ControlText(box), QStringLiteral("Thanks\r\nBye\r\n"));
        // A plain Return moves focus on and adds nothing to the text.
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        QVERIFY(!box->hasFocus());
        QCOMPARE(ControlText(box), QStringLiteral("Thanks\r\nBye\r\n"));

        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
        const QFontInfo face(box->font());
        // NanumGothicCoding is accepted even when QFontInfo does not report it as fixed-pitch.
        QVERIFY2(face.fixedPitch() || face.family() == QStringLiteral("NanumGothicCoding"),
                 qPrintable(face.family()));
        // A line longer than the box scrolls sideways instead of wrapping.
        box->setPlainText(QString(120, u'-'));
        settle();
        QCOMPARE(box->document()->lineCount(), 1);
        QVERIFY(box->horizontalScrollBar()->maximum() > 0);
    }

    // The default 헤드내용 lines each fit one line of the box, as they print.
    void defaultHeaderLinesFit() {
        ShownScreen s;
        QVERIFY(s.ready());
        s.showPage("영수증설정");
        auto* head = s.control<QPlainTextEdit>("헤드내용");
        settle();
        // At least five default lines. A scroll range of zero in both directions means every line
        // fits the width and all lines fit the height.
        QVERIFY(head->toPlainText().split(u'\n').size() >= 5);
        QCOMPARE(head->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(head->verticalScrollBar()->maximum(), 0);
    }
};

QTEST_MAIN(TestScreenUse)
#include "test_screen_use.moc"
