#include "payment/smatro.h"

#include "common/text_functions.h"
#include "platform/error.h"
#include "platform/text/cp949.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "platform/vendor/library.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSaveFile>

using namespace platform::vendor;

namespace {

using SMT_S_ConnSndRcv = int(BRELUD_VENDOR_CALL*)(const char* host, qint32 port, const char* message,
                                                  qint16 messageLength, char* receive);

constexpr int kReceiveSize = 1025;
constexpr QChar kFs(0x1C);
constexpr QChar kCr(0x0D);

// One character per answer byte. A byte of 128 or more alone is no CP949 character; it becomes "?", one
// byte, so the positions of the bytes after it hold.
QString AnswerText(const QByteArray& receive, int count) {
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(receive[i]);
        text += byte < 0x80 ? QChar(byte) : QChar(u'?');
    }
    return text;
}

}  // namespace

QByteArray VAN_SMATRO::WorkKeyRequest(const QString& terminalNumber, QDate date, QTime time) {
    const QString body = QStringLiteral("POS") + QStringLiteral("0240") +
                         QLocale::c().toString(date, u"yyMMdd") + QLocale::c().toString(time, u"HHmmss") +
                         QStringLiteral("90") + QStringLiteral("0191") + kFs + TrimSpaces(terminalNumber) +
                         kFs + QStringLiteral("00") + kFs + QString(37, u' ') + kFs + u'0' + kFs + u'0' +
                         kFs + u'0' + QString(5, kFs) + QString(20, u' ') + kCr;
    // Counted on the bytes the library gets: a character outside CP949 is one "?" there.
    const QByteArray bytes = platform::text::toCp949(body);
    if (bytes.size() > 9999)
        throw platform::overflowError();
    return QByteArray::number(bytes.size()).rightJustified(4, '0') + bytes;
}

VAN_SMATRO::WorkKey VAN_SMATRO::WorkKeyFromAnswer(const QByteArray& receive, int count) {
    if (count < 0 || count > receive.size())
        throw platform::subscriptOutOfRange();
    const QString answer = AnswerText(receive, count);
    return {MidBytes(answer, 45, 16), MidBytes(answer, 43, 1)};
}

namespace {

// Replaces the file only once every byte is written, so a failure leaves the old one whole.
void WriteWorkKeyFile(const QString& line1, const QString& line2) {
    const QByteArray content =
        AnsiString(line1) + QByteArrayLiteral("\r\n") + AnsiString(line2) + QByteArrayLiteral("\r\n");
    QSaveFile file(QDir(platform::ui::programFolder()).filePath(QStringLiteral("스마트로워킹키.TXT")));
    // Unbuffered, so that write() reports what reached the disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw platform::RuntimeError(file.errorString(), 75);
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        throw platform::RuntimeError(file.errorString(), 61);
    }
    if (!file.commit())
        throw platform::RuntimeError(file.errorString(), 61);
}

void ShowBox(platform::ui::MessageIcon icon, const QString& title, const QString& text) {
    platform::ui::messageBox(QApplication::activeWindow(), icon, platform::ui::MessageButtons::Ok, title,
                             text);
}

}  // namespace

QString VAN_SMATRO::MidBytes(const QString& text, int start, std::optional<int> length) {
    if (start < 1 || (length && *length < 0))
        throw platform::RuntimeError(QStringLiteral("프로시저 호출 또는 인수가 잘못되었습니다."), 5);
    const QByteArray bytes = platform::text::toCp949(text);
    const qsizetype from = start - 1;
    if (from >= bytes.size())
        return {};
    const qsizetype available = bytes.size() - from;
    return platform::text::fromCp949(
        QByteArrayView(bytes).sliced(from, length ? qMin<qsizetype>(*length, available) : available));
}

void SmatroWorkKeyDownload(const VanTaskInputs& inputs) {
    try {
        // The date is read first, then the time, each from the clock.
        const QDate date = platform::ui::now().date();
        const QTime time = platform::ui::now().time();
        // The length is the bytes the library reads: counting characters instead would cut the closing CR
        // after a Hangul syllable, or run past the end after a character CP949 lacks.
        const QByteArray message = VAN_SMATRO::WorkKeyRequest(inputs.terminalNumber, date, time);
        const QByteArray host = AnsiString(QString::fromLatin1(kSmatroHost));
        QByteArray receive = ZeroBuffer(kReceiveSize);

        Library library(QStringLiteral("SmartroSign"));
        const qint16 count = Low16(library.function<SMT_S_ConnSndRcv>("SMT_S_ConnSndRcv")(
            host.constData(), kSmatroPort, message.constData(), qint16(message.size()), receive.data()));
        if (count <= 0) {
            // Style 80 sets both the stop and the information flag; the stop sign is the one that tells a
            // failure.
            ShowBox(platform::ui::MessageIcon::Critical, QStringLiteral("워크키 다운로드 실패"),
                    QStringLiteral("워크키 다운로드 실패\r\nERROR : ") + QString::number(count));
            return;
        }
        if (count > kReceiveSize)
            throw platform::subscriptOutOfRange();

        const VAN_SMATRO::WorkKey key = VAN_SMATRO::WorkKeyFromAnswer(receive, count);
        WriteWorkKeyFile(key.line1, key.line2);
        ShowBox(platform::ui::MessageIcon::Information, QStringLiteral("워크키 다운로드 성공"),
                QStringLiteral("워크키 다운로드 성공"));
    } catch (const platform::RuntimeError&) {
        // This task ends silently on every run-time failure.
    }
}
