/*
 * Resolves host names, writes addresses as text and probes TCP ports with non-blocking connects on
 * POSIX sockets; failure texts come from Qt's translation catalogue. resolveName turns getaddrinfo
 * results into a list of distinct IpAddress values. lookUpWithin runs any resolver on a detached
 * thread and waits with a deadline; on a time-out or cancel it returns at once and leaves the
 * thread to finish on its own. probeTcpConnect starts a connect and polls in slices of at most 50
 * ms so that the cancel flag is read regularly.
 */
#include "platform/net/tcp_probe.h"

#include "platform/net/socket_handle.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::net {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the cancel flag, which nobody signals.
constexpr std::chrono::milliseconds kCancelPoll{50};

// Any family other than AF_INET is read as IPv6. resolveName filters out other families before
// calling this.
IpAddress fromSockaddr(const sockaddr* sa) {
    IpAddress address;
    if (sa->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(sa);
        std::memcpy(address.bytes.data(), &v4->sin_addr, 4);
    } else {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(sa);
        address.ipv6 = true;
        std::memcpy(address.bytes.data(), &v6->sin6_addr, 16);
        address.scopeId = v6->sin6_scope_id;
    }
    return address;
}

// Returns the length that connect needs. The storage is zeroed first so that unused fields are
// zero.
socklen_t toSockaddr(const IpAddress& address, std::uint16_t port, sockaddr_storage& storage) {
    storage = {};
    if (!address.ipv6) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        std::memcpy(&v4->sin_addr, address.bytes.data(), 4);
        return sizeof *v4;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    std::memcpy(&v6->sin6_addr, address.bytes.data(), 16);
    v6->sin6_scope_id = address.scopeId;
    return sizeof *v6;
}

void appendHexGroup(QString& text, const std::uint8_t* group) {
    // Leading zeros are dropped: the bytes 00 0a give "a".
    text += QString::number(group[0] << 8 | group[1], 16);
}

// The longest run of two or more zero groups (the first of equal ones), as [first, end) group indexes.
std::pair<int, int> longestZeroRun(const std::uint8_t* bytes) {
    // Groups 1:0:0:2:0:0:0:3 give {4, 7}. A lone zero group never counts, and ties keep the
    // earlier run because the comparison is strict. With no run, the result is {-1, -1}.
    std::pair<int, int> best{-1, -1};
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && bytes[2 * j] == 0 && bytes[2 * j + 1] == 0)
            ++j;
        if (j - i >= 2 && j - i > best.second - best.first)
            best = {i, j};
        // Moves past the run just scanned, or by one group when there was none.
        i = std::max(j, i + 1);
    }
    return best;
}

QString ipv6Text(const IpAddress& address) {
    const std::uint8_t* b = address.bytes.data();
    const bool zeros10 = std::all_of(b, b + 10, [](std::uint8_t x) { return x == 0; });
    // ::ffff:a.b.c.d and ::a.b.c.d keep their IPv4 part, as Qt writes them.
    const bool mapped = zeros10 && b[10] == 0xff && b[11] == 0xff;
    // The non-zero test on bytes 12 and 13 keeps :: and ::1 out of the compatible form, so they
    // are written in hex.
    const bool compatible = zeros10 && b[10] == 0 && b[11] == 0 && (b[12] | b[13]) != 0;
    QString text;
    if (mapped || compatible) {
        text = mapped ? QStringLiteral("::ffff:") : QStringLiteral("::");
        text += QStringLiteral("%1.%2.%3.%4").arg(b[12]).arg(b[13]).arg(b[14]).arg(b[15]);
    } else {
        const auto [first, end] = longestZeroRun(b);
        for (int g = 0; g < 8; ++g) {
            // At the start of the run, "::" is written at group 0. Elsewhere a single ":" is
            // enough, because the previous group already ended with one. For example,
            // fe80:0:0:0:0:0:0:1 becomes "fe80::1", and 1:0:0:0:0:0:0:0 becomes "1::".
            if (g == first) {
                text += g == 0 ? QStringLiteral("::") : QStringLiteral(":");
                g = end - 1;
                continue;
            }
            appendHexGroup(text, b + 2 * g);
            if (g != 7)
                text += u':';
        }
    }
    if (address.scopeId != 0)
        text += u'%' + QString::number(address.scopeId);
    return text;
}

// What a lookup thread and its waiter share; either may be the last to let go of it.
struct PendingLookup {
    // The shared_ptr copies held by the thread and the waiter keep this alive for whichever of
    // them ends last.
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    LookupAnswer answer;
};

// After poll reports the socket writable, SO_ERROR holds the connect result. If getsockopt itself
// fails, its own errno is returned instead.
int pendingError(int fd) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

// Qt's own words, found in Qt's catalogue under the class that said them.
QString qtWords(const char* context, const char* words) {
    // The words come back translated only if a translator for that context is installed; otherwise
    // they stay in English.
    return QCoreApplication::translate(context, words);
}

}  // namespace

std::optional<IpAddress> parseIPv4Address(const QString& text) {
    // inet_aton stops at a space and takes the rest for a comment: the address must be all the text.
    const bool plain = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() > u' ' && c.unicode() < 0x7f;
    });
    in_addr value{};
    // inet_aton also accepts its shorter and numeric forms, such as "10.1".
    if (!plain || ::inet_aton(text.toLatin1().constData(), &value) == 0)
        return std::nullopt;
    IpAddress address;
    // s_addr is in network order, so bytes[0] holds the first octet.
    std::memcpy(address.bytes.data(), &value, 4);
    return address;
}

