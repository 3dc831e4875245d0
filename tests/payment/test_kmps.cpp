/*
 * Drives the POS download call against a FakeLibrary planted in a temporary ProgramFolderFixture,
 * while RecordingDialogs captures every message box and plain message. Each test builds the folder
 * first, then the fake, then the dialog recorder, and only then makes its single call, so both the
 * library lookup and the dialogs land in test doubles. The fake records every argument of every
 * call and returns a scripted result and scripted output buffers. That lets the tests check the
 * request bytes, the success box built from the outputs, the error box built from the result, and
 * the message shown when the library is absent.
 */
#include "payment/kmps.h"
#include "platform/ui/dialogs.h"
#include "support/fake_library.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QCoreApplication>
#include <QTest>

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// Set as the application name in initTestCase; every box title is expected to equal it, so the
// call takes its title from the application name.
const QString kTitle = QStringLiteral("브렐포스 환경설정");
// Every success box text begins with this head, and the per-field lines follow it.
const QString kSuccessHead = QStringLiteral("다운로드가 정상적으로 처리 되었습니다.\r\n\r\n");

// Buffer argument as the substitute saw it: `size` spaces and the terminator.
QByteArray spaces(int size) {
    return QByteArray(size, ' ') + QByteArray(1, '\0');
}

}  // namespace

// QTest runs each private slot as one test, feeding a slot from the rows of its same-named _data
// slot when one exists.
class TestKmps : public QObject {
    Q_OBJECT
private slots:
    // Runs before any test, so every title compared with kTitle sees this name.
    void initTestCase() { QCoreApplication::setApplicationName(kTitle); }

