#pragma once

#include <QByteArray>
#include <QString>

// The one place where text meets the Korean Windows ANSI code page. Files, fixed-width fields and
// vendor arguments are CP949; everything in memory is Unicode.
namespace platform::text {

// A character CP949 cannot hold becomes "?" (one byte), as Windows does.
QByteArray toCp949(QStringView text);
QString fromCp949(QByteArrayView bytes);

// Bytes one character (a code point, a surrogate pair counting as one) takes in CP949: 1 or 2.
int cp949Width(char32_t codePoint);

}  // namespace platform::text
