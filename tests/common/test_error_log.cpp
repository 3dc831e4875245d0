/*
 * Tests of WriteErrorLog with the program folder and clock set by ProgramFolderFixture. Each call
 * appends one CRLF-ended line "name  description  date  time" to ERROR_LOG/<yyyyMMdd>-프로시져오류.LOG,
 * one file per day of the call. blockedLogIsSilent sets up five ways the write cannot happen. It
 * compares a snapshot of the folder before and after the call, so a blocked log must change
 * nothing on disk and must not throw.
 */
#include "common/error_log.h"
#include "platform/ui/environment.h"
#include "support/program_folder.h"

#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace {
// The fixed clock every test sets; dayFile is the log path for that day, relative to the program
// folder.
const QDateTime noon(QDate(2024, 1, 31), QTime(13, 45, 10));
const QString dayFile = QStringLiteral("ERROR_LOG/20240131-프로시져오류.LOG");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry under the folder with its size, to see that nothing was written.
QStringList snapshot(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + u' ' + QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

enum class Block {
    FileNamedLikeFolder,
    ReadOnlyProgramFolder,
    MissingProgramFolder,
    DayFileIsFolder,
    DiskFull,
};
}  // namespace

Q_DECLARE_METATYPE(Block)

class TestErrorLog : public QObject {
    Q_OBJECT

private slots:
    void twoCallsOneDayAppendToOneFile();
    void midnightStartsANewFile();
    void emptyDescriptionKeepsSeparators();
    void blockedLogIsSilent_data();
    void blockedLogIsSilent();
};

void TestErrorLog::twoCallsOneDayAppendToOneFile() {
    ProgramFolderFixture folder;
    folder.setNow(noon);
    WriteErrorLog(QStringLiteral("Proc_가"), QStringLiteral("오류 3"));
    folder.setNow(noon.addSecs(65));
    WriteErrorLog(QStringLiteral("버튼비교_Click"), QStringLiteral("x"));

    // Only one file exists for the day; mid(10) strips the 10 characters of "ERROR_LOG/".
    QCOMPARE(QDir(folder.filePath("ERROR_LOG")).entryList(QDir::Files), QStringList{dayFile.mid(10)});
    // The names are compared as the exact bytes the file must hold; the second line is 65 seconds
    // later, 13:46:15.
    const QByteArray expected =
        "Proc_\xB0\xA1  \xBF\xC0\xB7\xF9 3  2024-01-31  13:45:10\r\n"
        "\xB9\xF6\xC6\xB0\xBA\xF1\xB1\xB3_Click  x  2024-01-31  13:46:15\r\n";
    QCOMPARE(readAll(folder.filePath(dayFile)), expected);
}

void TestErrorLog::midnightStartsANewFile() {
    ProgramFolderFixture folder;
    folder.setNow(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)));
    WriteErrorLog("a", "before");
    folder.setNow(QDateTime(QDate(2024, 2, 1), QTime(0, 0, 1)));
    WriteErrorLog("a", "after");

    // The file is chosen by each call's own date, so a call after midnight starts the next day's
    // file.
    QCOMPARE(readAll(folder.filePath(dayFile)), QByteArray("a  before  2024-01-31  23:59:59\r\n"));
    QCOMPARE(readAll(folder.filePath("ERROR_LOG/20240201-프로시져오류.LOG")),
             QByteArray("a  after  2024-02-01  00:00:01\r\n"));
}

void TestErrorLog::emptyDescriptionKeepsSeparators() {
    ProgramFolderFixture folder;
    folder.setNow(noon);
    WriteErrorLog("name", QString());
    // The two-space separators stay around an empty description, giving four spaces in a row.
    QCOMPARE(readAll(folder.filePath(dayFile)), QByteArray("name    2024-01-31  13:45:10\r\n"));
}

void TestErrorLog::blockedLogIsSilent_data() {
    QTest::addColumn<Block>("block");
    QTest::newRow("a file named ERROR_LOG") << Block::FileNamedLikeFolder;
    QTest::newRow("read-only program folder") << Block::ReadOnlyProgramFolder;
    QTest::newRow("program folder missing") << Block::MissingProgramFolder;
    QTest::newRow("a folder named like the day's file") << Block::DayFileIsFolder;
    QTest::newRow("disk full") << Block::DiskFull;
}

void TestErrorLog::blockedLogIsSilent() {
    QFETCH(Block, block);
    ProgramFolderFixture folder;
    folder.setNow(noon);
    QDir dir(folder.path());
    switch (block) {
    case Block::FileNamedLikeFolder: {
        QFile file(folder.filePath("ERROR_LOG"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        break;
    }
    case Block::ReadOnlyProgramFolder:
        // The superuser writes through permissions, so the row would prove nothing.
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        break;
    // Points the program folder at a path that does not exist; the log must not create it.
    case Block::MissingProgramFolder: platform::ui::setProgramFolder(folder.filePath("gone")); break;
    case Block::DayFileIsFolder: QVERIFY(dir.mkpath(dayFile)); break;
    case Block::DiskFull:
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full here");
        QVERIFY(dir.mkdir("ERROR_LOG"));
        // The day's file is a link to /dev/full, so the write fails for lack of space; the link's
        // entry and size stay the same in the snapshot.
        QVERIFY(QFile::link("/dev/full", folder.filePath(dayFile)));
        break;
    }
    const QStringList before = snapshot(folder.path());

    WriteErrorLog("proc", "description");

    QCOMPARE(snapshot(folder.path()), before);
    if (block == Block::FileNamedLikeFolder)
        QCOMPARE(readAll(folder.filePath("ERROR_LOG")), QByteArray("keep"));
    // Gives the owner write access back after the read-only row so the folder can be removed.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestErrorLog)
#include "test_error_log.moc"
