/*
 * Tests for FillPrinterCodes and PrinterCodeBytes. For a printer model and a drawer pin,
 * FillPrinterCodes returns (column, code) pairs, and PrinterCodeBytes turns one code into raw
 * bytes or throws platform::RuntimeError. The model tests build the expected pairs with
 * expectedColumns from eight-code lists. The pin tests use drawerCode to pick out the drawer
 * column. The byte tests feed every code the models produce through PrinterCodeBytes, check known
 * conversions, and check that malformed codes are refused with a message that names them.
 */
#include "devices/printer_codes.h"
#include "platform/error.h"

#include <QTest>

using Columns = QList<QPair<QString, QString>>;

namespace {
// Column names in the order every eight-code list below uses; expectedColumns pairs them by index,
// and everyCodeIsWellFormed rejects any column FillPrinterCodes returns that is not one of them.
const QStringList kColumnNames = {
    "가로확대제어코드", "가로확대해제코드", "세로확대제어코드", "세로확대해제코드",
    "가로세로확대제어", "가로세로확대해제", "영수증컷팅코드",   "돈통열기코드",
};

// Eight codes in column order; an empty one is a column that must not be written.
Columns expectedColumns(const QStringList& codes) {
    // The list must hold at least eight entries because at() is used for each index. For the ibm
    // list, whose fifth and sixth entries are empty, the result has six pairs.
    Columns columns;
    for (int i = 0; i < kColumnNames.size(); ++i) {
        if (!codes.at(i).isEmpty())
            columns.append({kColumnNames.at(i), codes.at(i)});
    }
    return columns;
}

// Returns the code of the first drawer column, or an empty QString when there is none;
// drawerCodeByPin checks separately that the column exists and is last.
QString drawerCode(const Columns& columns) {
    for (const auto& [column, code] : columns) {
        if (column == QStringLiteral("돈통열기코드"))
            return code;
    }
    return {};
}

// The same fifteen models that modelCodes_data lists by name; everyCodeIsWellFormed crosses each
// with pins 2 and 5, making thirty rows.
const QStringList kAllModels = {"TPS-550",  "TM-T88",   "SK-M2000",  "TM-T83",   "NCR-M129",
                                "STP-131",  "SRP-350",  "WRP-100",   "IBM-4610", "POVI",
                                "KIS-P100", "KIS-P300", "KCP-C4000", "KIS-P500", "KIS-P5600"};
}  // namespace

class TestPrinterCodes : public QObject {
    Q_OBJECT

private slots:
    void modelCodes_data();
    void modelCodes();
    void unknownModelWritesNothing_data();
    void unknownModelWritesNothing();
    void drawerCodeByPin_data();
    void drawerCodeByPin();
    void everyCodeIsWellFormed_data();
    void everyCodeIsWellFormed();
    void codeBytes_data();
    void codeBytes();
    void malformedCodeThrows_data();
    void malformedCodeThrows();
};

// Each row gives the model text passed in and the eight codes expected with pin 2. Models with
// identical codes share one list, so a change to a shared list changes every model that uses it.
void TestPrinterCodes::modelCodes_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("codes");
    const auto row = [](const char* name, const char* model, const QStringList& codes) {
        QTest::newRow(name) << QString::fromLatin1(model) << codes;
    };

    // Width on/off, height on/off, both on/off, cut, drawer (pin 2); empty: not written.
    const QStringList tps = {"027087001", "027087000", "027104001", "027104000",
                             "027104001", "027104000", "027100001", "007000000000000"};
    // Shared by six models: TM-T88, SK-M2000, TM-T83, STP-131, SRP-350 and WRP-100.
    const QStringList esc = {"027033032", "027033002", "027033016", "027033002",
                             "027033048", "027033002", "029086001", "027112048050050"};
    const QStringList ncr = {"029033016", "029033000", "029033001", "029033000",
                             "029033017", "029033000", "029086001", "027112048050050"};
    const QStringList ibm = {"027087001", "027087000", "027104001", "027104000",
                             "",          "",          "027109000", "027112048050050"};
    const QStringList povi = {"027087001", "027087000", "027119001", "027119000",
                              "027206001", "027206000", "027105001", "027112000100100"};
    // Differs from kis only in the three "off" codes (027033002 here, 027033000 there); cut and
    // drawer codes are the same.
    const QStringList kisP100 = {"027033032", "027033002", "027033016", "027033002",
                                 "027033048", "027033002", "027105000", "027112048050050"};
    const QStringList kis = {"027033032", "027033000", "027033016", "027033000",
                             "027033048", "027033000", "027105000", "027112048050050"};

    // The row name is the test label and the second argument is the model text passed in; the two
    // differ only where a label describes the case.
    row("TPS-550", "TPS-550", tps);
    row("TM-T88", "TM-T88", esc);
    row("SK-M2000", "SK-M2000", esc);
    row("TM-T83", "TM-T83", esc);
    row("NCR-M129", "NCR-M129", ncr);
    row("STP-131", "STP-131", esc);
    row("SRP-350", "SRP-350", esc);
    row("WRP-100", "WRP-100", esc);
    row("IBM-4610 leaves both-size columns out", "IBM-4610", ibm);
    row("POVI", "POVI", povi);
    row("KIS-P100", "KIS-P100", kisP100);
    row("KIS-P300", "KIS-P300", kis);
    row("KCP-C4000", "KCP-C4000", kis);
    row("KIS-P500", "KIS-P500", kis);
    row("KIS-P5600", "KIS-P5600", kis);

    // The model lookup ignores letter case and spaces at both ends: "  TPS-550   " and " kis-p5600
    // " still find their codes.
    row("lower case", "tm-t88", esc);
    row("mixed case", "Povi", povi);
    row("padded", "  TPS-550   ", tps);
    row("lower case and padded", " kis-p5600 ", kis);
    row("padded IBM-4610", " ibm-4610 ", ibm);
    row("padded NCR-M129", "ncr-m129 ", ncr);
}

