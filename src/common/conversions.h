#pragma once

#include <QString>
#include <QtGlobal>

// Text-to-number and text-to-Boolean conversions that behave like the classic Windows ones the stored
// settings were written for: surrounding spaces allowed, optional sign, decimal digits with an optional
// fraction and exponent ("&H" and "&O" prefixes for hexadecimal and octal), integers rounded half to
// even. Anything else throws platform::RuntimeError: a type mismatch, or an overflow when the value does
// not fit.
double ToDouble(const QString& text);
qint32 ToLong(const QString& text);
qint16 ToInteger(const QString& text);
// Single precision: a value beyond its range (about 3.4e38) is an overflow; a tiny one becomes 0.
float ToSingle(const QString& text);
// "True"/"False" in any letter case, or a number (0 is false, anything else true).
bool ToBoolean(const QString& text);

// The classic Format with a mask of zeros: a number is rounded half away from zero and zero-filled to
// at least `width` digits ("7" with width 2 is "07", "-7" with width 3 is "-007"); any other text,
// the empty text included, is returned as it is.
QString FormatDigits(const QString& text, int width);
