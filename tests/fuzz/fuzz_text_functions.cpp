// The byte-measured string functions of fixed-width vendor fields and the telephone formatter.
#include "harness.h"

#include "common/text_functions.h"
#include "platform/text/cp949.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const auto start = qint16(input.word());
    const auto length = qint16(input.word());
    const quint8 choice = input.byte();
    const QString mode = QString::number(choice % 5);  // "0" and "1" stand for any other mode text
    const QString text = fuzz::text(input.rest(), choice / 5);

    // The count is the bytes the encoder makes, as fields are measured against what the library gets.
    const qint16 bytes = GetByteLength(text);
    FUZZ_CHECK(bytes >= 0);
    FUZZ_CHECK(bytes == std::min<qsizetype>(platform::text::toCp949(text).size(), 32767));

    // Characters cut by an edge of the window are taken whole by the mode's rule, at most one per edge.
    const QString window = CutByteWindow(text, start, length, mode);
    const int slack = mode == u"4" ? 0 : mode == u"2" || mode == u"3" ? 1 : 2;
    FUZZ_CHECK(GetByteLength(window) <= std::max(0, int(length)) + slack);
    FUZZ_CHECK(window.size() <= text.size());

    const QString trimmed = TrimNull(text);
    FUZZ_CHECK(!trimmed.contains(QChar(u'\0')));
    FUZZ_CHECK(trimmed == TrimSpaces(trimmed));

    const QString phone = FormatPhoneNumber(text);
    qsizetype digits = 0;
    for (QChar c : text)
        digits += c >= u'0' && c <= u'9';
    FUZZ_CHECK(phone.size() - phone.count(u'-') == digits);
    for (QChar c : phone)
        FUZZ_CHECK((c >= u'0' && c <= u'9') || c == u'-');

    const qint32 high = HiByte(start);
    const qint32 low = LoByte(start);
    FUZZ_CHECK(high >= 0 && high <= 255 && low >= 0 && low <= 255);
    return 0;
}
