/*
 * Drives StarBusinessOpening, VAN_STAR::StarPosSign, SpcVirtualOpening and SpcMutualAuth against a
 * fake library in a temporary program folder. Each test checks both sides of the call: the exact
 * buffers the library receives, and the box or message the user then sees. Every test builds a
 * ProgramFolderFixture, then the FakeLibrary inside it, then RecordingDialogs, and only then runs
 * the task. Results and answers are set on the fake before the call, and the arguments are read
 * back afterwards by call index and position. The two networks treat a result wider than 16 bits
 * differently: the star tasks keep its low 16 bits, while the SPC tasks report an overflow.
 */
#include "payment/star_spc.h"
#include "platform/ui/dialogs.h"
#include "support/fake_library.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QTest>

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

using Task = void (*)(const VanTaskInputs&);

// A request buffer as the library saw it: the request, spaces up to 1024 bytes, the terminator.
QByteArray requestBuffer(const QByteArray& request) {
    // Assumes the request is at most 1024 bytes. For "R" the buffer is 1 byte, 1023 spaces and one
    // NUL, 1025 bytes in all. Whole buffers are compared, so both the padding and the terminator
    // are checked.
    return request + QByteArray(1024 - request.size(), ' ') + QByteArray(1, '\0');
}
// Argument 4 holds this when no answer has been set on the fake: 1025 NUL bytes, the same length
// as a request buffer.
const QByteArray kEmptyResponse(1025, '\0');

// Every box of these tasks: OK, the information icon and "MESSAGE".
bool isMessageBox(const platform::ui::MessageBoxRequest& box) {
    return box.icon == MessageIcon::Information && box.buttons == MessageButtons::Ok &&
           box.title == "MESSAGE";
}

// CP949 of 가, 단말 and 사업.
const QByteArray kGa = QByteArray::fromHex("b0a1");
const QByteArray kDanmal = QByteArray::fromHex("b4dcb8bb");
const QByteArray kSaeop = QByteArray::fromHex("bbe7bef7");

// Any name other than "opening" selects mutual authentication, so the tables use only "opening"
// and "auth".
Task spcTask(const QString& name) {
    return name == u"opening" ? SpcVirtualOpening : SpcMutualAuth;
}

}  // namespace

