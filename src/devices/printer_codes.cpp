/*
 * Holds a table of receipt-printer models with the control codes each writes into the code
 * columns, and turns a stored code into bytes. FillPrinterCodes finds a model's row by its
 * trimmed, upper-cased name. It then pairs each non-null code with its column name from kColumns
 * and adds the drawer code chosen by pin. PrinterCodeBytes reads a code made of three-digit
 * decimal groups, one byte per group.
 */
#include "devices/printer_codes.h"

#include "common/text_functions.h"

#include "common/conversions.h"
#include "platform/error.h"

#include <array>

namespace {

// kColumns has one entry more than a model's codes array: the drawer column, filled from
// drawerPin2 or drawerOtherPin.
constexpr int kSizeAndCutColumns = 7;

// Order in which the row write assigns them; the drawer code comes last.
const std::array<const char*, kSizeAndCutColumns + 1> kColumns = {
    "가로확대제어코드", "가로확대해제코드", "세로확대제어코드", "세로확대해제코드",
    "가로세로확대제어", "가로세로확대해제", "영수증컷팅코드",   "돈통열기코드",
};

// A row of kModels. Several models share a row when their codes are the same, and FillPrinterCodes
// picks one of the two drawer codes by pin.
struct PrinterModel {
    const char* names;                                  // upper case, "|" between models sharing the row
    std::array<const char*, kSizeAndCutColumns> codes;  // nullptr: left to the column's default
    const char* drawerPin2;
    const char* drawerOtherPin;
};

// clang-format off
const PrinterModel kModels[] = {
    {"TPS-550",                               {"027087001", "027087000", "027104001", "027104000", "027104001", "027104000", "027100001"}, "007000000000000", "027042114068001"},
    {"TM-T88|SK-M2000|TM-T83",                {"027033032", "027033002", "027033016", "027033002", "027033048", "027033002", "029086001"}, "027112048050050", "027112049050050"},
    {"NCR-M129",                              {"029033016", "029033000", "029033001", "029033000", "029033017", "029033000", "029086001"}, "027112048050050", "027112049050050"},
    {"STP-131|SRP-350|WRP-100",               {"027033032", "027033002", "027033016", "027033002", "027033048", "027033002", "029086001"}, "027112048050050", "027112049050050"},
    {"IBM-4610",                              {"027087001", "027087000", "027104001", "027104000", nullptr,     nullptr,     "027109000"}, "027112048050050", "027112049050050"},
    {"POVI",                                  {"027087001", "027087000", "027119001", "027119000", "027206001", "027206000", "027105001"}, "027112000100100", "027112001100100"},
    {"KIS-P100",                              {"027033032", "027033002", "027033016", "027033002", "027033048", "027033002", "027105000"}, "027112048050050", "027112049050050"},
    {"KIS-P300|KCP-C4000|KIS-P500|KIS-P5600", {"027033032", "027033000", "027033016", "027033000", "027033048", "027033000", "027105000"}, "027112048050050", "027112049050050"},
};
// clang-format on

const PrinterModel* findModel(const QString& model) {
    // Spaces and case do not matter, so " tm-t88 " finds the TM-T88 row. A name matches only as a
    // whole entry between bars, never as a part of one.
    const QString name = TrimSpaces(model).toUpper();
    for (const PrinterModel& row : kModels) {
        if (QString::fromUtf8(row.names).split(u'|').contains(name))
            return &row;
    }
    return nullptr;
}

// The pin is compared as a number, so "02" is pin 2; a pin that is no number is simply another pin.
bool isPin2(const QString& pin) {
    try {
        return ToDouble(pin) == 2.0;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

}  // namespace

QList<QPair<QString, QString>> FillPrinterCodes(const QString& model, const QString& pin) {
    QList<QPair<QString, QString>> columns;
    const PrinterModel* row = findModel(model);
    // An unknown model gives an empty list, so no column at all is written.
    if (!row)
        return columns;
    for (int i = 0; i < kSizeAndCutColumns; ++i) {
        // A null code, such as the IBM-4610 row's two combined-size codes, leaves that column out
        // of the list rather than writing it empty.
        if (row->codes[i])
            columns.append({QString::fromUtf8(kColumns[i]), QString::fromLatin1(row->codes[i])});
    }
    // The drawer pair always comes last, even when some size columns were skipped.
    columns.append({QString::fromUtf8(kColumns[kSizeAndCutColumns]),
                    QString::fromLatin1(isPin2(pin) ? row->drawerPin2 : row->drawerOtherPin)});
    return columns;
}

QStringList PrinterCodeColumns() {
    QStringList names;
    for (const char* column : kColumns)
        names << QString::fromUtf8(column);
    return names;
}

QByteArray PrinterCodeBytes(const QString& code) {
    // Example: "027033" is two groups and gives the bytes 27 and 33. "02703" fails here, since
    // five characters are not whole groups of three.
    if (code.isEmpty() || code.size() % 3 != 0) {
        throw platform::RuntimeError(
            QStringLiteral("프린터 제어코드는 세 자리 숫자 묶음으로 되어 있어야 합니다: \"%1\"").arg(code));
    }
    QByteArray bytes;
    bytes.reserve(code.size() / 3);
    for (qsizetype i = 0; i < code.size(); i += 3) {
        int value = 0;
        // Each character is checked on its own, so a sign, a space or any non-ASCII digit anywhere
        // rejects the whole code.
        for (qsizetype k = i; k < i + 3; ++k) {
            const char16_t c = code.at(k).unicode();
            if (c < u'0' || c > u'9') {
                throw platform::RuntimeError(
                    QStringLiteral("프린터 제어코드에 숫자가 아닌 문자가 있습니다: \"%1\"").arg(code));
            }
            value = value * 10 + (c - u'0');
        }
        // Three digits can reach 999, so a group such as 256 passes the digit check and is
        // rejected here.
        if (value > 255) {
            throw platform::RuntimeError(QStringLiteral("프린터 제어코드의 값이 255를 넘습니다(%1): \"%2\"")
                                             .arg(code.mid(i, 3), code));
        }
        // Values from 128 to 255 are stored through char, and the byte keeps the same bit pattern.
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}
