/*
 * Tests the loopback TCP connect probe, the lookup that waits only so long, and the text forms of
 * IPv4 and IPv6 addresses. Helpers build IpAddress values from text. LateCancel sets a cancel flag
 * from a second thread 100 ms after it is built. HeldResolver supplies a lookup function that
 * blocks until released and reports when the thread running it has dropped its copy. Connect cases
 * pair a QuietListener queue state with the expected WaitEnd and errno. Lookup cases check that a
 * lookup left running after a time-out or cancel still finishes afterwards, while everything it
 * writes to still exists.
 */
#include "platform/net/tcp_probe.h"
#include "support/loopback_server.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netdb.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using loopback::QuietListener;
using namespace platform::net;

namespace {

// inet_pton writes the 16 bytes straight into address.bytes; any text it rejects aborts the test
// run instead of yielding a zeroed address.
IpAddress ipv6(const char* text, std::uint32_t scopeId = 0) {
    IpAddress address;
    address.ipv6 = true;
    address.scopeId = scopeId;
    if (::inet_pton(AF_INET6, text, address.bytes.data()) != 1)
        qFatal("bad IPv6 text %s", text);
    return address;
}

IpAddress loopbackOf(int family) {
    return family == AF_INET6 ? ipv6("::1") : *parseIPv4Address(QStringLiteral("127.0.0.1"));
}

// Sets the flag from another thread a moment after it starts, while the caller waits.
class LateCancel {
public:
    // The thread starts in the member initializer and writes flag, so flag must already exist; it
    // is declared before thread_, and members are initialized in declaration order.
    LateCancel()
        : thread_([this] {
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              flag = true;
          }) {}
    // Joining makes the destructor block until the 100 ms sleep is over and the flag is set, even
    // when the wait it was meant to cancel ended sooner.
    ~LateCancel() { thread_.join(); }
    std::atomic<bool> flag{false};

private:
    std::thread thread_;
};

// A resolver that answers only when released. It tells when the lookup's thread has let go of it,
// which is after that thread wrote the answer it was no longer waited for.
class HeldResolver {
public:
    // Releasing first and then waiting up to 30 s keeps a lookup thread still blocked in the
    // lambda from touching a destroyed mutex or condition variable.
    ~HeldResolver() {
        release();
        threadEnded();
    }
    std::function<LookupAnswer()> resolve() {
        // Gone is shared only by copies of the returned lambda; when the last copy is destroyed,
        // on whichever thread holds it, its destructor fulfils the promise that threadEnded waits
        // on.
        auto gone = std::make_shared<Gone>();
        // Each call replaces the stored future, so threadEnded only reports on the lookup from the
        // latest resolve.
        threadDone_ = gone->promise.get_future();
        return [this, gone] {
            std::unique_lock lock(mutex_);
            // The lambda captures this, so the HeldResolver must outlive every lookup thread
            // blocked here.
            released_.wait(lock, [this] { return isReleased_; });
            return LookupAnswer{0, {ipv6("::1")}};
        };
    }
    void release() {
        const std::lock_guard lock(mutex_);
        isReleased_ = true;
        released_.notify_all();
    }
    bool threadEnded() {
        // False both when resolve was never called, leaving no valid future, and when the lambda
        // is still alive after 30 s.
        return threadDone_.valid() &&
               threadDone_.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    }

private:
    struct Gone {
        std::promise<void> promise;
        ~Gone() { promise.set_value(); }
    };
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    std::future<void> threadDone_;
};

}  // namespace

class TestTcpProbe : public QObject {
    Q_OBJECT

private slots:
    // Addresses read and written as Qt Network read and wrote them, which the diagnosis shows.
    void ipv4Text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("dotted") << "192.168.0.10"
                                << "192.168.0.10";
        QTest::newRow("two parts") << "127.1"
                                   << "127.0.0.1";
        // 0x7f is 127 and the leading zero makes 010 octal, which is 8, giving 127.0.0.8.
        QTest::newRow("hex and octal") << "0x7f.0.0.010"
                                       << "127.0.0.8";
        // One number fills all 32 bits: 192·16777216 + 168·65536 + 0·256 + 10 = 3232235530.
        QTest::newRow("one number") << "3232235530"
                                    << "192.168.0.10";
        QTest::newRow("part too big") << "1.2.3.256" << QString();
        // A leading 0 makes the part octal, where 8 is not a digit, so the whole text is rejected.
        QTest::newRow("not octal") << "08.0.0.1" << QString();
        QTest::newRow("name") << "server1" << QString();
        QTest::newRow("trailing text") << "1.2.3.4 x" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void ipv4Text() {
        QFETCH(QString, text);
        QFETCH(QString, address);
        const std::optional<IpAddress> parsed = parseIPv4Address(text);
        // A rejected text is compared as a null QString, which matches the empty expected column.
        QCOMPARE(parsed ? addressText(*parsed) : QString(), address);
        if (parsed)
            QVERIFY(!parsed->ipv6);
    }

