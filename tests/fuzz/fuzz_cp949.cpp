// The one encoder and decoder between Unicode and CP949 bytes of files and vendor libraries.
#include "harness.h"

#include "platform/text/cp949.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 how = input.byte();
    using namespace platform::text;

    // Bytes from a file: every byte is read, none is lost from the count of characters.
    const QString decoded = fromCp949(input.rest());
    FUZZ_CHECK(decoded.size() <= input.rest().size());

    // Any text: one or two bytes a character, exactly as the widths say; once through, it stays put.
    const QString text = fuzz::text(input.rest(), how);
    const QByteArray encoded = toCp949(text);
    qsizetype widths = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            widths += cp949Width(QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            widths += text[i].isSurrogate() ? 1 : cp949Width(text[i].unicode());
        }
    }
    FUZZ_CHECK(encoded.size() == widths);
    const QString once = fromCp949(encoded);
    FUZZ_CHECK(toCp949(once) == encoded);
    FUZZ_CHECK(fromCp949(toCp949(once)) == once);
    return 0;
}
