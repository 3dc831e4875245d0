/*
 * Sends one ICMP echo request and waits for its answer, filling a Windows-layout EchoReply.
 * IcmpSendEcho first tries a datagram ICMP socket and falls back to a raw one. It builds the
 * request with the process id and a process-wide rolling sequence, sends it, and polls until a
 * deadline. Each wake-up reads one packet through readRaw, readDatagram or readErrorQueue, which
 * turn it into an Outcome. An echo that matches the request ends the call with 1, a matching
 * destination-unreachable ends it with 0 and a status, and anything else is skipped until time
 * runs out.
 */
#include "platform/net/icmp.h"

#include "platform/net/socket_handle.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

namespace platform::net {

namespace {

using Clock = std::chrono::steady_clock;

// These are ICMP message types. The 8-byte header holds the type, the code, the checksum, the id
// and the sequence, with the last three big-endian.
constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestUnreachable = 3;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::size_t kIcmpHeader = 8;

// Reads a big-endian 16-bit value: {0x12, 0x34} gives 0x1234.
std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// The address bytes in wire order from the caller's value (first octet in the lowest byte), and back.
in_addr toInAddr(std::uint32_t value) {
    const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                   std::uint8_t(value >> 24)};
    in_addr result{};
    std::memcpy(&result.s_addr, bytes, 4);
    return result;
}

// This is the inverse of toInAddr: the byte at the lowest address becomes the lowest byte of the
// value.
std::uint32_t fromWire(const std::uint8_t* bytes) {
    return bytes[0] | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint32_t fromInAddr(in_addr address) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &address.s_addr, 4);
    return fromWire(bytes);
}

