#include "common/text_functions.h"

#include "platform/text/cp949.h"

#include <algorithm>
#include <limits>

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The UTF-16 units of the character at `index` and its CP949 width. A surrogate pair is one character;
// a lone surrogate stands alone and becomes "?". It never reaches the encoder, which would keep it
// pending and miscount the next character.
struct Character {
    qsizetype units;
    int width;
};

Character characterAt(const QString& text, qsizetype index) {
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return {2, platform::text::cp949Width(QChar::surrogateToUcs4(c, text[index + 1]))};
    if (c.isSurrogate())
        return {1, 1};
    return {1, platform::text::cp949Width(c.unicode())};
}

}  // namespace

QString TrimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString TrimNull(const QString& text) {
    return TrimSpaces(QString(text).remove(QChar(u'\0')));
}

QString FormatPhoneNumber(const QString& text) {
    QString d;
    for (QChar c : text) {
        if (isAsciiDigit(c))
            d += c;
    }
    const auto group = [&d](std::initializer_list<int> sizes) {
        QString result;
        qsizetype at = 0;
        for (int size : sizes) {
            if (at > 0)
                result += u'-';
            result += d.mid(at, size);
            at += size;
        }
        return result;
    };
    switch (d.size()) {
    case 7: return group({3, 4});
    case 8: return group({4, 4});
    case 9: return group({2, 3, 4});
    case 10: return d.startsWith(u"02") ? group({2, 4, 4}) : group({3, 3, 4});
    case 11: return group({3, 4, 4});
    default: return d;
    }
}

// The classic count is a 16-bit integer whose overflow was skipped as an ignored error, leaving it stuck
// at 32766 or 32767. We saturate at 32767: never a negative or wrapped count, and a caller comparing
// against a field width still sees "too long".
qint16 GetByteLength(const QString& text) {
    constexpr int limit = std::numeric_limits<qint16>::max();
    int total = 0;
    for (qsizetype i = 0; i < text.size() && total < limit;) {
        const Character c = characterAt(text, i);
        total += c.width;
        i += c.units;
    }
    return qint16(std::min(total, limit));
}

QString CutByteWindow(const QString& text, qint16 start, qint16 length, const QString& mode) {
    // In int: start + length can pass the 16-bit range, and the walk must not wrap.
    const int first = start;
    const int end = first + length;
    QString result;
    int n = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Character c = characterAt(text, i);
        n += c.width;
        bool take;
        if (c.width == 1)
            take = first <= n && n < end;
        else if (mode == u"2")
            take = first < n && n <= end;
        else if (mode == u"3")
            take = first <= n && n < end;
        else if (mode == u"4")
            take = first < n && n < end;
        else
            take = first <= n && n <= end;
        if (take)
            result += QStringView(text).mid(i, c.units);
        if (n >= end)
            break;
        i += c.units;
    }
    return result;
}

qint32 HiByte(qint16 value) {
    return (value / 256) & 0xFF;
}

qint32 LoByte(qint16 value) {
    return value & 0xFF;
}
