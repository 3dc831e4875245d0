#pragma once

#include <QString>
#include <QtGlobal>

// BreludPOS_Function: texts of payment libraries, the store's telephone number and fixed-width fields
// measured in CP949 bytes (a Hangul syllable is two bytes, a character CP949 lacks is one "?").

// The classic Trim: removes spaces, and only spaces, at both ends.
QString TrimSpaces(const QString& text);

// Drops every NUL wherever it stands, then the spaces at both ends.
QString TrimNull(const QString& text);

// Keeps the digits and groups them with "-" by their count (02-123-4567, 010-1234-5678, ...);
// a count without a grouping gives the digits alone.
QString FormatPhoneNumber(const QString& text);

// CP949 bytes of the text, saturating at 32767 for longer texts.
qint16 GetByteLength(const QString& text);

// The characters whose bytes fall in the window of `length` bytes from the 1-based byte `start`. A
// Hangul character cut by an edge is taken by mode: "2" keeps one cut by the end, "3" one cut by the
// start, "4" neither, anything else both.
QString CutByteWindow(const QString& text, qint16 start, qint16 length, const QString& mode);

// Bits 8 to 15 (the quotient by 256 truncated toward zero, masked) and bits 0 to 7 of a 16-bit value.
qint32 HiByte(qint16 value);
qint32 LoByte(qint16 value);
