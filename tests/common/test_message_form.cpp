/*
 * Tests the message form, both through ShowMessage and through FrmPOS_메세지 directly. It checks the
 * shown text, the countdown label and timer state, the ticks that close the form, which keys close
 * it, and the clearing of KeypadTarget. RecordingDialogs intercepts modal shows, and its onModal
 * hook inspects the form while it is up. The direct tests call the timer slot by hand instead of
 * waiting for real seconds. The helpers find the countdown label and the timer by object name.
 */
#include "common/image_button.h"
#include "common/keypad.h"
#include "common/message_form.h"
#include "support/recording_dialogs.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {
// Finds a child label by object name, decoding the name from UTF-8 so the Korean object names
// match.
QLabel* label(QDialog& form, const char* name) {
    return form.findChild<QLabel*>(QString::fromUtf8(name));
}
QTimer* timer(QDialog& form) {
    // The form's countdown timer, looked up by its object name.
    return form.findChild<QTimer*>(QStringLiteral("타이머카운터"));
}
}  // namespace

class TestMessageForm : public QObject {
    Q_OBJECT
private slots:
    // A zero or negative second count must leave the timer stopped; a positive one starts it.
    void showsTextAndCountdownState_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("timerRuns");
        QTest::newRow("no countdown") << 0 << false;
        QTest::newRow("negative") << -5 << false;
        QTest::newRow("three seconds") << 3 << true;
    }
    void showsTextAndCountdownState() {
        QFETCH(int, seconds);
        QFETCH(bool, timerRuns);
        RecordingDialogs dialogs;
        // Starts opposite to what the test expects, so the checks fail if onModal never ran.
        bool countdownVisible = true;
        // Also starts at the wrong value, so a hook that never fires cannot pass by default.
        bool timerActive = !timerRuns;
        QString countdownText;
        // Runs while the form is modal; returning 0 ends the modal loop without any user input.
        dialogs.onModal = [&](QDialog& form) {
            countdownVisible = label(form, "카운트다운")->isVisible();
            countdownText = label(form, "카운트다운")->text();
            timerActive = timer(form)->isActive();
            return 0;
        };
        const QString text = QStringLiteral("\r\n서버 연결 실패");
        ShowMessage(text, qint16(seconds));
        QCOMPARE(dialogs.messages(), QStringList{text});
        QCOMPARE(timerActive, timerRuns);
        // Even with a countdown running, the number is hidden when the form first shows; it
        // appears only after the first tick.
        QVERIFY(!countdownVisible);
        // With a countdown, the label holds the starting seconds; without one, it keeps "30".
        QCOMPARE(countdownText, timerRuns ? QString::number(seconds) : QStringLiteral("30"));
    }

    void countdownTicksDownAndCloses() {
        FrmPOS_메세지 form;
        form.startCountdown(3);
        form.show();
        QLabel* countdown = label(form, "카운트다운");
        // Each direct call of the tick slot takes one off the count: 3 becomes 2, then 1, then the
        // form closes.
        form.타이머카운터_Timer();
        QVERIFY(countdown->isVisible());
        QCOMPARE(countdown->text(), QStringLiteral("2"));
        form.타이머카운터_Timer();
        QCOMPARE(countdown->text(), QStringLiteral("1"));
        QVERIFY(form.isVisible());
        form.타이머카운터_Timer();
        // The third tick reaches zero, which hides the form and stops the timer.
        QVERIFY(!form.isVisible());
        QVERIFY(!timer(form)->isActive());
    }

    // With the real modal loop, a one-second countdown closes the form by itself.
    void oneSecondCountdownClosesOnItsOwn() {
        bool shownNumber = false;
        QTimer probe;
        // Polls every 50 ms during the real modal loop and records whether the countdown number
        // ever became visible.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                shownNumber |= label(*form, "카운트다운")->isVisible();
        });
        probe.start(50);
        ShowMessage(QStringLiteral("잠시 후 닫힙니다"), 1);
        // With one second, the first tick already closes the form, so the number is never shown.
        QVERIFY(!shownNumber);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void keysAndButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        // Only Escape closes the form; Enter and letters leave it open.
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << false;
    }
    void keysAndButton() {
        QFETCH(int, key);
        QFETCH(bool, closes);
        FrmPOS_메세지 form;
        form.show();
        QTest::keyClick(&form, Qt::Key(key));
        QCOMPARE(form.isVisible(), !closes);
        // The confirm button closes the form in every row, including rows where the key did
        // nothing.
        form.findChild<ImageButton*>(QStringLiteral("버튼확인"))->click();
        QVERIFY(!form.isVisible());
    }

    void closingClearsKeypadTarget() {
        QLineEdit box;
        // Closing the form must null KeypadTarget even though the line edit it points at still
        // exists.
        KeypadTarget = &box;
        FrmPOS_메세지 form;
        form.show();
        QVERIFY(!KeypadTarget.isNull());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(KeypadTarget.isNull());
    }
};

QTEST_MAIN(TestMessageForm)
#include "test_message_form.moc"
