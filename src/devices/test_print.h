#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The installer's test print and drawer kick: the bytes the stored control codes of a receipt-printer
// model make, sent raw to where the screen says the printer is. The codes are the ones the save stores
// for the model (FillPrinterCodes), so what prints here is what the POS will send.

// The receipt printer as the screen describes it, each value as the save would store it.
struct PrinterSetup {
    QString model;       // 프린터종류
    QString pin;         // 핀
    QString port;        // 프린터포트: "NONE", "LPT<n>" or "COM<n>"
    QString parameters;  // 프린터파라미터, the serial line settings
    QString driverName;  // 영수증드라이버명, the installed printer used with port NONE
};

// Where raw bytes go, parsed once from the port text.
enum class OutputKind { Serial, Parallel, NamedPrinter };
struct OutputDestination {
    OutputKind kind = OutputKind::NamedPrinter;
    int number = 0;       // COM<n>, LPT<n>
    QString settings;     // serial line settings
    QString printerName;  // the print queue
};
// Throws platform::RuntimeError for a port that is none of them, or port NONE without a printer name.
OutputDestination ParseDestination(const PrinterSetup& setup);

// Bytes to send and what was left out because the model stores no code for it.
struct PrinterBytes {
    QByteArray bytes;
    QStringList notes;
};
// A short receipt: a title in double width and height, the store name and date in CP949, a line in
// double width, one in double height, then the cut.
PrinterBytes TestReceipt(const QString& model, const QString& storeName, const QDateTime& when);
// The drawer code the save stores for the model and pin.
PrinterBytes DrawerKick(const QString& model, const QString& pin);

// Sends the bytes raw, all of them, and returns where they went in words. Throws platform::RuntimeError
// with the reason when it cannot.
QString SendRaw(const OutputDestination& destination, const QByteArray& bytes);
// The path port LPT<n> is written to: the link LPT<n> in the program folder when there is one, else
// /dev/lp<n-1>.
QString ParallelDevicePath(int number);

// What a test print or drawer kick did, for the window that shows it.
struct OutputReport {
    QString title;        // "테스트 인쇄" or "돈통 열기"
    QString destination;  // where the bytes went, or were meant to go
    QByteArray bytes;
    QStringList notes;
    QString failure;  // empty when every byte was sent
};
OutputReport RunTestPrint(const PrinterSetup& setup, const QString& storeName, const QDateTime& when);
OutputReport RunDrawerKick(const PrinterSetup& setup);

// Sixteen bytes a line: offset, hexadecimal, and the printable ASCII ("." for the rest).
QString HexDump(const QByteArray& bytes);
// The bytes as text: CP949 decoded, control bytes as <1B> and line feeds kept.
QString BytesAsText(const QByteArray& bytes);
