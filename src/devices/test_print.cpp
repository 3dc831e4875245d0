/*
 * Builds the bytes for a receipt-printer test page and a cash-drawer kick from the stored control
 * codes of a printer model, works out where the printer port setting points, and sends raw bytes
 * there through a serial port, a parallel device or a print queue. RunTestPrint and RunDrawerKick
 * build the bytes, and send parses the destination, describes it and sends, turning any
 * RuntimeError into the report's failure text instead of throwing. A model that lacks a code gets
 * a note in PrinterBytes rather than an error, so the report shows what was left out. HexDump and
 * BytesAsText render bytes for display, as a 16-byte-per-line dump or as CP949 text with control
 * bytes shown as tags.
 */
#include "devices/test_print.h"

#include "devices/printer_codes.h"
#include "platform/error.h"
#include "platform/serial/comm_port.h"
#include "platform/text/cp949.h"
#include "platform/ui/environment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <winspool.h>
#else
#include "devices/cups_library.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

using platform::RuntimeError;

namespace {

// How long a parallel port may take to take the bytes.
constexpr int kParallelWriteMs = 10000;
// Paper fed before the cut, so the last line clears the knife.
constexpr int kFeedLines = 4;

// Collects the pairs from FillPrinterCodes into a hash keyed by column name; if a column comes
// twice, QHash::insert keeps the later code.
QHash<QString, QString> codesOf(const QString& model, const QString& pin) {
    QHash<QString, QString> codes;
    for (const auto& [column, code] : FillPrinterCodes(model, pin))
        codes.insert(column, code);
    return codes;
}

// The text goes out in CP949, ended by a single LF byte.
QByteArray line(const QString& text) {
    return platform::text::toCp949(text) + '\n';
}

// One line between an on code and its off code; without either the line is left out and noted.
void addEnlargedLine(PrinterBytes& out, const QHash<QString, QString>& codes, const QString& model,
                     const QString& on, const QString& off, const QString& text) {
    // A model with no codes at all is already noted once by TestReceipt, so each enlarged line is
    // skipped here without a note of its own.
    if (codes.isEmpty())
        return;
    // The line needs both codes; with either one missing it is dropped and the missing pair is
    // named in the notes.
    if (!codes.contains(on) || !codes.contains(off)) {
        out.notes << QStringLiteral("%1에는 %2·%3이(가) 없어 '%4' 줄을 뺐습니다.").arg(model, on, off, text);
        return;
    }
    out.bytes +=
        PrinterCodeBytes(codes[on]) + platform::text::toCp949(text) + PrinterCodeBytes(codes[off]) + '\n';
}

// Gives a blank or all-space model a placeholder, so notes never name an empty model.
QString modelName(const QString& model) {
    return model.trimmed().isEmpty() ? QStringLiteral("(프린터 종류 없음)") : model.trimmed();
}

// Returns the number after the prefix, or 0 for no match, which callers read as false. "COM3"
// gives 3. "COM0" and "COM256" give 0 by the range check. "COM0003" gives 0 because it has four
// digits.
int portNumber(const QString& port, const QString& prefix) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    const QString rest = port.mid(prefix.size());
    if (!port.startsWith(prefix) || !digits.match(rest).hasMatch())
        return 0;
    const int number = rest.toInt();
    return number >= 1 && number <= 255 ? number : 0;
}

// Readable text for the report, with device paths in the platform's native separators.
QString describe(const OutputDestination& d) {
    switch (d.kind) {
    case OutputKind::Serial:
        return QStringLiteral("COM%1 (%2, %3)")
            .arg(d.number)
            .arg(QDir::toNativeSeparators(platform::serial::CommPort::devicePath(d.number)), d.settings);
    case OutputKind::Parallel:
        return QStringLiteral("LPT%1 (%2)")
            .arg(d.number)
            .arg(QDir::toNativeSeparators(ParallelDevicePath(d.number)));
    case OutputKind::NamedPrinter: break;
    }
    return QStringLiteral("프린터 '%1' (가공 없는 원시 인쇄 작업)").arg(d.printerName);
}

// Each send opens its own port with the destination's number and settings and closes it
// afterwards, so no port stays open between tests.
void sendSerial(const OutputDestination& d, const QByteArray& bytes) {
    platform::serial::CommPort port;
    port.setCommPort(d.number);
    port.setSettings(d.settings);
    port.setPortOpen(true);
    // output() returns when the port has taken every byte, so the close loses none.
    port.output(bytes);
    port.setPortOpen(false);
}

