/*
 * Checks the work-key download call. It builds a text message stamped from the clock and hands it
 * to a FakeLibrary together with a host, a port, the message length and a zero-filled answer
 * buffer. It then takes the key and one marker byte from the answer and writes them as two
 * CRLF-ended lines to a file in the program folder. The tests set the clock through the
 * ProgramFolderFixture or platform::ui::setClock and script the fake's result and answer. They
 * then inspect the arguments, the file, the folder listing and the boxes RecordingDialogs
 * captured, including the cases that end with no box, and they also test the byte-based substring
 * helper MidBytes.
 */
#include "payment/smatro.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "support/fake_library.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTest>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <csignal>
#endif

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// The work-key file lives directly in the program folder, beside the library.
const QString kFileName = QStringLiteral("스마트로워킹키.TXT");
// Written before a run so a test can tell whether the file was replaced; a failure must leave
// exactly these bytes.
const QByteArray kOldFile = "OLD KEY 0123456789\r\nX\r\n";
// The 0x1C byte that separates fields in the message.
const QByteArray kFs(1, '\x1c');
const QByteArray kGa = QByteArray::fromHex("b0a1");  // 가 in CP949
// Most tests fix the clock here; it becomes the six-digit date field and the six-digit time field.
const QDateTime kWhen(QDate(2024, 1, 31), QTime(13, 45, 10));

// The whole message the library should get, built from the field table.
QByteArray message(const QByteArray& prefix, const QByteArray& date, const QByteArray& time,
                   const QByteArray& terminal) {
    // The prefix is the four-digit length of everything after it: 99 bytes plus the terminal
    // bytes, so a 10-byte terminal gives "0109" and 113 bytes in all. The date is yyMMdd and the
    // time HHmmss.
    return prefix + "POS" + "0240" + date + time + "90" + "0191" + kFs + terminal + kFs + "00" + kFs +
           QByteArray(37, ' ') + kFs + "0" + kFs + "0" + kFs + "0" + kFs.repeated(5) + QByteArray(20, ' ') +
           "\r";
}

// An answer of 100 bytes: byte 43 is K, bytes 45 to 60 the key.
QByteArray answer100() {
    return QByteArray(42, 'a') + "K" + "b" + "0123456789ABCDEF" + QByteArray(40, 'z');
}

// A file that cannot be opened reads as "<missing>", which matches no expected content, so an
// absent file fails the comparison instead of passing as empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only if the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Names in the folder beside the library: a leftover temporary file would show here.
QStringList folderEntries(const QString& path) {
    // Hidden entries are listed too, so a leftover dot-file would show; the fake library's own
    // file is then dropped from the list.
    QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeAll(QStringLiteral("libSmartroSign.so"));
    return names;
}

}  // namespace

