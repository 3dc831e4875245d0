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
        QTest::newRow("usual") << "9600,n,8,1" << true;
        QTest::newRow("upper case parity") << "19200,E,7,2" << true;
        QTest::newRow("mark, half stop") << "4800,m,5,1.5" << true;
        QTest::newRow("space parity") << "115200,s,8,1" << true;
        QTest::newRow("spaces") << " 9600 , n , 8 , 1 " << true;
        QTest::newRow("unknown parity") << "9600,x,8,1" << false;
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
            QVERIFY(error.description().contains(text));
            QCOMPARE(port.settings(), QStringLiteral("9600,n,8,1"));
        }
    }

    void devicePaths() {
        ProgramFolderFixture folder;
        QCOMPARE(CommPort::devicePath(1), QStringLiteral("/dev/ttyS0"));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("COM7"))));
        QCOMPARE(CommPort::devicePath(7), folder.filePath(QStringLiteral("COM7")));
        QCOMPARE(CommPort::devicePath(8), QStringLiteral("/dev/ttyS7"));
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
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + 1);
        port.output(bytes);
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
        QSignalSpy received(&port, &CommPort::dataReceived);
        QVERIFY(pty.writePeer("ABCDE"));
        QTRY_VERIFY(port.inBufferCount() == 5);
        QVERIFY(received.count() >= 1);
        port.setInputLen(2);
        QCOMPARE(port.input(), QByteArray("AB"));
        port.setInputLen(0);
        QCOMPARE(port.input(), QByteArray("CDE"));
        QVERIFY(pty.writePeer("xyz"));
        QTRY_VERIFY(port.inBufferCount() == 3);
        port.clearInBuffer();
        QCOMPARE(port.inBufferCount(), 0);
    }

    void missingOrBusyPortsStayClosed() {
        ProgramFolderFixture folder;
        CommPort missing;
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
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, second.setPortOpen(true));
        QVERIFY(!second.portOpen());
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, second.output("x"));
    }
};

QTEST_GUILESS_MAIN(TestCommPort)
#include "test_comm_port.moc"
