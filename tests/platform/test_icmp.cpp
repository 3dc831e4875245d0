#include "platform/net/icmp.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::net::EchoReply;
using platform::net::IcmpSendEcho;

namespace {

constexpr std::uint32_t kLoopback = 127u | 1u << 24;  // 127.0.0.1, first octet in the lowest byte
constexpr char kRequest[] = "Echo This";
constexpr std::uint8_t kFill = 0xa5;

EchoReply filledReply() {
    EchoReply reply;
    std::memset(&reply, kFill, sizeof reply);
    return reply;
}

// True when every byte of the record, the status aside, still holds the fill pattern.
bool untouchedBesidesStatus(const EchoReply& reply) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&reply);
    for (std::size_t i = 0; i < sizeof reply; ++i) {
        const bool status = i >= offsetof(EchoReply, status) && i < offsetof(EchoReply, roundTripTime);
        if (!status && bytes[i] != kFill) return false;
    }
    return true;
}

struct Scenario {
    bool datagram;     // open the datagram kind to everyone in the namespace, else leave only raw
    bool loopbackUp;
    bool ignoreEchoes;  // the namespace answers no echo
    bool unprivileged;  // neither socket kind may be opened
};

struct ChildReport {
    char skip[160];  // empty when the echo ran
    std::uint32_t returned;
    EchoReply reply;
};

bool writeFile(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const auto size = static_cast<ssize_t>(std::strlen(text));
    const bool ok = ::write(fd, text, std::size_t(size)) == size;
    ::close(fd);
    return ok;
}

bool bringLoopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return ok;
}

bool canOpen(int type) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// Prepares a fresh network namespace as the scenario says and pings 127.0.0.1 in it. Leaves a skip
// reason in the report when the namespace cannot be set up.
void runScenario(const Scenario& scenario, ChildReport& report) {
    const auto skip = [&report](const char* why) {
        std::snprintf(report.skip, sizeof report.skip, "%s (%s)", why, std::strerror(errno));
    };
    if (::unshare(CLONE_NEWNET) != 0) return skip("unshare(CLONE_NEWNET) is not permitted here");
    if (!writeFile("/proc/sys/net/ipv4/ping_group_range", scenario.datagram ? "0 2147483647" : "1 0"))
        return skip("cannot set ping_group_range in the namespace");
    if (scenario.loopbackUp && !bringLoopbackUp()) return skip("cannot bring lo up in the namespace");
    if (scenario.ignoreEchoes && !writeFile("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1"))
        return skip("cannot set icmp_echo_ignore_all in the namespace");
    if (scenario.unprivileged &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        return skip("cannot drop root privileges");
    // The socket kind the echo will use must be the one the row names.
    const bool datagramOpens = canOpen(SOCK_DGRAM);
    const bool rawOpens = canOpen(SOCK_RAW);
    if (scenario.unprivileged ? datagramOpens || rawOpens : datagramOpens != scenario.datagram || !rawOpens) {
        errno = 0;
        return skip("the ICMP socket kinds cannot be arranged as the case needs");
    }

    report.reply = filledReply();
    report.returned = IcmpSendEcho(kLoopback, kRequest, 9, report.reply, sizeof(EchoReply), 200);
}

// Runs the scenario in a forked child so that the namespace and the dropped privileges stay there.
bool runInChild(const Scenario& scenario, ChildReport& report) {
    int channel[2];
    if (::pipe(channel) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(channel[0]);
        ChildReport mine{};
        runScenario(scenario, mine);
        const bool sent = ::write(channel[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::size_t got = 0;
    auto* into = reinterpret_cast<char*>(&report);
    while (got < sizeof report) {
        const ssize_t n = ::read(channel[0], into + got, sizeof report - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got == sizeof report && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

class TestIcmp : public QObject {
    Q_OBJECT

private slots:
    void refusedWithoutSending_data();
    void refusedWithoutSending();
    void echoInNamespace_data();
    void echoInNamespace();
};

void TestIcmp::refusedWithoutSending_data() {
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("requestSize");
    QTest::addColumn<quint32>("replySize");

    QTest::newRow("address 0") << quint32(0) << 9 << quint32(sizeof(EchoReply));
    QTest::newRow("request larger than the data area") << kLoopback << 251 << quint32(sizeof(EchoReply));
    QTest::newRow("reply size below the header") << kLoopback << 0 << quint32(27);
    QTest::newRow("reply size too small for the data") << kLoopback << 9 << quint32(28 + 8);
}

void TestIcmp::refusedWithoutSending() {
    QFETCH(quint32, address);
    QFETCH(int, requestSize);
    QFETCH(quint32, replySize);
    QByteArray request(requestSize, 'x');
    EchoReply reply = filledReply();
    const EchoReply before = reply;

    QCOMPARE(IcmpSendEcho(address, request.constData(), std::uint16_t(requestSize), reply, replySize, 200), 0u);
    QVERIFY(std::memcmp(&reply, &before, sizeof reply) == 0);
}

void TestIcmp::echoInNamespace_data() {
    QTest::addColumn<bool>("datagram");
    QTest::addColumn<bool>("loopbackUp");
    QTest::addColumn<bool>("ignoreEchoes");
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<quint32>("returned");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("untouched");

    using namespace platform::net;
    for (const bool datagram : {false, true}) {
        const char* kind = datagram ? "datagram" : "raw";
        QTest::addRow("%s: echoed", kind) << datagram << true << false << false << 1u << IP_SUCCESS << false;
        QTest::addRow("%s: loopback down", kind)
            << datagram << false << false << false << 0u << IP_DEST_NET_UNREACHABLE << false;
        QTest::addRow("%s: no answer", kind)
            << datagram << true << true << false << 0u << IP_REQ_TIMED_OUT << false;
    }
    // The caller's record must read as before: its zero status counts as reachable.
    QTest::newRow("no right to ping") << false << true << false << true << 0u << 0 << true;
}

void TestIcmp::echoInNamespace() {
    QFETCH(bool, datagram);
    QFETCH(bool, loopbackUp);
    QFETCH(bool, ignoreEchoes);
    QFETCH(bool, unprivileged);
    QFETCH(quint32, returned);
    QFETCH(int, status);
    QFETCH(bool, untouched);

    ChildReport report{};
    QVERIFY2(runInChild({datagram, loopbackUp, ignoreEchoes, unprivileged}, report), "the child did not report");
    if (report.skip[0] != '\0') QSKIP(report.skip);

    const EchoReply& reply = report.reply;
    QCOMPARE(report.returned, returned);
    if (untouched) {
        const EchoReply before = filledReply();
        QVERIFY(std::memcmp(&reply, &before, sizeof reply) == 0);
    } else if (returned == 0) {
        QCOMPARE(reply.status, status);
        QVERIFY(untouchedBesidesStatus(reply));
    } else {
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.address, kLoopback);
        QVERIFY(reply.roundTripTime >= 0);
        QCOMPARE(reply.dataSize, std::uint16_t(9));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(reply.data), 9), QByteArray(kRequest));
        QCOMPARE(reply.dataPointer, std::uint32_t(offsetof(EchoReply, data)));
        QCOMPARE(reply.ttl, std::uint8_t(64));  // a fresh namespace's default TTL
        QCOMPARE(reply.optionsSize, std::uint8_t(0));
    }
}

QTEST_GUILESS_MAIN(TestIcmp)
#include "test_icmp.moc"
