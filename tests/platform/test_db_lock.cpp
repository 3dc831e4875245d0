/*
 * Checks how Connection behaves when a separate process holds SQLite locks on the database file it
 * opens through a Jet connection string. Before each test, init rebuilds a two-row table with the
 * sqlite3 program and stores its flattened contents in before_. Each test follows the same order.
 * It starts OtherProgram with a lock-taking script, drives the Connection under that lock, and
 * expects the busy RuntimeError. It then releases the lock, checks that the file is unchanged
 * through sqlite3, and shows that the same Connection works again.
 */
#include "platform/db/connection.h"
#include "platform/error.h"
#include "support/sqlite_fixture.h"
#include "support/sqlite_process.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace platform::db;
using platform::RuntimeError;

namespace {

// Every busy error's description must start with this text followed by " (", as verifyBusy checks.
const QString kBusyText =
    QStringLiteral("데이터베이스를 다른 프로그램이 사용하고 있습니다. 잠시 후 다시 시도하세요.");

// The tests open the SQLite file made in init through this string.
QString jetString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path);
}

// Flattens the whole table into one string, e.g. "0001:1,0002:2" after init, so a single
// comparison catches any changed, added or lost row.
const QStringList kRows = {
    QStringLiteral("SELECT group_concat(\"매장코드\" || ':' || n, ',') FROM "
                   "(SELECT * FROM t ORDER BY \"매장코드\")")};

// Reads through sqlite3 rather than Connection. QList::value yields a default on an empty result,
// so a missing table gives an invalid QVariant that fails every comparison.
QVariant rowsOf(const QString& path) {
    return RunSqlite(path, kRows).value(0).value(0);
}

// A busy error must pass all three checks: isBusy, the shared number, and the message prefix.
void verifyBusy(const RuntimeError& e) {
    QVERIFY2(isBusy(e), qPrintable(e.description()));
    QCOMPARE(e.number(), kDatabaseBusyError);
    QVERIFY2(e.description().startsWith(kBusyText + QStringLiteral(" (")), qPrintable(e.description()));
}

}  // namespace

class TestDbLock : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Set afresh by init for each test; the shared dir_ outlives every test.
    QString path_;
    // Baseline table contents from init, used to prove a failed write changed nothing.
    QVariant before_;

