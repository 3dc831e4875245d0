/*
 * Pings one address. ParseIPv4 turns the dotted text into the byte order the echo call reads, and
 * StartSockets and StopSockets bracket the call with Winsock start-up and clean-up. PingHost turns
 * the outcome into a reply time or a negated status. Each socket helper reports its own failure in
 * a message box and returns false.
 */
#include "common/ping.h"

#include "common/conversions.h"
#include "common/text_functions.h"
#include "platform/error.h"
#include "platform/net/winsock.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

constexpr std::uint16_t kVersionRequested = 257;  // 1.1
constexpr int kMinimumSockets = 1;
constexpr std::uint32_t kTimeoutMs = 200;

void showBox(platform::ui::MessageIcon icon, const QString& text) {
    // The standard message box is titled with the application's name when no title is given.
    platform::ui::messageBox(nullptr, icon, platform::ui::MessageButtons::Ok,
                             QCoreApplication::applicationName(), text);
}

}  // namespace

qint32 PingHost(const QString& address, EchoReply& reply) {
    // Sent as nine bytes: sizeof less one leaves the terminating zero out.
    static const char request[] = "Echo This";
    const qint32 value = ParseIPv4(address);
    StartSockets();
    qint32 result;
    if (platform::net::IcmpSendEcho(static_cast<quint32>(value), request, sizeof request - 1, reply,
                                    sizeof(EchoReply), kTimeoutMs) != 0) {
        result = reply.roundTripTime;
    } else {
        // The caller's record may hold any status; negate without overflowing.
        result = static_cast<qint32>(0u - static_cast<quint32>(reply.status));
    }
    StopSockets();
    return result;
}

qint32 ParseIPv4(const QString& text) {
    const QStringList parts = text.split(u'.');
    // A fifth part throws before the count check, so "1.2.3.4.5" fails while "1.2.3" quietly gives
    // 0.
    if (parts.size() > 4)
        throw platform::subscriptOutOfRange();
    if (parts.size() != 4)
        return 0;
    quint32 value = 0;
    // Each part keeps its low byte (a negative one that of its two's complement); the first part ends up
    // in the lowest byte, the order the echo call reads.
    for (qsizetype i = 0; i < 4; ++i) {
        const auto lowByte = static_cast<quint32>(ToLong(parts[i])) & 0xffu;
        value |= lowByte << (8 * i);
    }
    return static_cast<qint32>(value);
}

bool StartSockets() {
    using platform::ui::MessageIcon;
    platform::net::WSAData data;
    if (platform::net::WSAStartup(kVersionRequested, &data) != 0) {
        showBox(MessageIcon::None, QStringLiteral("Windows Sockets for 32 bit Windows environments is not "
                                                  "successfully responding."));
        return false;
    }
    // Winsock keeps the major version in the low byte of wVersion and the minor in the high byte;
    // 0x0202 reads as 2.2 and passes.
    const qint32 major = LoByte(static_cast<qint16>(data.wVersion));
    const qint32 minor = HiByte(static_cast<qint16>(data.wVersion));
    if (major < 1 || (major == 1 && minor < 1)) {
        showBox(MessageIcon::Exclamation,
                QStringLiteral("Windows Sockets Version %1.%2 is not supported by Windows Sockets for 32 bit "
                               "Windows environments.")
                    .arg(major)
                    .arg(minor));
        return false;
    }
    // kMinimumSockets only words the message; the test itself accepts one socket or more.
    if (data.iMaxSockets > 0)
        return true;
    const QString text = QStringLiteral("This application requires a minimum of %1 supported sockets.");
    showBox(MessageIcon::Exclamation, text.arg(kMinimumSockets));
    return false;
}

bool StopSockets() {
    const int result = platform::net::WSACleanup();
    if (result == 0)
        return true;
    showBox(platform::ui::MessageIcon::Exclamation,
            QStringLiteral("Windows Sockets error %1 occurred in Cleanup.").arg(result));
    return false;
}
