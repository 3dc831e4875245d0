/*
 * Tests ParseIPv4, PingHost, StartSockets and StopSockets. ParseIPv4 packs four dotted parts with
 * the first part in the low byte, and throws a numbered platform::RuntimeError for malformed text.
 * PingHost sends an ICMP echo and returns the round-trip time, or minus the reply status on
 * failure. startupCount follows the balance of StartSockets and StopSockets, and the tests check
 * that every ping leaves it at zero and that RecordingDialogs caught no message box. A real echo
 * needs an ICMP socket, and the unreachable case runs in a forked child that has its own network
 * namespace.
 */
#include "common/ping.h"

#include "platform/error.h"
#include "platform/net/winsock.h"
#include "support/child_process.h"
#include "support/recording_dialogs.h"

#include <QtTest>

#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

using platform::net::startupCount;

namespace {

constexpr qint32 kLoopback = 127 + 16777216;  // 127.0.0.1

// Tries a datagram ICMP socket first, then a raw one; if either opens, echoes can be sent, and
// otherwise the loopback test is skipped.
bool canOpenIcmpSocket() {
    for (const int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

// The child fills this in and RunInChild hands it back to the parent; a non-empty skip holds the
// reason the ping could not run.
struct UnreachableReport {
    char skip[160];  // empty when the ping ran
    qint32 result;
    qint32 status;
    int startups;
};

// Pings 127.0.0.1 from a forked child inside a new network namespace whose loopback is down, so the
// echo cannot reach anything.
bool pingWithLoopbackDown(UnreachableReport& report) {
    // Returns false when the child did not report back.
    return RunInChild(
        [](UnreachableReport& mine) {
            // Creating a new network namespace may be refused, in which case the child records the
            // reason instead of failing the test.
            if (::unshare(CLONE_NEWNET) != 0) {
                std::snprintf(mine.skip, sizeof mine.skip, "unshare(CLONE_NEWNET) is not permitted here (%s)",
                              std::strerror(errno));
                return;
            }
            EchoReply reply{};
            mine.result = PingHost(QStringLiteral("127.0.0.1"), reply);
            mine.status = reply.status;
            mine.startups = startupCount();
        },
        report);
}

}  // namespace

class TestPing : public QObject {
    Q_OBJECT

private slots:
    void parseIPv4_data();
    void parseIPv4();
    void pingLoopback();
    void pingWithoutAddressSendsNothing_data();
    void pingWithoutAddressSendsNothing();
    void pingOfUnparsableAddressStartsNothing();
    void pingUnreachable();
    void socketsStartAndStop();
    void stopWithoutStartShowsError();
};

void TestPing::parseIPv4_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<int>("error");  // number of the run-time error, 0 for none

    QTest::newRow("loopback") << "127.0.0.1" << kLoopback << 0;
    // 192 + 168·256 + 0·65536 + 1·16777216: each later part is shifted one byte higher.
    QTest::newRow("private") << "192.168.0.1" << (192 + 256 * 168 + 16777216 * 1) << 0;
    QTest::newRow("all ones") << "255.255.255.255" << -1 << 0;
    // A last part of 200 sets the sign bit, so the packed value is a negative qint32.
    QTest::newRow("high last part is negative") << "10.0.0.200" << qint32(10 + 200 * 16777216u) << 0;
    // 999 mod 256 is 231, so only the low byte of each part is kept.
    QTest::newRow("above 255 keeps low byte") << "999.1.1.1" << (231 + 256 + 65536 + 16777216) << 0;
    // The low byte of -1 is 255.
    QTest::newRow("negative keeps low byte") << "-1.0.0.2" << (255 + 2 * 16777216) << 0;
    QTest::newRow("spaces around parts") << " 1 . 2 .3 . 4 " << (1 + 2 * 256 + 3 * 65536 + 4 * 16777216) << 0;
    // Fewer than four parts, host names and empty text give 0 without an error, while five parts
    // raise error 9, and letters or empty parts among four raise error 13.
    QTest::newRow("three parts") << "1.2.3" << 0 << 0;
    QTest::newRow("host name") << "storeserver" << 0 << 0;
    QTest::newRow("dotted host name") << "pos.example.com" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("five parts") << "1.2.3.4.5" << 0 << 9;
    QTest::newRow("five parts, not numbers") << "a.b.c.d.e" << 0 << 9;
    QTest::newRow("letters") << "a.b.c.d" << 0 << 13;
    QTest::newRow("empty part") << "1..2.3" << 0 << 13;
    QTest::newRow("trailing dot") << "1.2.3." << 0 << 13;
}

void TestPing::parseIPv4() {
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QFETCH(int, error);

    // Rows without an error number compare the value; the other rows must throw a RuntimeError
    // carrying that number.
    if (error == 0) {
        QCOMPARE(ParseIPv4(text), value);
        return;
    }
    try {
        ParseIPv4(text);
        QFAIL("no run-time error");
    } catch (const platform::RuntimeError& e) {
        QCOMPARE(e.number(), error);
    }
}

void TestPing::pingLoopback() {
    if (!canOpenIcmpSocket())
        QSKIP("this process may open no ICMP socket, so no echo can be sent");
    RecordingDialogs dialogs;
    EchoReply reply{};

    const qint32 result = PingHost(QStringLiteral("127.0.0.1"), reply);

    QVERIFY(result >= 0);
    // On success, the return value equals the round-trip time stored in the reply.
    QCOMPARE(result, reply.roundTripTime);
    QCOMPARE(reply.status, platform::net::IP_SUCCESS);
    QCOMPARE(reply.address, quint32(kLoopback));
    // The reply data must be the payload PingHost sent.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(reply.data), reply.dataSize), QByteArray("Echo This"));
    // PingHost starts and stops the sockets itself, leaving the count balanced.
    QCOMPARE(startupCount(), 0);
    QVERIFY(dialogs.boxes.isEmpty());
}

void TestPing::pingWithoutAddressSendsNothing_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<qint32>("presetStatus");

