/*
 * Tests of ClassifyDatabaseError, which sorts a database RuntimeError into a DatabaseFault, and
 * PersonMessage, which builds the text shown: Korean advice first, then the database's own words.
 * Errors come from three sources. Real SQLite failures run on a temporary store file made by
 * storeFile, SQL Server failures are scripted through platform::db::Recording, and hand-made
 * RuntimeErrors are tagged with driver codes through fromEngine. The last test runs a failing
 * insert inside Trap and checks the one recorded dialog.
 */
#include "common/db_messages.h"
#include "common/store_database.h"
#include "common/trap.h"
#include "platform/db/connection.h"
#include "platform/db/recording.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "support/sqlite_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::DatabaseEngine;
using platform::RuntimeError;

// Registers DatabaseFault as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(DatabaseFault)

namespace {

// A store file with one keyed table, as the settings row's table is keyed.
QString storeFile(const QTemporaryDir& dir) {
    // Each row gets a fresh file inside its own temporary folder, so an earlier row's insert or
    // damage never carries over.
    const QString path = dir.filePath(QStringLiteral("브렐포스식음.MDB"));
    // The composite key makes a second row with store code '0001' and POSID '01' a unique-key
    // failure; the file is SQLite, opened through the Jet file connection string.
    RunSqlite(path,
              {QStringLiteral("CREATE TABLE 환경설정 (매장코드 TEXT(4) NOT NULL, POSID TEXT(2) NOT NULL, "
                              "매장명 TEXT(20), PRIMARY KEY (매장코드, POSID))"),
               QStringLiteral("INSERT INTO 환경설정 VALUES ('0001', '01', 'A')")});
    return path;
}

// The error a statement ends in on the real file.
RuntimeError failureOf(const QString& path, const QString& sql) {
    // A connection of its own is opened, not the process-wide store connection.
    platform::db::Connection connection;
    try {
        connection.open(JetFileConnectionString(path));
        connection.execute(sql);
    } catch (const RuntimeError& error) {
        return error;
    }
    // A statement that succeeds yields an error with an empty description, which
    // sqliteErrorsOfTheFile rejects before classifying.
    return RuntimeError(QString());
}

}  // namespace

