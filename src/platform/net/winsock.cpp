/*
 * Keeps a count of Windows Sockets start-ups in one atomic counter. WSAStartup fills the caller's
 * WSAData with fixed 1.1 answers and adds one; WSACleanup takes one away but never goes below
 * zero.
 */
#include "platform/net/winsock.h"

#include <atomic>
#include <cstring>

namespace platform::net {

namespace {
std::atomic<int> startups{0};
constexpr std::uint16_t kVersion11 = 0x0101;
}  // namespace

int WSAStartup(std::uint16_t versionRequested, WSAData* data) {
    if (data == nullptr)
        return WSAEFAULT;
    // The low byte is the major version and the high byte the minor: 0x0202 asks for 2.2 and is
    // granted 1.1, while 0x0001 asks for 1.0 and is refused.
    const int major = versionRequested & 0xff;
    const int minor = versionRequested >> 8;
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;

    *data = WSAData{};
    data->wVersion = kVersion11;
    data->wHighVersion = kVersion11;
    std::strcpy(data->szDescription, "WinSock 1.1");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = 32767;
    data->iMaxUdpDg = 65467;
    ++startups;
    return 0;
}

int WSACleanup() {
    int count = startups.load();
    while (count > 0) {
        if (startups.compare_exchange_weak(count, count - 1))
            return 0;
    }
    return SOCKET_ERROR;
}

int startupCount() {
    return startups.load();
}

}  // namespace platform::net
