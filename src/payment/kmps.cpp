/*
 * Runs the KMPS POS download. Six request strings go to FDIK_POSDownload in fdikpos43: the
 * terminal number, the business number and four fixed values. Nine space-filled answer buffers,
 * sized by kKmpsAnswerSizes, go with them. A non-zero result shows only its code, while zero shows
 * KmpsAnswerText. Both appear in an Ok box titled with the application name.
 */
#include "payment/kmps.h"

#include "common/text_functions.h"
#include "common/trap.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/vendor/library.h"

#include <QApplication>
#include <array>

using namespace platform::vendor;

namespace {

using FDIK_POSDownload = int(BRELUD_VENDOR_CALL*)(const char* terminalNumber, const char* constant1,
                                                  const char* productName, const char* constant2,
                                                  const char* businessNumber, const char* version,
                                                  char* printFlag, char* responseCode, char* message,
                                                  char* serialNumber, char* representative,
                                                  char* merchantName, char* merchantAddress,
                                                  char* merchantPhone, char* agencyPhone);

// The nine answer buffers in argument order.
enum Answer { PrintFlag, ResponseCode, Message, Serial, Representative, Name, Address, Phone, AgencyPhone };

// Ties an answer buffer, by its argument position, to its label. Each label opens a bracket that
// KmpsAnswerText closes.
struct AnswerLine {
    Answer field;
    const char16_t* label;
};
// Shown in this order, which is not the argument order.
constexpr AnswerLine kAnswerLines[] = {
    {ResponseCode, u"응답코드=["}, {PrintFlag, u"전표출력 Flag=["}, {Message, u"응답메시지=["},
    {Serial, u"제품일련번호=["},   {Representative, u"대표자명=["}, {Name, u"가맹점명=["},
    {Address, u"가맹점주소=["},    {Phone, u"가맹점전화번호=["},    {AgencyPhone, u"대리점전화번호=["},
};

void showBox(const QString& text) {
    platform::ui::messageBox(QApplication::activeWindow(), platform::ui::MessageIcon::None,
                             platform::ui::MessageButtons::Ok, QCoreApplication::applicationName(), text);
}

}  // namespace

QString KmpsAnswerText(const std::array<QByteArray, 9>& answer) {
    QString text = QStringLiteral("다운로드가 정상적으로 처리 되었습니다.\r\n\r\n");
    // Each line is the label, the trimmed value, "]" and CR LF. A response-code buffer holding
    // 0000 and spaces gives 응답코드=[0000].
    for (const AnswerLine& line : kAnswerLines)
        text += QString::fromUtf16(line.label) +
                TrimNull(FromBuffer(answer[line.field], kKmpsAnswerSizes[line.field])) +
                QStringLiteral("]\r\n");
    return text;
}

void KmpsPosDownload(const VanTaskInputs& inputs) {
    Trap([&] {
        // This array is in argument order, with the business number fifth, between the fixed
        // values.
        const QByteArray request[] = {
            AnsiString(inputs.terminalNumber),       AnsiString(QStringLiteral("000001")),
            AnsiString(QStringLiteral("BRELUDPOS")), AnsiString(QStringLiteral("POSDOWN")),
            AnsiString(inputs.businessNumber),       AnsiString(QStringLiteral("1.0")),
        };
        std::array<QByteArray, 9> answer;
        // Each buffer starts full of spaces at its size, for example 40 for the message, so unused
        // bytes read back as spaces that KmpsAnswerText trims.
        for (std::size_t i = 0; i < answer.size(); ++i)
            answer[i] = SpaceBuffer(kKmpsAnswerSizes[i]);

        Library library(QStringLiteral("fdikpos43"));
        const qint16 result = Low16(library.function<FDIK_POSDownload>("FDIK_POSDownload")(
            request[0].constData(), request[1].constData(), request[2].constData(), request[3].constData(),
            request[4].constData(), request[5].constData(), answer[0].data(), answer[1].data(),
            answer[2].data(), answer[3].data(), answer[4].data(), answer[5].data(), answer[6].data(),
            answer[7].data(), answer[8].data()));

        // Any non-zero result stops here, and none of the answer buffers are shown.
        if (result != 0) {
            showBox(QStringLiteral("POS 다운로드 에러(에러코드 내용은 반드시 매뉴얼 참조바람)[") +
                    QString::number(result) + QStringLiteral("]"));
            return;
        }
        showBox(KmpsAnswerText(answer));
    });
}
