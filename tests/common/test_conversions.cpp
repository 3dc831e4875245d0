#include "common/conversions.h"
#include "platform/error.h"

#include <QTest>
#include <limits>

namespace {
// ok is 0, meaning nothing was thrown; the other two numbers are read from the platform's own
// error objects, so the tables follow whatever numbers those carry.
const int ok = 0;
const int mismatch = platform::typeMismatch().number();
const int overflow = platform::overflowError().number();

// The error number a conversion raised, or 0; the value lands in `result` when it returned.
template <typename F, typename T>
int run(F convert, const QString& text, T& result) {
    // result is written only when convert returns; after a throw it keeps the caller's starting
    // value, which the tests then never compare.
    try {
        result = convert(text);
        return ok;
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
}

// Rows every numeric conversion rejects the same way.
void addCommonFailures() {
    // Covers empty and blank text, stray or doubled signs and points, an exponent with no digits,
    // a thousands separator, the &H and &O prefixes with no digit or a bad digit, an unknown &X
    // prefix, a sign before &H, and "True", which only ToBoolean accepts; the 0.0 column is never
    // compared for these rows.
    for (const char* text : {"", "   ", "abc", "1.2.3", "12abc", "+", "-", ".", "1e", "1e+", "- 1", "1 2",
                             "1,000", "&H", "&HG", "&O8", "&X10", "-&H10", "True"})
        QTest::addRow("mismatch '%s'", text) << QString::fromUtf8(text) << 0.0 << mismatch;
    // Only ASCII digits count, and a NUL inside the text does not cut it short to "1".
    QTest::newRow("mismatch full-width digit") << QStringLiteral("１") << 0.0 << mismatch;
    QTest::newRow("mismatch embedded NUL")
        << QStringLiteral("1") + QChar(0) + QStringLiteral("2") << 0.0 << mismatch;
}
}  // namespace

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void toDouble_data();
    void toDouble();
    void toLong_data();
    void toLong();
    void toInteger_data();
    void toInteger();
    void toSingle_data();
    void toSingle();
    void toBoolean_data();
    void toBoolean();

    // FormatDigits rounds half away from zero (7.5 gives 008, unlike ToLong's 2.5 to 2), pads with
    // zeros after the sign (-7 gives -007), trims spaces, and gives back empty or non-numeric text
    // unchanged.
    void formatDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("short") << "7" << 2 << "07";
        QTest::newRow("long enough") << "123" << 2 << "123";
        QTest::newRow("leading zeros") << "007" << 2 << "07";
        QTest::newRow("pager") << "7" << 3 << "007";
        QTest::newRow("rounded half away") << "7.5" << 3 << "008";
        QTest::newRow("negative") << "-7" << 3 << "-007";
        QTest::newRow("spaces") << " 7 " << 2 << "07";
        QTest::newRow("empty stays") << "" << 2 << "";
        QTest::newRow("not a number stays") << "ab" << 2 << "ab";
    }
    void formatDigits() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, formatted);
        QCOMPARE(FormatDigits(text, width), formatted);
    }
};

void TestConversions::toDouble_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("error");

    QTest::newRow("fraction") << "1.5" << 1.5 << ok;
    QTest::newRow("spaces and sign") << "  -2.25 " << -2.25 << ok;
    QTest::newRow("tabs") << "\t7\t" << 7.0 << ok;
    QTest::newRow("plus") << "+3" << 3.0 << ok;
    QTest::newRow("no integer part") << ".5" << 0.5 << ok;
    QTest::newRow("no fraction digits") << "5." << 5.0 << ok;
    QTest::newRow("exponent") << "1e3" << 1000.0 << ok;
    QTest::newRow("signed exponent") << "1.5E-2" << 0.015 << ok;
    QTest::newRow("hex") << "&HFF" << 255.0 << ok;
    QTest::newRow("hex lower case") << "&hff" << 255.0 << ok;
    QTest::newRow("octal") << "&O17" << 15.0 << ok;
    // A hex literal is read as a signed 32-bit pattern, so all ones is -1, not 4294967295.
    QTest::newRow("hex 32-bit pattern is signed") << "&HFFFFFFFF" << -1.0 << ok;
    // Underflow quietly gives 0 with no error, while overflow below raises the overflow error.
    QTest::newRow("underflow is zero") << "1e-400" << 0.0 << ok;
    QTest::newRow("tiny fraction is zero") << "0." + QString(400, u'0') + "1" << 0.0 << ok;
    QTest::newRow("overflow") << "1e309" << 0.0 << overflow;
    QTest::newRow("negative overflow") << "-1e400" << 0.0 << overflow;
    QTest::newRow("long integer overflow") << "1" + QString(400, u'0') << 0.0 << overflow;
    QTest::newRow("hex wider than 32 bits") << "&H100000000" << 0.0 << overflow;
    // A hex value too wide for 32 bits that also holds a bad digit is a mismatch, so the whole
    // text is checked before its width.
    QTest::newRow("hex overflow before bad digit is a mismatch") << "&H1000000000Z" << 0.0 << mismatch;
    addCommonFailures();
}

