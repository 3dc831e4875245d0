/*
 * Tests KcpDownload against a fake KCPDLL library created in a fixture program folder. Each test
 * checks three things: the arguments the fake records for its single call, how the fake's result
 * and the bytes it writes into argument 4 turn into the one message shown, and what is shown when
 * the library is missing or the answer has too few fields. Answer fields are joined with the 0x1C
 * byte, and the helpers place chosen values at fields 14 and 15. RecordingDialogs captures the
 * output, and every test expects no question boxes.
 */
#include "payment/kcp.h"
#include "support/fake_library.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QTest>

namespace {

// Joins parts with the 0x1C separator byte, so fields({"a","b"}) gives "a\x1cb".
QByteArray fields(const QList<QByteArray>& parts) {
    return parts.join('\x1c');
}

// Sixteen or more answer fields; 14 and 15 (and any after them) as given.
QByteArray answer(const QByteArray& field14, const QByteArray& field15, const QList<QByteArray>& after = {}) {
    QList<QByteArray> parts;
    // The placeholders F0 to F13 fill indexes 0 to 13, so the two given values land at exactly 14
    // and 15.
    for (int i = 0; i < 14; ++i)
        parts << "F" + QByteArray::number(i);
    parts << field14 << field15 << after;
    return fields(parts);
}

// Stands for a fixed 1024-character buffer shown as text: the text followed by enough NUL
// characters to fill it.
QString withNuls(const QString& text, int count) {
    return text + QString(count, QChar(0));
}

const QByteArray kDone = QByteArray::fromHex("c1a4bbf3c3b3b8ae");  // 정상처리

}  // namespace

