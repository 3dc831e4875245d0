#include "platform/db/jet_structure.h"
#include "platform/error.h"
#include "support/sqlite_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace platform::db;

namespace {

// The file name is joined to the temporary folder in init and passed again to open, which takes
// the folder and the file name separately.
const QString kFile = QStringLiteral("브렐포스식음.MDB");

// name|DAO type|size|allow-zero-length of each column.
QStringList describe(const QList<JetColumn>& columns) {
    // Each column becomes one string; the bool takes the integer form, so a column that refuses
    // zero-length text ends in 0, as in "열|10|50|0".
    QStringList result;
    for (const JetColumn& f : columns)
        result.append(
            QStringLiteral("%1|%2|%3|%4").arg(f.name).arg(f.type).arg(f.size).arg(f.allowZeroLength));
    return result;
}

// The same of every column SQLite itself lists for the table, in its order.
QStringList describeFromSqlite(const QString& path, const QString& table) {
    QList<JetColumn> fields;
    const auto rows =
        RunSqlite(path, {QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(%1) "
                                        "ORDER BY cid")
                             .arg(u'\'' + QString(table).replace(u'\'', QLatin1String("''")) + u'\'')});
    for (const QVariantList& r : rows) {
        const QString declared = r[1].toString();
        const int type = DaoTypeOf(declared);
        // Only text and memo columns can allow zero length, and only when SQLite reports no NOT
        // NULL. A nullable LONG gives false, while a nullable TEXT(5) gives true.
        const bool text = type == dao::dbText || type == dao::dbMemo;
        fields.append({r[0].toString(), type, DaoSizeOf(declared), text && r[2].toInt() == 0});
    }
    return describe(fields);
}

// name|declared type|NOT NULL of each column SQLite lists for the table, and the same as the CREATE
// reader lists them from the table's statement: nothing when it leaves the statement to SQLite.
QStringList declaredBySqlite(const QString& path, const QString& table) {
    QStringList result;
    const auto rows =
        RunSqlite(path, {QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info('%1') "
                                        "ORDER BY cid")
                             .arg(table)});
    for (const QVariantList& r : rows)
        result.append(
            QStringLiteral("%1|%2|%3").arg(r[0].toString(), r[1].toString()).arg(r[2].toInt() != 0));
    return result;
}

// Hands the stored CREATE text to the parser as raw bytes. A missing row gives an empty byte
// array. A nullopt means the parser leaves this statement to SQLite, and the caller then skips the
// comparison.
std::optional<QStringList> declaredByReader(const QString& path, const QString& table) {
    const auto rows = RunSqlite(
        path, {QStringLiteral("SELECT CAST(sql AS BLOB) FROM sqlite_master WHERE name = '%1'").arg(table)});
    const std::optional<QList<JetDeclaredColumn>> columns =
        ParseJetCreateTable(rows.value(0).value(0).toByteArray());
    if (!columns)
        return std::nullopt;
    QStringList result;
    for (const JetDeclaredColumn& c : *columns)
        result.append(QStringLiteral("%1|%2|%3").arg(c.name, c.type).arg(c.notNull));
    return result;
}

}  // namespace

class TestDbJetColumns : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;

