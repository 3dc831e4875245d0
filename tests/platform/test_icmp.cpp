#include "platform/net/icmp.h"
#include "support/child_process.h"

#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <thread>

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

// True when every byte of the record still holds the fill pattern, the status and address aside when
// they may have been written.
bool untouchedExcept(const EchoReply& reply, bool status, bool address) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&reply);
    for (std::size_t i = 0; i < sizeof reply; ++i) {
        const bool inStatus = i >= offsetof(EchoReply, status) && i < offsetof(EchoReply, roundTripTime);
        const bool inAddress = i < offsetof(EchoReply, status);
        if ((status && inStatus) || (address && inAddress))
            continue;
        if (bytes[i] != kFill)
            return false;
    }
    return true;
}

struct Scenario {
    bool datagram;  // open the datagram kind to everyone in the namespace, else leave only raw
    bool loopbackUp;
    bool ignoreEchoes;         // the namespace answers no echo
    bool unprivileged;         // neither socket kind may be opened
    int unreachableCode = -1;  // answer the echo with this destination-unreachable code from 127.0.0.2
};

struct ChildReport {
    char skip[160];  // empty when the echo ran
    std::uint32_t returned;
    EchoReply reply;
};

bool writeFile(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto size = static_cast<ssize_t>(std::strlen(text));
    const bool ok = ::write(fd, text, std::size_t(size)) == size;
    ::close(fd);
    return ok;
}

bool bringLoopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return ok;
}

std::uint16_t checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += std::uint32_t(data[i]) << 8 | data[i + 1];
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Answers the first echo request to 127.0.0.1 it sees with a destination-unreachable message from
// 127.0.0.2 that quotes the request, as a router would. Listens on the raw ICMP socket `in` and sends
// through `out`, bound to 127.0.0.2 (a bound raw socket only hears packets for its own address).
void answerUnreachable(int in, int out, int code) {
    std::uint8_t packet[1500];
    for (;;) {
        pollfd waiting{in, POLLIN, 0};
        if (::poll(&waiting, 1, 1000) <= 0)
            return;
        const ssize_t size = ::recv(in, packet, sizeof packet, 0);
        if (size < 28)
            continue;
        const std::size_t header = (packet[0] & 0x0f) * 4u;
        const std::uint8_t* target = packet + 16;
        if (std::size_t(size) < header + 8 || packet[header] != 8 || target[0] != 127 || target[3] != 1)
            continue;
        std::uint8_t answer[8 + 60 + 8] = {3, std::uint8_t(code)};
        std::memcpy(answer + 8, packet, header + 8);
        const std::size_t answerSize = 8 + header + 8;
        const std::uint16_t sum = checksum(answer, answerSize);
        answer[2] = std::uint8_t(sum >> 8);
        answer[3] = std::uint8_t(sum);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(out, answer, answerSize, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        return;
    }
}

// A raw ICMP socket, bound to `address` unless it is null.
int rawSocket(const char* address) {
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0 || address == nullptr)
        return fd;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &from.sin_addr);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool canOpen(int type) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// Prepares a fresh network namespace as the scenario says and pings 127.0.0.1 in it. Leaves a skip
// reason in the report when the namespace cannot be set up.
void runScenario(const Scenario& scenario, ChildReport& report) {
    const auto skip = [&report](const char* why) {
        std::snprintf(report.skip, sizeof report.skip, "%s (%s)", why, std::strerror(errno));
    };
    if (::unshare(CLONE_NEWNET) != 0)
        return skip("unshare(CLONE_NEWNET) is not permitted here");
    if (!writeFile("/proc/sys/net/ipv4/ping_group_range", scenario.datagram ? "0 2147483647" : "1 0"))
        return skip("cannot set ping_group_range in the namespace");
    if (scenario.loopbackUp && !bringLoopbackUp())
        return skip("cannot bring lo up in the namespace");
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

    std::thread answering;
    if (scenario.unreachableCode >= 0) {
        const int in = rawSocket(nullptr);
        const int out = rawSocket("127.0.0.2");
        if (in < 0 || out < 0)
            return skip("no raw sockets to answer with");
        answering = std::thread([in, out, code = scenario.unreachableCode] {
            answerUnreachable(in, out, code);
            ::close(in);
            ::close(out);
        });
    }
    report.reply = filledReply();
    report.returned = IcmpSendEcho(kLoopback, kRequest, 9, report.reply, sizeof(EchoReply), 200);
    if (answering.joinable())
        answering.join();
}