// Computes the Internet checksum: the one's-complement sum of big-endian 16-bit words. An odd
// trailing byte is padded with a zero on its right, and carries are folded back in. For example, a
// sum of 0x1FFFE folds to 0xFFFF, and its complement is 0.
std::uint16_t checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += read16(data + i);
    if (size % 2 != 0)
        sum += std::uint32_t(data[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// The network-related codes map to the net status, 2 and 3 map to the protocol and port statuses,
// and every other code, host cases included, maps to host unreachable.
std::int32_t unreachableStatus(std::uint8_t code) {
    switch (code) {
    case 0:   // network
    case 6:   // network unknown
    case 9:   // network administratively prohibited
    case 11:  // network for this type of service
        return IP_DEST_NET_UNREACHABLE;
    case 2: return IP_DEST_PROT_UNREACHABLE;
    case 3: return IP_DEST_PORT_UNREACHABLE;
    default: return IP_DEST_HOST_UNREACHABLE;
    }
}

// What one received packet means for our request.
struct Outcome {
    // Unrelated means the packet was not an answer to this request, and the wait goes on.
    enum Kind { Unrelated, Echoed, Unreachable } kind = Unrelated;
    std::uint32_t from = 0;
    std::int32_t status = 0;
    std::uint8_t ttl = 0;
    std::uint8_t tos = 0;
};

struct Request {
    in_addr to;
    std::uint16_t id;
    std::uint16_t sequence;
    const std::uint8_t* payload;
    std::size_t payloadSize;
    bool datagram;  // the kernel rewrote the id: only the sequence and the payload identify the answer
};

bool isOurEcho(const Request& request, const std::uint8_t* icmp, std::size_t size) {
    // The length must match exactly, so a reply that is truncated or padded is not taken as ours.
    if (size != kIcmpHeader + request.payloadSize)
        return false;
    if (!request.datagram && read16(icmp + 4) != request.id)
        return false;
    return read16(icmp + 6) == request.sequence &&
           std::memcmp(icmp + kIcmpHeader, request.payload, request.payloadSize) == 0;
}

// A raw socket sees every ICMP packet of the machine, its IP header first; our own request comes by too
// when the target is local.
Outcome readRaw(const Request& request, const std::uint8_t* packet, std::size_t size) {
    Outcome outcome;
    // Only IPv4 packets at least as long as the smallest IP header are considered. Anything else
    // stays Unrelated.
    if (size < 20 || packet[0] >> 4 != 4)
        return outcome;
    // The header length is given in 32-bit words: a first byte of 0x45 gives 20 bytes.
    const std::size_t headerSize = (packet[0] & 0x0f) * 4u;
    if (size < headerSize + kIcmpHeader)
        return outcome;
    const std::uint8_t* icmp = packet + headerSize;
    const std::size_t icmpSize = size - headerSize;
    // These are fixed IPv4 header offsets: the source address at 12, TOS at 1 and TTL at 8. They
    // are filled in even for packets that end up Unrelated.
    outcome.from = fromWire(packet + 12);
    outcome.tos = packet[1];
    outcome.ttl = packet[8];

    // On a local target the raw socket also sees our own outgoing request, but its type is 8, so
    // the reply-type test skips it.
    if (icmp[0] == kEchoReply && isOurEcho(request, icmp, icmpSize)) {
        outcome.kind = Outcome::Echoed;
    } else if (icmp[0] == kDestUnreachable) {
        // The error quotes our IP header and the first 8 bytes of our request.
        const std::uint8_t* quoted = icmp + kIcmpHeader;
        const std::size_t quotedSize = icmpSize - kIcmpHeader;
        if (quotedSize < 20 || quoted[0] >> 4 != 4)
            return outcome;
        const std::size_t quotedHeader = (quoted[0] & 0x0f) * 4u;
        // The quoted header must itself be complete and must carry the ICMP protocol number before
        // the quoted echo header can be read.
        if (quotedSize < quotedHeader + kIcmpHeader || quoted[9] != IPPROTO_ICMP)
            return outcome;
        const std::uint8_t* echo = quoted + quotedHeader;
        // The quoted destination at offset 16 must be our target, and the quoted request must
        // carry our id and sequence. On a raw socket the id is the one we wrote.
        if (std::memcmp(quoted + 16, &request.to.s_addr, 4) != 0 || echo[0] != kEchoRequest ||
            read16(echo + 4) != request.id || read16(echo + 6) != request.sequence)
            return outcome;
        outcome.kind = Outcome::Unreachable;
        outcome.status = unreachableStatus(icmp[1]);
    }
    return outcome;
}

// A datagram socket gets the ICMP message without the IP header; TTL and TOS come as control data.
Outcome readDatagram(int fd, const Request& request, std::vector<std::uint8_t>& buffer) {
    Outcome outcome;
    sockaddr_in from{};
    // The control buffer receives the TTL and TOS messages. It is aligned for cmsghdr so that the
    // CMSG macros read it correctly.
    alignas(cmsghdr) char control[256];
    iovec io{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // The read does not block because poll already reported data. A failed read or one shorter
    // than the header leaves the outcome Unrelated.
    const ssize_t size = ::recvmsg(fd, &message, MSG_DONTWAIT);
    if (size < static_cast<ssize_t>(kIcmpHeader))
        return outcome;
    if (buffer[0] != kEchoReply || !isOurEcho(request, buffer.data(), std::size_t(size)))
        return outcome;

    outcome.kind = Outcome::Echoed;
    outcome.from = fromInAddr(from.sin_addr);
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP)
            continue;
        if (c->cmsg_type == IP_TTL) {
            int ttl = 0;
            std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
            // IP_TTL arrives as an int, while IP_TOS arrives as a single byte.
            outcome.ttl = std::uint8_t(ttl);
        } else if (c->cmsg_type == IP_TOS) {
            outcome.tos = *CMSG_DATA(c);
        }
    }
    return outcome;
}

// ICMP errors for a datagram socket wait in its error queue.
Outcome readErrorQueue(int fd, const Request& request, std::vector<std::uint8_t>& buffer) {
    Outcome outcome;
    alignas(cmsghdr) char control[512];
    iovec io{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // A failed read of the error queue, including an empty queue, is treated as unrelated.
    const ssize_t size = ::recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (size < 0)
        return outcome;
    // The queued data is our request as sent; the socket only sees errors for its own id.
    if (size >= static_cast<ssize_t>(kIcmpHeader) && read16(buffer.data() + 6) != request.sequence)
        return outcome;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
            continue;
        sock_extended_err error;
        std::memcpy(&error, CMSG_DATA(c), sizeof error);
        if (error.ee_origin != SO_EE_ORIGIN_ICMP || error.ee_type != kDestUnreachable)
            continue;
        sockaddr_in offender{};
        // The offending node's address follows the extended error record in the same control
        // message.
        std::memcpy(&offender, CMSG_DATA(c) + sizeof error, sizeof offender);
        outcome.kind = Outcome::Unreachable;
        // If several matching records arrive, the last one decides the status and the address.
        outcome.status = unreachableStatus(error.ee_code);
        outcome.from = fromInAddr(offender.sin_addr);
    }
    return outcome;
}

// Maps the errno of a failed sendto to a status. Anything other than network or host unreachable
// becomes a general failure.
std::int32_t sendStatus(int error) {
    switch (error) {
    case ENETUNREACH: return IP_DEST_NET_UNREACHABLE;
    case EHOSTUNREACH: return IP_DEST_HOST_UNREACHABLE;
    default: return IP_GENERAL_FAILURE;
    }
}

// The counter is shared by all threads. The first call returns 1, and it wraps from 65535 to 0.
std::uint16_t nextSequence() {
    static std::atomic<std::uint16_t> sequence{0};
    return ++sequence;
}

}  // namespace