QString addressText(const IpAddress& address) {
    if (address.ipv6)
        return ipv6Text(address);
    const std::uint8_t* b = address.bytes.data();
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

LookupAnswer resolveName(const QByteArray& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_ADDRCONFIG is dropped and the lookup retried if the resolver rejects the flag.
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    LookupAnswer answer;
    answer.error = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
    if (answer.error == EAI_BADFLAGS) {
        hints.ai_flags = 0;
        answer.error = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
    }
    // On failure no list was allocated, so there is nothing to free.
    if (answer.error != 0)
        return answer;
    for (const addrinfo* node = found; node; node = node->ai_next) {
        if (node->ai_family != AF_INET && node->ai_family != AF_INET6)
            continue;
        const IpAddress address = fromSockaddr(node->ai_addr);
        // Duplicates, judged by IpAddress equality, are dropped, and the first occurrence keeps
        // its place in the order.
        if (std::find(answer.addresses.begin(), answer.addresses.end(), address) == answer.addresses.end())
            answer.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return answer;
}

QString lookupFailureText(const LookupAnswer& answer) {
    switch (answer.error) {
    // An error of 0 here means the lookup succeeded but gave no IPv4 or IPv6 address.
    case 0: return qtWords("QHostInfoAgent", "Unknown address type");
    case EAI_NONAME:
    case EAI_FAIL:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
        return qtWords("QHostInfoAgent", "Host not found");
    }
    // Any other code gets the system's own text for it.
    return QString::fromLocal8Bit(::gai_strerror(answer.error));
}

LookupOutcome lookUpWithin(std::function<LookupAnswer()> resolve, int timeoutMs,
                           const std::atomic<bool>& cancel) {
    auto pending = std::make_shared<PendingLookup>();
    try {
        std::thread([pending, resolve = std::move(resolve)] {
            LookupAnswer answer = resolve();
            const std::lock_guard lock(pending->mutex);
            pending->answer = std::move(answer);
            pending->done = true;
            pending->answered.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // If the thread cannot be started, the result is Done with EAI_SYSTEM and no addresses.
        return {WaitEnd::Done, {EAI_SYSTEM, {}}};
    }
    // A negative timeout counts as 0. The wait then ends with TimedOut on the first pass unless
    // the thread has already finished.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock lock(pending->mutex);
    while (!pending->done) {
        if (cancel)
            return {WaitEnd::Cancelled, {}};
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return {WaitEnd::TimedOut, {}};
        // Each wait lasts at most 50 ms so that the cancel flag is read again. The thread's notify
        // wakes the waiter early.
        pending->answered.wait_until(lock, std::min(deadline, now + kCancelPoll));
    }
    // The answer is moved out while the mutex is still held, so the thread has finished writing
    // it.
    return {WaitEnd::Done, std::move(pending->answer)};
}

ConnectOutcome probeTcpConnect(const IpAddress& address, std::uint16_t port, int timeoutMs,
                               const std::atomic<bool>& cancel) {
    // The deadline is fixed before the socket is created, so socket setup time counts against the
    // timeout.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const SocketHandle socket(
        ::socket(address.ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0)
        return {WaitEnd::Done, errno};
    sockaddr_storage target;
    const socklen_t length = toSockaddr(address, port, target);
    // A connect that succeeds at once returns 0 without polling.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&target), length) == 0)
        return {WaitEnd::Done, 0};
    // EINTR is treated like EINPROGRESS: the connect carries on, and poll reports its end.
    if (errno != EINPROGRESS && errno != EINTR)
        return {WaitEnd::Done, errno};
    for (;;) {
        if (cancel)
            return {WaitEnd::Cancelled, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watch{socket.fd(), POLLOUT, 0};
        const int ready =
            ::poll(&watch, 1, int(std::clamp(left, std::chrono::milliseconds(0), kCancelPoll).count()));
        if (ready > 0)
            return {WaitEnd::Done, pendingError(socket.fd())};
        if (ready < 0 && errno != EINTR)
            return {WaitEnd::Done, errno};
        if (ready == 0 && left.count() <= 0)
            return {WaitEnd::TimedOut, 0};
    }
}

bool isRefusal(int error) {
    // Both ECONNREFUSED and EINVAL count as a refusal.
    return error == ECONNREFUSED || error == EINVAL;
}

QString connectFailureText(int error) {
    const char* words = nullptr;
    switch (error) {
    case ETIMEDOUT: words = "Connection timed out"; break;
    case EHOSTUNREACH: words = "Host unreachable"; break;
    case ENETUNREACH: words = "Network unreachable"; break;
    case EADDRINUSE: words = "The bound address is already in use"; break;
    case EACCES:
    case EPERM: words = "Permission denied"; break;
    case EAGAIN: words = "Invalid socket descriptor"; break;
    case EPROTONOSUPPORT:
    case EAFNOSUPPORT: words = "Protocol type not supported"; break;
    case ENFILE:
    case EMFILE:
    case ENOBUFS:
    case ENOMEM: words = "Out of resources"; break;
    // An errno not listed above gets Qt's "Unknown error", looked up under the QIODevice context.
    default: return qtWords("QIODevice", "Unknown error");
    }
    // The English words serve as translation keys under the QNativeSocketEngine context.
    return qtWords("QNativeSocketEngine", words);
}

}  // namespace platform::net
