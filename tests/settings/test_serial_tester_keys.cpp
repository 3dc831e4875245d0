/*
 * Opens the serial tester from the settings window and types into it while it is modal, checking
 * that Enter and the arrow keys act inside the tester's own boxes. All of the interaction happens
 * in the onModal hook, because the modal call does not return until the hook does. What the hook
 * sees is copied into locals and checked only after the click returns.
 */
#include "common/image_button.h"
#include "settings/settings_window.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

// The serial tester opened from the settings screen keeps its own keys: the screen's field navigation
// (Enter and the arrows move to the next field, Enter swallowed) stays on the screen.
class TestSerialTesterKeys : public QObject {
    Q_OBJECT
private slots:
    void enterStaysInTheTestersBoxes() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        QString boxText, parameterText;
        QWidget *boxFocus = nullptr, *parameterFocus = nullptr, *boxWidget = nullptr,
                *parameterWidget = nullptr;
        bool active = false;
        dialogs.onModal = [&](QDialog& form) {
            form.show();
            active = QTest::qWaitForWindowActive(&form);
            auto* box = form.findChild<QPlainTextEdit*>(QStringLiteral("입력창"));
            auto* parameters = form.findChild<QLineEdit*>(QStringLiteral("파라미터"));
            boxWidget = box;
            parameterWidget = parameters;
            // If the form never became active or lacks a box, the hook returns early, and the
            // checks after the click report it.
            if (!active || !box || !parameters)
                return 0;
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("AT"));
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, QStringLiteral("OK"));
            // Up must neither move focus out of the text box nor change its two lines.
            QTest::keyClick(box, Qt::Key_Up);
            // Keystrokes the screen would queue arrive now.
            QTest::qWait(50);
            boxText = box->toPlainText();
            boxFocus = QApplication::focusWidget();

            parameters->setFocus();
            // Return and Down in 파라미터 must keep focus there and leave its text as the form set it.
            QTest::keyClick(parameters, Qt::Key_Return);
            QTest::keyClick(parameters, Qt::Key_Down);
            QTest::qWait(50);
            parameterText = parameters->text();
            parameterFocus = QApplication::focusWidget();
            // The form is hidden before the hook returns, so it is not left visible.
            form.hide();
            return 0;
        };
        FrmPOS_식음환경설정 window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(window.control<ImageButton>(QStringLiteral("라벨씨리얼")), Qt::LeftButton);
        QCOMPARE(dialogs.forms.size(), 1);
        QVERIFY(active);
        QVERIFY(boxWidget && parameterWidget);
        QCOMPARE(boxText, QStringLiteral("AT\nOK"));
        QCOMPARE(boxFocus, boxWidget);
        // The text 파라미터 is expected to hold when the form opens; Return and Down must not change
        // it.
        QCOMPARE(parameterText, QStringLiteral("9600,n,8,1"));
        QCOMPARE(parameterFocus, parameterWidget);
    }
};

QTEST_MAIN(TestSerialTesterKeys)
#include "test_serial_tester_keys.moc"
