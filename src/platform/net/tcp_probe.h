#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A name lookup and a TCP connection attempt through the system's own calls (getaddrinfo, a
// non-blocking connect watched by poll), each bounded by a time-out and ended early by a cancel flag.
// Kept apart from Qt Network so that the program does not load it, and the Kerberos and proxy
// libraries it brings, at every start for a check an installer runs now and then. POSIX, like icmp.cpp.
namespace platform::net {

// An IPv4 or IPv6 address as the socket calls take it.
struct IpAddress {
    bool ipv6 = false;
    std::array<std::uint8_t, 16> bytes{};  // network order; IPv4 in the first four
    std::uint32_t scopeId = 0;             // the interface of an IPv6 link-local address, 0 for none

    friend bool operator==(const IpAddress&, const IpAddress&) = default;
};

// Reads text as an IPv4 address the way inet_aton does: "192.168.0.10", also "10.1" or "0x7f.0.0.1".
std::optional<IpAddress> parseIPv4Address(const QString& text);
// Dotted decimal, or IPv6 with its longest run of zero groups as "::" and "%<interface>" when it has one.
QString addressText(const IpAddress& address);

// The resolver's answer: getaddrinfo's code (0 when found) and the IPv4 and IPv6 addresses in its order.
struct LookupAnswer {
    int error = 0;
    std::vector<IpAddress> addresses;
};
// Asks the system resolver (hosts file, DNS) for `name`; blocks as long as the resolver takes.
LookupAnswer resolveName(const QByteArray& name);
// Why an answer holds no address, in the words Qt Network gave (Qt's Korean when its catalogue is loaded).
QString lookupFailureText(const LookupAnswer& answer);

enum class WaitEnd { Done, TimedOut, Cancelled };

struct LookupOutcome {
    WaitEnd end = WaitEnd::Done;
    LookupAnswer answer;  // only when Done
};
// Runs `resolve` on a thread of its own and waits at most `timeoutMs` for its answer, less when
// `cancel` is set. A lookup still running then finishes on its thread and its answer is dropped;
// what it writes to is shared with that thread, so nothing it touches is freed under it.
LookupOutcome lookUpWithin(std::function<LookupAnswer()> resolve, int timeoutMs,
                           const std::atomic<bool>& cancel);

struct ConnectOutcome {
    WaitEnd end = WaitEnd::Done;
    int error = 0;  // the errno of a failed connection when Done; 0 when it was accepted
};
// Connects to address:port over TCP and hangs up at once, waiting at most `timeoutMs` for the
// handshake, less when `cancel` is set.
ConnectOutcome probeTcpConnect(const IpAddress& address, std::uint16_t port, int timeoutMs,
                               const std::atomic<bool>& cancel);
// Whether a failed connection's error says that nothing listens on the port.
bool isRefusal(int error);
// Why a connection failed otherwise, in the words Qt Network gave.
QString connectFailureText(int error);

}  // namespace platform::net