class TestDbMessages : public QObject {
    Q_OBJECT
private slots:
    // What SQLite itself says, taken through the database layer, read in Korean with its own words after.
    void sqliteErrorsOfTheFile_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<DatabaseFault>("fault");
        QTest::addColumn<QString>("advice");
        QTest::newRow("unique key") << "INSERT INTO 환경설정 VALUES ('0001', '01', 'B')"
                                    << DatabaseFault::UniqueKey << "같은 키의 자료가 이미 있어";
        QTest::newRow("missing table") << "SELECT * FROM 환경설정이력" << DatabaseFault::MissingTable
                                       << "데이터베이스에 필요한 테이블이 없습니다";
        QTest::newRow("missing column, read")
            << "SELECT 기타옵션 FROM 환경설정" << DatabaseFault::MissingColumn
            << "데이터베이스 테이블에 필요한 필드가 없습니다";
        QTest::newRow("missing column, write")
            << "INSERT INTO 환경설정 (매장코드, POSID, 기타옵션) VALUES ('1', '2', '')"
            << DatabaseFault::MissingColumn << "데이터베이스 테이블에 필요한 필드가 없습니다";
        // A syntax error is no fault of the file: classified None, and PersonMessage gives back
        // the description unchanged.
        QTest::newRow("not a fault of the file") << "SELEC 1" << DatabaseFault::None << QString();
    }
    void sqliteErrorsOfTheFile() {
        QFETCH(QString, sql);
        QFETCH(DatabaseFault, fault);
        QFETCH(QString, advice);
        QTemporaryDir dir;
        const RuntimeError error = failureOf(storeFile(dir), sql);
        QVERIFY(!error.description().isEmpty());
        QCOMPARE(error.engine(), DatabaseEngine::Sqlite);
        QCOMPARE(ClassifyDatabaseError(error), fault);
        const QString shown = PersonMessage(error);
        if (fault == DatabaseFault::None) {
            QCOMPARE(shown, error.description());
            return;
        }
        QVERIFY2(shown.startsWith(advice), qPrintable(shown));
        // The database's words follow a fixed label at the very end, after the advice.
        QVERIFY(shown.endsWith(QStringLiteral("데이터베이스 메시지: ") + error.description()));
    }

    // SQL Server's errors as the driver reports them, through the database layer (no server is reached:
    // the recording connection answers).
    void sqlServerErrorsThroughTheLayer_data() {
        QTest::addColumn<int>("serverError");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("advice");
        QTest::newRow("duplicate key")
            << 2627 << "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_환경설정'."
            << "같은 키의 자료가 이미 있어";
        QTest::newRow("no such table") << 208 << "[FreeTDS][SQL Server]Invalid object name '환경설정이력'."
                                       << "데이터베이스에 필요한 테이블이 없습니다";
        QTest::newRow("log full") << 9002 << "[FreeTDS][SQL Server]The transaction log for database is full."
                                  << "디스크 공간이 부족해";
    }
    void sqlServerErrorsThroughTheLayer() {
        QFETCH(int, serverError);
        QFETCH(QString, text);
        QFETCH(QString, advice);
        const QString update = QStringLiteral("UPDATE 환경설정 SET 기타옵션 = ?");
        platform::db::Recording recording;
        // The recording is told to fail exactly this statement with this driver text and server
        // error number; port 1 is never dialled.
        recording.fail(update, text, serverError);
        platform::db::Connection connection;
        connection.open(
            QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1,1;DATABASE=브렐포스식음;UID=sa;PWD=x;"));
        try {
            connection.execute(update, {QStringLiteral("1")});
            QFAIL("a scripted failure passed");
        } catch (const RuntimeError& error) {
            QCOMPARE(error.engine(), DatabaseEngine::SqlServer);
            const QString shown = PersonMessage(error);
            QVERIFY2(shown.startsWith(advice), qPrintable(shown));
            QVERIFY(shown.endsWith(error.description()));
            // The description holds the driver text, possibly with more around it, so containment
            // is checked rather than equality.
            QVERIFY(error.description().contains(text));
        }
    }

    // A damaged file: no database header at all (the layer's own Jet number), or a sound header and
    // schema over a damaged table page (SQLite's).
    void corruptFiles_data() {
        QTest::addColumn<bool>("keepHeader");
        QTest::newRow("no database") << false;
        QTest::newRow("damaged pages") << true;
    }
    void corruptFiles() {
        QFETCH(bool, keepHeader);
        QTemporaryDir dir;
        const QString path = storeFile(dir);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Offset 0 overwrites the header, which the layer itself reports with engine None; offset
        // 4096 keeps the header and schema and damages only the table's page, which SQLite
        // reports.
        file.seek(keepHeader ? 4096 : 0);  // page 2 holds the table
        file.write(QByteArray(3000, '\x5a'));
        file.close();
        const RuntimeError error = failureOf(path, QStringLiteral("SELECT * FROM 환경설정"));
        QCOMPARE(error.engine(), keepHeader ? DatabaseEngine::Sqlite : DatabaseEngine::None);
        // Both kinds of damage land in the same Corrupt fault and the same advice.
        QCOMPARE(ClassifyDatabaseError(error), DatabaseFault::Corrupt);
        QVERIFY(PersonMessage(error).startsWith(QStringLiteral("데이터베이스 파일이 손상되었거나")));
    }

    // Faults a test cannot make happen on its own machine, by the codes the drivers give for them; and
    // errors of the program itself whose numbers an engine also uses are left alone.
    void codesOfTheDrivers_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("number");
        QTest::addColumn<DatabaseFault>("fault");
        // Engines travel through the table as int and are turned back with DatabaseEngine(engine)
        // in the test.
        const int sqlite = int(DatabaseEngine::Sqlite);
        const int server = int(DatabaseEngine::SqlServer);
        const int none = int(DatabaseEngine::None);
        QTest::newRow("read-only file") << sqlite << "8" << 8 << DatabaseFault::ReadOnly;
        QTest::newRow("read-only folder") << sqlite << "1544" << 1544 << DatabaseFault::ReadOnly;
        QTest::newRow("cannot open") << sqlite << "14" << 14 << DatabaseFault::CannotOpen;
        QTest::newRow("disk full") << sqlite << "13" << 13 << DatabaseFault::DiskFull;
        QTest::newRow("write failed") << sqlite << "778" << 778 << DatabaseFault::DiskIo;
        QTest::newRow("primary key") << sqlite << "1555" << 1555 << DatabaseFault::UniqueKey;
        QTest::newRow("not null is no key") << sqlite << "1299" << 1299 << DatabaseFault::None;
        QTest::newRow("server unique key") << server << "2627" << 2627 << DatabaseFault::UniqueKey;
        // With number 0 and two codes separated by ';', the codes given to fromEngine decide the
        // fault, and a code other than the first can match.
        QTest::newRow("server unique index, two records")
            << server << "3621;2601" << 0 << DatabaseFault::UniqueKey;
        QTest::newRow("server missing table") << server << "208" << 208 << DatabaseFault::MissingTable;
        QTest::newRow("server missing column") << server << "207" << 207 << DatabaseFault::MissingColumn;
        QTest::newRow("server full") << server << "1105" << 1105 << DatabaseFault::DiskFull;
        QTest::newRow("server log full") << server << "9002" << 9002 << DatabaseFault::DiskFull;
        QTest::newRow("server read-only") << server << "3906" << 3906 << DatabaseFault::ReadOnly;
        QTest::newRow("server corrupt") << server << "824" << 824 << DatabaseFault::Corrupt;
        QTest::newRow("server login") << server << "18456" << 18456 << DatabaseFault::None;
        // 13 means a full disk only when tagged as SQLite (row "disk full"); with no engine it is
        // the program's own number and stays None.
        QTest::newRow("type mismatch is no full disk") << none << "" << 13 << DatabaseFault::None;
        // The layer's busy number with no engine is classified Busy.
        QTest::newRow("lock wait ran out")
            << none << "" << platform::db::kDatabaseBusyError << DatabaseFault::Busy;
    }
    void codesOfTheDrivers() {
        QFETCH(int, engine);
        QFETCH(QString, codes);
        QFETCH(int, number);
        QFETCH(DatabaseFault, fault);
        RuntimeError error(QStringLiteral("driver words"), number);
        error.fromEngine(DatabaseEngine(engine), codes);
        QCOMPARE(ClassifyDatabaseError(error), fault);
        const QString shown = PersonMessage(error);
        if (fault == DatabaseFault::None || fault == DatabaseFault::Busy) {
            // For None and Busy, PersonMessage adds nothing.
            QCOMPARE(shown, error.description());  // the busy message is Korean already
            return;
        }
        QVERIFY(!shown.startsWith(QStringLiteral("driver")));
        // The driver's words must not lead; they come after a blank line and the label.
        QVERIFY(shown.endsWith(QStringLiteral("\r\n\r\n데이터베이스 메시지: driver words")));
    }

    // The trap shows the Korean message; the day's log keeps the database's words.
    void trapShowsItInKorean() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        QTemporaryDir dir;
        const QString path = storeFile(dir);
        // Trap returns false when its body threw; the error is shown through the recorded dialogs
        // rather than escaping the test.
        QVERIFY(!Trap([&] {
            platform::db::Connection connection;
            connection.open(JetFileConnectionString(path));
            connection.execute(QStringLiteral("INSERT INTO 환경설정 VALUES ('0001', '01', 'B')"));
        }));
        QCOMPARE(dialogs.messages().size(), 1);
        const QString shown = dialogs.messages().front();
        // The shown text opens with a line break, then the advice, and still carries the
        // table.column name from SQLite's own text.
        QVERIFY2(shown.startsWith(QStringLiteral("\r\n같은 키의 자료가 이미 있어")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("환경설정.매장코드")));
    }
};

QTEST_MAIN(TestDbMessages)
#include "test_db_messages.moc"