std::uint32_t IcmpSendEcho(std::uint32_t address, const void* requestData, std::uint16_t requestSize,
                           EchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs) {
    constexpr std::size_t header = offsetof(EchoReply, data);
    // Rejects data longer than the 250-byte area, or longer than what replySize leaves after the
    // 28-byte header. A replySize of 60 allows 32 bytes. A null pointer with a non-zero size is
    // also rejected. None of these cases touch reply.
    if (address == 0 || replySize < header || requestSize > sizeof reply.data ||
        requestSize > replySize - header || (requestData == nullptr && requestSize > 0))
        return 0;

    // An unprivileged process may still hold a datagram ICMP socket (ping_group_range); raw needs
    // CAP_NET_RAW.
    bool datagram = true;
    // The datagram socket is tried first; the raw socket is opened only if that fails.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        datagram = false;
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    }
    if (fd < 0) {
        // Without the right to ping, say nothing and let the connection attempt find out.
        if (errno == EPERM || errno == EACCES)
            return 0;
        reply.status = IP_GENERAL_FAILURE;
        return 0;
    }
    // The handle closes the descriptor on every return below.
    SocketHandle socket(fd);
    if (datagram) {
        // IP_RECVERR makes ICMP errors queue up and makes poll report POLLERR. The TTL and TOS
        // options add control messages to each reply. The results of these calls are not checked.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_IP, IP_RECVTOS, &on, sizeof on);
    }

    const auto* payload = static_cast<const std::uint8_t*>(requestData);
    // The id is the low 16 bits of the process id. On a datagram socket the kernel puts its own id
    // in place of it.
    const Request request{toInAddr(address), static_cast<std::uint16_t>(::getpid()),
                          nextSequence(),    payload,
                          requestSize,       datagram};
    std::vector<std::uint8_t> packet(kIcmpHeader + requestSize);
    packet[0] = kEchoRequest;
    packet[4] = std::uint8_t(request.id >> 8);
    packet[5] = std::uint8_t(request.id);
    packet[6] = std::uint8_t(request.sequence >> 8);
    packet[7] = std::uint8_t(request.sequence);
    if (requestSize > 0)
        std::memcpy(packet.data() + kIcmpHeader, payload, requestSize);
    // The checksum is computed while bytes 2 and 3 are still zero, as the zero-filled vector
    // leaves them, and is then stored big-endian.
    const std::uint16_t sum = checksum(packet.data(), packet.size());
    packet[2] = std::uint8_t(sum >> 8);
    packet[3] = std::uint8_t(sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = request.to;
    // Timing starts before sendto, so the round trip includes the send.
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    const auto* target = reinterpret_cast<const sockaddr*>(&to);
    if (::sendto(fd, packet.data(), packet.size(), 0, target, sizeof to) < 0) {
        reply.status = sendStatus(errno);
        return 0;
    }

    // The buffer holds 65536 bytes, enough for any IPv4 packet.
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        // The remaining time is rounded up, so a sub-millisecond remainder still waits 1 ms. A
        // timeoutMs of 0 breaks here on the first pass and reports a time-out after sending.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd waiting{fd, POLLIN, 0};
        // The wait is capped at INT_MAX milliseconds, as poll takes an int.
        const int ready = ::poll(&waiting, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        // An interrupted poll goes round again with the remaining time worked out afresh.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            reply.status = IP_GENERAL_FAILURE;
            return 0;
        }
        if (ready == 0)
            break;

        Outcome outcome;
        // On a datagram socket, POLLERR means an error is queued, and the queue is read before any
        // normal data.
        if (datagram && (waiting.revents & POLLERR) != 0) {
            outcome = readErrorQueue(fd, request, buffer);
        } else if (datagram) {
            outcome = readDatagram(fd, request, buffer);
        } else {
            // A failed or empty recv leaves the outcome Unrelated, and the loop keeps waiting.
            const ssize_t size = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (size > 0)
                outcome = readRaw(request, buffer.data(), std::size_t(size));
        }

        // An unreachable answer still returns 0, but with the offender's address and the mapped
        // status written into reply.
        if (outcome.kind == Outcome::Unreachable) {
            reply.address = outcome.from;
            reply.status = outcome.status;
            return 0;
        }
        if (outcome.kind == Outcome::Echoed) {
            reply.address = outcome.from;
            reply.status = IP_SUCCESS;
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            reply.roundTripTime = static_cast<std::int32_t>(elapsed.count());
            reply.dataSize = requestSize;
            reply.reserved = 0;
            // dataPointer is the 28-byte offset of the data area. The data copied there is the
            // request's payload, which isOurEcho already found equal to the reply's.
            reply.dataPointer = header;
            reply.ttl = outcome.ttl;
            reply.tos = outcome.tos;
            reply.flags = 0;
            reply.optionsSize = 0;
            reply.optionsData = 0;
            if (requestSize > 0)
                std::memcpy(reply.data, payload, requestSize);
            return 1;
        }
    }
    // The deadline passed without a matching answer.
    reply.status = IP_REQ_TIMED_OUT;
    return 0;
}

}  // namespace platform::net
