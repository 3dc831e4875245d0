// The SMATRO work-key exchange: the request built around a typed terminal number, and the work key
// taken out of whatever answer bytes the library returns.
#include "harness.h"

#include "common/text_functions.h"
#include "payment/smatro.h"
#include "platform/error.h"
#include "platform/text/cp949.h"
#include "platform/vendor/library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // mode % 3 picks one of three targets, and mode / 3 picks the text encoding for the first and
    // third.
    const quint8 mode = input.byte();
    if (mode % 3 == 0) {
        const QString terminal = fuzz::text(input.rest(), mode / 3);
        QByteArray message;
        try {
            // A fixed date and time make the built message depend only on the terminal text.
            message = VAN_SMATRO::WorkKeyRequest(terminal, QDate(2024, 1, 31), QTime(13, 45, 10));
        } catch (const platform::RuntimeError&) {
            // Refusal is allowed only when the trimmed terminal's CP949 bytes pass 9999 - 99,
            // since the four-digit prefix can count at most 9999.
            FUZZ_CHECK(platform::text::toCp949(TrimSpaces(terminal)).size() > 9999 - 99);
            return 0;
        }
        // The prefix counts the body's bytes, and the length the library is given is the byte count.
        bool digits = false;
        FUZZ_CHECK(message.size() >= 4 + 99);
        // The flag catches a prefix that is not a number, which toInt would read as 0.
        FUZZ_CHECK(message.left(4).toInt(&digits) == message.size() - 4 && digits);
        FUZZ_CHECK(message.endsWith('\r'));
        FUZZ_CHECK(message.mid(4, 3) == "POS");
        return 0;
    }
    if (mode % 3 == 1) {
        // The count runs from 0 to 1099, so it can pass the 1025-byte buffer and reach the refusal
        // branch.
        const int count = input.word() % 1100;
        QByteArray receive = platform::vendor::ZeroBuffer(1025);
        // Input past 1025 bytes is dropped; the buffer's remaining bytes stay as ZeroBuffer made
        // them.
        const QByteArrayView written = input.rest().first(std::min<qsizetype>(input.rest().size(), 1025));
        receive.replace(0, written.size(), written.toByteArray());
        try {
            const VAN_SMATRO::WorkKey key = VAN_SMATRO::WorkKeyFromAnswer(receive, count);
            // An answer may be read only when the count lies within the buffer; then line1 holds
            // at most 16 CP949 bytes and line2 at most one.
            FUZZ_CHECK(count <= receive.size());
            FUZZ_CHECK(platform::text::toCp949(key.line1).size() <= 16);
            FUZZ_CHECK(platform::text::toCp949(key.line2).size() <= 1);
        } catch (const platform::RuntimeError&) {
            FUZZ_CHECK(count > receive.size());
        }
        return 0;
    }
    // Start and length each run from -100 to 1099: a word of 50 gives -50, so negative, zero and
    // past-the-end windows are all tried.
    const int start = int(input.word() % 1200) - 100;
    const int length = int(input.word() % 1200) - 100;
    const QString text = fuzz::text(input.rest(), mode / 3);
    try {
        const QString part = VAN_SMATRO::MidBytes(text, start, length);
        // MidBytes must succeed exactly when start is at least 1 and length is not negative, and
        // never return more characters than length.
        FUZZ_CHECK(start >= 1 && length >= 0);
        FUZZ_CHECK(part.size() <= length);
    } catch (const platform::RuntimeError&) {
        FUZZ_CHECK(start < 1 || length < 0);
    }
    return 0;
}