    // Rows pair the inputs with the exact bytes expected in arguments 1 and 5: the terminal text
    // goes to CP949 unchanged, while the business text loses its hyphens and keeps every space.
    void sendsTheRequest_data() {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QByteArray>("terminalBytes");
        QTest::addColumn<QByteArray>("businessBytes");
        QTest::newRow("hyphens removed")
            << "1001234567"
            << "123-45-67890" << QByteArray("1001234567") << QByteArray("1234567890");
        // A trailing space on the terminal number is not trimmed, unlike the answers shown in the
        // success box.
        QTest::newRow("trailing space kept")
            << "1001234567 "
            << "1234567890" << QByteArray("1001234567 ") << QByteArray("1234567890");
        // The hyphen inside " 12 34-5 " goes but the leading, inner and trailing spaces stay,
        // giving " 12 345 ".
        QTest::newRow("spaces kept") << " 10 01"
                                     << " 12 34-5 " << QByteArray(" 10 01") << QByteArray(" 12 345 ");
        QTest::newRow("hangul in CP949")
            << "단말1"
            << "가-나-12" << QByteArray::fromHex("b4dcb8bb31") << QByteArray::fromHex("b0a1b3aa3132");
        // The emoji is two UTF-16 units yet becomes a single '?' byte, so the argument is three
        // bytes long.
        QTest::newRow("outside CP949") << "1😀2"
                                       << "3" << QByteArray("1?2") << QByteArray("3");
        // A business number made only of hyphens leaves nothing, as does an empty terminal number.
        QTest::newRow("empty") << ""
                               << "--" << QByteArray() << QByteArray();
    }
    void sendsTheRequest() {
        QFETCH(QString, terminal);
        QFETCH(QString, business);
        QFETCH(QByteArray, terminalBytes);
        QFETCH(QByteArray, businessBytes);
        ProgramFolderFixture folder;
        // The fake is installed under the library name the call looks for; ok() and why() report
        // whether it could be set up.
        FakeLibrary fake(folder.path(), QStringLiteral("fdikpos43"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        RecordingDialogs dialogs;

        KmpsPosDownload(VanTaskInputsFrom(terminal, business));

        // Exactly one call; argument(0, n) below reads the n-th argument, counted from 1, of that
        // first call.
        QCOMPARE(fake.calls(), 1);
        // Arguments 1 to 6 are the request, with the terminal bytes first, the business bytes
        // fifth and fixed strings between and after; arguments 7 to 15 are answer buffers handed
        // over as 10, 10, 40, 20, 20, 30, 50, 20 and 20 spaces plus a terminator, the same slots
        // setOutput(7..15) fills in the next tests.
        const QByteArray expected[] = {terminalBytes, "000001",   "BRELUDPOS", "POSDOWN",  businessBytes,
                                       "1.0",         spaces(10), spaces(10),  spaces(40), spaces(20),
                                       spaces(20),    spaces(30), spaces(50),  spaces(20), spaces(20)};
        for (int i = 0; i < 15; ++i)
            QVERIFY2(fake.argument(0, i + 1) == expected[i],
                     qPrintable(QStringLiteral("argument %1").arg(i + 1)));
    }

    // Low 16 bits of 0 succeed; the answers are cleaned of NULs and outer spaces and shown in their own
    // order.
    void showsTheMerchantData_data() {
        QTest::addColumn<qint64>("result");
        QTest::newRow("0") << qint64(0);
        // 65536 is 0x10000: only bit 16 is set, so its low 16 bits are 0 and it succeeds just like
        // 0.
        QTest::newRow("65536") << qint64(65536);
    }
    void showsTheMerchantData() {
        QFETCH(qint64, result);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("fdikpos43"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(result);
        // Output 7 appears as the second line of the box and output 8 as the first, so box order
        // is not argument order.
        fake.setOutput(7, "Y");
        fake.setOutput(8, "0000");
        fake.setOutput(9, QByteArray::fromHex("c1a4bbf3") + " OK");  // 정상 OK
        // NULs in the middle are removed too, not only at the ends: "SN\0\0-01" is shown as
        // "SN-01".
        fake.setOutput(10, QByteArray("SN\0\0-01", 7));
        fake.setOutput(11, QByteArray::fromHex("c8abb1e6b5bf"));      // 홍길동
        fake.setOutput(12, QByteArray::fromHex("baeab7bcbdc4b4e7"));  // 브렐식당
        // Only spaces are trimmed: the two leading spaces go, while the trailing tab stays in the
        // box.
        fake.setOutput(13, "  Seoul 1\t");
        // A buffer of nothing but NULs becomes an empty value between the brackets.
        fake.setOutput(14, QByteArray(20, '\0'));
        fake.setOutput(15, "02-123-4567");
        RecordingDialogs dialogs;

        KmpsPosDownload(VanTaskInputsFrom(QStringLiteral("1001234567"), QStringLiteral("1234567890")));

        // Success is reported only through the box, never as a plain message.
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(dialogs.boxes.size(), 1);
        const platform::ui::MessageBoxRequest& box = dialogs.boxes.first();
        QCOMPARE(box.icon, MessageIcon::None);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QCOMPARE(box.title, kTitle);
        QCOMPARE(box.text, kSuccessHead + QStringLiteral("응답코드=[0000]\r\n"
                                                         "전표출력 Flag=[Y]\r\n"
                                                         "응답메시지=[정상 OK]\r\n"
                                                         "제품일련번호=[SN-01]\r\n"
                                                         "대표자명=[홍길동]\r\n"
                                                         "가맹점명=[브렐식당]\r\n"
                                                         "가맹점주소=[Seoul 1\t]\r\n"
                                                         "가맹점전화번호=[]\r\n"
                                                         "대리점전화번호=[02-123-4567]\r\n"));
    }

    // Both rows expect the success head with every bracket empty: once with the buffers as the
    // call passed them, once with each overwritten by 50 NULs.
    void emptyAnswersStillSucceed_data() {
        QTest::addColumn<bool>("zeroed");
        QTest::newRow("left as spaces") << false;
        QTest::newRow("zeroed") << true;
    }
    void emptyAnswersStillSucceed() {
        QFETCH(bool, zeroed);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("fdikpos43"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        // The loop condition includes zeroed, so the "left as spaces" row skips it and the
        // space-filled buffers come back unchanged, which trimming turns into empty values.
        for (int argument = 7; zeroed && argument <= 15; ++argument)
            fake.setOutput(argument, QByteArray(50, '\0'));
        RecordingDialogs dialogs;

        // No result is set in this test, yet the success box is expected, so the test relies on
        // the fake's default result counting as success.
        KmpsPosDownload(VanTaskInputsFrom(QString(), QString()));

        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().text,
                 kSuccessHead +
                     QStringLiteral("응답코드=[]\r\n전표출력 Flag=[]\r\n응답메시지=[]\r\n제품일련번호=[]\r\n"
                                    "대표자명=[]\r\n가맹점명=[]\r\n가맹점주소=[]\r\n가맹점전화번호=[]\r\n"
                                    "대리점전화번호=[]\r\n"));
    }

    // A result whose low 16 bits are not 0 is an error, and the code shown is those 16 bits read
    // as a signed number.
    void showsTheErrorCode_data() {
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QString>("code");
        QTest::newRow("1") << qint64(1) << "1";
        QTest::newRow("negative") << qint64(-7) << "-7";
        // 0xFFFF read as signed 16 bits is -1.
        QTest::newRow("65535 is -1") << qint64(65535) << "-1";
        QTest::newRow("lowest") << qint64(-32768) << "-32768";
        // 0x12345 keeps only 0x2345, which is 9029.
        QTest::newRow("high bits dropped") << qint64(0x12345) << "9029";
    }
    void showsTheErrorCode() {
        QFETCH(qint64, result);
        QFETCH(QString, code);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("fdikpos43"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(result);
        // Output 8 is filled so the test shows the error text ignores it: only the result's code
        // appears.
        fake.setOutput(8, "9999");
        RecordingDialogs dialogs;

        KmpsPosDownload(VanTaskInputsFrom(QStringLiteral("1001234567"), QStringLiteral("1234567890")));

        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(dialogs.boxes.size(), 1);
        const platform::ui::MessageBoxRequest& box = dialogs.boxes.first();
        QCOMPARE(box.icon, MessageIcon::None);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QCOMPARE(box.title, kTitle);
        // Fixed text, then the code in square brackets, with no success head.
        QCOMPARE(box.text, QStringLiteral("POS 다운로드 에러(에러코드 내용은 반드시 매뉴얼 참조바람)[") +
                               code + QStringLiteral("]"));
    }

    // No FakeLibrary is created, so the folder holds no library for the call to load.
    void missingLibraryIsNamed() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;

        KmpsPosDownload(VanTaskInputsFrom(QStringLiteral("1001234567"), QStringLiteral("1234567890")));

        QCOMPARE(dialogs.boxes.size(), 0);
        // The failure arrives as exactly one plain message, not as a box.
        QCOMPARE(dialogs.messages().size(), 1);
        const QString message = dialogs.messages().first();
        // The message begins with CR LF and must carry more text after it.
        QVERIFY2(message.startsWith(QStringLiteral("\r\n")) && message.size() > 2, qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("fdikpos43")), qPrintable(message));
    }
};

// Creates the application object and runs every slot of the class above.
QTEST_MAIN(TestKmps)
#include "test_kmps.moc"