private slots:
    // Skips the whole case rather than failing it when no sqlite3 executable is on the search
    // path.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 program is missing (scripts/setup installs it)");
    }

    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("브렐포스식음.MDB"));
        // Removes the previous test's file in the shared directory, or CREATE TABLE would fail on
        // the existing table.
        QFile::remove(path_);
        RunSqlite(path_, {QStringLiteral("CREATE TABLE t (\"매장코드\" TEXT(4) PRIMARY KEY, n LONG)"),
                          QStringLiteral("INSERT INTO t VALUES ('0001', 1)"),
                          QStringLiteral("INSERT INTO t VALUES ('0002', 2)")});
        before_ = rowsOf(path_);
        QCOMPARE(before_, QVariant(QStringLiteral("0001:1,0002:2")));
    }

    // Another program's transaction: a write of ours fails with the busy error after a bounded wait and
    // changes nothing; where the other program only reads or has not yet written to the file, our reads
    // still work. A transaction of ours fails where it asks for the write lock: at its start when the
    // other program writes, at its commit when it only reads.
    void anotherProgramsLock_data() {
        // other is the script the other program holds open. weRead says whether our plain read
        // must succeed. failsAtStep is the value step holds when the error is thrown.
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("weRead");
        QTest::addColumn<int>("failsAtStep");
        QTest::newRow("exclusive") << QStringLiteral("BEGIN EXCLUSIVE; UPDATE t SET n = 10;") << false << 0;
        QTest::newRow("reserved") << QStringLiteral("BEGIN IMMEDIATE; UPDATE t SET n = 10;") << true << 0;
        // A shared lock alone lets our begin, read and writes through; only the commit, which
        // needs the exclusive lock, fails, so step is 3.
        QTest::newRow("reading") << QStringLiteral("BEGIN; SELECT count(*) FROM t;") << true << 3;
    }
    void anotherProgramsLock() {
        QFETCH(QString, other);
        QFETCH(bool, weRead);
        QFETCH(int, failsAtStep);
        // Opened before the other program starts, so the open itself is not what fails.
        Connection c;
        c.setCommandTimeout(0);
        c.open(jetString(path_));

        OtherProgram program(path_, other);
        QVERIFY2(program.holding(), qPrintable(program.why()));
        {
            HangGuard guard(program.pid());
            // Each stage sets step before moving on, so after the throw it names the stage that
            // failed; 0 means the Transaction constructor threw.
            int step = 0;
            QElapsedTimer timer;
            timer.start();
            try {
                Transaction tx(c);
                step = 1;
                c.query(QStringLiteral("SELECT n FROM t WHERE \"매장코드\" = '0001'"));
                step = 2;
                c.execute(QStringLiteral("UPDATE t SET n = n + 1"));
                c.execute(QStringLiteral("INSERT INTO t VALUES ('0003', 3)"));
                step = 3;
                tx.commit();
                QFAIL("wrote through another program's lock");
            } catch (const RuntimeError& e) {
                verifyBusy(e);
            }
            qInfo("the write gave up after %lld ms", timer.elapsed());
            QCOMPARE(step, failsAtStep);
            // Whichever step failed, the connection must be left outside any transaction.
            QVERIFY(!c.inTransaction());

            try {
                // Outside a transaction a read must see before_, not the other program's
                // uncommitted n = 10, or must fail busy under an exclusive lock.
                const Recordset rows = c.query(kRows.first());
                QVERIFY2(weRead, "read through another program's exclusive lock");
                QCOMPARE(rows.at(0, 0), before_);
            } catch (const RuntimeError& e) {
                QVERIFY2(!weRead, qPrintable(e.description()));
                verifyBusy(e);
            }
        }
        QVERIFY(program.release());

        QCOMPARE(RunSqlite(path_, {QStringLiteral("PRAGMA integrity_check")}),
                 QList<QVariantList>({{QStringLiteral("ok")}}));
        // Neither our failed writes nor the other program's uncommitted update may remain.
        QCOMPARE(rowsOf(path_), before_);
        // The same connection writes again once the other program is gone.
        {
            Transaction tx(c);
            c.execute(QStringLiteral("UPDATE t SET n = n + 1"));
            tx.commit();
        }
        // Each n grows by one: 1→2 and 2→3.
        QCOMPARE(rowsOf(path_), QVariant(QStringLiteral("0001:2,0002:3")));
    }

    // The column rebuild, outside any transaction of the caller's, is all or nothing under another
    // program's lock too.
    void alterColumnUnderAnotherProgramsLock() {
        // All CREATE statements joined, so an unchanged result proves the failed rebuild left no
        // extra table and no changed definition.
        const QStringList schema = {QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master")};
        const QList<QVariantList> before = RunSqlite(path_, schema);
        Connection c;
        c.setCommandTimeout(0);
        c.open(jetString(path_));
        OtherProgram program(path_, QStringLiteral("BEGIN IMMEDIATE; UPDATE t SET n = 10;"));
        QVERIFY2(program.holding(), qPrintable(program.why()));
        {
            HangGuard guard(program.pid());
            try {
                c.alterJetColumn(QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("DOUBLE"));
                QFAIL("rebuilt a table under another program's lock");
            } catch (const RuntimeError& e) {
                verifyBusy(e);
            }
        }
        QVERIFY(program.release());
        QCOMPARE(RunSqlite(path_, schema), before);
        QCOMPARE(rowsOf(path_), before_);
        // After release the same call succeeds, and column 1 of t, which is n, reports adDouble.
        c.alterJetColumn(QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("DOUBLE"));
        QCOMPARE(c.columns({}, {}, QStringLiteral("t")).at(1, QStringLiteral("DATA_TYPE")).toInt(),
                 ado::adDouble);
    }

    // A file another program holds locked is busy, not damaged, and is left as it was.
    void openingALockedFile() {
        // The other program deletes every row inside an exclusive transaction it never commits.
        OtherProgram program(path_, QStringLiteral("BEGIN EXCLUSIVE; DELETE FROM t;"));
        QVERIFY2(program.holding(), qPrintable(program.why()));
        Connection c;
        c.setCommandTimeout(0);
        {
            HangGuard guard(program.pid());
            try {
                c.open(jetString(path_));
                QFAIL("opened a file another program holds locked");
            } catch (const RuntimeError& e) {
                verifyBusy(e);
            }
        }
        // A failed open must leave the connection closed.
        QVERIFY(!c.isOpen());
        QVERIFY(program.release());
        // The uncommitted DELETE vanished with the other program, so both rows remain.
        QCOMPARE(rowsOf(path_), before_);
        c.open(jetString(path_));
        QCOMPARE(c.query(kRows.first()).at(0, 0), before_);
    }
};

QTEST_GUILESS_MAIN(TestDbLock)
#include "test_db_lock.moc"