void TestPrinterCodes::modelCodes() {
    QFETCH(QString, model);
    QFETCH(QStringList, codes);
    // QList comparison is ordered, so the columns must come back in kColumnNames order, not just
    // as the same set.
    QCOMPARE(FillPrinterCodes(model, "2"), expectedColumns(codes));
}

// Only an exact match of a known model counts, once case and surrounding spaces are set aside. One
// character more or less, a blank inside, a missing hyphen or two names joined with '|' all give
// nothing. A leading tab is not trimmed the way spaces are, unlike the "padded" rows.
void TestPrinterCodes::unknownModelWritesNothing_data() {
    QTest::addColumn<QString>("model");

    QTest::newRow("REXOD") << "REXOD";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("longer name") << "TM-T88X";
    QTest::newRow("shorter name") << "TM-T8";
    QTest::newRow("inner blank") << "TM T88";
    QTest::newRow("no hyphen") << "TMT88";
    QTest::newRow("two models of one row") << "TM-T88|TM-T83";
    QTest::newRow("tab is not a blank") << "\tTM-T88";
}

void TestPrinterCodes::unknownModelWritesNothing() {
    QFETCH(QString, model);
    // Both pins are tried, so neither pin can produce a stray drawer-only column for an unknown
    // model.
    QVERIFY(FillPrinterCodes(model, "2").isEmpty());
    QVERIFY(FillPrinterCodes(model, "5").isEmpty());
}

void TestPrinterCodes::drawerCodeByPin_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const char* model, const char* pin, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(model) << QString::fromLatin1(pin)
                            << QString::fromLatin1(expected);
    };

    // Each model has one drawer code for pin 2 and another for every other pin; TPS-550 with pin 1
    // gets the same code as with pin 5.
    row("TPS-550 pin 2", "TPS-550", "2", "007000000000000");
    row("TPS-550 pin 5", "TPS-550", "5", "027042114068001");
    row("TPS-550 pin 1", "TPS-550", "1", "027042114068001");
    row("POVI pin 2", "POVI", "2", "027112000100100");
    row("POVI pin 5", "POVI", "5", "027112001100100");
    row("POVI pin 3", "POVI", "3", "027112001100100");
    row("TM-T88 pin 2", "TM-T88", "2", "027112048050050");
    row("TM-T88 pin 5", "TM-T88", "5", "027112049050050");
    row("IBM-4610 pin 2", "IBM-4610", "2", "027112048050050");
    row("IBM-4610 pin 5", "IBM-4610", "5", "027112049050050");
    row("NCR-M129 pin 5", "NCR-M129", "5", "027112049050050");
    row("KIS-P5600 pin 5", "KIS-P5600", "5", "027112049050050");
    row("WRP-100 pin 5", "WRP-100", "5", "027112049050050");

    // The pin is compared with the number 2, not with the text "2".
    row("pin 02 is pin 2", "TM-T88", "02", "027112048050050");
    // "2.0" counts as 2 because its value is 2. "2.5", "0", "22", a letter and the empty text are
    // all not 2, so they get the other code.
    row("pin 2.0 is pin 2", "TPS-550", "2.0", "007000000000000");
    row("pin 2.5 is another pin", "TM-T88", "2.5", "027112049050050");
    row("pin 0", "TM-T88", "0", "027112049050050");
    row("pin 22", "POVI", "22", "027112001100100");
    row("pin not a number", "TM-T88", "A", "027112049050050");
    row("pin empty", "TPS-550", "", "027042114068001");
}

void TestPrinterCodes::drawerCodeByPin() {
    QFETCH(QString, model);
    QFETCH(QString, pin);
    QFETCH(QString, expected);
    const Columns columns = FillPrinterCodes(model, pin);
    // Guards columns.last() below against an empty list.
    QVERIFY(!columns.isEmpty());
    // The drawer column must come last, matching its place in kColumnNames.
    QCOMPARE(columns.last().first, QStringLiteral("돈통열기코드"));
    QCOMPARE(drawerCode(columns), expected);
}