void TestConversions::toDouble() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(int, error);
    double result = 0;
    QCOMPARE(run(ToDouble, text, result), error);
    if (error == ok)
        QCOMPARE(result, expected);
}

void TestConversions::toLong_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("error");

    // Exact halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    QTest::newRow("2.5 to even") << "2.5" << 2.0 << ok;
    QTest::newRow("3.5 to even") << "3.5" << 4.0 << ok;
    QTest::newRow("-2.5 to even") << "-2.5" << -2.0 << ok;
    QTest::newRow("-3.5 to even") << "-3.5" << -4.0 << ok;
    QTest::newRow("0.5 to even") << "0.5" << 0.0 << ok;
    QTest::newRow("above half") << "2.51" << 3.0 << ok;
    QTest::newRow("below half") << "-2.49" << -2.0 << ok;
    QTest::newRow("spaces") << " 42 " << 42.0 << ok;
    QTest::newRow("exponent") << "1.5e3" << 1500.0 << ok;
    QTest::newRow("max") << "2147483647" << 2147483647.0 << ok;
    QTest::newRow("min") << "-2147483648" << -2147483648.0 << ok;
    // Rounding comes before the range check: 2147483647.5 rounds up to 2147483648 and overflows,
    // while -2147483648.5 rounds to the even -2147483648 and fits.
    QTest::newRow("max rounded down") << "2147483647.4" << 2147483647.0 << ok;
    QTest::newRow("min rounded to even") << "-2147483648.5" << -2147483648.0 << ok;
    QTest::newRow("max rounded up") << "2147483647.5" << 0.0 << overflow;
    QTest::newRow("below min") << "-2147483649" << 0.0 << overflow;
    // A 16-bit pattern stays positive for a Long; only a full 32-bit pattern turns negative.
    QTest::newRow("hex 16-bit pattern stays positive") << "&HFFFF" << 65535.0 << ok;
    QTest::newRow("hex 32-bit pattern is signed") << "&HFFFFFFFF" << -1.0 << ok;
    QTest::newRow("hex max") << "&H7FFFFFFF" << 2147483647.0 << ok;
    QTest::newRow("hex too wide") << "&H1FFFFFFFF" << 0.0 << overflow;
    addCommonFailures();
}

void TestConversions::toLong() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(int, error);
    qint32 result = 0;
    QCOMPARE(run(ToLong, text, result), error);
    if (error == ok)
        QCOMPARE(result, qint32(expected));
}

void TestConversions::toInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("error");

    QTest::newRow("4.5 to even") << "4.5" << 4.0 << ok;
    QTest::newRow("5.5 to even") << "5.5" << 6.0 << ok;
    QTest::newRow("-2.5 to even") << "-2.5" << -2.0 << ok;
    QTest::newRow("max") << "32767" << 32767.0 << ok;
    QTest::newRow("min") << "-32768" << -32768.0 << ok;
    QTest::newRow("min rounded to even") << "-32768.5" << -32768.0 << ok;
    QTest::newRow("above max") << "32768" << 0.0 << overflow;
    QTest::newRow("max rounded up") << "32767.5" << 0.0 << overflow;
    QTest::newRow("below min") << "-32769" << 0.0 << overflow;
    // For an Integer a 16-bit hex or octal pattern is signed: &HFFFF is -1 and &H8000 is -32768.
    QTest::newRow("hex 16-bit all ones") << "&HFFFF" << -1.0 << ok;
    QTest::newRow("hex 16-bit sign bit") << "&H8000" << -32768.0 << ok;
    QTest::newRow("hex 16-bit max") << "&H7FFF" << 32767.0 << ok;
    QTest::newRow("octal 16-bit all ones") << "&O177777" << -1.0 << ok;
    QTest::newRow("hex wider than 16 bits") << "&H10000" << 0.0 << overflow;
    // A 32-bit pattern is read first as a Long and then range-checked: &HFFFFFFFF is -1 and fits,
    // &HFFFF7FFF is -32769 and overflows.
    QTest::newRow("hex 32-bit -1 fits") << "&HFFFFFFFF" << -1.0 << ok;
    QTest::newRow("hex 32-bit too small") << "&HFFFF7FFF" << 0.0 << overflow;
    addCommonFailures();
}

