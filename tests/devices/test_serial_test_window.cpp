#include "devices/serial_test_window.h"
#include "platform/error.h"
#include "platform/serial/comm_port.h"
#include "platform/text/cp949.h"
#include "support/program_folder.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QTest>
#include <QTreeWidget>
#include <optional>

using platform::serial::CommPort;

namespace {

template <typename T>
T* part(const FrmPOS_씨리얼테스트& form, const QString& name) {
    return form.findChild<T*>(name);
}

CommPort* portOf(const FrmPOS_씨리얼테스트& form) {
    return part<CommPort>(form, QStringLiteral("컴포트"));
}

QString boxText(const FrmPOS_씨리얼테스트& form) {
    return part<QPlainTextEdit>(form, QStringLiteral("입력창"))->toPlainText();
}

// Picks COM<number> in 포트 as a user does.
void choose(FrmPOS_씨리얼테스트& form, int number) {
    auto* list = part<QComboBox>(form, QStringLiteral("포트"));
    list->setCurrentIndex(number - 1);
    emit list->activated(number - 1);
}

// Types into 입력창 key by key; Hangul comes in as an input method commits it.
void type(FrmPOS_씨리얼테스트& form, const QString& text) {
    auto* box = part<QPlainTextEdit>(form, QStringLiteral("입력창"));
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        for (const QChar c : lines[i]) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(box, char(c.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(box, &commit);
            }
        }
    }
}

void click(FrmPOS_씨리얼테스트& form, const QString& button) {
    QTest::mouseClick(part<QPushButton>(form, button), Qt::LeftButton);
}

// The description opening COM<number> with these line settings fails with, as the port itself says it.
QString openFailure(int number, const QString& settings) {
    CommPort probe;
    try {
        probe.setCommPort(number);
        probe.setSettings(settings);
        probe.setPortOpen(true);
    } catch (const platform::RuntimeError& error) {
        return error.description();
    }
    return {};
}

}  // namespace

