// The nine answer fields the KMPS library leaves in its buffers, whatever bytes they hold.
#include "harness.h"

#include "payment/kmps.h"
#include "platform/vendor/library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    QByteArrayView rest = input.rest();
    std::array<QByteArray, 9> answer;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        // The buffer as the program hands it over, then what the library wrote over it, terminator
        // included when it wrote that far.
        answer[i] = platform::vendor::SpaceBuffer(kKmpsAnswerSizes[i]);
        const qsizetype written = std::min<qsizetype>(rest.size(), answer[i].size());
        answer[i].replace(0, written, rest.first(written).toByteArray());
        rest = rest.sliced(written);
    }
    const QString text = KmpsAnswerText(answer);
    FUZZ_CHECK(text.startsWith(QStringLiteral("다운로드가 정상적으로 처리 되었습니다.\r\n\r\n")));
    FUZZ_CHECK(text.endsWith(QStringLiteral("]\r\n")));
    FUZZ_CHECK(!text.contains(QChar(u'\0')));
    return 0;
}
