#pragma once

#include "platform/net/icmp.h"

#include <QString>
#include <QtGlobal>

// BreludPOS_PING: a quick reachability test of the store server, one ICMP echo with a 200 ms wait.

using EchoReply = platform::net::EchoReply;

// Pings the dotted IPv4 address once. Returns the reply time in milliseconds (0 or more) when the echo
// came back, otherwise minus the status the reply holds afterwards: the status of the failure or,
// when nothing was written (address 0, no right to ping), whatever the caller's record held.
// Throws platform::RuntimeError when the address has more than four parts or a part is not a number.
qint32 PingHost(const QString& address, EchoReply& reply);

// The address value for the echo: parts a.b.c.d give a + 256b + 65536c + 16777216d as a signed 32-bit
// number, each part reduced to its low byte. A text of fewer than four parts gives 0; more than four
// throws a subscript error, a part that is not a number (or empty) a conversion error.
qint32 ParseIPv4(const QString& text);

// Start and clean up Windows Sockets around a ping; false after a message box.
bool StartSockets();
bool StopSockets();
