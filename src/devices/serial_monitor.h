#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <span>

// What the serial-port tester's monitor knows beside the window: the bytes typed as hex, the line end
// added to a send, and the log lines that show every byte sent and received.

// The line end a send gets after its text.
enum class LineEnd { None, Cr, Lf, CrLf };

struct LineEndChoice {
    LineEnd lineEnd;
    const char* caption;
    const char* bytes;
};

// The choices in the order the window offers them; the first is the default.
std::span<const LineEndChoice> LineEndChoices();
QByteArray LineEndBytes(LineEnd lineEnd);

// Bytes typed as hex: values separated by spaces, tabs, line breaks or commas, each "1B" or "0x1B"; a
// single digit is one byte ("A" is 0A) and a longer run of digits is read two at a time ("1B400A").
// Anything else throws platform::RuntimeError naming the value and its place.
QByteArray ParseHexBytes(const QString& text);

// Which way the bytes of a log entry went.
enum class Traffic { Sent, Received, Discarded };

// Bytes shown per log line.
constexpr int kMonitorBytesPerLine = 8;

// The log lines of one burst: the time with milliseconds and the direction on the first line, then the
// bytes in hex with their printable ASCII beside them, kMonitorBytesPerLine to a line.
QStringList FormatTrafficLines(const QDateTime& when, Traffic traffic, const QByteArray& bytes);

// A log line of an event on the port (opened, closed) at that time.
QString FormatEventLine(const QDateTime& when, const QString& what, const QString& detail);
