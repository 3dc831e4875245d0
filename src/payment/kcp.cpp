/*
 * Downloads the KCP terminal data. It frames a request from the business and terminal numbers and
 * hands it, with the host and port, to KCPDataProcPos in KCPDLL. The library fills a zeroed
 * 1024-byte buffer, and KcpAnswerText of that buffer goes to the message form. The library's
 * result, passed through Low16, decides whether the whole answer or two fields of it are shown.
 */
#include "payment/kcp.h"

#include "common/message_form.h"
#include "common/text_functions.h"
#include "common/trap.h"
#include "platform/error.h"
#include "platform/vendor/library.h"

using namespace platform::vendor;

namespace {

using KCPDataProcPos = int(BRELUD_VENDOR_CALL*)(const char* host, int port, const char* request,
                                                char* response);

constexpr QChar kStx(0x02);
constexpr QChar kEtx(0x03);
constexpr QChar kFs(0x1C);
constexpr int kResponseSize = 1024;

QString Request(const VanTaskInputs& inputs) {
    // Joined with FS, the ETX is a field of its own. For business number B and terminal T the text
    // is STX P001 FS 9900 FS B FS FS T FS FS ETX. Only the terminal number is trimmed.
    const QStringList fields = {
        QString(kStx) + QStringLiteral("P001"),
        QStringLiteral("9900"),
        inputs.businessNumber,
        QString(),
        TrimSpaces(inputs.terminalNumber),
        QString(),
        QString(kEtx),
    };
    return fields.join(kFs);
}

}  // namespace

QString KcpAnswerText(const QString& response, qint16 result) {
    if (result == 0)
        return response;
    const QStringList fields = response.split(kFs);
    // Fields count from 0, so 16 are needed to reach field 15. The text shown is field 14, a CR
    // LF, then field 15 up to but not including its ETX.
    if (fields.size() < 16)
        throw platform::subscriptOutOfRange();
    const qsizetype end = fields[15].indexOf(kEtx);
    if (end < 0)
        throw platform::RuntimeError(QStringLiteral("프로시저 호출 또는 인수가 잘못되었습니다."), 5);
    return fields[14] + QStringLiteral("\r\n") + fields[15].left(end);
}

void KcpDownload(const VanTaskInputs& inputs) {
    Trap([&] {
        const QByteArray host = AnsiString(QString::fromLatin1(kKcpHost));
        const QByteArray request = AnsiString(Request(inputs));
        QByteArray response = ZeroBuffer(kResponseSize);

        Library library(QStringLiteral("KCPDLL"));
        const qint16 result = Low16(library.function<KCPDataProcPos>("KCPDataProcPos")(
            host.constData(), kKcpPort, request.constData(), response.data()));

        ShowMessage(KcpAnswerText(FromBuffer(response, kResponseSize), result));
    });
}
