// The KCP answer buffer, split at FS into the fields the download shows.
#include "harness.h"

#include "payment/kcp.h"
#include "platform/error.h"
#include "platform/vendor/library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // The first two input bytes become the library's signed 16-bit return code.
    const auto result = qint16(input.word());
    // A zeroed 1024-byte answer buffer, into which up to 1025 input bytes are written from its
    // start.
    QByteArray buffer = platform::vendor::ZeroBuffer(1024);
    const QByteArrayView written = input.rest().first(std::min<qsizetype>(input.rest().size(), 1025));
    buffer.replace(0, written.size(), written.toByteArray());
    const QString response = platform::vendor::FromBuffer(buffer, 1024);
    try {
        // A result of 0 must show the response unchanged; any other result must show shorter text
        // or throw.
        const QString shown = KcpAnswerText(response, result);
        if (result == 0)
            FUZZ_CHECK(shown == response);
        else
            FUZZ_CHECK(shown.size() < response.size());
    } catch (const platform::RuntimeError&) {
        // Only a nonzero result may raise a RuntimeError.
        FUZZ_CHECK(result != 0);
    }
    return 0;
}