class TestSmatro : public QObject {
    Q_OBJECT
private slots:
    // The length argument is the message's CP949 byte count, whatever the terminal number holds: the
    // library reads that many bytes, so it neither stops before the closing CR nor reads past the end.
    void sendsTheMessage_data() {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("10 characters")
            << "1234567890" << kWhen << message("0109", "240131", "134510", "1234567890");
        // Outer spaces are trimmed before counting, so the prefix stays 0109.
        QTest::newRow("trimmed") << "  1234567890 " << kWhen
                                 << message("0109", "240131", "134510", "1234567890");
        QTest::newRow("empty") << "" << kWhen << message("0099", "240131", "134510", "");
        // Spaces alone trim to an empty terminal, which leaves a 99-byte body.
        QTest::newRow("spaces only") << "   " << kWhen << message("0099", "240131", "134510", "");
        QTest::newRow("12 characters")
            << "123456789012" << kWhen << message("0111", "240131", "134510", "123456789012");
        // The inner space counts, giving 5 bytes and prefix 0104.
        QTest::newRow("inner space kept") << "12 34" << kWhen << message("0104", "240131", "134510", "12 34");
        // Each hangul syllable takes two CP949 bytes: 4 + 2 = 6 bytes, prefix 0105.
        QTest::newRow("hangul") << QString::fromUtf16(u"단말12") << kWhen
                                << message("0105", "240131", "134510", QByteArray::fromHex("b4dcb8bb3132"));
        // Two UTF-16 units, one "?" byte.
        QTest::newRow("outside CP949") << QString::fromUtf16(
                                              u"12\U0001F600"
                                              "34")
                                       << kWhen << message("0104", "240131", "134510", "12?34");
        // The syllable takes 2 bytes and each emoji one '?' byte: 4 bytes, prefix 0103.
        QTest::newRow("hangul and outside CP949")
            << QString::fromUtf16(u"가\U0001F600\U0001F600") << kWhen
            << message("0103", "240131", "134510", QByteArray::fromHex("b0a1") + "??");
        // Single-digit fields are zero-padded, and the year keeps only its last two digits.
        QTest::newRow("early morning") << "1234567890" << QDateTime(QDate(2009, 12, 5), QTime(7, 8, 9))
                                       << message("0109", "091205", "070809", "1234567890");
        // Hours use a 24-hour clock: 23:59:59 gives "235959".
        QTest::newRow("last second") << "1234567890" << QDateTime(QDate(1999, 2, 28), QTime(23, 59, 59))
                                     << message("0109", "990228", "235959", "1234567890");
    }
    void sendsTheMessage() {
        QFETCH(QString, terminal);
        QFETCH(QDateTime, when);
        QFETCH(QByteArray, expected);
        ProgramFolderFixture folder;
        // The fixture makes the call read this time from the clock.
        folder.setNow(when);
        FakeLibrary fake(folder.path(), QStringLiteral("SmartroSign"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        RecordingDialogs dialogs;

        // The second input does not appear anywhere in the expected message.
        SmatroWorkKeyDownload({terminal, QStringLiteral("1234567890")});

        QCOMPARE(fake.calls(), 1);
        // Arguments 1 and 2 are the host constant from the header and the port as text.
        QCOMPARE(fake.argument(0, 1), QByteArray(kSmatroHost));
        QCOMPARE(fake.argument(0, 2), QByteArray("5500"));
        QCOMPARE(fake.argument(0, 3), expected);
        // Argument 4 is the message size as decimal text, for example "113" for a 10-byte
        // terminal.
        QCOMPARE(fake.argument(0, 4), QByteArray::number(expected.size()));
        QCOMPARE(fake.argument(0, 5), QByteArray(1026, '\0'));  // 1025 zero bytes and the terminator
    }

    // Four digits cannot count a body of 10000 bytes or more: such a message is not sent at all.
    void aBodyBeyondFourDigitsIsNotSent_data() {
        QTest::addColumn<int>("terminalBytes");
        QTest::addColumn<bool>("sent");
        // 9900 one-byte digits make a 9999-byte body, the largest that fits, sent with length
        // 10003.
        QTest::newRow("9999 bytes") << 9900 << true;
        // One byte more makes a 10000-byte body, which is not sent.
        QTest::newRow("10000 bytes") << 9901 << false;
        // A 40099-byte body, far past four digits.
        QTest::newRow("beyond 16 bits") << 40000 << false;
    }
    void aBodyBeyondFourDigitsIsNotSent() {
        QFETCH(int, terminalBytes);
        QFETCH(bool, sent);
        ProgramFolderFixture folder;
        folder.setNow(kWhen);
        FakeLibrary fake(folder.path(), QStringLiteral("SmartroSign"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(0);
        RecordingDialogs dialogs;

        // The digit 7 is one byte in CP949, so the body is 99 plus this count.
        SmatroWorkKeyDownload({QString(terminalBytes, u'7'), QString()});

        QCOMPARE(fake.calls(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(fake.argument(0, 3).left(4), QByteArray("9999"));
            QCOMPARE(fake.argument(0, 4), QByteArray::number(10003));
        } else {
            // A message that is not sent ends silently, with no box.
            QVERIFY(dialogs.boxes.isEmpty());
        }
    }

    // With a 10-character terminal number every field stands at its fixed position.
    void fieldPositions_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("content");
        // Positions count from 1, so each is compared from index position - 1.
        const struct {
            int position;
            QByteArray content;
        } fields[] = {
            {1, "0109"},
            {5, "POS"},
            {8, "0240"},
            {12, "240131"},
            {18, "134510"},
            {24, "90"},
            {26, "0191"},
            {30, kFs},
            {31, "ABCDE12345"},
            {41, kFs},
            {42, "00"},
            {44, kFs},
            {45, QByteArray(37, ' ')},
            {82, kFs},
            {83, "0"},
            {84, kFs},
            {85, "0"},
            {86, kFs},
            {87, "0"},
            {88, kFs.repeated(5)},
            {93, QByteArray(20, ' ')},
            {113, "\r"},
        };
        for (const auto& field : fields)
            QTest::addRow("byte %d", field.position) << field.position << field.content;
    }
    void fieldPositions() {
        QFETCH(int, position);
        QFETCH(QByteArray, content);
        ProgramFolderFixture folder;
        folder.setNow(kWhen);
        FakeLibrary fake(folder.path(), QStringLiteral("SmartroSign"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        RecordingDialogs dialogs;

        // "ABCDE12345" is 10 bytes, which gives the 113-byte layout.
        SmatroWorkKeyDownload({QStringLiteral("ABCDE12345"), QString()});

        const QByteArray sent = fake.argument(0, 3);
        QCOMPARE(sent.size(), 113);
        QCOMPARE(sent.mid(position - 1, content.size()), content);
    }

    // The date is read before the time: a run across midnight takes the old date and the new time.
    void readsTheDateFirst() {
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("SmartroSign"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        RecordingDialogs dialogs;
        int reads = 0;
        // The clock counts its reads: the first returns one second before midnight, every later
        // read returns midnight of the next day.
        platform::ui::setClock([&reads] {
            return ++reads == 1 ? QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59))
                                : QDateTime(QDate(2024, 2, 1), QTime(0, 0, 0));
        });

        SmatroWorkKeyDownload({QStringLiteral("1234567890"), QString()});

        // Exactly two reads, one for the date and one for the time, in that order.
        QCOMPARE(reads, 2);
        // The date comes from the first read and the time "000000" from the second.
        QCOMPARE(fake.argument(0, 3), message("0109", "240131", "000000", "1234567890"));
    }

    // Line 1 is the 16 answer bytes from byte 45, line 2 byte 43, out of the first `result` bytes only.
    // A result of 0 or below is the library's refusal; one above 1025 ends the task without a word. The
    // work-key file changes only on success.
    void resultAndFile_data() {
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("file");  // empty: the old file stays
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");  // empty: no box
        QTest::addColumn<QString>("text");
        // Icons go into an int column; 0 fills the rows that expect no box.
        const int information = int(MessageIcon::Information);
        const int critical = int(MessageIcon::Critical);
        const QString success = QStringLiteral("워크키 다운로드 성공");
        const QString failure = QStringLiteral("워크키 다운로드 실패");
        // A 1025-byte answer of 42 + 1 + 1 + 16 + 965 bytes, with the marker 'Q' at byte 43 and
        // the key at bytes 45 to 60.
        const QByteArray full = QByteArray(42, 'a') + "Q" + "b" + "FEDCBA9876543210" + QByteArray(965, 'z');

        QTest::newRow("100 bytes") << qint64(100) << answer100() << QByteArray("0123456789ABCDEF\r\nK\r\n")
                                   << information << success << success;
        // 0x10000 + 100 has low 16 bits of 100, so it is read as the 100-byte case.
        QTest::newRow("low 16 bits") << qint64(0x10000 + 100) << answer100()
                                     << QByteArray("0123456789ABCDEF\r\nK\r\n") << information << success
                                     << success;
        // Only bytes 1 to 50 count, so the key line holds bytes 45 to 50: "012345".
        QTest::newRow("only the counted bytes") << qint64(50) << answer100() << QByteArray("012345\r\nK\r\n")
                                                << information << success << success;
        QTest::newRow("60 bytes") << qint64(60) << answer100() << QByteArray("0123456789ABCDEF\r\nK\r\n")
                                  << information << success << success;
        QTest::newRow("43 bytes") << qint64(43) << answer100() << QByteArray("\r\nK\r\n") << information
                                  << success << success;
        // Byte 43 falls outside the count, so both lines are empty, yet the run still succeeds.
        QTest::newRow("42 bytes") << qint64(42) << answer100() << QByteArray("\r\n\r\n") << information
                                  << success << success;
        QTest::newRow("1 byte") << qint64(1) << answer100() << QByteArray("\r\n\r\n") << information
                                << success << success;
        // 1025, the full buffer size, is the largest count still read.
        QTest::newRow("1025 bytes") << qint64(1025) << full << QByteArray("FEDCBA9876543210\r\nQ\r\n")
                                    << information << success << success;
        // Zero bytes the library left in the key are kept as they are.
        QTest::newRow("short answer, long count")
            << qint64(60) << QByteArray(42, 'a') + "K" << QByteArray(16, '\0') + "\r\nK\r\n"
            << information << success << success;
        // A byte of 128 or more alone is no CP949 character.
        QTest::newRow("high bytes") << qint64(60) << QByteArray(44, 'a') + kGa + "23456789ABCDEF"
                                    << QByteArray("??23456789ABCDEF\r\na\r\n") << information << success
                                    << success;
        // A result of 0 is refused: a critical box shows the number after "ERROR : ", and the old
        // file stays.
        QTest::newRow("0") << qint64(0) << answer100() << QByteArray() << critical << failure
                           << failure + QStringLiteral("\r\nERROR : 0");
        QTest::newRow("-1") << qint64(-1) << answer100() << QByteArray() << critical << failure
                            << failure + QStringLiteral("\r\nERROR : -1");
        // 65535 is read as the signed 16-bit value -1.
        QTest::newRow("65535") << qint64(65535) << answer100() << QByteArray() << critical << failure
                               << failure + QStringLiteral("\r\nERROR : -1");
        // 32768 wraps to -32768.
        QTest::newRow("32768") << qint64(32768) << answer100() << QByteArray() << critical << failure
                               << failure + QStringLiteral("\r\nERROR : -32768");
        // 1026 is past the buffer: the task ends with no box and the file untouched.
        QTest::newRow("1026") << qint64(1026) << full << QByteArray() << 0 << QString() << QString();
        // 32767, the largest positive signed 16-bit value, ends the same way.
        QTest::newRow("32767") << qint64(32767) << full << QByteArray() << 0 << QString() << QString();
    }
    void resultAndFile() {
        QFETCH(qint64, result);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, file);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ProgramFolderFixture folder;
        // The old file goes in first so an unchanged file can be told apart from a rewritten one.
        QVERIFY(writeFile(folder.filePath(kFileName), kOldFile));
        FakeLibrary fake(folder.path(), QStringLiteral("SmartroSign"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(result);
        // Argument 5 is the answer buffer the call reads the key and marker from.
        fake.setOutput(5, answer);
        RecordingDialogs dialogs;

        SmatroWorkKeyDownload({QStringLiteral("1234567890"), QString()});

        // An empty file column means the old bytes must still be there.
        QCOMPARE(readFile(folder.filePath(kFileName)), file.isEmpty() ? kOldFile : file);
        QVERIFY(dialogs.messages().isEmpty());
        if (title.isEmpty()) {
            QVERIFY(dialogs.boxes.isEmpty());
            // Rows without a box stop here, before the folder-listing check.
            return;
        }
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(int(dialogs.boxes[0].icon), icon);
        QCOMPARE(dialogs.boxes[0].buttons, MessageButtons::Ok);
        QCOMPARE(dialogs.boxes[0].title, title);
        QCOMPARE(dialogs.boxes[0].text, text);
        // After a box, whether success or failure, the folder holds only the key file.
        QCOMPARE(folderEntries(folder.path()), QStringList{kFileName});
    }

    // With no earlier file, the call creates one.
    void writesANewFile() {
        ProgramFolderFixture folder;
        FakeLibrary fake(folder.path(), QStringLiteral("SmartroSign"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(100);
        fake.setOutput(5, answer100());
        RecordingDialogs dialogs;

        SmatroWorkKeyDownload({QStringLiteral("1234567890"), QString()});

        QCOMPARE(readFile(folder.filePath(kFileName)), QByteArray("0123456789ABCDEF\r\nK\r\n"));
        QCOMPARE(dialogs.boxes.size(), 1);
    }

    // Without its library the call shows no box or form and creates no file.
    void endsSilentlyWithoutItsLibrary() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;

        SmatroWorkKeyDownload({QStringLiteral("1234567890"), QString()});

        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(dialogs.forms.isEmpty());
        QVERIFY(!QFile::exists(folder.filePath(kFileName)));
    }

    // A folder where the file should be: nothing written, nothing said.
    void endsSilentlyWhenTheFileCannotBeWritten() {
        ProgramFolderFixture folder;
        // A directory under the file's name makes the write fail.
        QVERIFY(QDir(folder.path()).mkdir(kFileName));
        FakeLibrary fake(folder.path(), QStringLiteral("SmartroSign"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(100);
        fake.setOutput(5, answer100());
        RecordingDialogs dialogs;

        SmatroWorkKeyDownload({QStringLiteral("1234567890"), QString()});

        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(dialogs.forms.isEmpty());
        // The directory is left as it was, and nothing else appears beside it.
        QVERIFY(QFileInfo(folder.filePath(kFileName)).isDir());
        QCOMPARE(folderEntries(folder.path()), QStringList{kFileName});
    }

    // A write that stops part way (the file-size limit binds every user, root too) leaves the old file
    // whole and no temporary file behind.
    void aFailedWriteKeepsTheOldFile() {
#if defined(Q_OS_UNIX)
        ProgramFolderFixture folder;
        QVERIFY(writeFile(folder.filePath(kFileName), kOldFile));
        FakeLibrary fake(folder.path(), QStringLiteral("SmartroSign"));
        QVERIFY2(fake.ok(), qPrintable(fake.why()));
        fake.setResult(100);
        fake.setOutput(5, answer100());
        RecordingDialogs dialogs;

        rlimit saved{};
        // Saves the current file-size limit so it can be put back.
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // An 8-byte limit stops the 21-byte new content part way through.
        small.rlim_cur = 8;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        SmatroWorkKeyDownload({QStringLiteral("1234567890"), QString()});
        // The limit and the handler are restored before any check, because a failed QCOMPARE
        // returns at once and would otherwise leave them in force for later tests.
        const int restored = setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(restored, 0);

        // The old 22 bytes are still intact.
        QCOMPARE(readFile(folder.filePath(kFileName)), kOldFile);
        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(dialogs.forms.isEmpty());
        QCOMPARE(folderEntries(folder.path()), QStringList{kFileName});
#else
        QSKIP("needs a per-process file-size limit");
#endif
    }

    // Start counts from 1 and length counts CP949 bytes; a start past the end or a zero length
    // gives an empty string.
    void midBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");  // -1: omitted
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside") << "ABCDEF" << 2 << 3 << "BCD";
        QTest::newRow("rest") << "ABCDEF" << 4 << -1 << "DEF";
        QTest::newRow("text ends first") << "ABC" << 2 << 10 << "BC";
        QTest::newRow("from the last byte") << "ABC" << 3 << 1 << "C";
        QTest::newRow("just beyond the end") << "ABC" << 4 << 1 << "";
        QTest::newRow("far beyond the end") << "ABC" << 9 << -1 << "";
        QTest::newRow("no bytes") << "ABC" << 1 << 0 << "";
        QTest::newRow("empty text") << "" << 1 << -1 << "";
        // The three syllables take 6 bytes, and bytes 3 and 4 are the second syllable.
        QTest::newRow("hangul by bytes")
            << QString::fromUtf16(u"가나다") << 3 << 2 << QString::fromUtf16(u"나");
        // From byte 2 onward: the syllable at bytes 2 and 3, then B.
        QTest::newRow("hangul and rest")
            << QString::fromUtf16(u"A가B") << 2 << -1 << QString::fromUtf16(u"가B");
        // An embedded NUL is an ordinary byte and is returned.
        QTest::newRow("NUL kept") << QString::fromUtf16(u"A\0B", 3) << 2 << 1 << QString(QChar(u'\0'));
    }
    void midBytes() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        // A length of -1 selects the two-argument form, which reads to the end.
        const QString result =
            length < 0 ? VAN_SMATRO::MidBytes(text, start) : VAN_SMATRO::MidBytes(text, start, length);
        QCOMPARE(result, expected);
    }

    // Half a syllable is not the syllable.
    void midBytesCutsHangul() {
        // Bytes 1 to 3 hold the first syllable and only the first byte of the second, so the
        // second must not appear.
        QVERIFY(!VAN_SMATRO::MidBytes(QString::fromUtf16(u"가나"), 1, 3).contains(u'나'));
        // One byte of the syllable alone does not give the syllable.
        QVERIFY(!VAN_SMATRO::MidBytes(QString::fromUtf16(u"가"), 1, 1).contains(u'가'));
    }
};

// Creates the application object and runs every slot of the class above.
QTEST_MAIN(TestSmatro)
#include "test_smatro.moc"