#ifdef Q_OS_WIN
// Error 8002 means the device would not open; 8010 means a short write or a failed flush.
void sendParallel(const OutputDestination& d, const QByteArray& bytes) {
    QFile device(ParallelDevicePath(d.number));
    if (!device.open(QIODevice::WriteOnly))
        throw RuntimeError(
            QStringLiteral("LPT%1 포트를 열 수 없습니다. (%2)").arg(d.number).arg(device.errorString()),
            8002);
    if (device.write(bytes) != bytes.size() || !device.flush())
        throw RuntimeError(
            QStringLiteral("LPT%1 포트로 보내지 못했습니다. (%2)").arg(d.number).arg(device.errorString()),
            8010);
}

void sendToQueue(const OutputDestination& d, const QByteArray& bytes) {
    std::wstring name = d.printerName.toStdWString();
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr))
        throw RuntimeError(
            QStringLiteral("'%1' 프린터를 열 수 없습니다. (오류 %2)").arg(d.printerName).arg(GetLastError()),
            482);
    wchar_t title[] = L"BreludPOS 테스트";
    wchar_t raw[] = L"RAW";
    DOC_INFO_1W doc{title, nullptr, raw};
    DWORD written = 0;
    // The && chain stops at the first step that fails. A write counts as done only when written
    // equals the full size.
    const bool ok =
        StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) != 0 && StartPagePrinter(printer) &&
        WritePrinter(printer, const_cast<char*>(bytes.constData()), DWORD(bytes.size()), &written) &&
        written == DWORD(bytes.size()) && EndPagePrinter(printer) && EndDocPrinter(printer);
    // Read before ClosePrinter, so the close cannot replace the error of the step that failed.
    const DWORD error = GetLastError();
    ClosePrinter(printer);
    if (!ok)
        throw RuntimeError(
            QStringLiteral("'%1' 프린터로 보내지 못했습니다. (오류 %2)").arg(d.printerName).arg(error), 482);
}
#else
void sendParallel(const OutputDestination& d, const QByteArray& bytes) {
    const QString path = ParallelDevicePath(d.number);
    const QFileInfo info(path);
    // QFileInfo::exists follows the link, so this catches a program-folder link whose target is
    // gone and names that target in the message.
    if (info.isSymLink() && !info.exists())
        throw RuntimeError(
            QStringLiteral("LPT%1 포트를 열 수 없습니다. LPT%1 연결(%2)이 가리키는 장치 '%3'이(가) 없습니다.")
                .arg(d.number)
                .arg(path, info.symLinkTarget()),
            8002);
    // No O_CREAT: a missing device is an error, never a new file. Non-blocking, so a printer that is off
    // cannot hold the screen longer than the wait below.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw RuntimeError(QStringLiteral("LPT%1 포트를 열 수 없습니다. (%2: %3)")
                               .arg(d.number)
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                           8002);
    // One deadline covers the whole loop, not each write.
    QDeadlineTimer deadline(kParallelWriteMs);
    qsizetype sent = 0;
    QString failure;
    // A partial write moves sent forward and the loop writes the rest. On EAGAIN or EINTR it waits
    // for the device to take more. Any other result ends the loop with the system error text.
    while (sent < bytes.size() && failure.isEmpty()) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd ready{fd, POLLOUT, 0};
            // Each poll waits at most 100 ms, so the deadline is checked again at least that
            // often. A poll that times out just retries the write. With kParallelWriteMs 10000,
            // the message says 10 seconds.
            if (deadline.hasExpired() ||
                ::poll(&ready, 1, int(std::min<qint64>(deadline.remainingTime(), 100))) < 0)
                failure = QStringLiteral("%1초 안에 프린터가 받지 않았습니다").arg(kParallelWriteMs / 1000);
        } else {
            failure = QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ::close(fd);
    // The message gives the bytes sent out of the total, so a partial send can be told from one
    // that sent nothing.
    if (!failure.isEmpty())
        throw RuntimeError(QStringLiteral("LPT%1 포트로 보내지 못했습니다. (%2바이트 중 %3바이트, %4)")
                               .arg(d.number)
                               .arg(bytes.size())
                               .arg(sent)
                               .arg(failure),
                           8010);
}

