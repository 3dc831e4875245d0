// The 1024-byte answers of the STAR VAN and SPC IC libraries, read at their fixed positions.
#include "harness.h"

#include "common/text_functions.h"
#include "payment/star_spc.h"
#include "platform/vendor/library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 task = input.byte();
    QByteArray buffer = platform::vendor::ZeroBuffer(1024);
    const QByteArrayView written = input.rest().first(std::min<qsizetype>(input.rest().size(), 1025));
    buffer.replace(0, written.size(), written.toByteArray());
    const QString response = platform::vendor::FromBuffer(buffer, 1024);
    QString shown;
    if (task % 2 == 0) {
        shown = StarOpeningText(response);
        // The box stops at a NUL, so only an answer without one in its status and reason shows them whole.
        if (!CutByteWindow(response, 1, 74, QString()).contains(QChar(u'\0')))
            FUZZ_CHECK(shown == QStringLiteral("단말기 개시 거래 성공") ||
                       shown.endsWith(QStringLiteral("단말기 개시 거래를 실패 했습니다.")));
    } else {
        const QString success = QStringLiteral("다운로드 성공");
        const QString failure = QStringLiteral("다운로드 실패");
        shown = SpcAnswerText(response, success, failure);
        FUZZ_CHECK(shown.startsWith(success) || shown.startsWith(failure));
    }
    FUZZ_CHECK(!shown.contains(QChar(u'\0')));
    return 0;
}
