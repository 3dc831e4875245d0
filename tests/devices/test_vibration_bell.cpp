/*
 * Checks the vibration-pager number window FrmPOS_진동벨세팅 and its helpers. BuildBellCommand turns
 * digit text into a fixed nine-byte charger frame, and BellPortNumber reads the number after COM.
 * The window's keypad edits the number box only through the shared KeypadTarget, which the box
 * sets when it gets focus. Pressing 버튼완료 opens the window's CommPort named 진동벨포트, sends the frame,
 * and closes the port on success. Sends go to a PtyPair inside a ProgramFolderFixture.
 * RecordingDialogs captures message boxes so failures can be counted and read without blocking.
 */
#include "common/image_button.h"
#include "common/keypad.h"
#include "devices/vibration_bell.h"
#include "platform/error.h"
#include "platform/serial/comm_port.h"
#include "support/program_folder.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using platform::serial::CommPort;

namespace {

// The frame is 0x01, '0', three digits, "00", 0x03 and 0x04: nine bytes. This is why the send
// tests read nine bytes per pager number.
QByteArray command(const QByteArray& three) {
    return QByteArray("\x01") + "0" + three + "00\x03\x04";
}

// Returns null when no button has that name. Callers dereference the result, so a renamed key
// crashes instead of failing cleanly.
ImageButton* button(QDialog& form, const QString& name) {
    return form.findChild<ImageButton*>(name);
}

QLineEdit* numberBox(QDialog& form) {
    return form.findChild<QLineEdit*>(QStringLiteral("진동벨번호"));
}

CommPort* bellPort(QDialog& form) {
    return form.findChild<CommPort*>(QStringLiteral("진동벨포트"));
}

// Presses and releases the mouse over a control, as a user does.
void press(QDialog& form, const QString& name) {
    // The click lands at the button's centre, as a real press would.
    QTest::mouseClick(button(form, name), Qt::LeftButton);
}

// The keys that show a picture (the pressed look), by name.
QStringList pressedKeys(QDialog& form) {
    // A key counts as pressed when its pixmap is set. The list follows findChildren order, which
    // the comparisons rely on having at most one entry.
    QStringList names;
    for (ImageButton* each : form.findChildren<ImageButton*>())
        if (!each->pixmap().isNull())
            names << each->objectName();
    return names;
}

// "Number(" is seven characters, so mid(7, 1) takes the digit. "Number(7)" gives 107, and BS and
// Clear get 110 and 111.
int pictureNumber(const QString& keyName) {
    if (keyName == u"BS")
        return 110;
    if (keyName == u"Clear")
        return 111;
    return 100 + keyName.mid(7, 1).toInt();
}

// Focus-dependent tests need the window active. This returns false when the window manager does
// not activate it in time.
bool openOnScreen(QDialog& form) {
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// The twelve keypad keys by object name, used for layout and picture checks.
const QString kKeyNames[] = {
    QStringLiteral("Number(0)"), QStringLiteral("Number(1)"), QStringLiteral("Number(2)"),
    QStringLiteral("Number(3)"), QStringLiteral("Number(4)"), QStringLiteral("Number(5)"),
    QStringLiteral("Number(6)"), QStringLiteral("Number(7)"), QStringLiteral("Number(8)"),
    QStringLiteral("Number(9)"), QStringLiteral("BS"),        QStringLiteral("Clear")};

}  // namespace

class TestVibrationBell : public QObject {
    Q_OBJECT
private slots:
    // The number is read as a value and padded to three digits. "0012" becomes 12 and then "012",
    // while "1234" keeps its first three digits, "123".
    void chargerCommands_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("one digit") << "7" << command("007");
        QTest::newRow("two digits") << "42" << command("042");
        QTest::newRow("three digits") << "123" << command("123");
        QTest::newRow("four digits keep the first three") << "1234" << command("123");
        QTest::newRow("zero") << "0" << command("000");
        QTest::newRow("leading zeros dropped") << "0012" << command("012");
        // Spaces around the digits are trimmed before reading.
        QTest::newRow("spaces around") << " 7 " << command("007");
    }
    void chargerCommands() {
        QFETCH(QString, number);
        QFETCH(QByteArray, sent);
        QCOMPARE(BuildBellCommand(number), sent);
    }