// A raw job: the queue passes the bytes to the printer as they are, through no driver's filter.
void sendToQueue(const OutputDestination& d, const QByteArray& bytes) {
    const CupsLibrary& cups = Cups();
    const QByteArray name = d.printerName.toUtf8();
    // The message takes CUPS's last error string when the error is built.
    const auto fail = [&](const QString& what) {
        return RuntimeError(QStringLiteral("'%1' 프린터로 %2. (%3)")
                                .arg(d.printerName, what, QString::fromUtf8(cups.cupsLastErrorString())),
                            482);
    };
    const int job = cups.cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "BreludPOS test", 0, nullptr);
    if (job == 0)
        throw fail(QStringLiteral("인쇄 작업을 만들 수 없습니다"));
    if (cups.cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "raw", CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE ||
        cups.cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) !=
            HTTP_STATUS_CONTINUE) {
        // The error is built before the cleanup calls, so it keeps the error string of the step
        // that failed.
        const RuntimeError error = fail(QStringLiteral("보내지 못했습니다"));
        cups.cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cups.cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        throw error;
    }
    // Any IPP status above IPP_STATUS_OK_CONFLICTING counts as a failed job.
    if (cups.cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_CONFLICTING)
        throw fail(QStringLiteral("보내지 못했습니다"));
}
#endif

// Always yields 16 cells of three characters plus a gap after the eighth. Cells past count are
// blank, so a short last line keeps the ASCII column aligned; with count 3 that is 3 hex cells and
// 13 blank ones.
QString hexOf(const QByteArray& bytes, qsizetype from, qsizetype count) {
    QString hex;
    for (qsizetype i = 0; i < 16; ++i) {
        if (i == 8)
            hex += u' ';
        hex += i < count ? QStringLiteral("%1 ").arg(quint8(bytes[from + i]), 2, 16, QChar(u'0')).toUpper()
                         : QStringLiteral("   ");
    }
    return hex;
}

}  // namespace

// The port is trimmed and upper-cased first, so " com3 " becomes Serial 3. An empty port or NONE
// uses the printer name from driverName and throws if that is blank. COM and LPT numbers go
// through portNumber; anything else throws.
OutputDestination ParseDestination(const PrinterSetup& setup) {
    const QString port = setup.port.trimmed().toUpper();
    OutputDestination d;
    if (port.isEmpty() || port == u"NONE") {
        d.kind = OutputKind::NamedPrinter;
        d.printerName = setup.driverName.trimmed();
        if (d.printerName.isEmpty())
            throw RuntimeError(
                QStringLiteral("프린터 포트가 NONE이면 영수증 설정의 프린터 드라이버(영수증드라이버명)에서 "
                               "프린터를 고르세요."));
        return d;
    }
    // Only a serial destination carries the line settings.
    if (const int n = portNumber(port, QStringLiteral("COM"))) {
        d.kind = OutputKind::Serial;
        d.number = n;
        d.settings = setup.parameters.trimmed();
        return d;
    }
    if (const int n = portNumber(port, QStringLiteral("LPT"))) {
        d.kind = OutputKind::Parallel;
        d.number = n;
        return d;
    }
    throw RuntimeError(
        QStringLiteral("프린터 포트 '%1'은(는) 쓸 수 없습니다: NONE, LPT1, LPT2, COM1~COM16 중에서 고르세요.")
            .arg(setup.port));
}

