#include "platform/serial/comm_port.h"
#include "support/program_folder.h"
#include "support/pty_pair.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using platform::serial::CommPort;

// Emptying the receive buffer for a monitor: what it drops is handed back, the bytes the system held
// and the program had not read yet among them, and the port goes on receiving as before.
class TestCommPortDrain : public QObject {
    Q_OBJECT
private slots:
    void drainHandsBackWhatItEmpties() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 1);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        CommPort port;
        QCOMPARE(port.drainInBuffer(), QByteArray());
        port.setCommPort(1);
        port.setPortOpen(true);
        QSignalSpy received(&port, &CommPort::dataReceived);

        // Read by the program already (its event loop ran), and still with the system (it did not).
        QVERIFY(pty.writePeer("first"));
        QTRY_COMPARE(port.inBufferCount(), 5);
        QVERIFY(pty.writePeer("-second"));
        QThread::msleep(200);
        const int events = int(received.size());
        QCOMPARE(port.drainInBuffer(), QByteArray("first-second"));
        QCOMPARE(received.size(), events);
        QCOMPARE(port.inBufferCount(), 0);
        QCOMPARE(port.drainInBuffer(), QByteArray());

        // Nothing of the drain sticks to the port: later bytes arrive and announce themselves.
        QVERIFY(pty.writePeer("third"));
        QTRY_VERIFY(received.size() > events);
        QTRY_COMPARE(port.inBufferCount(), 5);
        QCOMPARE(port.input(), QByteArray("third"));
        port.output("ok");
        QCOMPARE(pty.readPeer(2), QByteArray("ok"));
    }
};

QTEST_GUILESS_MAIN(TestCommPortDrain)
#include "test_comm_port_drain.moc"