    void ipv6Text_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<uint>("scopeId");
        QTest::addColumn<QString>("text");
        QTest::newRow("loopback") << "::1" << 0u << "::1";
        QTest::newRow("unspecified") << "::" << 0u << "::";
        QTest::newRow("longest run") << "1:0:0:2:0:0:0:4" << 0u << "1:0:0:2::4";
        // The two runs of two zeros tie, and only the first one collapses to ::.
        QTest::newRow("first of equal runs") << "1:0:0:2:3:0:0:4" << 0u << "1::2:3:0:0:4";
        // A single zero group is written out, not shortened to ::.
        QTest::newRow("lone zero kept") << "2001:db8:0:1:1:1:1:1" << 0u << "2001:db8:0:1:1:1:1:1";
        QTest::newRow("trailing run") << "abcd:ef01::" << 0u << "abcd:ef01::";
        QTest::newRow("IPv4-mapped") << "::ffff:10.1.2.3" << 0u << "::ffff:10.1.2.3";
        QTest::newRow("IPv4-compatible") << "::10.1.2.3" << 0u << "::10.1.2.3";
        QTest::newRow("small compatible") << "::0.0.1.0" << 0u << "::100";
        QTest::newRow("link-local") << "fe80::fc:ff:fe00:1" << 2u << "fe80::fc:ff:fe00:1%2";
    }
    void ipv6Text() {
        QFETCH(QString, input);
        QFETCH(uint, scopeId);
        QFETCH(QString, text);
        QCOMPARE(addressText(ipv6(qPrintable(input), scopeId)), text);
    }

    // What a connection attempt to loopback ends with, over IPv4 and IPv6.
    void connectEnds_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("listener");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("error");
        for (const int family : {AF_INET, AF_INET6}) {
            const char* ip = family == AF_INET ? "IPv4 " : "IPv6 ";
            QTest::addRow("%saccepted", ip) << family << "open" << int(WaitEnd::Done) << 0;
            QTest::addRow("%srefused", ip) << family << "none" << int(WaitEnd::Done) << ECONNREFUSED;
            // A full accept queue leaves the handshake unanswered, so the 300 ms limit ends the
            // wait, with error 0.
            QTest::addRow("%sunanswered", ip) << family << "full" << int(WaitEnd::TimedOut) << 0;
        }
    }
    void connectEnds() {
        QFETCH(int, family);
        QFETCH(QString, listener);
        QFETCH(int, end);
        QFETCH(int, error);
        std::optional<QuietListener> quiet;
        quint16 port = 0;
        // The temporary listener is bound and destroyed in one expression, leaving a port nobody
        // listens on, so the connect is refused.
        if (listener == u"none")
            port = QuietListener(family).port();
        else
            port = quiet
                       .emplace(family,
                                listener == u"full" ? QuietListener::Queue::Full : QuietListener::Queue::Open)
                       .port();
        // Nobody sets this flag, so only the answer or the 300 ms limit can end the wait.
        const std::atomic<bool> cancel{false};
        const ConnectOutcome outcome = probeTcpConnect(loopbackOf(family), port, 300, cancel);
        QCOMPARE(int(outcome.end), end);
        QCOMPARE(outcome.error, error);
    }

    // A cancel ends a connection attempt nobody answers long before its time-out.
    void cancelEndsAnUnansweredConnect() {
        QuietListener full(AF_INET, QuietListener::Queue::Full);
        LateCancel cancel;
        // The 60 s limit far exceeds the 100 ms before LateCancel sets its flag, so only the
        // cancel can end this wait in normal test time.
        const ConnectOutcome outcome = probeTcpConnect(loopbackOf(AF_INET), full.port(), 60000, cancel.flag);
        QCOMPARE(int(outcome.end), int(WaitEnd::Cancelled));
    }

    // The answer is handed over when it comes in time; a lookup that outlasts the wait is left to end
    // on its thread, where it still writes its answer: nothing it writes to may be gone by then.
    void lookupWaitEnds_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("end");
        QTest::newRow("time-out") << false << int(WaitEnd::TimedOut);
        QTest::newRow("cancel") << true << int(WaitEnd::Cancelled);
    }
    void lookupWaitEnds() {
        QFETCH(bool, cancelled);
        QFETCH(int, end);
        // Declared before the outcome and before the inner LateCancel, so it is destroyed last,
        // after the lookup it blocks has been released.
        HeldResolver held;
        LookupOutcome outcome;
        if (cancelled) {
            LateCancel cancel;
            outcome = lookUpWithin(held.resolve(), 60000, cancel.flag);
        } else {
            const std::atomic<bool> never{false};
            outcome = lookUpWithin(held.resolve(), 200, never);
        }
        QCOMPARE(int(outcome.end), end);
        // The held lambda has not returned when the wait ends, so no addresses are handed over.
        QVERIFY(outcome.answer.addresses.empty());
        held.release();
        // Only after release can the abandoned lookup write its answer and drop the lambda;
        // threadEnded confirms this while held still exists.
        QVERIFY(held.threadEnded());
    }

    void lookupAnswerIsHandedOver() {
        const std::atomic<bool> never{false};
        const LookupOutcome outcome = lookUpWithin(
            [] {
                // An error code together with an address checks that both fields pass through
                // unchanged.
                return LookupAnswer{EAI_NONAME, {ipv6("::2")}};
            },
            60000, never);
        QCOMPARE(int(outcome.end), int(WaitEnd::Done));
        QCOMPARE(outcome.answer.error, EAI_NONAME);
        QVERIFY(outcome.answer.addresses == std::vector<IpAddress>{ipv6("::2")});
    }

    // The hosts file's name, without any DNS server.
    void localhostResolves() {
        // This goes through the system resolver, so it relies on the hosts file mapping localhost
        // to 127.0.0.1.
        const LookupAnswer answer = resolveName("localhost");
        QCOMPARE(answer.error, 0);
        QVERIFY(std::find(answer.addresses.begin(), answer.addresses.end(), loopbackOf(AF_INET)) !=
                answer.addresses.end());
    }
};

QTEST_GUILESS_MAIN(TestTcpProbe)
#include "test_tcp_probe.moc"