void TestConversions::toInteger() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(int, error);
    qint16 result = 0;
    QCOMPARE(run(ToInteger, text, result), error);
    if (error == ok)
        QCOMPARE(result, qint16(expected));
}

// A float holds about 3.4e38: a larger value is the classic overflow, never a value out of range.
void TestConversions::toSingle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("error");

    QTest::newRow("font size") << "36" << 36.0 << ok;
    QTest::newRow("half point") << "10.5" << 10.5 << ok;
    // The result is the nearest float to 0.1, so the expected value is built the same way to
    // compare exactly.
    QTest::newRow("rounded to single") << "0.1" << double(0.1f) << ok;
    QTest::newRow("largest single") << "3.4028234e38" << double(std::numeric_limits<float>::max()) << ok;
    QTest::newRow("negative largest") << "-3.4028234e38" << -double(std::numeric_limits<float>::max()) << ok;
    QTest::newRow("underflow is zero") << "1e-50" << 0.0 << ok;
    QTest::newRow("hex") << "&H10" << 16.0 << ok;
    QTest::newRow("1e39") << "1e39" << 0.0 << overflow;
    QTest::newRow("-1e39") << "-1e39" << 0.0 << overflow;
    // Just past the float maximum is an overflow error, never an infinity.
    QTest::newRow("just beyond") << "3.41e38" << 0.0 << overflow;
    QTest::newRow("beyond a double") << "1e309" << 0.0 << overflow;
    addCommonFailures();
}

void TestConversions::toSingle() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(int, error);
    float result = 0;
    // The cast selects the ToSingle overload taking const QString& and returning float, so run can
    // deduce F.
    QCOMPARE(run(static_cast<float (*)(const QString&)>(ToSingle), text, result), error);
    if (error == ok)
        QCOMPARE(double(result), expected);
}

void TestConversions::toBoolean_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("error");

    // Words are matched in any case with surrounding spaces; numbers parse as in the other
    // conversions, and any nonzero value is true without rounding, so 0.4 is true.
    QTest::newRow("True") << "True" << true << ok;
    QTest::newRow("FALSE") << "FALSE" << false << ok;
    QTest::newRow("mixed case with spaces") << " tRuE " << true << ok;
    QTest::newRow("false lower case") << "false" << false << ok;
    QTest::newRow("zero") << "0" << false << ok;
    QTest::newRow("zero fraction") << "0.0" << false << ok;
    QTest::newRow("one") << "1" << true << ok;
    QTest::newRow("minus one") << "-1" << true << ok;
    QTest::newRow("fraction is not rounded") << "0.4" << true << ok;
    QTest::newRow("hex zero") << "&H0" << false << ok;
    QTest::newRow("empty") << "" << false << mismatch;
    QTest::newRow("yes") << "yes" << false << mismatch;
    QTest::newRow("True with tail") << "Truex" << false << mismatch;
    QTest::newRow("number with tail") << "1abc" << false << mismatch;
    QTest::newRow("overflow") << "1e999" << false << overflow;
}

void TestConversions::toBoolean() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QFETCH(int, error);
    // Starting from the opposite of the expected value keeps a result that was never written from
    // passing the compare.
    bool result = !expected;
    QCOMPARE(run(ToBoolean, text, result), error);
    if (error == ok)
        QCOMPARE(result, expected);
}

QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"