// Builds an enlarged title, the store name, the time and two more enlarged lines, then feeds paper
// and cuts if the model has a cut code.
PrinterBytes TestReceipt(const QString& model, const QString& storeName, const QDateTime& when) {
    // The pin does not matter here: only the drawer code depends on it.
    const QHash<QString, QString> codes = codesOf(model, QStringLiteral("2"));
    PrinterBytes out;
    if (codes.isEmpty())
        out.notes << QStringLiteral("%1에는 저장되는 제어코드가 없어 확대와 커팅 없이 글자만 보냅니다.")
                         .arg(modelName(model));
    addEnlargedLine(out, codes, modelName(model), QStringLiteral("가로세로확대제어"),
                    QStringLiteral("가로세로확대해제"), QStringLiteral("테스트 인쇄"));
    out.bytes += line(QStringLiteral("매장명 : ") + storeName.trimmed());
    out.bytes += line(QStringLiteral("일  시 : ") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    addEnlargedLine(out, codes, modelName(model), QStringLiteral("가로확대제어코드"),
                    QStringLiteral("가로확대해제코드"), QStringLiteral("가로 확대"));
    addEnlargedLine(out, codes, modelName(model), QStringLiteral("세로확대제어코드"),
                    QStringLiteral("세로확대해제코드"), QStringLiteral("세로 확대"));
    out.bytes += QByteArray(kFeedLines, '\n');
    // A missing cut code is noted only when the model has other codes, since the empty case is
    // already noted above.
    if (codes.contains(QStringLiteral("영수증컷팅코드")))
        out.bytes += PrinterCodeBytes(codes[QStringLiteral("영수증컷팅코드")]);
    else if (!codes.isEmpty())
        out.notes << QStringLiteral("%1에는 영수증컷팅코드가 없어 자르지 않습니다.").arg(modelName(model));
    return out;
}

// The pin goes to FillPrinterCodes. With no drawer code, bytes stay empty and send reports that
// nothing was sent.
PrinterBytes DrawerKick(const QString& model, const QString& pin) {
    const QHash<QString, QString> codes = codesOf(model, pin);
    PrinterBytes out;
    const QString drawer = codes.value(QStringLiteral("돈통열기코드"));
    if (drawer.isEmpty())
        out.notes << QStringLiteral("%1에는 저장되는 돈통열기코드가 없어 보낼 것이 없습니다.")
                         .arg(modelName(model));
    else
        out.bytes = PrinterCodeBytes(drawer);
    return out;
}

// A file or link named LPT<n> in the program folder takes priority, even a dangling link, so
// sendParallel can report its missing target. Otherwise the platform device is used; on Linux,
// LPT1 maps to /dev/lp0.
QString ParallelDevicePath(int number) {
    const QString link = QDir(platform::ui::programFolder()).filePath(QStringLiteral("LPT%1").arg(number));
    const QFileInfo info(link);
    if (info.exists() || info.isSymLink())
        return link;
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\LPT%1").arg(number);
#else
    return QStringLiteral("/dev/lp%1").arg(number - 1);
#endif
}

// Send errors reach the caller as RuntimeError; the description is returned only after a send
// succeeds.
QString SendRaw(const OutputDestination& destination, const QByteArray& bytes) {
    switch (destination.kind) {
    case OutputKind::Serial: sendSerial(destination, bytes); break;
    case OutputKind::Parallel: sendParallel(destination, bytes); break;
    case OutputKind::NamedPrinter: sendToQueue(destination, bytes); break;
    }
    return describe(destination);
}

namespace {

// The destination is described before the empty-bytes check, so even a send that never happens
// names where it would have gone. A parse error leaves the destination empty.
OutputReport send(const QString& title, const PrinterSetup& setup, const PrinterBytes& made) {
    OutputReport report{title, {}, made.bytes, made.notes, {}};
    try {
        const OutputDestination destination = ParseDestination(setup);
        report.destination = describe(destination);
        if (made.bytes.isEmpty()) {
            report.failure = QStringLiteral("보낼 바이트가 없어 아무것도 보내지 않았습니다.");
            return report;
        }
        report.destination = SendRaw(destination, made.bytes);
    } catch (const RuntimeError& error) {
        report.failure = error.description();
    }
    return report;
}

}  // namespace

OutputReport RunTestPrint(const PrinterSetup& setup, const QString& storeName, const QDateTime& when) {
    return send(QStringLiteral("테스트 인쇄"), setup, TestReceipt(setup.model, storeName, when));
}

OutputReport RunDrawerKick(const PrinterSetup& setup) {
    return send(QStringLiteral("돈통 열기"), setup, DrawerKick(setup.model, setup.pin));
}

// Each line holds a four-digit lowercase hex offset, the hex cells and the bytes 0x20 to 0x7E as
// characters, with all other bytes shown as dots. The second line's offset is 0010. Empty input
// gives an empty string.
QString HexDump(const QByteArray& bytes) {
    QStringList lines;
    for (qsizetype from = 0; from < bytes.size(); from += 16) {
        const qsizetype count = std::min<qsizetype>(16, bytes.size() - from);
        QString ascii;
        for (qsizetype i = 0; i < count; ++i) {
            const auto c = quint8(bytes[from + i]);
            ascii += c >= 0x20 && c < 0x7f ? QChar(c) : QChar(u'.');
        }
        lines << QStringLiteral("%1  %2 |%3|")
                     .arg(from, 4, 16, QChar(u'0'))
                     .arg(hexOf(bytes, from, count), ascii);
    }
    return lines.join(u'\n');
}

// Printable bytes, including those of 0x80 and up, are collected in runs and decoded together so
// multi-byte CP949 characters stay whole. LF is kept as a line break. Other control bytes and 0x7F
// become tags, so ESC shows as <1B>.
QString BytesAsText(const QByteArray& bytes) {
    QString text;
    QByteArray run;
    const auto flush = [&] {
        text += platform::text::fromCp949(run);
        run.clear();
    };
    for (const char byte : bytes) {
        const auto c = quint8(byte);
        if (c == '\n') {
            flush();
            text += u'\n';
        } else if (c < 0x20 || c == 0x7f) {
            flush();
            text += QStringLiteral("<%1>").arg(c, 2, 16, QChar(u'0')).toUpper();
        } else {
            run += byte;
        }
    }
    flush();
    return text;
}