class TestKcp : public QObject {
    Q_OBJECT
private slots:
    // The expected request is framed by 0x02 and 0x03, with 0x1C between fields. The business
    // number loses its hyphens but keeps its spaces, the terminal is trimmed, and Hangul is sent
    // in CP949.
    void sendsTheRequest_data() {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("plain") << "T1001"
                               << "1234567890"
                               << QByteArray(
                                      "\x02P001\x1c"
                                      "9900\x1c"
                                      "1234567890\x1c\x1cT1001\x1c\x1c\x03");
        QTest::newRow("hyphens removed") << "T1001"
                                         << "123-45-67890"
                                         << QByteArray(
                                                "\x02P001\x1c"
                                                "9900\x1c"
                                                "1234567890\x1c\x1cT1001\x1c\x1c\x03");
        // Trimming the terminal turns "  T 1001  " into "T 1001" with its inner space. Removing
        // the hyphen turns " 12 3-4 " into " 12 34 ", with its outer spaces kept.
        QTest::newRow("terminal trimmed, business spaces kept")
            << "  T 1001  "
            << " 12 3-4 "
            << QByteArray(
                   "\x02P001\x1c"
                   "9900\x1c 12 34 \x1c\x1cT 1001\x1c\x1c\x03");
        // An empty terminal leaves two separators side by side, so the field is still present,
        // just empty.
        QTest::newRow("empty terminal") << ""
                                        << "1234567890"
                                        << QByteArray(
                                               "\x02P001\x1c"
                                               "9900\x1c"
                                               "1234567890\x1c\x1c\x1c\x1c\x03");
        QTest::newRow("hangul in CP949") << " 단말 "
                                         << "가-나1"
                                         << QByteArray(
                                                "\x02P001\x1c"
                                                "9900\x1c") +
                                                QByteArray::fromHex("b0a1b3aa31") + "\x1c\x1c" +
                                                QByteArray::fromHex("b4dcb8bb") + "\x1c\x1c\x03";
    }
    void sendsTheRequest() {
        QFETCH(QString, terminal);
        QFETCH(QString, business);
        QFETCH(QByteArray, request);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("KCPDLL"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        RecordingDialogs dialogs;

        KcpDownload(VanTaskInputsFrom(terminal, business));

        // The library is called exactly once. Argument 1 is the fixed host, 2 is the port as text,
        // 3 is the framed request, and 4 is a 1025-byte buffer of zero bytes.
        QCOMPARE(fake.calls(), 1);
        QCOMPARE(fake.argument(0, 1), QByteArray(kKcpHost));
        QCOMPARE(fake.argument(0, 2), QByteArray("9976"));
        QCOMPARE(fake.argument(0, 3), request);
        QCOMPARE(fake.argument(0, 4), QByteArray(1025, '\0'));
    }

    // The host is fixed and lies in a documentation range that routes nowhere.
    void hostIsADocumentationAddress() {
        QVERIFY(QByteArray(kKcpHost).startsWith("192.0.2."));
        QVERIFY(QByteArray(kSmatroHost).startsWith("192.0.2."));
    }

    void showsTheAnswer_data() {
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("shown");
        // With a positive result, fields 14 and 15 are shown on two lines joined by CRLF. Field 15
        // is cut at its first ETX, so "rest" and the later "tail" field never appear.
        QTest::newRow("fields 14 and 15") << qint64(1) << answer(kDone, "DOWNLOAD OK\x03rest", {"tail"})
                                          << QStringLiteral("정상처리\r\nDOWNLOAD OK");
        // An ETX at the very start of field 15 leaves an empty second line.
        QTest::newRow("field 15 starts with ETX") << qint64(1)
                                                  << answer(kDone,
                                                            "\x03"
                                                            "after")
                                                  << QStringLiteral("정상처리\r\n");
        QTest::newRow("exactly sixteen fields")
            << qint64(1) << answer("E14", "END\x03") << QStringLiteral("E14\r\nEND");
        // Only field 15 is cut at ETX; field 14 keeps its ETX and the text after it.
        QTest::newRow("field 14 shown whole") << qint64(1)
                                              << answer(
                                                     "A\x03"
                                                     "B",
                                                     "C\x03")
                                              << QStringLiteral(
                                                     "A\x03"
                                                     "B\r\nC");
        // A negative result is handled like a positive one.
        QTest::newRow("negative result")
            << qint64(-1) << answer("E14", "F15\x03") << QStringLiteral("E14\r\nF15");
        // With result 0 the whole buffer is shown raw. An answer of N bytes is followed by 1024 -
        // N NUL characters.
        QTest::newRow("result 0: raw answer") << qint64(0) << answer("E14", "F15\x03")
                                              << withNuls(QString::fromLatin1(answer("E14", "F15\x03")),
                                                          1024 - int(answer("E14", "F15\x03").size()));
        // kDone is eight bytes, so 1024 - 8 = 1016 NULs follow its four decoded characters.
        QTest::newRow("result 0: hangul raw")
            << qint64(0) << kDone << withNuls(QStringLiteral("정상처리"), 1016);
        QTest::newRow("result 0: nothing written") << qint64(0) << QByteArray() << QString(1024, QChar(0));
        // 0x30000 has no bits set in its low 16 and behaves like 0: the raw "X\x1cY" plus 1024 - 3
        // = 1021 NULs.
        QTest::newRow("high bits only")
            << qint64(0x30000) << QByteArray("X\x1cY") << withNuls("X\x1cY", 1021);
    }
    void showsTheAnswer() {
        QFETCH(qint64, result);
        QFETCH(QByteArray, response);
        QFETCH(QString, shown);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("KCPDLL"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(result);
        // An empty response skips setOutput, so the buffer stays all zeros.
        if (!response.isEmpty())
            fake.setOutput(4, response);
        RecordingDialogs dialogs;

        KcpDownload(VanTaskInputsFrom(QStringLiteral("T1001"), QStringLiteral("1234567890")));

        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(dialogs.messages(), QStringList{shown});
    }

    // An answer without the two fields is a failure of its own; nothing else is shown.
    void failuresAreShownAlone_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("shown");
        QList<QByteArray> fifteen;
        // Every field here ends in ETX, but there are only fifteen, so field 15 does not exist.
        for (int i = 0; i < 15; ++i)
            fifteen << "F" + QByteArray::number(i) + "\x03";
        QTest::newRow("fifteen fields")
            << fields(fifteen) << QStringLiteral("\r\n아래 첨자 사용이 잘못되었습니다.");
        QTest::newRow("nothing written")
            << QByteArray() << QStringLiteral("\r\n아래 첨자 사용이 잘못되었습니다.");
        // Field 15 has no ETX of its own; the one in a later field does not count, and a different
        // message is given.
        QTest::newRow("field 15 without ETX")
            << answer(kDone, "NO END", {"\x03"})
            << QStringLiteral("\r\n프로시저 호출 또는 인수가 잘못되었습니다.");
    }
    void failuresAreShownAlone() {
        QFETCH(QByteArray, response);
        QFETCH(QString, shown);
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("KCPDLL"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        // The result is positive, so these answers take the field-parsing path rather than the raw
        // one.
        fake.setResult(1);
        if (!response.isEmpty())
            fake.setOutput(4, response);
        RecordingDialogs dialogs;

        KcpDownload(VanTaskInputsFrom(QStringLiteral("T1001"), QStringLiteral("1234567890")));

        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(dialogs.messages(), QStringList{shown});
    }

    void missingLibraryIsNamed() {
        // No FakeLibrary is created, so the folder has no KCPDLL at all.
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;

        KcpDownload(VanTaskInputsFrom(QStringLiteral("T1001"), QStringLiteral("1234567890")));

        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(dialogs.messages().size(), 1);
        const QString message = dialogs.messages().first();
        // The message is the CRLF prefix followed by more text that names the library.
        QVERIFY2(message.startsWith(QStringLiteral("\r\n")) && message.size() > 2, qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("KCPDLL")), qPrintable(message));
    }
};

QTEST_MAIN(TestKcp)
#include "test_kcp.moc"