// Runs the scenario in a forked child so that the namespace and the dropped privileges stay there.
bool runInChild(const Scenario& scenario, ChildReport& report) {
    return RunInChild([&scenario](ChildReport& mine) { runScenario(scenario, mine); }, report);
}

}  // namespace

Q_DECLARE_METATYPE(Scenario)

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
    const QByteArray request(requestSize, 'x');
    const auto size = static_cast<std::uint16_t>(requestSize);
    EchoReply reply = filledReply();
    const EchoReply before = reply;

    // Address 0 would reach this machine if it were sent, and the echo would come back.
    QCOMPARE(IcmpSendEcho(address, request.constData(), size, reply, replySize, 200), 0u);
    QVERIFY(std::memcmp(&reply, &before, sizeof reply) == 0);
}

void TestIcmp::echoInNamespace_data() {
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<quint32>("returned");
    QTest::addColumn<int>("status");
    QTest::addColumn<quint32>("replier");  // address the record must name, 0 when it must keep the old one

    using namespace platform::net;
    const quint32 router = 127u | 2u << 24;  // 127.0.0.2
    for (const bool datagram : {false, true}) {
        const char* kind = datagram ? "datagram" : "raw";
        QTest::addRow("%s: echoed", kind)
            << Scenario{datagram, true, false, false} << 1u << IP_SUCCESS << kLoopback;
        QTest::addRow("%s: loopback down", kind)
            << Scenario{datagram, false, false, false} << 0u << IP_DEST_NET_UNREACHABLE << 0u;
        QTest::addRow("%s: no answer", kind)
            << Scenario{datagram, true, true, false} << 0u << IP_REQ_TIMED_OUT << 0u;
        QTest::addRow("%s: host unreachable answer", kind)
            << Scenario{datagram, true, true, false, 1} << 0u << IP_DEST_HOST_UNREACHABLE << router;
        QTest::addRow("%s: port unreachable answer", kind)
            << Scenario{datagram, true, true, false, 3} << 0u << IP_DEST_PORT_UNREACHABLE << router;
    }
    QTest::newRow("network unreachable answer")
        << Scenario{false, true, true, false, 0} << 0u << IP_DEST_NET_UNREACHABLE << router;
    // Nothing at all is written: the caller's record must read as before (a zero status is reachable).
    QTest::newRow("no right to ping") << Scenario{false, true, false, true} << 0u << -1 << 0u;
}

void TestIcmp::echoInNamespace() {
    QFETCH(Scenario, scenario);
    QFETCH(quint32, returned);
    QFETCH(int, status);
    QFETCH(quint32, replier);

    ChildReport report{};
    QVERIFY2(runInChild(scenario, report), "the child did not report");
    if (report.skip[0] != '\0')
        QSKIP(report.skip);

    const EchoReply& reply = report.reply;
    QCOMPARE(report.returned, returned);
    if (returned == 1) {
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.address, replier);
        QVERIFY(reply.roundTripTime >= 0);
        QCOMPARE(reply.dataSize, std::uint16_t(9));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(reply.data), 9), QByteArray(kRequest));
        QCOMPARE(reply.dataPointer, std::uint32_t(offsetof(EchoReply, data)));
        QCOMPARE(reply.ttl, std::uint8_t(64));  // a fresh namespace's default TTL
        QCOMPARE(reply.optionsSize, std::uint8_t(0));
        return;
    }
    const bool statusWritten = status != -1;
    if (statusWritten)
        QCOMPARE(reply.status, status);
    if (replier != 0)
        QCOMPARE(reply.address, replier);
    QVERIFY(untouchedExcept(reply, statusWritten, replier != 0));
}

QTEST_GUILESS_MAIN(TestIcmp)
#include "test_icmp.moc"