    // Presetting status 0 and 5 shows that, with no address, the return is minus whatever status
    // the reply already held.
    for (const qint32 preset : {0, 5}) {
        QTest::addRow("three parts, status %d", preset) << "1.2.3" << preset;
        QTest::addRow("host name, status %d", preset) << "localhost" << preset;
    }
}

void TestPing::pingWithoutAddressSendsNothing() {
    QFETCH(QString, address);
    QFETCH(qint32, presetStatus);
    RecordingDialogs dialogs;
    EchoReply reply;
    // Filling the reply with 0x5a lets the byte compare below catch any write PingHost makes.
    std::memset(&reply, 0x5a, sizeof reply);
    reply.status = presetStatus;
    const EchoReply before = reply;

    QCOMPARE(PingHost(address, reply), -presetStatus);
    QVERIFY(std::memcmp(&reply, &before, sizeof reply) == 0);
    QCOMPARE(startupCount(), 0);
    QVERIFY(dialogs.boxes.isEmpty());
}

void TestPing::pingOfUnparsableAddressStartsNothing() {
    RecordingDialogs dialogs;
    EchoReply reply{};
    // The parse error escapes before any socket is started.
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, PingHost(QStringLiteral("1.2.3.4.5"), reply));
    QCOMPARE(startupCount(), 0);
    QVERIFY(dialogs.boxes.isEmpty());
}

void TestPing::pingUnreachable() {
    UnreachableReport report{};
    QVERIFY2(pingWithLoopbackDown(report), "the child did not report");
    if (report.skip[0] != '\0')
        QSKIP(report.skip);

    // Which of these statuses comes back depends on the system, so any of them counts as
    // unreachable.
    const QList<qint32> unreachable = {
        platform::net::IP_DEST_NET_UNREACHABLE, platform::net::IP_DEST_HOST_UNREACHABLE,
        platform::net::IP_DEST_PROT_UNREACHABLE, platform::net::IP_DEST_PORT_UNREACHABLE,
        platform::net::IP_REQ_TIMED_OUT};
    QVERIFY2(unreachable.contains(report.status), qPrintable(QString::number(report.status)));
    // On failure, the result is minus the reply status.
    QCOMPARE(report.result, -report.status);
    QCOMPARE(report.startups, 0);
}

void TestPing::socketsStartAndStop() {
    RecordingDialogs dialogs;
    // Starts nest: two starts need two stops to bring the count back to zero.
    QVERIFY(StartSockets());
    QVERIFY(StartSockets());
    QCOMPARE(startupCount(), 2);
    QVERIFY(StopSockets());
    QVERIFY(StopSockets());
    QCOMPARE(startupCount(), 0);
    QVERIFY(dialogs.boxes.isEmpty());
}

void TestPing::stopWithoutStartShowsError() {
    RecordingDialogs dialogs;
    // Stopping without a start fails and reports error -1 in Cleanup through one exclamation box
    // with an OK button, titled with the application name.
    QVERIFY(!StopSockets());
    QCOMPARE(dialogs.boxes.size(), 1);
    const platform::ui::MessageBoxRequest& box = dialogs.boxes.front();
    QCOMPARE(box.text, QStringLiteral("Windows Sockets error -1 occurred in Cleanup."));
    QCOMPARE(box.icon, platform::ui::MessageIcon::Exclamation);
    QCOMPARE(box.buttons, platform::ui::MessageButtons::Ok);
    QCOMPARE(box.title, QCoreApplication::applicationName());
    QCOMPARE(startupCount(), 0);
}

QTEST_MAIN(TestPing)
#include "test_ping.moc"