private slots:
    // Runs before every test. dir_ lasts as long as the test object, so a file left by the
    // previous test is removed first. Setting user_version then writes a new, empty database to
    // the path.
    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(kFile);
        QFile::remove(path_);
        RunSqlite(path_, {QStringLiteral("PRAGMA user_version = 1")});
    }

    // The compare's reader reads the CREATE statements itself; whatever a table's statement says, its
    // fields are those SQLite lists, in SQLite's order, with the null rule SQLite reports.
    void fieldsAreSqlitesOwn_data() {
        QTest::addColumn<QStringList>("statements");
        // Each row is labelled by its name, and its statements run in order against the fresh
        // file.
        const auto row = [](const char* name, QStringList statements) { QTest::newRow(name) << statements; };
        row("Jet words, quoted names, a named key",
            {"CREATE TABLE \"t\" (\"매장코드\" TEXT(4) NOT NULL, \"금액\" CURRENCY, \"비고\" LONGTEXT NOT "
             "NULL, "
             "n LONG, CONSTRAINT \"PrimaryKey\" PRIMARY KEY (\"매장코드\"))"});
        row("every way of quoting a name",
            {"CREATE TABLE t ([a b] TEXT(10) NOT NULL, `c``d` SHORT, 'e''f' BIT, \"g\"\"h\" MEMO NOT NULL, "
             "[x\"y] BYTE, \"[z]\" TEXT(3), 이름 TEXT(20))"});
        row("types over several words, spaces and comments",
            {"CREATE TABLE t (a TEXT ( 50 ), b UNSIGNED /* x, y */ BIG INT, c VARCHAR(10, 2), "
             "d DOUBLE PRECISION NOT NULL, e DECIMAL(+10,-2), f TEXT\t(\n7\n)\n NOT\nNULL, g "
             "NVARCHAR(0x10))"});
        row("no type, or SQLite's own words in any case",
            {"CREATE TABLE t (a, b NOT NULL, c PRIMARY KEY, d text not null, e integer, f Any, g bLoB, h "
             "Real)"});
        row("NOT NULL only as the column's own constraint",
            {"CREATE TABLE t (a TEXT CHECK (a IS NOT NULL), b TEXT DEFAULT (NULL), c TEXT DEFAULT NULL, "
             "d TEXT NOT NULL DEFAULT '', e TEXT REFERENCES x(y) ON DELETE SET NULL NOT DEFERRABLE, "
             "f TEXT COLLATE NOCASE NOT NULL ON CONFLICT IGNORE, g TEXT CONSTRAINT nn NOT NULL, "
             "h LONG DEFAULT -1 NULL, i TEXT DEFAULT 'NOT NULL', j MEMO NOT /* no */ NULL, k TEXT UNIQUE)"});
        row("table constraints after the columns",
            {"CREATE TABLE t (a TEXT(5), b LONG, PRIMARY KEY (a), UNIQUE (b), CHECK (a <> 'x, y'), "
             "FOREIGN KEY (b) REFERENCES u(v), CONSTRAINT c CHECK (b > 0))"});
        row("a key of the table", {"CREATE TABLE t (a TEXT(5), b LONG, PRIMARY KEY (a, b))"});
        row("comments with commas and brackets", {"CREATE TABLE t ( -- the key, (first)\n a TEXT(5) /* ) , "
                                                  "*/ NOT NULL, b /* 'x */ LONG -- end\n)"});
        row("keywords SQLite lets be names and types",
            {"CREATE TABLE t (key TEXT(5), replace KEY, \"default\" LONG, [select] TEXT(2), temp ROW, "
             "generated TEXT(4), always LONG)"});
        row("generated columns, which SQLite leaves out",
            {"CREATE TABLE t (a LONG, b LONG GENERATED ALWAYS AS (a * 2) VIRTUAL, c TEXT(5) AS (a) STORED, "
             "d TEXT(9) NOT NULL)"});
        row("generated columns written after other rules",
            {"CREATE TABLE t (a LONG, c TEXT(5) AS (a) STORED, d LONG NOT NULL GENERATED ALWAYS AS (1))"});
        row("without rowid: key columns are NOT NULL",
            {"CREATE TABLE t (a TEXT(5), b TEXT(5), c TEXT(5), PRIMARY KEY (a, b)) WITHOUT ROWID"});
        row("strict", {"CREATE TABLE t (a INT, b TEXT NOT NULL, c ANY) STRICT"});
        row("a deferrable reference without REFERENCES", {"CREATE TABLE t (a TEXT CHECK (a IS NOT NULL), b "
                                                          "TEXT DEFERRABLE INITIALLY DEFERRED, c LONG)"});
        row("a long type ending in \"always\", which SQLite cuts",
            {"CREATE TABLE t (a VARCHAR_ALWAYS_ALWAYS NOT NULL, c LONG)"});
        row("a type ending in the word \"always\"", {"CREATE TABLE t (b UNSIGNED BIG ALWAYS, c LONG)"});
        row("quoted type words, which SQLite cuts at the quote",
            {"CREATE TABLE t (a \"TEXT\"(20), b 'LONG', c TEXT 'x' NOT NULL, d [my type](3))"});
        row("a column added after the table's constraints",
            {"CREATE TABLE t (a TEXT(5) NOT NULL, CONSTRAINT \"PrimaryKey\" PRIMARY KEY (a))",
             "ALTER TABLE t ADD COLUMN \"b c\" TEXT(50) NOT NULL DEFAULT ''",
             "ALTER TABLE t ADD COLUMN d LONG"});
        row("a renamed column and table",
            {"CREATE TABLE old (a TEXT(5), \"b\" LONG)", "ALTER TABLE old RENAME COLUMN b TO \"새 이름\"",
             "ALTER TABLE old RENAME TO \"t\""});
        row("a table created from a query", {"CREATE TABLE s (a TEXT(5) NOT NULL, b LONG)",
                                             "CREATE TABLE t AS SELECT a, b, a || b AS c, 1.5 AS d FROM s"});
        row("created with IF NOT EXISTS and a schema", {"create table if not exists main.t (a TEXT(1))"});
    }
    // Runs one row's statements, then checks every table, including helper tables such as s in the
    // query row. The list from columns() must match tables() in count and order, and each table's
    // columns must match SQLite's own listing.
    void fieldsAreSqlitesOwn() {
        QFETCH(QStringList, statements);
        RunSqlite(path_, statements);
        JetDatabase db;
        db.open(dir_.path(), kFile);
        const QList<JetColumnList> tables = db.columns();
        const QList<JetTable> full = db.tables();
        QCOMPARE(tables.size(), full.size());
        for (qsizetype t = 0; t < tables.size(); ++t) {
            QCOMPARE(tables[t].table, full[t].name);
            QCOMPARE(describe(tables[t].columns), describeFromSqlite(path_, tables[t].table));
            // Compared only when the parser reads the statement itself; a nullopt skips this
            // check.
            if (const std::optional<QStringList> read = declaredByReader(path_, tables[t].table))
                QCOMPARE(*read, declaredBySqlite(path_, tables[t].table));
        }
        // Every row ends with a table named t. In the rename row it exists only after RENAME TO,
        // which shows the renamed name is read.
        const auto t =
            std::find_if(tables.begin(), tables.end(), [](const JetColumnList& x) { return x.table == "t"; });
        QVERIFY(t != tables.end());
        // Guards against passing with empty column lists on both sides.
        QVERIFY(!t->columns.isEmpty());
    }

    // What the reader is for: the columns of a file of many tables, in the file's order.
    void readsManyTablesInOrder() {
        QStringList statements;
        for (int t = 0; t < 50; ++t)
            statements.append(QStringLiteral("CREATE TABLE \"표%1\" (\"열\" TEXT(%1) NOT NULL, x LONG, "
                                             "CONSTRAINT \"PrimaryKey\" PRIMARY KEY (\"열\"))")
                                  .arg(50 - t));
        // The doubled quote puts a quote inside the name, giving 표5", which is close to the
        // earlier 표5. Its only column has the type word GENERATED.
        statements.append(QStringLiteral("CREATE TABLE \"표5\"\"\" (y GENERATED)"));
        RunSqlite(path_, statements);
        JetDatabase db;
        db.open(dir_.path(), kFile);
        const QList<JetColumnList> tables = db.columns();
        QCOMPARE(tables.size(), 51);
        for (int t = 0; t < 50; ++t) {
            QCOMPARE(tables[t].table, QStringLiteral("표%1").arg(50 - t));
            QCOMPARE(describe(tables[t].columns),
                     QStringList({QStringLiteral("열|10|%1|0").arg(50 - t), QStringLiteral("x|4|4|0")}));
        }
        QCOMPARE(tables[50].table, QStringLiteral("표5\""));
        // The type word GENERATED reads as type 20 with size 16.
        QCOMPARE(describe(tables[50].columns), QStringList{QStringLiteral("y|20|16|0")});
    }

    // Kept while the file's schema stays; a change from any connection, or another file, is read anew.
    void followsChanges() {
        RunSqlite(path_, {QStringLiteral("CREATE TABLE a (x LONG)")});
        JetDatabase db;
        db.open(dir_.path(), kFile);
        QCOMPARE(db.columns().size(), 1);
        RunSqlite(path_, {QStringLiteral("CREATE TABLE b (y TEXT(5))")});
        QCOMPARE(db.columns().size(), 2);
        db.appendField(QStringLiteral("b"), newJetField(QStringLiteral("z"), dao::dbText, 9, false));
        QCOMPARE(describe(db.columns().at(1).columns),
                 QStringList({QStringLiteral("y|10|5|1"), QStringLiteral("z|10|9|0")}));

        // A second file in the same folder with one table c. Opening it must replace the first
        // file's columns.
        const QString other = dir_.filePath(QStringLiteral("other.MDB"));
        QFile::remove(other);
        RunSqlite(other, {QStringLiteral("CREATE TABLE c (w SHORT)")});
        db.close();
        db.open(dir_.path(), QStringLiteral("other.MDB"));
        QCOMPARE(db.columns().size(), 1);
        QCOMPARE(db.columns().constFirst().table, QStringLiteral("c"));
        db.close();
        // Once closed, columns() throws instead of returning the last list it read.
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, db.columns());
    }
};

QTEST_MAIN(TestDbJetColumns)
#include "test_db_jet_columns.moc"
