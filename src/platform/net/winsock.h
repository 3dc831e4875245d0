#pragma once

#include <cstdint>

// Windows Sockets start-up and clean-up. Sockets need no start-up here; the shim keeps the count and
// the answers the Windows 1.1 interface gives, so callers check them the same way.
namespace platform::net {

constexpr int SOCKET_ERROR = -1;
constexpr int WSAEFAULT = 10014;
constexpr int WSAVERNOTSUPPORTED = 10092;

struct WSAData {
    std::uint16_t wVersion = 0;  // granted version: major in the low byte, minor in the high byte
    std::uint16_t wHighVersion = 0;
    char szDescription[257] = {};
    char szSystemStatus[129] = {};
    std::uint16_t iMaxSockets = 0;
    std::uint16_t iMaxUdpDg = 0;
};

// Grants version 1.1 for any request of 1.1 or later and counts the start-up; returns 0, or
// WSAVERNOTSUPPORTED for an older request, WSAEFAULT without data.
int WSAStartup(std::uint16_t versionRequested, WSAData* data);
// Undoes one start-up: 0, or SOCKET_ERROR when nothing was started.
int WSACleanup();
// Start-ups not yet cleaned up.
int startupCount();

}  // namespace platform::net