    // Only digits make a pager number: a sign, a fraction, an exponent or a letter would reach the
    // charger as a number it was never given. All are refused as a short number is.
    void numbersThatAreNotDigitsFail_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("empty") << "";
        QTest::newRow("two letters") << "ab";
        QTest::newRow("one space") << " ";
        QTest::newRow("negative") << "-5";
        QTest::newRow("plus sign") << "+5";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("fraction") << "7.5";
        QTest::newRow("hexadecimal") << "&H7";
        QTest::newRow("letters") << "abcd";
        QTest::newRow("digits then a letter") << "12a";
        QTest::newRow("inner space") << "1 2";
        QTest::newRow("Hangul") << "진동벨";
        QTest::newRow("full-width digits") << "１２３";
    }
    // Every refused text must raise error number 5 with the same description, so the caller cannot
    // tell these cases apart from an empty box.
    void numbersThatAreNotDigitsFail() {
        QFETCH(QString, number);
        try {
            BuildBellCommand(number);
            QFAIL("the number was taken");
        } catch (const platform::RuntimeError& error) {
            QCOMPARE(error.number(), 5);
            QCOMPARE(error.description(), QStringLiteral("프로시저 호출 또는 인수가 잘못되었습니다."));
        }
    }

    void portNumbers_data() {
        QTest::addColumn<QString>("text");
        // A zero row expects BellPortNumber to throw, not to return zero.
        QTest::addColumn<int>("number");  // 0: the text names no port
        QTest::newRow("COM3") << "COM3" << 3;
        QTest::newRow("COM16") << "COM16" << 16;
        QTest::newRow("lower case") << "com7" << 7;
        // The case-insensitive COM prefix must be followed by digits. A letter or nothing after it
        // is refused.
        QTest::newRow("letter after COM") << "COMX" << 0;
        QTest::newRow("bare COM") << "COM" << 0;
    }
    void portNumbers() {
        QFETCH(QString, text);
        QFETCH(int, number);
        if (number == 0)
            QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, BellPortNumber(text));
        else
            QCOMPARE(BellPortNumber(text), number);
    }

    void windowLayout() {
        FrmPOS_진동벨세팅 form(QStringLiteral("COM1"));
        QCOMPARE(form.objectName(), QStringLiteral("FrmPOS_진동벨세팅"));
        QCOMPARE(form.windowTitle(), QStringLiteral("BreludPOS_식음 진동벨번호입력"));
        // The window has a fixed size and no frame, so positions below are checked against this
        // rectangle.
        QCOMPARE(form.size(), QSize(553, 456));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(bellPort(form));

        // Collects the geometry of the box, the two action buttons and all twelve keys for the
        // overlap check.
        QList<QRect> taken{numberBox(form)->geometry()};
        for (const char* name : {"버튼완료", "버튼닫기"}) {
            QVERIFY2(button(form, QString::fromUtf8(name)), name);
            taken << button(form, QString::fromUtf8(name))->geometry();
        }
        for (const QString& name : kKeyNames) {
            ImageButton* key = button(form, name);
            QVERIFY2(key, qPrintable(name));
            QCOMPARE(key->size(), QSize(69, 69));
            // No key starts pressed, and each pressed picture must be the same size as its key.
            QVERIFY(key->pixmap().isNull());
            QCOMPARE(PressedKeyPicture(pictureNumber(name)).size(), QSize(69, 69));
            taken << key->geometry();
        }
        // Every control must lie inside the window, and each pair is compared once, since j starts
        // after i, so no two overlap.
        for (int i = 0; i < taken.size(); ++i) {
            QVERIFY(form.rect().contains(taken[i]));
            for (int j = i + 1; j < taken.size(); ++j)
                QVERIFY2(!taken[i].intersects(taken[j]), qPrintable(QStringLiteral("%1 / %2").arg(i).arg(j)));
        }

        // Rows top to bottom: 7 8 9 / 4 5 6 / 1 2 3 / Clear 0 BS.
        const QStringList rows[] = {{"Number(7)", "Number(8)", "Number(9)"},
                                    {"Number(4)", "Number(5)", "Number(6)"},
                                    {"Number(1)", "Number(2)", "Number(3)"},
                                    {"Clear", "Number(0)", "BS"}};
        // Within a row every key shares the first key's y, and within a column every key shares
        // the top row's x. Neighbours must also be strictly right or below.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column) {
                const QRect at = button(form, rows[row][column])->geometry();
                QCOMPARE(at.y(), button(form, rows[row][0])->y());
                QCOMPARE(at.x(), button(form, rows[0][column])->x());
                if (column > 0)
                    QVERIFY(at.left() > button(form, rows[row][column - 1])->geometry().right());
                if (row > 0)
                    QVERIFY(at.top() > button(form, rows[row - 1][column])->geometry().bottom());
            }

        // Every key has a pressed look of its own.
        QList<QImage> pictures;
        for (const QString& name : kKeyNames) {
            const QImage picture = PressedKeyPicture(pictureNumber(name)).toImage();
            // Images are compared by content, so two keys sharing one picture are caught and
            // named.
            QVERIFY2(!pictures.contains(picture), qPrintable(name));
            pictures << picture;
        }

        // Only the number box may take focus, so clicking a key never takes focus away from the
        // box.
        QList<QWidget*> focusable;
        for (QWidget* child : form.findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus)
                focusable << child;
        QCOMPARE(focusable, QList<QWidget*>{numberBox(form)});
    }

    void opensCentredWithTheBoxAsKeypadTarget() {
        // Clearing the shared target first proves that this window set it, not an earlier test.
        KeypadTarget.clear();
        FrmPOS_진동벨세팅 form(QStringLiteral("COM1"));
        QVERIFY(openOnScreen(form));
        // QTRY_COMPARE waits because the target is set when the box receives its focus event.
        QTRY_COMPARE(KeypadTarget.data(), numberBox(form));
        QVERIFY(numberBox(form)->hasFocus());
        const QRect screen = form.screen()->geometry();
        // The window must be centred on its screen within one pixel, allowing for rounding.
        QVERIFY(qAbs(form.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(form.frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    void keypad_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QStringList>("pressed");
        const QStringList none;
        // The caret starts at 0, yet digits still go at the end and the caret ends there, so keys
        // ignore the caret position.
        QTest::newRow("digits append at the end")
            << "12" << QStringList{"Number(7)", "Number(8)"} << "1278" << 4 << QStringList{"Number(8)"};
        QTest::newRow("every digit") << "" << QStringList{"Number(1)", "Number(2)", "Number(3)", "Number(4)",
                                                          "Number(5)", "Number(6)", "Number(7)", "Number(8)",
                                                          "Number(9)", "Number(0)"}
                                     << "1234567890" << 10 << QStringList{"Number(0)"};
        QTest::newRow("back space drops the last")
            << "42" << QStringList{"BS"} << "4" << 1 << QStringList{"BS"};
        QTest::newRow("back space after a digit")
            << "" << QStringList{"Number(5)", "Number(6)", "BS"} << "5" << 1 << QStringList{"BS"};
        // Back space on an empty box changes no picture, so no key shows as pressed.
        QTest::newRow("back space on an empty box") << "" << QStringList{"BS"} << "" << 0 << none;
        QTest::newRow("back space once emptied")
            << "" << QStringList{"Number(5)", "BS", "BS"} << "" << 0 << QStringList{"BS"};
        // For the same reason, back space after Clear leaves Clear's picture in place.
        QTest::newRow("back space after clear keeps Clear pressed")
            << "" << QStringList{"Number(5)", "Clear", "BS"} << "" << 0 << QStringList{"Clear"};
        QTest::newRow("clear empties") << "987" << QStringList{"Clear"} << "" << 0 << QStringList{"Clear"};
        QTest::newRow("digit after clear")
            << "3" << QStringList{"Clear", "Number(8)"} << "8" << 1 << QStringList{"Number(8)"};
    }
    void keypad() {
        QFETCH(QString, before);
        QFETCH(QStringList, keys);
        QFETCH(QString, after);
        QFETCH(int, caret);
        QFETCH(QStringList, pressed);
        FrmPOS_진동벨세팅 form(QStringLiteral("COM1"));
        QVERIFY(openOnScreen(form));
        QLineEdit* box = numberBox(form);
        QTRY_COMPARE(KeypadTarget.data(), box);
        box->setText(before);
        // Moving the caret to the start makes the test show that keys ignore the caret.
        box->setCursorPosition(0);
        for (const QString& key : keys)
            press(form, key);
        QCOMPARE(box->text(), after);
        QCOMPARE(box->cursorPosition(), caret);
        QVERIFY(box->hasFocus());
        QCOMPARE(pressedKeys(form), pressed);
        // Each pressed key must show exactly the picture made for its own number.
        for (const QString& key : pressed)
            QCOMPARE(button(form, key)->pixmap().toImage(), PressedKeyPicture(pictureNumber(key)).toImage());
    }

    void pressedPictureStaysOnTheLastKey() {
        RecordingDialogs dialogs;
        // COMX names no port, so 버튼완료 fails with exactly one message.
        FrmPOS_진동벨세팅 form(QStringLiteral("COMX"));
        QVERIFY(openOnScreen(form));
        QTRY_COMPARE(KeypadTarget.data(), numberBox(form));
        press(form, QStringLiteral("Number(3)"));
        // A digit typed on the keyboard is added to the box but does not move the pressed picture
        // off the last keypad key.
        QTest::keyClick(numberBox(form), Qt::Key_4);
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(numberBox(form)->text(), QStringLiteral("34"));
        QCOMPARE(pressedKeys(form), QStringList{QStringLiteral("Number(3)")});
    }

    // Closing a message clears the keypad target: the keys change their pictures but type nothing until
    // the box has the focus again.
    void keysNeedTheBoxToHaveHadTheFocus() {
        FrmPOS_진동벨세팅 form(QStringLiteral("COM1"));
        QVERIFY(openOnScreen(form));
        QLineEdit* box = numberBox(form);
        QTRY_COMPARE(KeypadTarget.data(), box);
        box->setText(QStringLiteral("12"));
        // With no target, digit and Clear keys still change pictures but leave the text alone.
        // Back space changes neither, just as on an empty box.
        KeypadTarget.clear();
        press(form, QStringLiteral("Number(5)"));
        QCOMPARE(box->text(), QStringLiteral("12"));
        QCOMPARE(pressedKeys(form), QStringList{QStringLiteral("Number(5)")});
        press(form, QStringLiteral("BS"));
        QCOMPARE(box->text(), QStringLiteral("12"));
        QCOMPARE(pressedKeys(form), QStringList{QStringLiteral("Number(5)")});
        press(form, QStringLiteral("Clear"));
        QCOMPARE(box->text(), QStringLiteral("12"));
        QCOMPARE(pressedKeys(form), QStringList{QStringLiteral("Clear")});

        // Losing and regaining focus is what sets the target again, after which keys type once
        // more.
        box->clearFocus();
        box->setFocus();
        QTRY_COMPARE(KeypadTarget.data(), box);
        press(form, QStringLiteral("Number(6)"));
        QCOMPARE(box->text(), QStringLiteral("126"));
    }

    void sendsThePagerNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("7") << "7" << command("007");
        QTest::newRow("42") << "42" << command("042");
        QTest::newRow("1234") << "1234" << command("123");
    }
    void sendsThePagerNumber() {
        QFETCH(QString, number);
        QFETCH(QByteArray, sent);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 21);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_진동벨세팅 form(QStringLiteral("COM21"));
        // Whatever the port was set to before, a send is made at 9600,n,8,1.
        bellPort(form)->setSettings(QStringLiteral("4800,e,7,2"));
        numberBox(form)->setText(number);
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(pty.readPeer(sent.size()), sent);
        QCOMPARE(dialogs.messages(), QStringList());
        // A successful send empties the box and closes the port. The port number read from COM21
        // stays set.
        QCOMPARE(numberBox(form)->text(), QString());
        QVERIFY(!bellPort(form)->portOpen());
        QCOMPARE(bellPort(form)->commPort(), 21);
        QCOMPARE(bellPort(form)->settings(), QStringLiteral("9600,n,8,1"));
    }

    void twoSendsReopenThePort() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 22);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_진동벨세팅 form(QStringLiteral("COM22"));
        QVERIFY(openOnScreen(form));
        QTRY_COMPARE(KeypadTarget.data(), numberBox(form));
        // Sends 5, then types 12 for a second send. The port must be closed between the two sends,
        // and each frame must arrive whole.
        for (const QString& key : {QStringLiteral("Number(5)"), QStringLiteral("버튼완료"),
                                   QStringLiteral("Number(1)"), QStringLiteral("Number(2)")})
            press(form, key);
        QVERIFY(!bellPort(form)->portOpen());
        QCOMPARE(pty.readPeer(9), command("005"));
        press(form, QStringLiteral("버튼완료"));
        QVERIFY(!bellPort(form)->portOpen());
        QCOMPARE(pty.readPeer(9), command("012"));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // The send fails after the port was opened: the port stays open until the next send or the close.
    void emptyNumberSendsNothing() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 23);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_진동벨세팅 form(QStringLiteral("COM23"));
        form.show();
        // The box is empty, so building the command fails after the port was opened. The message
        // is the same invalid-argument text, prefixed with a line break.
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("\r\n프로시저 호출 또는 인수가 잘못되었습니다.")});
        QCOMPARE(pty.readPeer(0, 300), QByteArray());
        QVERIFY(bellPort(form)->portOpen());

        // The next good send goes out through the port left open and closes it, adding no message.
        numberBox(form)->setText(QStringLiteral("9"));
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(pty.readPeer(9), command("009"));
        QVERIFY(!bellPort(form)->portOpen());
        QCOMPARE(dialogs.messages().size(), 1);

        // The successful send emptied the box, so pressing again fails and leaves the port open.
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY(bellPort(form)->portOpen());
        // Escape does not close the window. Only 버튼닫기 does, giving a rejected result and closing
        // the open port.
        QTest::keyClick(numberBox(form), Qt::Key_Escape);
        QVERIFY(form.isVisible());
        press(form, QStringLiteral("버튼닫기"));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!bellPort(form)->portOpen());
    }

    void sendFailuresKeepTheNumber_data() {
        QTest::addColumn<QString>("portText");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number after COM") << "COMX"
                                             << "\r\n형식이 일치하지 않습니다.";
        QTest::newRow("bare COM") << "COM"
                                  << "\r\n형식이 일치하지 않습니다.";
        QTest::newRow("missing device") << "COM24"
                                        << "\r\nCOM24 포트를 열 수 없습니다.";
    }
    void sendFailuresKeepTheNumber() {
        QFETCH(QString, portText);
        QFETCH(QString, message);
        ProgramFolderFixture folder;
        // The dangling COM24 link is made for every row but is reached only by the row naming
        // COM24.
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("nothing")),
                            folder.filePath(QStringLiteral("COM24"))));
        RecordingDialogs dialogs;
        FrmPOS_진동벨세팅 form(portText);
        numberBox(form)->setText(QStringLiteral("15"));
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(dialogs.messages().size(), 1);
        // Only the start of the message is checked, so detail after the port name can vary.
        QVERIFY2(dialogs.messages().first().startsWith(message), qPrintable(dialogs.messages().first()));
        // A failed send keeps the number for another try, and the port ends closed.
        QCOMPARE(numberBox(form)->text(), QStringLiteral("15"));
        QVERIFY(!bellPort(form)->portOpen());
    }

    // The charger gets nothing from a number that is not digits; the box keeps it for correction.
    void numbersThatAreNotDigitsSendNothing_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("negative") << "-5";
        QTest::newRow("exponent") << "1e3";
    }
    void numbersThatAreNotDigitsSendNothing() {
        QFETCH(QString, number);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 26);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_진동벨세팅 form(QStringLiteral("COM26"));
        numberBox(form)->setText(number);
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("\r\n프로시저 호출 또는 인수가 잘못되었습니다.")});
        QCOMPARE(numberBox(form)->text(), number);
        // Nothing reaches the pseudo-terminal within the wait, so the number is refused before any
        // write.
        QCOMPARE(pty.readPeer(0, 300), QByteArray());
    }

    // A port another program holds is reported, and the window works again once it is free.
    void busyPortIsReported() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 25);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        // A second CommPort holds port 25 open, so the window's own open fails.
        CommPort other;
        other.setCommPort(25);
        other.setPortOpen(true);
        FrmPOS_진동벨세팅 form(QStringLiteral("COM25"));
        numberBox(form)->setText(QStringLiteral("3"));
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("\r\nCOM25 ")));
        QCOMPARE(numberBox(form)->text(), QStringLiteral("3"));
        // Once the other port closes, the same press sends the kept number, and no new message
        // appears.
        other.setPortOpen(false);
        press(form, QStringLiteral("버튼완료"));
        QCOMPARE(pty.readPeer(9), command("003"));
        QCOMPARE(dialogs.messages().size(), 1);
    }
};

// QTEST_MAIN supplies main, and the moc include compiles the meta-object code for the Q_OBJECT
// class in this file.
QTEST_MAIN(TestVibrationBell)
#include "test_vibration_bell.moc"
