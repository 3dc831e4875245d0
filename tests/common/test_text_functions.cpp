/*
 * Table tests for text helpers that work in CP949 byte terms. TrimNull strips NULs and spaces,
 * FormatPhoneNumber regroups digits with hyphens, GetByteLength counts CP949 bytes, CutByteWindow
 * cuts text by a byte window with a mode for characters split at its edges, and HiByte and LoByte
 * split a 16-bit value. The constants give a NUL, a character outside the BMP and one inside it
 * that CP949 lacks, so the tests can show how characters without a two-byte form are counted.
 */
#include "common/text_functions.h"

#include <QTest>

namespace {
const QString NUL(QChar(0));
const QString emoji = QStringLiteral("😀");  // outside the BMP and outside CP949
const QString thai = QStringLiteral("ก");   // inside the BMP, outside CP949
}  // namespace

class TestTextFunctions : public QObject {
    Q_OBJECT

private slots:
    void trimNull_data();
    void trimNull();
    void formatPhoneNumber_data();
    void formatPhoneNumber();
    void getByteLength_data();
    void getByteLength();
    void cutByteWindow_data();
    void cutByteWindow();
    void hiLoByte_data();
    void hiLoByte();
};

void TestTextFunctions::trimNull_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Every NUL is removed wherever it sits, then only spaces are trimmed from the ends; tabs and
    // line ends stay.
    QTest::newRow("digits, NULs, space") << "12" + NUL + NUL + " "
                                         << "12";
    // Removal comes before trimming: without the NULs, " a b " trims to "a b".
    QTest::newRow("NUL hides a space from trimming") << NUL + " a b " + NUL << "a b";
    QTest::newRow("NUL inside") << "a" + NUL + "b"
                                << "ab";
    QTest::newRow("only NULs") << NUL + NUL << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("tabs and line ends stay") << " \tx\r\n "
                                             << "\tx\r\n";
}

void TestTextFunctions::trimNull() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TrimNull(text), expected);
}

void TestTextFunctions::formatPhoneNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Only ASCII digits count, grouped by how many there are: 7 as 3-4, 8 as 4-4, 9 as 2-3-4, 10
    // as 2-4-4 when they start with 02 and 3-3-4 otherwise, and 11 as 3-4-4.
    QTest::newRow("7 digits") << "1234567"
                              << "123-4567";
    QTest::newRow("8 digits") << "15881234"
                              << "1588-1234";
    QTest::newRow("9 digits") << "021234567"
                              << "02-123-4567";
    QTest::newRow("9 digits ignore the prefix") << "031234567"
                                                << "03-123-4567";
    QTest::newRow("10 digits Seoul") << "0212345678"
                                     << "02-1234-5678";
    QTest::newRow("10 digits other area") << "0421234567"
                                          << "042-123-4567";
    QTest::newRow("10 digits 2 not first") << "0122345678"
                                           << "012-234-5678";
    QTest::newRow("11 digits") << "01012345678"
                               << "010-1234-5678";
    QTest::newRow("brackets and hyphen") << "(02) 123-4567"
                                         << "02-123-4567";
    QTest::newRow("spaces") << "010 1234 5678"
                            << "010-1234-5678";
    QTest::newRow("regrouped") << "02-12-345-678"
                               << "02-1234-5678";
    // The letters are dropped, leaving 15881234, eight digits grouped 4-4.
    QTest::newRow("letters") << "Tel. 1588-1234 (대표)"
                             << "1588-1234";
    QTest::newRow("NUL between digits") << "02" + NUL + "1234567"
                                        << "02-123-4567";
    // The two full-width digits are dropped, so seven ASCII digits remain, grouped 3-4.
    QTest::newRow("full-width digits are not digits") << "０２1234567"
                                                      << "123-4567";
    // Any other digit count comes back as the bare digits, and no digits gives an empty string.
    QTest::newRow("5 digits unchanged") << "12345"
                                        << "12345";
    QTest::newRow("12 digits ungrouped") << "0101234-56789"
                                         << "010123456789";
    QTest::newRow("no digits") << "abc-)"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextFunctions::formatPhoneNumber() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FormatPhoneNumber(text), expected);
}

void TestTextFunctions::getByteLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // Hangul and Hanja count two bytes and ASCII counts one. Characters CP949 lacks count one, an
    // emoji counts one as a single character, and each lone surrogate counts one.
    QTest::newRow("Hangul and letter") << "가A" << 3;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("Hanja") << "漢字" << 4;
    QTest::newRow("emoji is one character") << "A" + emoji + "B" << 3;
    QTest::newRow("character CP949 lacks") << thai << 1;
    // 1 (lone surrogate) + 2 (가) + 1 (lone surrogate) + 2 (가) = 6.
    QTest::newRow("lone surrogates") << QChar(0xDC00) + ("가" + QString(QChar(0xD800))) + "가" << 6;
    QTest::newRow("NUL counts") << "A" + NUL + "가" << 4;
    // The count saturates at 32767: 16383·2 + 1 is exactly that, while 16384·2 = 32768 is clamped.
    QTest::newRow("exactly 32767") << QString(16383, u'가') + "A" << 32767;
    QTest::newRow("32768 saturates") << QString(16384, u'가') << 32767;
    QTest::newRow("40000 ASCII saturates") << QString(40000, u'A') << 32767;
    QTest::newRow("40000 Hangul saturates") << QString(40000, u'가') << 32767;
}

void TestTextFunctions::getByteLength() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(int(GetByteLength(text)), expected);
}

