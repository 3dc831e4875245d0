#include "common/conversions.h"

#include "platform/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

// What the classic conversions accept, and what we chose where they are vague:
// - spaces and tabs around the number; no thousands separators, currency signs or parentheses;
// - "." is the decimal point whatever the locale, as on Korean Windows;
// - "&H"/"&O" (any case, no sign) read the digits as an unsigned bit pattern of at most 32 bits, which
//   is then taken as a signed 32-bit value ("&HFFFFFFFF" is -1). ToInteger reads a pattern of at most
//   16 bits as a signed 16-bit value instead ("&HFFFF" is -1, "&H8000" is -32768), like the classic
//   integer conversion; a wider pattern must then fit 16 bits as a 32-bit value.
namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return QStringView(text).mid(begin, end - begin);
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

struct Number {
    double value = 0;
    // Set for "&H"/"&O" text: the bit pattern as written.
    std::optional<quint32> pattern;
};

quint32 parsePattern(QStringView digits, int base) {
    if (digits.isEmpty())
        throw platform::typeMismatch();
    quint64 value = 0;
    bool tooWide = false;
    for (QChar c : digits) {
        const char16_t lower = c.toLower().unicode();
        int digit = base;
        if (isDigit(c))
            digit = lower - u'0';
        else if (lower >= u'a' && lower <= u'f')
            digit = lower - u'a' + 10;
        if (digit >= base)
            throw platform::typeMismatch();
        value = value * quint64(base) + quint64(digit);
        tooWide = tooWide || value > std::numeric_limits<quint32>::max();
        value &= std::numeric_limits<quint32>::max();
    }
    if (tooWide)
        throw platform::overflowError();
    return quint32(value);
}

// Decimal: [sign] digits [. digits] [E [sign] digits], at least one digit before the exponent.
double parseDecimal(QStringView s) {
    qsizetype i = 0;
    const qsizetype size = s.size();
    QByteArray ascii;
    ascii.reserve(size);
    auto take = [&] { ascii += char(s[i++].unicode()); };
    if (i < size && (s[i] == u'+' || s[i] == u'-'))
        take();
    // The decimal order of magnitude, for telling an overflow from an underflow below.
    qint64 mantissaDigits = 0;
    qint64 integerOrder = 0;
    qint64 leadingFractionZeros = 0;
    bool nonZeroSeen = false;
    while (i < size && isDigit(s[i])) {
        nonZeroSeen = nonZeroSeen || s[i] != u'0';
        integerOrder += nonZeroSeen ? 1 : 0;
        take();
        ++mantissaDigits;
    }
    if (i < size && s[i] == u'.') {
        take();
        while (i < size && isDigit(s[i])) {
            nonZeroSeen = nonZeroSeen || s[i] != u'0';
            leadingFractionZeros += nonZeroSeen ? 0 : 1;
            take();
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        throw platform::typeMismatch();
    qint64 exponent = 0;
    if (i < size && (s[i] == u'e' || s[i] == u'E')) {
        take();
        bool negative = false;
        if (i < size && (s[i] == u'+' || s[i] == u'-')) {
            negative = s[i] == u'-';
            take();
        }
        int exponentDigits = 0;
        while (i < size && isDigit(s[i])) {
            exponent = std::min<qint64>(exponent * 10 + (s[i].unicode() - u'0'), 1'000'000'000);
            take();
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            throw platform::typeMismatch();
        exponent = negative ? -exponent : exponent;
    }
    if (i != size)
        throw platform::typeMismatch();

    // from_chars does not take a leading "+".
    const char* first = ascii.constData() + (ascii.startsWith('+') ? 1 : 0);
    const char* last = ascii.constData() + ascii.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        const qint64 order = (integerOrder > 0 ? integerOrder : -leadingFractionZeros) + exponent;
        if (order > 0)
            throw platform::overflowError();
        return 0.0;  // too small to hold
    }
    if (error != std::errc() || end != last)
        throw platform::typeMismatch();
    if (!std::isfinite(value))
        throw platform::overflowError();
    return value == 0 ? 0.0 : value;  // no negative zero
}

Number parse(const QString& text) {
    const QStringView s = trimmed(text);
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar prefix = s[1].toUpper();
        if (prefix == u'H' || prefix == u'O') {
            const quint32 pattern = parsePattern(s.mid(2), prefix == u'H' ? 16 : 8);
            return {double(qint32(pattern)), pattern};
        }
    }
    return {parseDecimal(s), std::nullopt};
}

// Half to even, independent of the floating-point rounding mode.
double roundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

template <typename Int>
Int toInt(double value) {
    const double rounded = roundHalfEven(value);
    using Limits = std::numeric_limits<Int>;
    if (rounded < double(Limits::min()) || rounded > double(Limits::max()))
        throw platform::overflowError();
    return Int(rounded);
}

}  // namespace

double ToDouble(const QString& text) {
    return parse(text).value;
}

qint32 ToLong(const QString& text) {
    return toInt<qint32>(parse(text).value);
}

qint16 ToInteger(const QString& text) {
    const Number number = parse(text);
    if (number.pattern && *number.pattern <= 0xFFFF)
        return qint16(quint16(*number.pattern));
    return toInt<qint16>(number.value);
}

float ToSingle(const QString& text) {
    const double value = parse(text).value;
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw platform::overflowError();
    return float(value);
}

bool ToBoolean(const QString& text) {
    const QStringView s = trimmed(text);
    if (s.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    return ToDouble(text) != 0;
}

QString FormatDigits(const QString& text, int width) {
    // An empty field is the common case; the exception that would say it is no number costs more.
    if (trimmed(text).isEmpty())
        return text;
    double value = 0;
    try {
        value = ToDouble(text);
    } catch (const platform::RuntimeError&) {
        return text;
    }
    const double rounded = std::round(value);
    const QString digits = QString::number(std::fabs(rounded), 'f', 0).rightJustified(width, u'0');
    return rounded < 0 ? QStringLiteral("-") + digits : digits;
}
