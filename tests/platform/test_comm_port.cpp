/*
 * Exercises CommPort: parsing its settings text, mapping a port number to a device path, opening
 * and closing, and sending and receiving bytes. A port number resolves to a COM<n> entry in the
 * program folder when one exists, and to /dev/ttyS<n-1> otherwise. Tests that need a live line use
 * a PtyPair built in the program folder for a port number, and skip when it cannot be made.
 * Failures are thrown as platform::RuntimeError.
 */
#include "platform/error.h"
#include "platform/serial/comm_port.h"
#include "support/program_folder.h"
#include "support/pty_pair.h"

#include <QSignalSpy>
#include <QTest>

using platform::serial::CommPort;

class TestCommPort : public QObject {
    Q_OBJECT
private slots:
    void settingsTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // The text is speed, parity, data bits and stop bits; parity is n, e, m or s in either
        // case.
        QTest::newRow("usual") << "9600,n,8,1" << true;
        QTest::newRow("upper case parity") << "19200,E,7,2" << true;
        QTest::newRow("mark, half stop") << "4800,m,5,1.5" << true;
        QTest::newRow("space parity") << "115200,s,8,1" << true;
        // Spaces around each part are allowed, and settings() returns the text exactly as given,
        // spaces included.
        QTest::newRow("spaces") << " 9600 , n , 8 , 1 " << true;
        QTest::newRow("unknown parity") << "9600,x,8,1" << false;
        // Nine data bits and three stop bits are out of range, while 1, 1.5 and 2 stop bits are
        // accepted.
        QTest::newRow("nine data bits") << "9600,n,9,1" << false;
        QTest::newRow("three stop bits") << "9600,n,8,3" << false;
        QTest::newRow("no speed") << ",n,8,1" << false;
        QTest::newRow("three parts") << "9600,n,8" << false;
        QTest::newRow("empty") << "" << false;
    }
    void settingsTexts() {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        CommPort port;
        try {
            port.setSettings(text);
            QVERIFY(taken);
            QCOMPARE(port.settings(), text);
        } catch (const platform::RuntimeError& error) {
            QVERIFY2(!taken, qPrintable(error.description()));
            // The error text includes the settings text that was refused.
            QVERIFY(error.description().contains(text));
            // A refused text leaves the earlier settings in place, here the default.
            QCOMPARE(port.settings(), QStringLiteral("9600,n,8,1"));
        }
    }

    void devicePaths() {
        ProgramFolderFixture folder;
        // With no COM1 entry in the folder, port 1 maps to /dev/ttyS0, one number lower.
        QCOMPARE(CommPort::devicePath(1), QStringLiteral("/dev/ttyS0"));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("COM7"))));
        // The COM7 link takes the place of /dev/ttyS6, while port 8, which has no link, still maps
        // to /dev/ttyS7.
        QCOMPARE(CommPort::devicePath(7), folder.filePath(QStringLiteral("COM7")));
        QCOMPARE(CommPort::devicePath(8), QStringLiteral("/dev/ttyS7"));
    }

    // A COM<n> link whose device is gone is an error naming the link and where it points, never
    // /dev/ttyS<n-1> taken in its place; the link is left as the installer made it.
    void brokenLinkIsNoOtherPort_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("named");  // the target as the message names it; "./x" is x in the folder
        QTest::newRow("unplugged device") << 1 << "/dev/brelud-unplugged-ttyUSB0"
                                          << "/dev/brelud-unplugged-ttyUSB0";
        // A relative target is named as resolved against the folder that holds the link.
        QTest::newRow("relative target") << 3 << "ttyUSB9"
                                         << "./ttyUSB9";
        // COM12 points at by-id, which itself points at a missing device; the message names only
        // the first step.
        QTest::newRow("link to a link that is gone") << 12 << "by-id"
                                                     << "./by-id";
    }
    void brokenLinkIsNoOtherPort() {
        QFETCH(int, number);
        QFETCH(QString, target);
        QFETCH(QString, named);
        ProgramFolderFixture folder;
        const QString link = folder.filePath(QStringLiteral("COM%1").arg(number));
        QVERIFY(QFile::link(target, link));
        QVERIFY(QFile::link(QStringLiteral("/dev/brelud-gone"), folder.filePath(QStringLiteral("by-id"))));
        // Turns the "./" form into the full path inside the fixture folder.
        if (named.startsWith(QLatin1String("./")))
            named = folder.filePath(named.mid(2));

        // devicePath still returns the link even though its target is gone.
        QCOMPARE(CommPort::devicePath(number), link);
        CommPort port;
        port.setCommPort(number);
        try {
            port.setPortOpen(true);
            QFAIL("opened a port whose link points at nothing");
        } catch (const platform::RuntimeError& error) {
            QCOMPARE(error.description(),
                     QStringLiteral(
                         "COM%1 포트를 열 수 없습니다. COM%1 연결(%2)이 가리키는 장치 '%3'이(가) 없습니다.")
                         .arg(number)
                         .arg(link, named));
            QCOMPARE(error.number(), 8002);
        }
        QVERIFY(!port.portOpen());
        // A failed open leaves the link pointing exactly where it did.
        QCOMPARE(QFileInfo(link).symLinkTarget(), named);
    }

    void writesArriveWholeBeforeClose_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("1") << 1;
        QTest::newRow("64") << 64;
        QTest::newRow("4096") << 4096;
    }
    void writesArriveWholeBeforeClose() {
        QFETCH(int, size);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 3);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        CommPort port;
        port.setCommPort(3);
        port.setPortOpen(true);
        QByteArray bytes(size, '\0');
        // Each byte is i*7+1 cut to 8 bits. For 4096 bytes this runs through varied values, NULs
        // included, since byte 73 is 512, which wraps to 0.
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + 1);
        port.output(bytes);
        // Closing right after output must still deliver every byte, because the peer reads them
        // only after the close.
        port.setPortOpen(false);
        QCOMPARE(pty.readPeer(size), bytes);
    }

    void receives() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 4);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        CommPort port;
        port.setCommPort(4);
        port.setSettings(QStringLiteral("19200,n,8,1"));
        port.setPortOpen(true);
        // The spy is attached after opening; the bytes written next must raise dataReceived at
        // least once.
        QSignalSpy received(&port, &CommPort::dataReceived);
        QVERIFY(pty.writePeer("ABCDE"));
        // QTRY_VERIFY keeps the event loop running until all five bytes are buffered.
        QTRY_VERIFY(port.inBufferCount() == 5);
        QVERIFY(received.count() >= 1);
        // An InputLen of 2 makes input() take two bytes, and 0 makes it take whatever is left.
        port.setInputLen(2);
        QCOMPARE(port.input(), QByteArray("AB"));
        port.setInputLen(0);
        QCOMPARE(port.input(), QByteArray("CDE"));
        QVERIFY(pty.writePeer("xyz"));
        QTRY_VERIFY(port.inBufferCount() == 3);
        // Drops the three unread bytes without reading them.
        port.clearInBuffer();
        QCOMPARE(port.inBufferCount(), 0);
    }

    void missingOrBusyPortsStayClosed() {
        ProgramFolderFixture folder;
        CommPort missing;
        // A COM9 link to a file that does not exist.
        QVERIFY(
            QFile::link(folder.filePath(QStringLiteral("nothing")), folder.filePath(QStringLiteral("COM9"))));
        missing.setCommPort(9);
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, missing.setPortOpen(true));
        QVERIFY(!missing.portOpen());

        PtyPair pty(folder.path(), 6);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        CommPort first;
        first.setCommPort(6);
        first.setPortOpen(true);
        CommPort second;
        second.setCommPort(6);
        // A pseudo-terminal already opened by one CommPort cannot be opened by a second.
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, second.setPortOpen(true));
        QVERIFY(!second.portOpen());
        // Writing through a port that is not open throws rather than being dropped.
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, second.output("x"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, whose event loop is all QSignalSpy
// and QTRY_VERIFY need here.
QTEST_GUILESS_MAIN(TestCommPort)
#include "test_comm_port.moc"
