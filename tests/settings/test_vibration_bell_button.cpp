/*
 * Checks the window's vibration-bell button: it refuses while no port is configured, and otherwise
 * opens the bell form, which sends the entered bell number on the named port. A pseudo-terminal
 * pair stands in for that port so the written bytes can be read back.
 */
#include "common/image_button.h"
#include "settings/controls.h"
#include "settings/settings_window.h"
#include "support/program_folder.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

class TestVibrationBellButton : public QObject {
    Q_OBJECT
private slots:
    void opensOnlyWithAPort_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("opens");
        QTest::newRow("NONE") << "NONE" << false;
        // "NONE" is refused in either case, as is an empty port; any other name, such as "COM3",
        // opens the form.
        QTest::newRow("none") << "none" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("COM3") << "COM3" << true;
    }
    void opensOnlyWithAPort() {
        QFETCH(QString, port);
        QFETCH(bool, opens);
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        SetControlText(window.control(QStringLiteral("진동벨호출기포트")), port);
        window.control<ImageButton>(QStringLiteral("버튼진동벨번호세팅"))->click();
        QCOMPARE(dialogs.forms.size(), 1);
        if (opens) {
            QCOMPARE(dialogs.forms.first().objectName, QStringLiteral("FrmPOS_진동벨세팅"));
            QCOMPARE(dialogs.messages(), QStringList());
        } else {
            QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("진동벨 포트를 설정 하세요")});
        }
    }

    // The window sends on the port the screen names.
    void sendsOnTheScreensPort() {
        ProgramFolderFixture folder;
        // The pair is made for number 26 to match the COM26 set below; the test is skipped when no
        // pair could be made.
        PtyPair pty(folder.path(), 26);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        SetControlText(window.control(QStringLiteral("진동벨호출기포트")), QStringLiteral("COM26"));
        dialogs.onModal = [](QDialog& form) {
            if (form.objectName() == QStringLiteral("FrmPOS_진동벨세팅")) {
                form.findChild<QLineEdit*>(QStringLiteral("진동벨번호"))->setText(QStringLiteral("31"));
                form.findChild<ImageButton*>(QStringLiteral("버튼완료"))->click();
            }
            return 0;
        };
        window.control<ImageButton>(QStringLiteral("버튼진동벨번호세팅"))->click();
        // Nine bytes: bell number "31" goes out zero-padded to four digits, "0031", between fixed
        // leading and trailing bytes.
        QCOMPARE(pty.readPeer(9), QByteArray("\x01") + "0031" + "00\x03\x04");
        QCOMPARE(dialogs.messages(), QStringList());
    }
};

QTEST_MAIN(TestVibrationBellButton)
#include "test_vibration_bell_button.moc"
