#include "platform/db/connection.h"
#include "platform/db/recording.h"
#include "platform/error.h"
#include "support/loopback_server.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform::db;
using loopback::closedPort;
using loopback::FakeServer;
using platform::RuntimeError;

namespace {

// The DATABASE value is the catalog that recordingAnswersSchemaRowsets expects in TABLE_CATALOG.
QString sqlServerString(const QString& server) {
    return QStringLiteral("DRIVER={SQL Server};SERVER=%1;DATABASE=브렐포스식음;UID=sa;PWD=tivormule;")
        .arg(server);
}

// What a recording stands in for: should it fail to, the attempt still goes nowhere but loopback.
QString unreachedServer() {
    return sqlServerString(QStringLiteral("127.0.0.1,%1").arg(closedPort()));
}

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    in_addr a{};
    return ::inet_pton(AF_INET, host.toLatin1().constData(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

}  // namespace

class TestDbSqlServer : public QObject {
    Q_OBJECT

private slots:
    // A refused port must end the attempt well before the 10-second login time-out. The kind stays
    // None when open fails.
    void nothingListeningFailsAtOnce() {
        Connection c;
        c.setConnectionTimeout(10);
        c.setCommandTimeout(0);
        QElapsedTimer timer;
        timer.start();
        try {
            c.open(sqlServerString(QStringLiteral("127.0.0.1,%1").arg(closedPort())));
            QFAIL("opened with nothing listening");
        } catch (const RuntimeError& e) {
            qInfo("refused after %lld ms: %s", timer.elapsed(), qPrintable(e.description()));
            QVERIFY(!e.description().isEmpty());
        }
        QVERIFY(timer.elapsed() < 20000);
        QVERIFY(!c.isOpen());
        QCOMPARE(c.kind(), Kind::None);
    }

    // The login time-out ends every attempt, however the server misbehaves; and the attempt went to
    // the port the string names.
    void loginTimeoutEndsTheAttempt_data() {
        // mode makes the fake server hang up or stay silent. timeout is the login time-out.
        // boundMs is the limit in ms the whole attempt must stay under.
        QTest::addColumn<FakeServer::Mode>("mode");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("boundMs");
        QTest::newRow("hangs up at once") << FakeServer::Mode::HangUp << 10 << 20000;
        QTest::newRow("never answers, 10 s") << FakeServer::Mode::Silent << 10 << 20000;
        QTest::newRow("never answers, 2 s") << FakeServer::Mode::Silent << 2 << 8000;
    }
    void loginTimeoutEndsTheAttempt() {
        QFETCH(FakeServer::Mode, mode);
        QFETCH(int, timeout);
        QFETCH(int, boundMs);
        FakeServer server(mode);
        Connection c;
        c.setConnectionTimeout(timeout);
        c.setCommandTimeout(0);
        QElapsedTimer timer;
        timer.start();
        try {
            c.open(sqlServerString(QStringLiteral("127.0.0.1,%1").arg(server.port())));
            QFAIL("opened against a fake server");
        } catch (const RuntimeError& e) {
            qInfo("failed after %lld ms: %s", timer.elapsed(), qPrintable(e.description()));
            QVERIFY(!e.description().isEmpty());
        }
        QVERIFY2(timer.elapsed() < boundMs, qPrintable(QString::number(timer.elapsed())));
        // At least one accepted connection proves the attempt reached the port named in the
        // string.
        QVERIFY(server.accepted() >= 1);
        QVERIFY(!c.isOpen());
        // No QSqlDatabase connection may stay registered after a failed open.
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }

    void recordingStandsInForTheServer() {
        // With the Recording alive, open succeeds even though this port is closed.
        const QString cs = unreachedServer();
        Recording recording;
        Connection c;
        c.open(cs);
        QVERIFY(c.isOpen());
        QCOMPARE(c.kind(), Kind::SqlServer);
        QCOMPARE(recording.connectionStrings(), QStringList({cs}));

        // The odd case and double space show the statement is recorded verbatim.
        const QString alter =
            QStringLiteral("alter Table 상품코드 alter column  상품명 nvarchar(50) NOT NULL");
        c.execute(alter);
        // The quote in "0'1" stays a parameter value in the record, not spliced into the SQL.
        c.execute(QStringLiteral("DELETE FROM 환경설정 WHERE 매장코드 = ? AND POSID = ?"),
                  {QStringLiteral("0'1"), QStringLiteral("01")});
        {
            // Left without commit, this scope records RollbackTrans right after the INSERT.
            Transaction tx(c);
            c.execute(QStringLiteral("INSERT INTO 환경설정 (매장코드, 기타옵션) VALUES (?, ?)"),
                      {QStringLiteral("0001"), QVariant()});
        }
        {
            Transaction tx(c);
            tx.commit();
        }
        const QList<Statement> expected = {
            {alter, {}},
            {QStringLiteral("DELETE FROM 환경설정 WHERE 매장코드 = ? AND POSID = ?"),
             {QStringLiteral("0'1"), QStringLiteral("01")}},
            {QStringLiteral("BeginTrans"), {}},
            {QStringLiteral("INSERT INTO 환경설정 (매장코드, 기타옵션) VALUES (?, ?)"),
             {QStringLiteral("0001"), QVariant()}},
            {QStringLiteral("RollbackTrans"), {}},
            {QStringLiteral("BeginTrans"), {}},
            {QStringLiteral("CommitTrans"), {}},
        };
        QCOMPARE(recording.statements().size(), expected.size());
        // Compares entry by entry so that a failure prints the SQL at that index; value(i) yields
        // an empty string past the end.
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(recording.statements()[i] == expected[i], qPrintable(recording.sql().value(i)));
        // Clearing the statements empties sql() too.
        recording.clearStatements();
        QCOMPARE(recording.sql(), QStringList());
    }

    void recordingAnswersFromItsScript() {
        Recording recording;
        const QString select =
            QStringLiteral("Select * From 환경설정 Where 매장코드 = '0001' and POSID = '01'");
        recording.answer(select, Recordset({{QStringLiteral("매장코드")}, {QStringLiteral("출력서버사용")}},
                                           {{QStringLiteral("0001"), QStringLiteral("1")}}));
        recording.fail(QStringLiteral("Update 상품코드 set [x] = 0 Where [x] IS NULL"),
                       QStringLiteral("Invalid column name 'x'."));
        Connection c;
        c.open(unreachedServer());
        const Recordset rs = c.query(select);
        QCOMPARE(rs.at(0, QStringLiteral("출력서버사용")), QVariant(QStringLiteral("1")));
        // An unscripted query answers with a recordset that has no fields.
        QCOMPARE(c.query(QStringLiteral("Select * From 없음")).fieldCount(), 0);
        try {
            c.execute(QStringLiteral("Update 상품코드 set [x] = 0 Where [x] IS NULL"));
            QFAIL("a scripted failure passed");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.description(), QStringLiteral("Invalid column name 'x'."));
        }
        // Both queries and the failed update count; a scripted failure is still recorded.
        QCOMPARE(recording.sql().size(), 3);
    }

    void recordingAnswersSchemaRowsets() {
        Recording recording;
        // Rows come back ordered by type, then name, not by when they were added. 메뉴그룹 is row 0
        // though added second, and the view 보기 is row 2.
        recording.addTable(QStringLiteral("상품코드"));
        recording.addTable(QStringLiteral("메뉴그룹"));
        recording.addTable(QStringLiteral("보기"), QStringLiteral("VIEW"));
        recording.addColumn(QStringLiteral("상품코드"), QStringLiteral("매장코드"), ado::adVarWChar, 4,
                            false);
        recording.addColumn(QStringLiteral("상품코드"), QStringLiteral("비고"), ado::adLongVarWChar,
                            1073741823);
        recording.addColumn(QStringLiteral("메뉴그룹"), QStringLiteral("순번"), ado::adInteger);
        // This column belongs to catalog "other", so the filtered query below returns 2 rows while
        // the unfiltered one returns 4.
        recording.addColumn(QStringLiteral("상품코드"), QStringLiteral("단가"), ado::adInteger, {}, true,
                            QStringLiteral("other"));
        Connection c;
        c.open(unreachedServer());

        const Recordset tables = c.tables();
        QCOMPARE(tables.rowCount(), 3);
        QCOMPARE(tables.at(0, QStringLiteral("TABLE_NAME")), QVariant(QStringLiteral("메뉴그룹")));
        QCOMPARE(tables.at(0, QStringLiteral("TABLE_CATALOG")), QVariant(QStringLiteral("브렐포스식음")));
        QCOMPARE(tables.at(2, QStringLiteral("TABLE_TYPE")), QVariant(QStringLiteral("VIEW")));

        const Recordset cols =
            c.columns(QStringLiteral("브렐포스식음"), QStringLiteral("dbo"), QStringLiteral("상품코드"));
        QCOMPARE(cols.rowCount(), 2);
        QCOMPARE(cols.at(1, QStringLiteral("COLUMN_NAME")), QVariant(QStringLiteral("비고")));
        // ORDINAL_POSITION counts within the table: 비고 is 상품코드's second column in that catalog.
        QCOMPARE(cols.at(1, QStringLiteral("ORDINAL_POSITION")), QVariant(2));
        QCOMPARE(cols.at(1, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")), QVariant(1073741823));
        QCOMPARE(cols.at(0, QStringLiteral("IS_NULLABLE")), QVariant(false));
        QCOMPARE(c.columns().rowCount(), 4);
        QCOMPARE(c.columns(QStringLiteral("다른DB")).rowCount(), 0);
        // A SQL Server connection refuses the Jet-only column rebuild.
        QVERIFY_THROWS_EXCEPTION(
            RuntimeError,
            c.alterJetColumn(QStringLiteral("상품코드"), QStringLiteral("비고"), QStringLiteral("TEXT(5)")));
    }

    // SQL Server would wait for a lock without end; every session is told the bound at login, apart from
    // the work the program records, and a session that cannot be told is no session.
    void lockWaitIsBoundedAtLogin() {
        // The statement states the bound in ms. A kLockWaitSeconds of 5 would give "SET
        // LOCK_TIMEOUT 5000".
        const QString bound = QStringLiteral("SET LOCK_TIMEOUT %1").arg(kLockWaitSeconds * 1000);
        Recording recording;
        Connection c;
        c.setCommandTimeout(0);
        c.open(unreachedServer());
        c.execute(QStringLiteral("DELETE FROM 환경설정"));
        // Login-time statements go to sessionSql, apart from the work in sql().
        QCOMPARE(recording.sessionSql(), QStringList{bound});
        QCOMPARE(recording.sql(), QStringList{QStringLiteral("DELETE FROM 환경설정")});

        // Once the bound is scripted to fail, open must fail and leave the connection closed.
        // sessionSql then shows one attempt per connection.
        recording.fail(bound, QStringLiteral("[FreeTDS][SQL Server]Invalid SET option."));
        Connection refused;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, refused.open(unreachedServer()));
        QVERIFY(!refused.isOpen());
        QCOMPARE(recording.sessionSql(), QStringList({bound, bound}));
    }

    // The server's lock time-out is the busy error every caller can tell; other errors keep their number.
    void serverErrorsByNumber_data() {
        QTest::addColumn<int>("serverError");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("busy");
        // Only error 1222 becomes the busy error. The other rows keep the server's number and
        // text.
        QTest::newRow("lock time-out")
            << 1222 << QStringLiteral("[FreeTDS][SQL Server]Lock request time out period exceeded.") << true;
        QTest::newRow("no such table")
            << 208 << QStringLiteral("[FreeTDS][SQL Server]Invalid object name '없음'.") << false;
        QTest::newRow("duplicate key")
            << 2627
            << QStringLiteral("[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_환경설정'.")
            << false;
    }
    void serverErrorsByNumber() {
        QFETCH(int, serverError);
        QFETCH(QString, text);
        QFETCH(bool, busy);
        const QString update = QStringLiteral("UPDATE 환경설정 SET 기타옵션 = ?");
        Recording recording;
        recording.fail(update, text, serverError);
        Connection c;
        c.open(unreachedServer());
        try {
            Transaction tx(c);
            c.execute(update, {QStringLiteral("1")});
            tx.commit();
            QFAIL("a scripted failure passed");
        } catch (const RuntimeError& e) {
            QCOMPARE(isBusy(e), busy);
            QCOMPARE(e.number(), busy ? kDatabaseBusyError : serverError);
            QVERIFY2(e.description().contains(text), qPrintable(e.description()));
            // Only the busy error gains the Korean prefix; the server's own text stays in the
            // description either way.
            QCOMPARE(e.description().startsWith(
                         QStringLiteral("데이터베이스를 다른 프로그램이 사용하고 있습니다.")),
                     busy);
        }
        // The failed execute ends the transaction scope with a rollback as the last recorded
        // statement.
        QCOMPARE(recording.sql().last(), QStringLiteral("RollbackTrans"));
    }

    void recordingLeavesJetFilesAndEndsWithItsScope() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("브렐포스식음.MDB"));
        {
            // Built through the QSQLITE driver under a named connection, then closed and removed,
            // so it leaves no connection name behind.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE x (a LONG)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        const QString jet = QStringLiteral(
                                "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;"
                                "Jet OLEDB:Database Password=8462")
                                .arg(path);

        {
            Recording recording;
            // Scripts every SQL Server open to fail with this message; the Jet open below must not
            // be affected.
            recording.failOpen(QStringLiteral("[FreeTDS][SQL Server]Login failed for user 'sa'."));
            Connection jetConnection;
            jetConnection.open(jet);
            QCOMPARE(jetConnection.kind(), Kind::Jet);
            jetConnection.execute(QStringLiteral("INSERT INTO x VALUES (1)"));
            // A Jet string bypasses the recording entirely: no string and no SQL are captured.
            QCOMPARE(recording.connectionStrings(), QStringList());
            QCOMPARE(recording.sql(), QStringList());

            Connection server;
            try {
                server.open(unreachedServer());
                QFAIL("a scripted open failure opened");
            } catch (const RuntimeError& e) {
                QCOMPARE(e.description(), QStringLiteral("[FreeTDS][SQL Server]Login failed for user 'sa'."));
            }
            QVERIFY(!server.isOpen());
            // The failed open still recorded its connection string.
            QCOMPARE(recording.connectionStrings().size(), 1);
        }
        // With the recording gone the driver is asked again: a closed loopback port refuses.
        Connection c;
        // Bounds the wait should the real driver not be refused at once.
        c.setConnectionTimeout(5);
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 c.open(sqlServerString(QStringLiteral("127.0.0.1,%1").arg(closedPort()))));
    }

    // BRELUD_TEST_SQLSERVER="host,port;user;password[;database]" names a test server on this machine.
    void liveServer() {
        const QStringList parts = qEnvironmentVariable("BRELUD_TEST_SQLSERVER").split(u';');
        if (parts.size() < 3)
            QSKIP("no live SQL Server: set BRELUD_TEST_SQLSERVER=\"host,port;user;password[;database]\"");
        const QString host = parts[0].section(u',', 0, 0).trimmed();
        if (!isLoopback(host))
            QSKIP("the live SQL Server must be on this machine (127.0.0.0/8, ::1 or localhost)");
        // With no fourth part the database is master.
        const QString database = parts.value(3, QStringLiteral("master"));
        Connection c;
        c.setConnectionTimeout(10);
        c.setCommandTimeout(0);
        c.open(QStringLiteral("DRIVER={SQL Server};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;")
                   .arg(parts[0], database, parts[1], parts[2]));
        QCOMPARE(c.kind(), Kind::SqlServer);
        // Shows the login bound really reached a live session.
        QCOMPARE(c.query(QStringLiteral("SELECT @@LOCK_TIMEOUT")).at(0, 0).toInt(), kLockWaitSeconds * 1000);
        // A UUID fragment gives each run its own table, so runs cannot clash with each other or
        // with existing tables.
        const QString table =
            QStringLiteral("brelud_test_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        c.execute(
            QStringLiteral("CREATE TABLE %1 (매장코드 nvarchar(4) NOT NULL, POSID nvarchar(2) NOT NULL, "
                           "n int NULL, f bit NULL, c money NULL, d float NULL, dt datetime NULL, "
                           "m ntext NULL, PRIMARY KEY (매장코드, POSID))")
                .arg(table));
        // Drops the table on every exit from here on, including a failed QCOMPARE's early return.
        auto drop = qScopeGuard([&] { c.execute(QStringLiteral("DROP TABLE ") + table); });

        const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58));
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(table);
        c.execute(insert, {QStringLiteral("0'1"), QStringLiteral("01"), 7, true, 12.5, 0.25, when,
                           QStringLiteral("한글 메모")});
        // NULLs in every nullable column, and an empty QString for the ntext column.
        c.execute(insert, {QStringLiteral("0'1"), QStringLiteral("02"), QVariant(), QVariant(), QVariant(),
                           QVariant(), QVariant(), QString()});
        const Recordset rs = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY POSID").arg(table));
        const QList<int> types = {ado::adVarWChar, ado::adVarWChar, ado::adInteger,     ado::adBoolean,
                                  ado::adCurrency, ado::adDouble,   ado::adDBTimeStamp, ado::adLongVarWChar};
        for (int i = 0; i < types.size(); ++i)
            QCOMPARE(rs.field(i).type, types[i]);
        QCOMPARE(rs.rows()[0], QVariantList({QStringLiteral("0'1"), QStringLiteral("01"), 7, true, 12.5, 0.25,
                                             when, QStringLiteral("한글 메모")}));
        // A NULL int reads back as an invalid QVariant, while the empty text reads back as an
        // empty string, not NULL.
        QVERIFY(!rs.at(1, QStringLiteral("n")).isValid());
        QCOMPARE(rs.at(1, QStringLiteral("m")), QVariant(QStringLiteral("")));

        const Recordset cols = c.columns(database, QStringLiteral("dbo"), table);
        QCOMPARE(cols.rowCount(), 8);
        QCOMPARE(cols.at(0, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt(), 4);
        QCOMPARE(cols.at(1, QStringLiteral("DATA_TYPE")).toInt(), ado::adVarWChar);
        // Only character columns report a maximum length; the int column reports none.
        QVERIFY(!cols.at(2, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).isValid());
        QCOMPARE(cols.at(7, QStringLiteral("DATA_TYPE")).toInt(), ado::adLongVarWChar);
        bool listed = false;
        const Recordset tables = c.tables();
        for (int r = 0; r < tables.rowCount(); ++r)
            listed |= tables.at(r, QStringLiteral("TABLE_NAME")).toString() == table &&
                      tables.at(r, QStringLiteral("TABLE_TYPE")).toString() == QLatin1String("TABLE");
        QVERIFY(listed);

        {
            Transaction tx(c);
            // The DELETE reports 2 rows, but the scope ends without commit, so both rows are still
            // there below.
            QCOMPARE(c.execute(QStringLiteral("DELETE FROM %1").arg(table)), 2);
        }
        QCOMPARE(c.query(QStringLiteral("SELECT count(*) FROM %1").arg(table)).at(0, 0), QVariant(2));

        // With a 1-second command time-out, the 5-second WAITFOR must be cut off within 4 s.
        c.setCommandTimeout(1);
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(RuntimeError, c.execute(QStringLiteral("WAITFOR DELAY '00:00:05'")));
        QVERIFY(timer.elapsed() < 4000);
        c.setCommandTimeout(0);
    }
};

QTEST_GUILESS_MAIN(TestDbSqlServer)
#include "test_db_sqlserver.moc"