void TestPrinterCodes::everyCodeIsWellFormed_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("pin");
    for (const QString& model : kAllModels) {
        for (const char* pin : {"2", "5"})
            QTest::addRow("%s pin %s", qPrintable(model), pin) << model << QString::fromLatin1(pin);
    }
}

void TestPrinterCodes::everyCodeIsWellFormed() {
    QFETCH(QString, model);
    QFETCH(QString, pin);
    const Columns columns = FillPrinterCodes(model, pin);
    QVERIFY(!columns.isEmpty());
    // Each returned pair must name a known column and convert to 3 or 5 bytes, that is a 9- or
    // 15-digit code.
    for (const auto& [column, code] : columns) {
        QVERIFY2(kColumnNames.contains(column), qPrintable(column));
        QByteArray bytes;
        try {
            // PrinterCodeBytes signals a bad code with platform::RuntimeError; catching it turns
            // the throw into a failure that names the column.
            bytes = PrinterCodeBytes(code);
        } catch (const platform::RuntimeError& e) {
            QFAIL(qPrintable(column + ": " + e.description()));
        }
        QVERIFY2(bytes.size() == 3 || bytes.size() == 5, qPrintable(column + ": " + code));
    }
}

// Each row pairs a code with its bytes, written in hex. Every three decimal digits become one
// byte: in "027087001", 027 is 0x1B, 087 is 0x57 and 001 is 0x01.
void TestPrinterCodes::codeBytes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("bytes");

    const auto row = [](const char* code, const char* hex) {
        QTest::newRow(code) << QString::fromLatin1(code) << QByteArray::fromHex(hex);
    };
    row("027087001", "1B5701");
    row("027087000", "1B5700");
    row("027104001", "1B6801");
    row("027104000", "1B6800");
    row("027100001", "1B6401");
    row("027033032", "1B2120");
    row("027033016", "1B2110");
    row("027033048", "1B2130");
    row("027033002", "1B2102");
    row("027033000", "1B2100");
    row("029033016", "1D2110");
    row("029033001", "1D2101");
    row("029033017", "1D2111");
    row("029033000", "1D2100");
    row("029086001", "1D5601");
    row("027109000", "1B6D00");
    row("027119001", "1B7701");
    row("027119000", "1B7700");
    row("027206001", "1BCE01");
    row("027206000", "1BCE00");
    row("027105001", "1B6901");
    row("027105000", "1B6900");
    row("007000000000000", "0700000000");
    row("027042114068001", "1B2A724401");
    row("027112048050050", "1B70303232");
    row("027112049050050", "1B70313232");
    row("027112000100100", "1B70006464");
    row("027112001100100", "1B70016464");
    // "255" is the largest single group. "000255000255" has four groups, which shows the converter
    // takes any whole number of groups and not only 3 or 5.
    row("255", "FF");
    row("000255000255", "00FF00FF");
}

void TestPrinterCodes::codeBytes() {
    QFETCH(QString, code);
    QFETCH(QByteArray, bytes);
    QCOMPARE(PrinterCodeBytes(code), bytes);
}

// Refused: lengths that are not a multiple of three (8, 10 or 2 digits) or are empty, anything
// other than ASCII digits (letters, hex, blanks, signs, commas, full-width digits), and any group
// above 255.
void TestPrinterCodes::malformedCodeThrows_data() {
    QTest::addColumn<QString>("code");

    QTest::newRow("empty") << "";
    QTest::newRow("one digit short") << "02703303";
    QTest::newRow("one digit over") << "0270330320";
    QTest::newRow("two digits") << "27";
    QTest::newRow("letter") << "02703303A";
    QTest::newRow("hex digits") << "1B2120000";
    QTest::newRow("blank inside") << "027 33032";
    QTest::newRow("leading blank") << " 27033032";
    QTest::newRow("sign") << "-27033032";
    QTest::newRow("separators") << "027,033,032";
    QTest::newRow("full-width digits") << "０２７０３３０３２";
    QTest::newRow("first group 256") << "256033032";
    QTest::newRow("last group 999") << "027033999";
    // 300 sits in the fourth of five groups, so every group is range-checked, not only the first
    // and last.
    QTest::newRow("group 300 in five") << "027112048300050";
}

void TestPrinterCodes::malformedCodeThrows() {
    QFETCH(QString, code);
    try {
        const QByteArray bytes = PrinterCodeBytes(code);
        // Reached only when no exception was thrown; the message shows the bytes that were wrongly
        // accepted.
        QFAIL(qPrintable("accepted as " + bytes.toHex(' ')));
    } catch (const platform::RuntimeError& e) {
        // The description must contain both the fixed phrase 프린터 제어코드 and the offending code text.
        QVERIFY2(e.description().contains(QStringLiteral("프린터 제어코드")), qPrintable(e.description()));
        QVERIFY2(e.description().contains(code), qPrintable(e.description()));
    }
}

QTEST_GUILESS_MAIN(TestPrinterCodes)
#include "test_printer_codes.moc"