class TestStarSpc : public QObject {
    Q_OBJECT
private slots:
    // The STAR request: "0200" "90", the terminal number trimmed, the business number as it came.
    void starSendsTheRequest_data() {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("plain") << "1001234567"
                               << "1234567890" << QByteArray("02009010012345671234567890");
        // Only the terminal number loses its outer spaces, here two before and one after.
        QTest::newRow("terminal trimmed") << "  1001234567 "
                                          << "1234567890" << QByteArray("02009010012345671234567890");
        // Inner spaces of the terminal number and every space of the business number survive, so
        // the request is 6 + 5 + 7 = 18 bytes before padding.
        QTest::newRow("inner spaces kept") << "10 01"
                                           << " 12 34 "
                                           << QByteArray(
                                                  "020090"
                                                  "10 01"
                                                  " 12 34 ");
        // The trimmed terminal "단말1" becomes five bytes, and "사업2" adds five more after the
        // six-byte head.
        QTest::newRow("hangul") << QString::fromUtf16(u" 단말1 ") << QString::fromUtf16(u"사업2")
                                << QByteArray("020090") + kDanmal + "1" + kSaeop + "2";
        // Empty numbers still send the six-byte head, padded to the full buffer.
        QTest::newRow("empty") << ""
                               << "" << QByteArray("020090");
    }
    void starSendsTheRequest() {
        QFETCH(QString, terminal);
        QFETCH(QString, business);
        QFETCH(QByteArray, request);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("SvkPos"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        RecordingDialogs dialogs;

        // The task returns only after the library call, so the recorded arguments can be read
        // straight afterwards.
        StarBusinessOpening({terminal, business});

        // Argument positions as the fake records them: 1 is the request, 2 the sign data, 3 its
        // length as text, 4 the response buffer.
        QCOMPARE(fake.calls(), 1);
        QCOMPARE(fake.argument(0, 1), requestBuffer(request));
        QCOMPARE(fake.argument(0, 2), QByteArray(1, '\0'));  // one sign byte of value 0
        // The sign-data length goes as decimal text, here "0", even though one byte is passed in
        // argument 2.
        QCOMPARE(fake.argument(0, 3), QByteArray("0"));
        QCOMPARE(fake.argument(0, 4), kEmptyResponse);
    }

    // The status is bytes 15 to 18, trimmed; the reason bytes 23 to 74, trimmed. A Hangul syllable cut by
    // an edge of either window is taken whole.
    void starShowsTheOutcome_data() {
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        // Fourteen filler bytes put the status at bytes 15 to 18, counting from 1. "rrrr" then
        // fills bytes 19 to 22, so the reason starts at byte 23.
        const QByteArray head(14, 'h');
        // The reason window is 52 bytes: 1 space, 4 Hangul bytes, 10 for " NOT FOUND" and 37
        // spaces. Trimmed, it reads "단말 NOT FOUND".
        const QByteArray reason = QByteArray(" ") + kDanmal + " NOT FOUND" + QByteArray(37, ' ');
        QVERIFY(reason.size() == 52);
        // Common ending of each failure text that has a status; it begins with CR LF, so it stands
        // on its own line after the reason.
        const QString failed = QStringLiteral("\r\n단말기 개시 거래를 실패 했습니다.");

        // Result 1 with status "0000" is a success, and everything after the status window is then
        // ignored.
        QTest::newRow("0000") << qint64(1) << head + "0000" + "rrrr" + reason + "tail"
                              << QStringLiteral("단말기 개시 거래 성공");
        // Result 0 counts as success too, and a refusal code after the status changes nothing.
        QTest::newRow("0000 whatever follows")
            << qint64(0) << head + "0000" + "9999 refused" << QStringLiteral("단말기 개시 거래 성공");
        // Trimming turns " 000" into "000", which is not "0000". The text is then the status,
        // "발생", CR LF, the trimmed reason and the common ending.
        QTest::newRow("space and three zeros") << qint64(0) << head + " 000" + "rrrr" + reason + "tail"
                                               << QStringLiteral("000발생\r\n단말 NOT FOUND") + failed;
        // Only outer spaces are removed, so "00 0" is shown whole.
        QTest::newRow("inner space kept") << qint64(0) << head + "00 0" + "rrrr" + reason
                                          << QStringLiteral("00 0발생\r\n단말 NOT FOUND") + failed;
        // A reason of 52 spaces trims to nothing, so the status line is followed directly by the
        // CR LF that opens the common ending.
        QTest::newRow("blank reason") << qint64(5) << head + "8001" + "rrrr" + QByteArray(52, ' ') + "tail"
                                      << QStringLiteral("8001발생\r\n") + failed;
        // Byte 14 starts a syllable that ends on byte 15.
        QTest::newRow("syllable across byte 15")
            << qint64(0) << QByteArray(13, 'h') + kGa + "000" + "rrrr" + reason
            << QStringLiteral("가000발생\r\n단말 NOT FOUND") + failed;
        // Hangul before the window moves it by bytes, not characters.
        QTest::newRow("hangul before the status")
            << qint64(0) << kDanmal + kSaeop + "hhhhhh" + "0000" << QStringLiteral("단말기 개시 거래 성공");
        // The box ends at the first NUL: the zero-filled rest of a short answer cuts the text.
        QTest::newRow("short answer")
            << qint64(0) << head + "9999" + "rrrr" + "ERR" << QStringLiteral("9999발생\r\nERR");
        // A negative result wins over any status: the answer is not shown, only the failure line
        // with the result as its error number.
        QTest::newRow("negative") << qint64(-7) << head + "0000"
                                  << QStringLiteral("단말기 개시 거래 실패\r\n오류번호 : -7");
        // The result is read as its low 16 bits, signed: 0x18000 keeps 0x8000, which is -32768, so
        // the call counts as failed.
        QTest::newRow("low 16 bits negative") << qint64(0x18000) << head + "0000"
                                              << QStringLiteral("단말기 개시 거래 실패\r\n오류번호 : -32768");
        // 0x10000 keeps 0x0000, a result of 0, so a "0000" status is still a success.
        QTest::newRow("low 16 bits zero")
            << qint64(0x10000) << head + "0000" << QStringLiteral("단말기 개시 거래 성공");
    }
    void starShowsTheOutcome() {
        QFETCH(qint64, result);
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("SvkPos"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        // Output 4 is the response buffer; bytes beyond the given answer stay zero, which the
        // short-answer row depends on.
        fake.setResult(result);
        fake.setOutput(4, answer);
        RecordingDialogs dialogs;

        StarBusinessOpening({QStringLiteral("1001234567"), QStringLiteral("1234567890")});

        // Exactly one box in the common style, and nothing through messages(), so each outcome is
        // reported in one place.
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(isMessageBox(dialogs.boxes[0]));
        QCOMPARE(dialogs.boxes[0].text, text);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The failure is shown by the call, and the task goes on with an empty answer.
    void starWithoutItsLibrary() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;

        // No fake is installed, so the library cannot be reached, yet the task still shows its
        // outcome box with an empty answer.
        StarBusinessOpening({QStringLiteral("1001234567"), QStringLiteral("1234567890")});

        // The load failure is reported once through messages(), starting with CR LF and naming the
        // library.
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages()[0].startsWith(QStringLiteral("\r\n")));
        QVERIFY(dialogs.messages()[0].contains(QStringLiteral("SvkPos")));
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(isMessageBox(dialogs.boxes[0]));
        // An empty status and an empty reason leave only "발생", the CR LF and the common ending.
        QCOMPARE(dialogs.boxes[0].text, QStringLiteral("발생\r\n\r\n단말기 개시 거래를 실패 했습니다."));
    }

    // StarPosSign returns the library's result cut to 16 bits and fills the caller's string with
    // the decoded response.
    void starPosSignPassesTheSignData() {
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("SvkPos"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        // Bit 20 is set so the cut can be seen: 0x102345 must come back as 0x2345.
        fake.setResult(0x2345 | (qint64(1) << 20));
        // The answer is 4 bytes: "OK" and one two-byte syllable.
        fake.setOutput(4, QByteArray("OK") + kGa);
        RecordingDialogs dialogs;
        // Three sign bytes go with a length of 3, which reaches the library as the text "3".
        QByteArray signData("\x01\x02\x03", 3);
        QString response = QStringLiteral("before");

        const std::optional<qint16> result =
            VAN_STAR::StarPosSign(QStringLiteral("R"), signData, 3, response);

        QCOMPARE(result, std::optional<qint16>(0x2345));
        QCOMPARE(fake.argument(0, 1), requestBuffer("R"));
        QCOMPARE(fake.argument(0, 2), QByteArray("\x01\x02\x03", 3));
        QCOMPARE(fake.argument(0, 3), QByteArray("3"));
        // The response covers the buffer's 1024 bytes before its terminator. The 4 answer bytes
        // decode to 3 characters and the remaining 1020 NULs are kept as characters, 1023 in all.
        QCOMPARE(response, QStringLiteral("OK가") + QString(1020, QChar(u'\0')));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // No element 0: the call is not made, the failure is shown and the answer is left alone.
    void starPosSignRefusesEmptySignData() {
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("SvkPos"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        RecordingDialogs dialogs;
        QByteArray signData;
        QString response = QStringLiteral("before");

        const std::optional<qint16> result =
            VAN_STAR::StarPosSign(QStringLiteral("R"), signData, 0, response);

        // An empty optional, unlike any 16-bit result, tells the caller that no library call was
        // made.
        QVERIFY(!result);
        QCOMPARE(fake.calls(), 0);
        QCOMPARE(response, QStringLiteral("before"));
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("\r\n아래 첨자 사용이 잘못되었습니다.")});
    }

    // The SPC requests take the terminal number as typed; only the opening sends the business number.
    void spcSendsTheRequest_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QByteArray>("request");
        // The opening request sends "DN", then the terminal and business numbers exactly as typed.
        QTest::newRow("opening") << "opening"
                                 << "1001234567"
                                 << "1234567890" << QByteArray("DN10012345671234567890");
        QTest::newRow("opening keeps spaces") << "opening"
                                              << " 1001 "
                                              << " 12 " << QByteArray("DN 1001  12 ");
        QTest::newRow("opening hangul") << "opening" << QString::fromUtf16(u"단말")
                                        << QString::fromUtf16(u"사업") << QByteArray("DN") + kDanmal + kSaeop;
        QTest::newRow("opening empty") << "opening"
                                       << ""
                                       << "" << QByteArray("DN");
        // Mutual authentication sends "I1" and the terminal number only; the business number in
        // the row is not sent.
        QTest::newRow("auth") << "auth"
                              << "1001234567"
                              << "1234567890" << QByteArray("I11001234567");
        QTest::newRow("auth keeps spaces") << "auth"
                                           << " 1001 "
                                           << "1234567890" << QByteArray("I1 1001 ");
        QTest::newRow("auth hangul") << "auth" << QString::fromUtf16(u"단말") << ""
                                     << QByteArray("I1") + kDanmal;
        // A long request keeps the first 1024 bytes; a syllable that would straddle the end is left out.
        QTest::newRow("cut at 1024 bytes")
            << "auth" << QString(1030, u'x') << "" << QByteArray("I1") + QByteArray(1022, 'x');
        // The head and 1021 x fill 1023 bytes. The syllable would need bytes 1024 and 1025, so it
        // is dropped and byte 1024 is padded with a space.
        QTest::newRow("syllable at the end left out")
            << "auth" << QString(1021, u'x') + QString::fromUtf16(u"가") << ""
            << QByteArray("I1") + QByteArray(1021, 'x');
        // The head and 1020 x make 1022 bytes, so the first 가 fills bytes 1023 and 1024 exactly.
        // The second would pass the limit and is dropped.
        QTest::newRow("syllable that fits kept")
            << "auth" << QString(1020, u'x') + QString::fromUtf16(u"가가") << ""
            << QByteArray("I1") + QByteArray(1020, 'x') + kGa;
    }
    void spcSendsTheRequest() {
        QFETCH(QString, task);
        QFETCH(QString, terminal);
        QFETCH(QString, business);
        QFETCH(QByteArray, request);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("SpcnVirtualDll"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        RecordingDialogs dialogs;

        // Both functions share the Task signature, so one test body serves either task.
        spcTask(task)({terminal, business});

        QCOMPARE(fake.calls(), 1);
        // Arguments 1 and 2 carry a fixed host and port as text for both tasks, which moves the
        // request to argument 3.
        QCOMPARE(fake.argument(0, 1), QByteArray("127.0.0.1"));
        QCOMPARE(fake.argument(0, 2), QByteArray("19011"));
        QCOMPARE(fake.argument(0, 3), requestBuffer(request));
        QCOMPARE(fake.argument(0, 4), kEmptyResponse);
    }

    // The code is characters 13 to 16, untrimmed; the success shows the answer from character 27 up to
    // its first NUL. A result below 1 is a refusal and the answer is not read.
    void spcShowsTheOutcome_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        // Twelve characters of head put the code at characters 13 to 16. Ten more of middle make
        // the shown answer start at character 27.
        const QByteArray head(12, 'h');
        const QByteArray middle(10, 'm');
        QTest::newRow("opening success") << "opening" << qint64(1) << head + "0000" + middle + "KEY 1234"
                                         << QStringLiteral("다운로드 성공\r\n\r\nKEY 1234");
        // Any result of 1 or more counts as a call that went through, here 25.
        QTest::newRow("auth success") << "auth" << qint64(25) << head + "0000" + middle + "OK"
                                      << QStringLiteral("상호인증 성공\r\n\r\nOK");
        // An answer of exactly 26 characters has nothing from character 27 on, so the success text
        // ends with its blank line.
        QTest::newRow("exactly 26 characters")
            << "opening" << qint64(1) << head + "0000" + middle << QStringLiteral("다운로드 성공\r\n\r\n");
        // Twelve syllables are 24 bytes but 12 characters, so the code is still found at
        // characters 13 to 16. These answers are decoded before they are cut, unlike the byte
        // windows of the star tasks.
        QTest::newRow("hangul counts as characters")
            << "auth" << qint64(1) << kGa.repeated(12) + "0000" + middle + kDanmal + " "
            << QStringLiteral("상호인증 성공\r\n\r\n단말 ");
        // Any code other than "0000" is a refusal: the code is shown and the rest of the answer is
        // dropped.
        QTest::newRow("opening refused code") << "opening" << qint64(1) << head + "8001" + middle + "TEXT"
                                              << QStringLiteral("다운로드 실패\r\n거절코드 -> 8001");
        QTest::newRow("auth refused code")
            << "auth" << qint64(1) << head + "8001" << QStringLiteral("상호인증 실패\r\n거절코드 -> 8001");
        QTest::newRow("code not trimmed")
            << "opening" << qint64(1) << head + " 000" << QStringLiteral("다운로드 실패\r\n거절코드 ->  000");
        // Result 0 is a refusal too. The result itself is then shown where a code would be, and
        // the "0000" in the answer is not read.
        QTest::newRow("result 0") << "opening" << qint64(0) << head + "0000"
                                  << QStringLiteral("다운로드 실패\r\n거절코드 -> 0");
        QTest::newRow("negative result")
            << "auth" << qint64(-3) << head + "0000" << QStringLiteral("상호인증 실패\r\n거절코드 -> -3");
        // -32768 and 32767 are the ends of the 16-bit range and pass without an overflow.
        QTest::newRow("most negative result") << "auth" << qint64(-32768) << head + "0000"
                                              << QStringLiteral("상호인증 실패\r\n거절코드 -> -32768");
        QTest::newRow("largest result") << "opening" << qint64(32767) << head + "0000" + middle + "X"
                                        << QStringLiteral("다운로드 성공\r\n\r\nX");
    }
    void spcShowsTheOutcome() {
        QFETCH(QString, task);
        QFETCH(qint64, result);
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("SpcnVirtualDll"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(result);
        fake.setOutput(4, answer);
        RecordingDialogs dialogs;

        spcTask(task)({QStringLiteral("1001234567"), QStringLiteral("1234567890")});

        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(isMessageBox(dialogs.boxes[0]));
        QCOMPARE(dialogs.boxes[0].text, text);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Failures go to the message form after CR LF: a missing library by name, a result beyond 16 bits
    // as an overflow (it is not cut to its low bits).
    void spcFailures_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QString>("description");
        // Without the library no box appears; the single message names the missing library.
        QTest::newRow("opening without library") << "opening" << false << qint64(0) << "SpcnVirtualDll";
        QTest::newRow("auth without library") << "auth" << false << qint64(0) << "SpcnVirtualDll";
        // 32768 is one past the 16-bit range. 65536 is also reported as an overflow here, where
        // the star task reduced 0x10000 to 0.
        QTest::newRow("32768") << "opening" << true << qint64(32768) << "오버플로";
        QTest::newRow("-32769") << "auth" << true << qint64(-32769) << "오버플로";
        QTest::newRow("65536") << "opening" << true << qint64(65536) << "오버플로";
    }
    void spcFailures() {
        QFETCH(QString, task);
        QFETCH(bool, installed);
        QFETCH(qint64, result);
        QFETCH(QString, description);
        ProgramFolderFixture folder;
        // The fake is built only when the row says installed, so the other rows run against an
        // empty program folder.
        std::optional<FakeLibrary> fake;
        if (installed) {
            fake.emplace(folder.path(), QStringLiteral("SpcnVirtualDll"));
            QVERIFY2(fake->ok(), qPrintable(fake->why()));
            fake->setResult(result);
            fake->setOutput(4, QByteArray(12, 'h') + "0000");
        }
        RecordingDialogs dialogs;

        spcTask(task)({QStringLiteral("1001234567"), QStringLiteral("1234567890")});

        // A failure ends the task before its outcome box.
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages()[0].startsWith(QStringLiteral("\r\n")));
        QVERIFY2(dialogs.messages()[0].contains(description), qPrintable(dialogs.messages()[0]));
    }
};

QTEST_MAIN(TestStarSpc)
#include "test_star_spc.moc"
