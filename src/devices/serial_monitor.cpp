/*
 * Turns typed hex into bytes, turns bytes into monitor log lines, and keeps the table of line-end
 * choices. ParseHexBytes cuts the text at separators and hands each value, with its place counted
 * from 1, to appendHexValue, which throws on the first bad value. FormatTrafficLines cuts a burst
 * into rows of kMonitorBytesPerLine bytes.
 */
#include "devices/serial_monitor.h"

#include "platform/error.h"

#include <array>

namespace {

// LineEndBytes searches this array, so a LineEnd without an entry gives no bytes.
constexpr std::array kLineEnds = {
    LineEndChoice{LineEnd::None, "없음", ""},
    LineEndChoice{LineEnd::Cr, "CR", "\r"},
    LineEndChoice{LineEnd::Lf, "LF", "\n"},
    LineEndChoice{LineEnd::CrLf, "CR LF", "\r\n"},
};

platform::RuntimeError badHex(const QString& value, int place) {
    return platform::RuntimeError(
        QStringLiteral("HEX로 보낼 %1번째 값 '%2'은(는) 16진수 바이트가 아닙니다.\r\n"
                       "두 자리씩 띄어 쓰세요. 예) 1B 40 0A")
            .arg(place)
            .arg(value),
        13);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isSeparator(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u',';
}

// One value of the typed text, appended to bytes.
void appendHexValue(const QString& value, int place, QByteArray& bytes) {
    // Example: "0x1B" loses its prefix and becomes "1B"; "1B400A" has six digits and gives three
    // bytes; "1B4" and a bare "0x" both fail.
    QStringView digits(value);
    if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    if (digits.isEmpty() || (digits.size() > 1 && digits.size() % 2 != 0))
        throw badHex(value, place);
    for (const QChar c : digits)
        if (hexDigit(c) < 0)
            throw badHex(value, place);
    // A lone digit is the whole byte: "A" gives 0x0A.
    if (digits.size() == 1) {
        bytes.append(char(hexDigit(digits[0])));
        return;
    }
    for (qsizetype i = 0; i < digits.size(); i += 2)
        bytes.append(char(hexDigit(digits[i]) * 16 + hexDigit(digits[i + 1])));
}

QString trafficWord(Traffic traffic) {
    switch (traffic) {
    case Traffic::Sent: return QStringLiteral("송신");
    case Traffic::Received: return QStringLiteral("수신");
    case Traffic::Discarded: return QStringLiteral("버림");
    }
    return {};
}

QString stamp(const QDateTime& when) {
    return when.toString(QStringLiteral("HH:mm:ss.zzz"));
}

}  // namespace

std::span<const LineEndChoice> LineEndChoices() {
    return kLineEnds;
}

QByteArray LineEndBytes(LineEnd lineEnd) {
    for (const LineEndChoice& choice : kLineEnds)
        if (choice.lineEnd == lineEnd)
            return QByteArray(choice.bytes);
    return {};
}

QByteArray ParseHexBytes(const QString& text) {
    QByteArray bytes;
    int place = 0;
    qsizetype start = -1;
    // The loop runs one step past the end so that the last value is closed without a trailing
    // separator. Example: "1B, 40" gives "1B" at place 1 and "40" at place 2; the comma and space
    // are both separators, so no empty value appears between them.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || isSeparator(text[i]);
        if (!end && start < 0)
            start = i;
        if (end && start >= 0) {
            appendHexValue(text.mid(start, i - start), ++place, bytes);
            start = -1;
        }
    }
    return bytes;
}

QStringList FormatTrafficLines(const QDateTime& when, Traffic traffic, const QByteArray& bytes) {
    // A Hangul syllable takes two columns of the monitor's fixed-width font.
    const QString lead = stamp(when) + QStringLiteral("  ") + trafficWord(traffic) + QStringLiteral("  ");
    // The indent of later rows: 12 for the HH:mm:ss.zzz stamp, 2 spaces, 4 for the two-syllable
    // direction word at two columns each, and 2 spaces. It puts the hex of later rows under that
    // of the first.
    const QString follow(12 + 2 + 4 + 2, u' ');
    QStringList lines;
    // Empty bytes give no lines at all.
    for (qsizetype from = 0; from < bytes.size(); from += kMonitorBytesPerLine) {
        const QByteArray part = bytes.mid(from, kMonitorBytesPerLine);
        QString hex;
        QString ascii;
        for (const char byte : part) {
            hex += QStringLiteral("%1 ").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
            // Only printable ASCII from 0x20 to 0x7E shows as itself. Every other byte shows as a
            // dot, including those above 0x7F.
            ascii += byte >= 0x20 && byte < 0x7f ? QChar(QLatin1Char(byte)) : QChar(u'.');
        }
        // The hex is padded to three columns per byte, so a short last row keeps its ASCII aligned
        // with the others. Example: 10 bytes give a row of 8 and a row of 2.
        lines << (from == 0 ? lead : follow) + hex.leftJustified(kMonitorBytesPerLine * 3) + u' ' + ascii;
    }
    return lines;
}

QString FormatEventLine(const QDateTime& when, const QString& what, const QString& detail) {
    return stamp(when) + QStringLiteral("  ") + what + QStringLiteral("  ") + detail;
}
