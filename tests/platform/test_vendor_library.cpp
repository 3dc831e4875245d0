/*
 * Tests the dynamic-library wrapper against a fake library placed in a temporary program folder.
 * It covers calls through a resolved function pointer, conversion between QString and ANSI bytes,
 * the buffer helpers, and the signed low 16 bits of a result. It also checks the errors raised for
 * a missing library or a missing function. The fake records each call's arguments and returns a
 * preset result and output, so the test can compare the exact bytes passed.
 */
#include "platform/error.h"
#include "platform/vendor/library.h"
#include "support/fake_library.h"
#include "support/program_folder.h"

#include <QTest>

using namespace platform::vendor;

class TestVendorLibrary : public QObject {
    Q_OBJECT
private slots:
    void callsWithAnsiStringsAndBuffers() {
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("vendorprobe"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        // Bit 40 and bit 16 lie outside the low 16 bits, so Low16 of this value is 0x2345.
        fake.setResult(0x12345 | (qint64(1) << 40));
        fake.setOutput(2, AnsiString(QStringLiteral("응답OK")));

        Library library(QStringLiteral("vendorprobe"));
        using Probe = int(BRELUD_VENDOR_CALL*)(const char*, char*);
        QByteArray request = AnsiString(QStringLiteral("가A-1"));
        // Eight spaces followed by a terminating zero byte, as the argument check below shows.
        QByteArray answer = SpaceBuffer(8);
        const int result = library.function<Probe>("Probe")(request.constData(), answer.data());

        QCOMPARE(Low16(result), qint16(0x2345));
        QCOMPARE(fake.calls(), 1);
        QCOMPARE(fake.argument(0, 1), QByteArray::fromHex("b0a1412d31"));
        QCOMPARE(fake.argument(0, 2), QByteArray("        \0", 9));  // eight spaces and the terminator
        QCOMPARE(FromBuffer(answer, 8), QStringLiteral("응답OK  "));
    }

    void low16IsSigned_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("low");
        QTest::newRow("zero") << qint64(0) << 0;
        QTest::newRow("1025") << qint64(1025) << 1025;
        QTest::newRow("minus one") << qint64(-1) << -1;
        // 65535 is 0xFFFF, which is -1 as a signed 16-bit value; 65536 has all low 16 bits clear,
        // giving 0.
        QTest::newRow("65535") << qint64(65535) << -1;
        QTest::newRow("65536") << qint64(65536) << 0;
        QTest::newRow("32768") << qint64(32768) << -32768;
    }
    void low16IsSigned() {
        QFETCH(qint64, value);
        QFETCH(int, low);
        QCOMPARE(int(Low16(value)), low);
    }

    void missingPiecesAreNamed() {
        ProgramFolderFixture folder;
        try {
            // Building a Library for an absent name throws a RuntimeError whose description names
            // the library.
            Library library(QStringLiteral("KCPDLL"));
            QFAIL("a missing library loaded");
        } catch (const platform::RuntimeError& error) {
            QVERIFY(error.description().contains(QStringLiteral("KCPDLL")));
        }
        FakeLibrary fake(folder.path(), QStringLiteral("vendorprobe"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        Library library(QStringLiteral("vendorprobe"));
        try {
            // The error for an unresolved symbol names both the function and the library it was
            // looked for in.
            library.function<void (*)()>("KCPDataProcPos");
            QFAIL("a missing function resolved");
        } catch (const platform::RuntimeError& error) {
            QVERIFY(error.description().contains(QStringLiteral("KCPDataProcPos")));
            QVERIFY(error.description().contains(QStringLiteral("vendorprobe")));
        }
    }

    void buffers() {
        QCOMPARE(SpaceBuffer(3).size(), 3);
        // Index 3 is one past size(), where QByteArray keeps its terminating zero.
        QCOMPARE(SpaceBuffer(3).constData()[3], '\0');
        QCOMPARE(ZeroBuffer(4), QByteArray(4, '\0'));
        // The embedded zero byte is kept instead of ending the text there.
        QCOMPARE(FromBuffer(QByteArray("ab\0c", 4), 4), QString::fromUtf16(u"ab\0c", 4));
    }
};

QTEST_GUILESS_MAIN(TestVendorLibrary)
#include "test_vendor_library.moc"
