#pragma once

#include <cstddef>
#include <cstdint>

// One ICMP echo with the calling convention and the reply record of the Windows echo call, so the
// ping code reads the same on every system.
namespace platform::net {

// IP status values of the Windows echo call.
constexpr std::int32_t IP_SUCCESS = 0;
constexpr std::int32_t IP_DEST_NET_UNREACHABLE = 11002;
constexpr std::int32_t IP_DEST_HOST_UNREACHABLE = 11003;
constexpr std::int32_t IP_DEST_PROT_UNREACHABLE = 11004;
constexpr std::int32_t IP_DEST_PORT_UNREACHABLE = 11005;
constexpr std::int32_t IP_REQ_TIMED_OUT = 11010;
constexpr std::int32_t IP_GENERAL_FAILURE = 11050;

// The Windows echo-reply layout followed by room for the echoed data: 278 bytes, little-endian, packed.
#pragma pack(push, 1)
struct EchoReply {
    // Replier's address, first octet in the lowest byte (the in_addr value on a little-endian machine).
    std::uint32_t address;
    std::int32_t status;
    std::int32_t roundTripTime;  // milliseconds
    std::uint16_t dataSize;
    std::uint16_t reserved;
    // Where the echoed data lies: its offset from the start of the record, since 32 bits cannot hold a
    // pointer on a 64-bit machine.
    std::uint32_t dataPointer;
    std::uint8_t ttl;
    std::uint8_t tos;
    std::uint8_t flags;
    std::uint8_t optionsSize;
    std::uint32_t optionsData;
    std::uint8_t data[250];
};
#pragma pack(pop)
static_assert(sizeof(EchoReply) == 278, "EchoReply must keep the 278-byte layout");
static_assert(offsetof(EchoReply, data) == 28);

// Sends one echo request carrying `requestData` to `address` (first octet in the lowest byte) and waits
// at most `timeoutMs` for the answer. Returns 1 when the echo came back, with the reply filled in;
// 0 otherwise, with the status written into `reply` when there is one to report.
// Writes nothing and sends nothing for address 0, for a request that does not fit the reply
// (`replySize` bounds the data area too), or when this process may open no ICMP socket at all.
std::uint32_t IcmpSendEcho(std::uint32_t address, const void* requestData, std::uint16_t requestSize,
                           EchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs);

}  // namespace platform::net