void TestTextFunctions::cutByteWindow_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected");

    // Bytes: A 1, B 2, 가 3-4, C 5, D 6.
    const QString abc = QStringLiteral("AB가CD");
    // Bytes 3–4 are exactly 가, so every mode, even the unknown "x", returns it.
    for (const QString mode : {"2", "3", "4", "", "x"})
        QTest::addRow("window holds 가 exactly, mode '%s'", qPrintable(mode))
            << abc << 3 << 2 << mode << "가";

    // 가 cut by the window's start.
    QTest::newRow("start cut, mode 2") << abc << 4 << 2 << "2"
                                       << "C";
    // Bytes 4–5 hold the second half of 가 and C. Modes "2" and "4" drop the split 가, while "3",
    // empty and " 2" keep it, so the mode is not trimmed before it is compared.
    QTest::newRow("start cut, mode 3") << abc << 4 << 2 << "3"
                                       << "가C";
    QTest::newRow("start cut, mode 4") << abc << 4 << 2 << "4"
                                       << "C";
    QTest::newRow("start cut, mode empty") << abc << 4 << 2 << ""
                                           << "가C";
    QTest::newRow("start cut, mode ' 2'") << abc << 4 << 2 << " 2"
                                          << "가C";

    // 가 cut by the window's end.
    QTest::newRow("end cut, mode 2") << abc << 1 << 3 << "2"
                                     << "AB가";
    // Bytes 1–3 hold A, B and the first half of 가. Modes "3" and "4" drop the split 가, while "2"
    // and empty keep it.
    QTest::newRow("end cut, mode 3") << abc << 1 << 3 << "3"
                                     << "AB";
    QTest::newRow("end cut, mode 4") << abc << 1 << 3 << "4"
                                     << "AB";
    QTest::newRow("end cut, mode empty") << abc << 1 << 3 << ""
                                         << "AB가";

    // Bytes 2–5 split both 가 and 다. Mode "4" drops both; empty keeps both.
    QTest::newRow("both edges cut, mode 4") << "가나다" << 2 << 4 << "4"
                                            << "나";
    QTest::newRow("both edges cut, mode empty") << "가나다" << 2 << 4 << ""
                                                << "가나다";

    QTest::newRow("whole text") << abc << 1 << 6 << "2" << abc;
    // The window runs from start to start + length − 1, clipped to the text, and a zero or
    // negative length gives nothing.
    QTest::newRow("zero length") << abc << 3 << 0 << ""
                                 << "";
    QTest::newRow("negative length") << abc << 3 << -2 << ""
                                     << "";
    QTest::newRow("start zero") << abc << 0 << 2 << ""
                                << "A";
    // Bytes −5 to 2 overlap only A and B.
    QTest::newRow("negative start") << abc << -5 << 8 << ""
                                    << "AB";
    QTest::newRow("past the end") << abc << 10 << 5 << ""
                                  << "";
    // 1 + 32767 overflows 16 bits, yet the whole text comes back, so the end is computed in a
    // wider type.
    QTest::newRow("end past 16 bits") << abc << 1 << 32767 << "3" << abc;
    QTest::newRow("both at the 16-bit maximum") << abc << 32767 << 32767 << ""
                                                << "";
    QTest::newRow("both at the 16-bit minimum") << abc << -32768 << -32768 << ""
                                                << "";
    QTest::newRow("empty text") << "" << 1 << 5 << ""
                                << "";

    // The emoji takes byte 2 alone and its surrogate pair is never split.
    QTest::newRow("emoji is one byte, kept whole") << "A" + emoji + "가" << 2 << 1 << "" << emoji;
    QTest::newRow("character CP949 lacks") << "가" + thai + "나" << 3 << 1 << "" << thai;
    QTest::newRow("lone surrogate is one byte")
        << "가" + QString(QChar(0xD800)) + "나다" << 3 << 4 << "4" << QChar(0xD800) + QString("나");
    // A is byte 1, NUL byte 2 and 가 bytes 3–4, so bytes 2–4 give NUL and 가.
    QTest::newRow("NULs are single bytes") << "A" + NUL + "가B" + NUL << 2 << 3 << "" << NUL + "가";
}

void TestTextFunctions::cutByteWindow() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, mode);
    QFETCH(QString, expected);
    QCOMPARE(CutByteWindow(text, qint16(start), qint16(length), mode), expected);
}

void TestTextFunctions::hiLoByte_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("lo");

    // HiByte is the value divided by 256, kept as a byte, and LoByte is the low byte: 514 = 2·256
    // + 2.
    QTest::newRow("514") << 514 << 2 << 2;
    QTest::newRow("257") << 257 << 1 << 1;
    QTest::newRow("zero") << 0 << 0 << 0;
    QTest::newRow("max") << 32767 << 127 << 255;
    // Negative values: the quotient is truncated toward zero, not shifted.
    QTest::newRow("-1") << -1 << 0 << 255;
    // −256/256 = −1, whose byte is 255; −1/256 truncates to 0; −32768/256 = −128, whose byte is
    // 128.
    QTest::newRow("-256") << -256 << 255 << 0;
    QTest::newRow("-257") << -257 << 255 << 255;
    QTest::newRow("min") << -32768 << 128 << 0;
}

void TestTextFunctions::hiLoByte() {
    QFETCH(int, value);
    QFETCH(int, hi);
    QFETCH(int, lo);
    QCOMPARE(HiByte(qint16(value)), hi);
    QCOMPARE(LoByte(qint16(value)), lo);
}

QTEST_GUILESS_MAIN(TestTextFunctions)
#include "test_text_functions.moc"
