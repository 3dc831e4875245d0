/*
 * Runs the setup exchanges with two vendor libraries: SvkPos for the STAR VAN business opening,
 * and SpcnVirtualDll for the SPC IC virtual terminal's download and mutual authentication. Each
 * request goes out at the start of a 1024-byte space-filled buffer. The answer comes back in a
 * zeroed buffer of the same size and is read back as text. The library is loaded by name inside
 * Trap for that one call. SpcAnswerText and StarOpeningText turn an answer into the text that
 * ShowBox displays, so that parsing can be checked without the libraries.
 */
#include "payment/star_spc.h"

#include "common/text_functions.h"
#include "common/trap.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/vendor/library.h"

#include <QApplication>
#include <limits>

using namespace platform::vendor;

namespace {

using svk_POS_SIGN = int(BRELUD_VENDOR_CALL*)(const char* request, unsigned char* signData, qint16 signLength,
                                              char* response);
using SpcnVirtualPosS = int(BRELUD_VENDOR_CALL*)(const char* host, qint32 port, const char* request,
                                                 char* response);

// Request and response buffers share this size, and FromBuffer reads the response back with the
// same count.
constexpr int kBufferSize = 1024;
// The SPC IC virtual terminal runs on this PC.
constexpr char kSpcHost[] = "127.0.0.1";
constexpr qint32 kSpcPort = 19011;

// The request at the start of a space-filled buffer; a longer one keeps only the whole characters that
// fit, so no half of a Hangul syllable reaches the library.
QByteArray RequestBuffer(const QString& request) {
    // Spaces stay after the request: a 10-byte request leaves bytes 10 to 1023 as spaces.
    QByteArray buffer = SpaceBuffer(kBufferSize);
    const QByteArray bytes = AnsiString(CutByteWindow(request, 1, kBufferSize, QStringLiteral("3")));
    buffer.replace(0, bytes.size(), bytes);
    return buffer;
}

// The system box ends its text at the first NUL; pass only what it shows.
QString UpToNul(const QString& text) {
    // Example: "AB\0CD" becomes "AB", and text without a NUL passes through whole.
    const qsizetype end = text.indexOf(QChar(u'\0'));
    return end < 0 ? text : text.left(end);
}

void ShowBox(const QString& text) {
    platform::ui::messageBox(QApplication::activeWindow(), platform::ui::MessageIcon::Information,
                             platform::ui::MessageButtons::Ok, QStringLiteral("MESSAGE"), UpToNul(text));
}

void SpcExchange(const QString& request, const QString& successText, const QString& failureText) {
    Trap([&] {
        const QByteArray host = AnsiString(QString::fromLatin1(kSpcHost));
        const QByteArray requestBuffer = RequestBuffer(request);
        QByteArray responseBuffer = ZeroBuffer(kBufferSize);

        Library library(QStringLiteral("SpcnVirtualDll"));
        // The host and request are passed as raw pointers with no length, so both buffers must
        // live until the call returns.
        const qint32 value = library.function<SpcnVirtualPosS>("SpcnVirtualPosS")(
            host.constData(), kSpcPort, requestBuffer.constData(), responseBuffer.data());
        // This result is narrowed, not cut to its low bits.
        if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
            throw platform::overflowError();
        const qint16 result = qint16(value);

        // A result of 0 or below is a refusal: the number itself is shown and the response buffer
        // is not read.
        if (result < 1) {
            ShowBox(failureText + QStringLiteral("\r\n거절코드 -> ") + QString::number(result));
            return;
        }
        ShowBox(SpcAnswerText(FromBuffer(responseBuffer, kBufferSize), successText, failureText));
    });
}

}  // namespace

// A response shorter than 16 characters yields a shorter or empty code. That code is not "0000",
// so the failure text shows whatever was there.
QString SpcAnswerText(const QString& response, const QString& successText, const QString& failureText) {
    // Characters are counted here, not bytes. With "0051" at characters 13 to 16 the result is
    // failureText, then a line break, then "거절코드 -> 0051".
    const QString code = response.mid(12, 4);
    if (code == u"0000")
        return UpToNul(successText + QStringLiteral("\r\n\r\n") + response.mid(26));
    return UpToNul(failureText + QStringLiteral("\r\n거절코드 -> ") + code);
}

QString StarOpeningText(const QString& response) {
    // An all-space or missing status trims to empty, so it takes the failure path and the text
    // starts with "발생".
    const QString status = TrimSpaces(CutByteWindow(response, 15, 4, QString()));
    if (status == u"0000")
        return QStringLiteral("단말기 개시 거래 성공");
    const QString reason = TrimSpaces(CutByteWindow(response, 23, 52, QString()));
    return UpToNul(status + QStringLiteral("발생\r\n") + reason +
                   QStringLiteral("\r\n단말기 개시 거래를 실패 했습니다."));
}

std::optional<qint16> VAN_STAR::StarPosSign(const QString& request, QByteArray& signData, qint16 signLength,
                                            QString& response) {
    // Stays empty when anything inside Trap throws before the last step, such as a missing library
    // or empty sign data.
    std::optional<qint16> code;
    Trap([&] {
        const QByteArray requestBuffer = RequestBuffer(request);
        QByteArray responseBuffer = ZeroBuffer(kBufferSize);
        // The library is handed signData.data(), so at least one element must exist; the check
        // runs before the library is loaded.
        if (signData.isEmpty())
            throw platform::subscriptOutOfRange();

        Library library(QStringLiteral("SvkPos"));
        const int result = library.function<svk_POS_SIGN>("svk_POS_SIGN")(
            requestBuffer.constData(), reinterpret_cast<unsigned char*>(signData.data()), signLength,
            responseBuffer.data());
        // The response is assigned only after the call returns, so a failed load leaves the
        // caller's string untouched.
        response = FromBuffer(responseBuffer, kBufferSize);
        code = Low16(result);
    });
    return code;
}

void StarBusinessOpening(const VanTaskInputs& inputs) {
    // Only the terminal number is trimmed here; the business number arrives already without
    // dashes.
    const QString request = QStringLiteral("0200") + QStringLiteral("90") +
                            TrimSpaces(inputs.terminalNumber) + inputs.businessNumber;
    // One zero byte passes StarPosSign's empty check, while a sign length of 0 tells the library
    // there is no signature.
    QByteArray signData(1, '\0');
    QString response;
    // A failure was shown inside; its empty result counts as 0 and the empty answer is read on.
    const qint16 result = VAN_STAR::StarPosSign(request, signData, 0, response).value_or(0);
    // Only negative results are treated as errors here. 0 and above, including the 0 given for a
    // failed call, go to StarOpeningText, which reports the status field.
    if (result < 0) {
        ShowBox(QStringLiteral("단말기 개시 거래 실패\r\n오류번호 : ") + QString::number(result));
        return;
    }
    ShowBox(StarOpeningText(response));
}

void SpcVirtualOpening(const VanTaskInputs& inputs) {
    // The terminal number goes untrimmed, directly followed by the dash-free business number.
    SpcExchange(QStringLiteral("DN") + inputs.terminalNumber + inputs.businessNumber,
                QStringLiteral("다운로드 성공"), QStringLiteral("다운로드 실패"));
}

void SpcMutualAuth(const VanTaskInputs& inputs) {
    // Mutual authentication sends only the terminal number after "I1".
    SpcExchange(QStringLiteral("I1") + inputs.terminalNumber, QStringLiteral("상호인증 성공"),
                QStringLiteral("상호인증 실패"));
}