class TestSerialTestWindow : public QObject {
    Q_OBJECT
private slots:
    void startsBlank_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("port list") << "포트"
                                   << "";
        QTest::newRow("parameters") << "파라미터"
                                    << "9600,n,8,1";
        QTest::newRow("box") << "입력창"
                             << "";
        QTest::newRow("send") << "버튼출력"
                              << "출력";
        QTest::newRow("clear") << "버튼클리어"
                               << "클리어";
        QTest::newRow("close") << "버튼종료"
                               << "종료";
    }
    void startsBlank() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        FrmPOS_씨리얼테스트 form;
        QCOMPARE(form.objectName(), QStringLiteral("FrmPOS_씨리얼테스트"));
        QCOMPARE(form.windowTitle(), QStringLiteral("씨리얼 포트 테스트"));
        QWidget* control = part<QWidget>(form, name);
        QVERIFY(control);
        if (auto* list = qobject_cast<QComboBox*>(control))
            QCOMPARE(list->currentText(), text);
        else if (auto* box = qobject_cast<QPlainTextEdit*>(control))
            QCOMPARE(box->toPlainText(), text);
        else
            QCOMPARE(control->property("text").toString(), text);
        QVERIFY(!portOf(form)->portOpen());
    }

    void portListOffersCom1To12() {
        FrmPOS_씨리얼테스트 form;
        auto* list = part<QComboBox>(form, QStringLiteral("포트"));
        QVERIFY(!list->isEditable());
        QCOMPARE(list->currentIndex(), -1);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        QStringList expected;
        for (int n = 1; n <= 12; ++n)
            expected << QStringLiteral("COM%1").arg(n);
        QCOMPARE(entries, expected);
        auto* caption = form.findChild<QLabel*>();
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("시리얼 포트"));
        QCOMPARE(caption->buddy(), list);
    }

    void placedAtRightEdgeCentredVertically() {
        FrmPOS_씨리얼테스트 form;
        const QRect screen = form.screen()->geometry();
        const QRect place = form.frameGeometry();
        QCOMPARE(place.left() + place.width(), screen.left() + screen.width());
        QCOMPARE(place.top(), screen.top() + (screen.height() - place.height()) / 2);
    }

    // Every caption has the room it needs and no two controls share a pixel.
    void controlsFitWithoutOverlap() {
        FrmPOS_씨리얼테스트 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QList<QWidget*> controls = {
            form.findChild<QLabel*>(),
            part<QWidget>(form, QStringLiteral("포트")),
            part<QWidget>(form, QStringLiteral("파라미터")),
            part<QWidget>(form, QStringLiteral("장치목록")),
            part<QWidget>(form, QStringLiteral("입력창")),
            part<QWidget>(form, QStringLiteral("버튼출력")),
            part<QWidget>(form, QStringLiteral("버튼클리어")),
            part<QWidget>(form, QStringLiteral("버튼종료")),
        };
        for (QWidget* control : controls) {
            QVERIFY(control);
            const QString name = control->objectName();
            QVERIFY2(form.rect().contains(control->geometry()), qPrintable(name));
            QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(name));
            QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(name));
            if (qobject_cast<QLabel*>(control) || qobject_cast<QPushButton*>(control))
                QVERIFY2(control->width() >= control->sizeHint().width(),
                         qPrintable(name + u" is cut off"_qs));
            for (QWidget* other : controls)
                if (other != control)
                    QVERIFY2(!control->geometry().intersects(other->geometry()),
                             qPrintable(name + u" overlaps "_qs + other->objectName()));
        }
    }

    // The system's serial devices are listed for the installer, and the list takes no focus.
    void listsTheSystemsSerialDevices() {
        FrmPOS_씨리얼테스트 form;
        auto* devices = part<QTreeWidget>(form, QStringLiteral("장치목록"));
        QVERIFY(devices);
        QCOMPARE(devices->focusPolicy(), Qt::NoFocus);
        QStringList shown;
        for (int i = 0; i < devices->topLevelItemCount(); ++i)
            if (!devices->topLevelItem(i)->isDisabled())
                shown << devices->topLevelItem(i)->text(0);
        QStringList present;
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
            present << port.systemLocation();
        present.sort();
        QCOMPARE(shown, present);
        QCOMPARE(devices->topLevelItemCount(), qMax(1, int(present.size())));
    }

    void sentTextArrivesUnchanged_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("command") << "AT+CSQ" << QByteArray("AT+CSQ");
        QTest::newRow("Hangul in CP949") << "진동벨 12" << QByteArray::fromHex("c1f8b5bfbaa7203132");
        QTest::newRow("spaces at both ends") << "  x  " << QByteArray("  x  ");
        QTest::newRow("line break as CR LF") << "AB\nCD" << QByteArray("AB\r\nCD");
    }
    void sentTextArrivesUnchanged() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 1);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        choose(form, 1);
        QVERIFY(portOf(form)->portOpen());
        type(form, typed);
        click(form, QStringLiteral("버튼출력"));
        QCOMPARE(pty.readPeer(int(bytes.size())), bytes);
        // No line end follows.
        QCOMPARE(pty.readPeer(0, 300), QByteArray());
        // The window does not echo what it sent.
        QCOMPARE(boxText(form), typed);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    void writesArriveWhole_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("1") << 1;
        QTest::newRow("64") << 64;
        QTest::newRow("4096") << 4096;
    }
    void writesArriveWhole() {
        QFETCH(int, size);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 2);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        FrmPOS_씨리얼테스트 form;
        choose(form, 2);
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char('!' + i % 94);
        part<QPlainTextEdit>(form, QStringLiteral("입력창"))->setPlainText(QString::fromLatin1(bytes));
        click(form, QStringLiteral("버튼출력"));
        QCOMPARE(pty.readPeer(size), bytes);
    }

    // What the device answers is appended after the typed text; the next receive event that finds
    // nothing waiting empties the box.
    void repliesFollowTheTypedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << "AT" << QByteArray("OK") << "ATOK";
        QTest::newRow("Hangul from CP949") << "상태" << QByteArray::fromHex("c0c0b4e4") << "상태응답";
        QTest::newRow("reply with CR LF") << "AT" << QByteArray("OK\r\n") << "ATOK\n";
    }
    void repliesFollowTheTypedText() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 3);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        FrmPOS_씨리얼테스트 form;
        choose(form, 3);
        type(form, typed);
        click(form, QStringLiteral("버튼출력"));
        QVERIFY(!pty.readPeer().isEmpty());
        QVERIFY(pty.writePeer(reply));
        QTRY_COMPARE(boxText(form), shown);
        QCOMPARE(portOf(form)->inBufferCount(), 0);

        emit portOf(form)->dataReceived();
        QCOMPARE(boxText(form), QString());
    }

    void onlyDataReceivedIsHandled_data() {
        QTest::addColumn<int>("eventCode");
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("left");
        QTest::newRow("data received, nothing waiting") << 2 << true << "";
        QTest::newRow("send event") << 1 << true << "keep";
        QTest::newRow("CTS change") << 3 << true << "keep";
        QTest::newRow("ring") << 6 << true << "keep";
        QTest::newRow("data received, no port: ends silently") << 2 << false << "keep";
    }
    void onlyDataReceivedIsHandled() {
        QFETCH(int, eventCode);
        QFETCH(bool, portOpen);
        QFETCH(QString, left);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 4);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        if (portOpen)
            choose(form, 4);
        QCOMPARE(portOf(form)->portOpen(), portOpen);
        type(form, QStringLiteral("keep"));
        form.컴포트_OnComm(eventCode);
        QCOMPARE(boxText(form), left);
        QCOMPARE(dialogs.forms.size(), 0);
    }

    void sendingBeforeChoosingAPortDoesNothingVisible() {
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        type(form, QStringLiteral("AT"));
        click(form, QStringLiteral("버튼출력"));
        QCOMPARE(boxText(form), QStringLiteral("AT"));
        QCOMPARE(dialogs.forms.size(), 0);
        QCOMPARE(dialogs.boxes.size(), 0);
        QVERIFY(!portOf(form)->portOpen());
    }

    // A send that fails stays off the screen, as sending always did, but the day's error log names it
    // so an installer can find out why the device got nothing.
    void failedSendsGoToTheErrorLog_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("description");
        QTest::newRow("no port chosen") << 0 << "포트가 열려 있지 않습니다.";
        QTest::newRow("device gone") << 1 << "COM6 포트로 보내지 못했습니다.";
        // The peer never reads: the port's buffers fill and the send runs out of time.
        QTest::newRow("never drained") << 2 << "COM6 포트로 보내지 못했습니다.";
    }
    void failedSendsGoToTheErrorLog() {
        QFETCH(int, failure);
        QFETCH(QString, description);
        ProgramFolderFixture folder;
        folder.setNow(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10)));
        std::optional<PtyPair> pty;
        if (failure > 0) {
            pty.emplace(folder.path(), 6);
            if (!pty->ready())
                QSKIP(qPrintable(pty->why()));
        }
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        if (failure > 0) {
            choose(form, 6);
            QVERIFY(portOf(form)->portOpen());
        }
        if (failure == 1)
            pty.reset();
        const QString typed = failure == 2 ? QString(1 << 21, u'x') : QStringLiteral("AT");
        part<QPlainTextEdit>(form, QStringLiteral("입력창"))->setPlainText(typed);
        click(form, QStringLiteral("버튼출력"));

        QCOMPARE(dialogs.forms.size(), 0);
        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(boxText(form), typed);
        QFile log(folder.filePath(QStringLiteral("ERROR_LOG/20240131-프로시져오류.LOG")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = platform::text::fromCp949(log.readAll());
        QVERIFY2(line.startsWith(QStringLiteral("버튼출력_Click  ") + description), qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral("  2024-01-31  13:45:10\r\n")), qPrintable(line));
        QCOMPARE(line.count(u'\n'), 1);
    }

    // A changed 파라미터 waits for the next choice of a port, and is trimmed then.
    void parametersTakeEffectOnTheNextChoice() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 5);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        choose(form, 5);
        QVERIFY(portOf(form)->portOpen());
        QCOMPARE(portOf(form)->settings(), QStringLiteral("9600,n,8,1"));
        part<QLineEdit>(form, QStringLiteral("파라미터"))->setText(QStringLiteral("  19200,n,8,1 "));
        QCOMPARE(portOf(form)->settings(), QStringLiteral("9600,n,8,1"));
        choose(form, 5);
        QVERIFY(portOf(form)->portOpen());
        QCOMPARE(portOf(form)->settings(), QStringLiteral("19200,n,8,1"));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    void failedChoiceShowsTheErrorAndLeavesThePortClosed_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("parameters");
        QTest::newRow("missing port") << "missing"
                                      << "9600,n,8,1";
        QTest::newRow("busy port") << "busy"
                                   << "9600,n,8,1";
        QTest::newRow("settings not accepted") << "free"
                                               << "9600,x,8,1";
        QTest::newRow("missing port after an open one") << "missing after open"
                                                        << "9600,n,8,1";
    }
    void failedChoiceShowsTheErrorAndLeavesThePortClosed() {
        QFETCH(QString, trouble);
        QFETCH(QString, parameters);
        ProgramFolderFixture folder;
        constexpr int kMissing = 6, kDevice = 7;
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("nothing")),
                            folder.filePath(QStringLiteral("COM%1").arg(kMissing))));
        PtyPair pty(folder.path(), kDevice);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        CommPort holder;
        if (trouble == u"busy") {
            holder.setCommPort(kDevice);
            holder.setPortOpen(true);
        }
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        if (trouble == u"missing after open") {
            choose(form, kDevice);
            QVERIFY(portOf(form)->portOpen());
        }
        part<QLineEdit>(form, QStringLiteral("파라미터"))->setText(parameters);
        const int chosen = trouble.startsWith(u"missing") ? kMissing : kDevice;
        choose(form, chosen);
        QVERIFY(!portOf(form)->portOpen());

        const QString description = openFailure(chosen, parameters);
        QVERIFY(!description.isEmpty());
        QCOMPARE(dialogs.messages(), QStringList{u"\r\n"_qs + description});
        // The port left behind is free for others.
        holder.setPortOpen(false);
        CommPort other;
        other.setCommPort(kDevice);
        other.setPortOpen(true);
        QVERIFY(other.portOpen());
    }

    void clearEmptiesTheBox() {
        FrmPOS_씨리얼테스트 form;
        type(form, QStringLiteral("AT\n상태"));
        QCOMPARE(boxText(form), QStringLiteral("AT\n상태"));
        click(form, QStringLiteral("버튼클리어"));
        QCOMPARE(boxText(form), QString());
    }

    // 종료 closes the window and frees the port; Escape closes nothing.
    void closeFreesThePort() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 8);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        FrmPOS_씨리얼테스트 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        choose(form, 8);
        QVERIFY(portOf(form)->portOpen());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QVERIFY(portOf(form)->portOpen());
        click(form, QStringLiteral("버튼종료"));
        QVERIFY(!form.isVisible());
        QVERIFY(!portOf(form)->portOpen());
        CommPort other;
        other.setCommPort(8);
        other.setPortOpen(true);
        QVERIFY(other.portOpen());
    }
};

QTEST_MAIN(TestSerialTestWindow)
#include "test_serial_test_window.moc"
