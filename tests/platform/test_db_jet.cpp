/*
 * Drives platform::db::Connection through Jet connection strings that name a file the fixture
 * builds with SQLite, and checks what callers rely on. The tests cover opening and refusing
 * strings and bad files, bound parameters that round-trip each column type and keep quotes as
 * data, and executeEach. They also cover Recordset lookup by field name regardless of case, the
 * tables() and columns() schema rowsets with their type codes, transactions and rollback, refusal
 * of a second statement, content marks, lock waits that end as busy, and alterJetColumn rebuilding
 * a table. init recreates the file before each test and each data row, so no test sees another's
 * rows.
 */
#include "platform/db/connection.h"
#include "platform/error.h"
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform::db;
using platform::RuntimeError;

namespace {

// Every column kind the tests write: a two-part text key, then integer, small integer, byte, bit,
// currency, double, date and memo columns, ten in all, a count that fieldsAreFoundIgnoringCase and
// columnRowset depend on.
const QString kStoreTable = QStringLiteral(
    "CREATE TABLE t (\"매장코드\" TEXT(4), \"POSID\" TEXT(2), n LONG, s SHORT, b BYTE, f BIT, c CURRENCY, "
    "d DOUBLE, dt DATETIME, m MEMO, PRIMARY KEY (\"매장코드\", \"POSID\"))");

// Wraps a path in a Jet connection string; tests change only the Data Source part, so any refusal
// comes from the path and not from the other keys.
QString jetString(const QString& path) {
    return QStringLiteral(
               "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False;"
               "Jet OLEDB:Database Password=8462")
        .arg(path);
}

// The first row of the last statement.
QVariantList direct(const QString& path, const QStringList& statements) {
    // QList::value(0) gives an empty list when the last statement returns no rows, so callers that
    // only create or change tables can ignore the result.
    return RunSqlite(path, statements).value(0);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Connections the code under test has registered with QSqlDatabase; the "fixture" connection that
// lockWaitEndsAsBusy opens itself is left out, so the counts see only Connection objects.
QStringList ourConnectionNames() {
    QStringList names = QSqlDatabase::connectionNames();
    names.removeAll(QStringLiteral("fixture"));
    return names;
}

}  // namespace

class TestDbJet : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;

private slots:
    // Runs before every test function and every data row: the old file is deleted first, so
    // direct() creates a fresh database holding only table t, empty.
    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("브렐포스식음.MDB"));
        QFile::remove(path_);
        direct(path_, {kStoreTable});
    }

    void opensJetStringOnAnExistingFile() {
        {
            Connection c;
            QCOMPARE(c.kind(), Kind::None);
            // The Windows build joins folder and file with "\".
            c.open(jetString(QDir::toNativeSeparators(dir_.path()) + QStringLiteral("\\브렐포스식음.MDB")));
            QVERIFY(c.isOpen());
            QCOMPARE(c.kind(), Kind::Jet);
            QCOMPARE(c.query(QStringLiteral("SELECT count(*) AS k FROM t")).at(0, 0), QVariant(0));
            // Opening again while already open throws; it does not replace the live connection.
            QVERIFY_THROWS_EXCEPTION(RuntimeError, c.open(jetString(path_)));

            // A second connection to the same file lives beside the first under its own name.
            Connection other;
            other.open(jetString(path_));
            // Two names in the QSqlDatabase list show that each Connection registers its own;
            // closing other must not disturb c, which still runs a statement afterwards.
            QCOMPARE(ourConnectionNames().size(), 2);
            other.close();
            QCOMPARE(other.kind(), Kind::None);
            QVERIFY_THROWS_EXCEPTION(RuntimeError, other.execute(QStringLiteral("DELETE FROM t")));
            // DELETE on the empty table reports zero rows affected.
            QCOMPARE(c.execute(QStringLiteral("DELETE FROM t")), 0);
        }
        // Leaving the scope destroys both Connections, and their destructors must remove every
        // registration they made.
        QCOMPARE(ourConnectionNames(), QStringList());
    }

    void refusesStringsItCannotOpen_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<int>("number");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("unknown provider") << QStringLiteral("Provider=SQLOLEDB;Data Source=x") << 3706;
        QTest::newRow("no data source")
            << QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False") << 0;
    }
    // Every refusal must arrive as RuntimeError with a description and the listed number, and it
    // must leave the Connection closed.
    void refusesStringsItCannotOpen() {
        QFETCH(QString, connectionString);
        QFETCH(int, number);
        Connection c;
        try {
            c.open(connectionString);
            QFAIL("opened");
        } catch (const RuntimeError& e) {
            QVERIFY(!e.description().isEmpty());
            QCOMPARE(e.number(), number);
        }
        QVERIFY(!c.isOpen());
    }

    // Each case writes one column of a new row through bound parameters and reads it back.
    void valuesRoundTrip_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<int>("type");
        // 29 February of a leap year at two seconds before midnight: the date column must keep
        // both the day and the seconds exactly.
        const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58));
        // A CR LF pair plus 300 extra Hangul syllables makes the memo longer than a 255-character
        // text column, so the memo type must hold all of it.
        const QString memo = QStringLiteral("영수증은 반품시\r\n반드시 필요하오니 ") + QString(300, u'가');
        QTest::newRow("long") << "n" << QVariant(-2147483647) << QVariant(-2147483647) << ado::adInteger;
        QTest::newRow("long zero is not null") << "n" << QVariant(0) << QVariant(0) << ado::adInteger;
        QTest::newRow("long from text")
            << "n" << QVariant(QStringLiteral("42")) << QVariant(42) << ado::adInteger;
        QTest::newRow("short") << "s" << QVariant(-5) << QVariant(-5) << ado::adSmallInt;
        QTest::newRow("byte") << "b" << QVariant(255) << QVariant(255) << ado::adUnsignedTinyInt;
        QTest::newRow("bit true") << "f" << QVariant(true) << QVariant(true) << ado::adBoolean;
        QTest::newRow("bit false") << "f" << QVariant(false) << QVariant(false) << ado::adBoolean;
        // Writing -1 into the bit column must read back as bool true, not as the integer.
        QTest::newRow("bit as Jet's -1") << "f" << QVariant(-1) << QVariant(true) << ado::adBoolean;
        QTest::newRow("currency") << "c" << QVariant(1234.5) << QVariant(1234.5) << ado::adCurrency;
        QTest::newRow("double") << "d" << QVariant(0.25) << QVariant(0.25) << ado::adDouble;
        QTest::newRow("datetime") << "dt" << QVariant(when) << QVariant(when) << ado::adDate;
        QTest::newRow("memo in Hangul") << "m" << QVariant(memo) << QVariant(memo) << ado::adLongVarWChar;
        QTest::newRow("empty text is not null")
            << "m" << QVariant(QStringLiteral("")) << QVariant(QStringLiteral("")) << ado::adLongVarWChar;
        // A null QString binds as empty text and not as NULL; only an invalid QVariant writes
        // NULL, as the three rows after it show.
        QTest::newRow("null string is empty text")
            << "m" << QVariant(QString()) << QVariant(QStringLiteral("")) << ado::adLongVarWChar;
        QTest::newRow("null long") << "n" << QVariant() << QVariant() << ado::adInteger;
        QTest::newRow("null bit") << "f" << QVariant() << QVariant() << ado::adBoolean;
        QTest::newRow("null memo") << "m" << QVariant() << QVariant() << ado::adLongVarWChar;
    }
    void valuesRoundTrip() {
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        QFETCH(int, type);
        Connection c;
        c.open(jetString(path_));
        // The store code "0'1" with its quote goes in through a parameter, so the check at the end
        // also proves that the quote survived binding.
        QCOMPARE(
            c.execute(QStringLiteral("INSERT INTO t (\"매장코드\", POSID, %1) VALUES (?, ?, ?)").arg(column),
                      {QStringLiteral("0'1"), QStringLiteral("01"), written}),
            1);
        const Recordset rs = c.query(QStringLiteral("SELECT * FROM t"));
        QCOMPARE(rs.rowCount(), 1);
        const int index = rs.fieldIndex(column);
        QVERIFY(index >= 0);
        // The field's type code comes from the declared column type, and the value's metaType must
        // match as well: "42" written as text must read back as an int, not as a string.
        QCOMPARE(rs.field(index).type, type);
        const QVariant read = rs.at(0, index);
        // Validity is compared first, so a NULL must read back as an invalid QVariant and never as
        // 0 or as an empty string.
        QCOMPARE(read.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(read.metaType(), expected.metaType());
            QCOMPARE(read, expected);
        }
        QCOMPARE(rs.at(0, QStringLiteral("매장코드")), QVariant(QStringLiteral("0'1")));
    }

    // Many rows' insert binds each value as execute() binds it: the file holds the same thing.
    void executeEachStoresAsExecute_data() {
        // Reuses every valuesRoundTrip row and adds value kinds those rows lack; the expected and
        // type columns go unused here, because this test only compares what executeEach stores
        // with what execute stores.
        valuesRoundTrip_data();
        QTest::newRow("bytes") << "m" << QVariant(QByteArray("\0\xff", 2)) << QVariant() << 0;
        QTest::newRow("beyond 32 bits") << "n" << QVariant(qint64(1) << 40) << QVariant() << 0;
        QTest::newRow("unsigned") << "n" << QVariant(4294967295u) << QVariant() << 0;
        QTest::newRow("float") << "d" << QVariant(0.5f) << QVariant() << 0;
        QTest::newRow("date") << "dt" << QVariant(QDate(2024, 2, 29)) << QVariant() << 0;
    }
    void executeEachStoresAsExecute() {
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        Connection c;
        c.open(jetString(path_));
        const QString insert =
            QStringLiteral("INSERT INTO t (\"매장코드\", POSID, %1) VALUES (?, ?, ?)").arg(column);
        QCOMPARE(c.execute(insert, {QStringLiteral("1"), QStringLiteral("01"), written}), 1);
        QCOMPARE(c.executeEach(insert, {{QStringLiteral("2"), QStringLiteral("01"), written},
                                        {QStringLiteral("3"), QString(), written}}),
                 2);
        // Reads through SQLite's typeof and quote, so the comparison covers the stored storage
        // class and the exact stored text, not what Connection converts them back to.
        const auto rows = RunSqlite(
            path_,
            {QStringLiteral("SELECT \"매장코드\", typeof(%1), quote(%1), quote(POSID) FROM t ORDER BY 1")
                 .arg(column)});
        QCOMPARE(rows.size(), 3);
        // Rows "2" and "3" came from executeEach; each must match row "1", written by execute, in
        // both type and stored text.
        for (int r = 1; r < 3; ++r) {
            QCOMPARE(rows[r][1], rows[0][1]);
            QCOMPARE(rows[r][2], rows[0][2]);
        }
        // A null QString is the empty text, never NULL.
        QCOMPARE(rows[2][3], QVariant(QStringLiteral("''")));
    }

    // A row that fails stops the run; in a transaction, nothing of it stays.
    void executeEachStopsAtAFailure() {
        Connection c;
        c.open(jetString(path_));
        const QString insert = QStringLiteral("INSERT INTO t (\"매장코드\", POSID, n) VALUES (?, ?, ?)");
        try {
            Transaction tx(c);
            // The third row repeats the first key, so the run stops there and the fourth row is
            // never tried; the Transaction is destroyed during unwinding without a commit, which
            // must undo rows one and two.
            c.executeEach(insert, {{QStringLiteral("1"), QStringLiteral("01"), 1},
                                   {QStringLiteral("2"), QStringLiteral("01"), 2},
                                   {QStringLiteral("1"), QStringLiteral("01"), 3},
                                   {QStringLiteral("4"), QStringLiteral("01"), 4}});
            tx.commit();
            QFAIL("a duplicate key was accepted");
        } catch (const RuntimeError& e) {
            QVERIFY(e.description().contains(QLatin1String("UNIQUE")));
        }
        // Zero rows in the file proves the transaction undid the two inserts that had succeeded.
        QCOMPARE(direct(path_, {QStringLiteral("SELECT count(*) FROM t")}), QVariantList({0}));
        // An empty list of rows runs nothing and returns 0; the UPDATE on the empty table affects
        // 0 rows for each parameter set, so the sum is 0.
        QCOMPARE(c.executeEach(insert, {}), 0);
        QCOMPARE(c.executeEach(QStringLiteral("UPDATE t SET n = ?"), {{1}, {2}}), 0);
    }

    void fieldsAreFoundIgnoringCase() {
        Connection c;
        c.open(jetString(path_));
        c.execute(QStringLiteral("INSERT INTO t (\"매장코드\", POSID, n) VALUES ('0001', '07', 3)"));
        c.execute(QStringLiteral("INSERT INTO t (\"매장코드\", POSID, n) VALUES ('0001', '08', 4)"));
        Recordset rs = c.query(QStringLiteral("SELECT * FROM t ORDER BY POSID"));
        QCOMPARE(rs.fieldCount(), 10);
        // Lookup ignores case: "posid" finds POSID at index 1 and "N" finds n at 2, while an
        // unknown name gives -1 instead of throwing.
        QCOMPARE(rs.fieldIndex(QStringLiteral("posid")), 1);
        QCOMPARE(rs.fieldIndex(QStringLiteral("N")), 2);
        QCOMPARE(rs.fieldIndex(QStringLiteral("없는필드")), -1);
        // maxLength is the declared text size, kJetMemoLength for the memo column and -1 for a
        // number column.
        QCOMPARE(rs.field(0).maxLength, 4);
        QCOMPARE(rs.field(1).maxLength, 2);
        QCOMPARE(rs.field(9).maxLength, kJetMemoLength);
        QCOMPARE(rs.field(2).maxLength, -1);

        QStringList seen;
        // The cursor walks the rows in query order, and value() reads the current row by field
        // name in any case.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            seen << rs.value(QStringLiteral("PosId")).toString() + u'=' +
                        rs.value(QStringLiteral("n")).toString();
        QCOMPARE(seen, QStringList({"07=3", "08=4"}));
        try {
            // After the loop the cursor sits past the last row, so value() must throw with the
            // listed number; moveFirst then resets it, so the next failure comes only from the
            // unknown field.
            rs.value(QStringLiteral("posid"));
            QFAIL("read past the last row");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), 3021);
        }
        rs.moveFirst();
        try {
            rs.value(QStringLiteral("없는필드"));
            QFAIL("read a field that is not there");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), 3265);
        }
    }

    // A value with a quote is data, never SQL: it is stored as it is and deletes only its own row.
    void quotesInValuesStayData() {
        Connection c;
        c.open(jetString(path_));
        const QString insert = QStringLiteral("INSERT INTO t (\"매장코드\", POSID) VALUES (?, ?)");
        for (const auto& [store, pos] :
             {std::pair{"0'1", "01"}, {"0'1", "02"}, {"0001", "01"}, {"' OR '1'='1", "01"}})
            c.execute(insert, {QString::fromUtf8(store), QString::fromUtf8(pos)});
        // Each string that tries to break out of a quoted literal must match as plain text: the
        // first deletes only the row "0'1"/"01", and the second matches no store code at all.
        const QString remove = QStringLiteral("DELETE FROM t WHERE \"매장코드\" = ? AND POSID = ?");
        QCOMPARE(c.execute(remove, {QStringLiteral("0'1"), QStringLiteral("01")}), 1);
        QCOMPARE(c.execute(remove, {QStringLiteral("x' OR ''='"), QStringLiteral("02")}), 0);
        // The sorted dump shows the three remaining rows unchanged, including the one whose key is
        // itself a quote-breaking string.
        QCOMPARE(direct(path_, {QStringLiteral("SELECT group_concat(\"매장코드\" || '/' || POSID, '|') FROM "
                                               "(SELECT * FROM t ORDER BY 1, 2)")}),
                 QVariantList({QStringLiteral("' OR '1'='1/01|0'1/02|0001/01")}));
    }

    void tableRowset() {
        // AUTOINCREMENT makes SQLite create sqlite_sequence, which puts a system table in the list
        // beside t, the user table and the view.
        direct(
            path_,
            {QStringLiteral("CREATE TABLE 상품코드 (k INTEGER PRIMARY KEY AUTOINCREMENT, 상품명 TEXT(50))"),
             QStringLiteral("CREATE VIEW 상품보기 AS SELECT * FROM 상품코드"),
             QStringLiteral("INSERT INTO 상품코드 (상품명) VALUES ('x')")});
        Connection c;
        c.open(jetString(path_));
        // tables() returns a schema rowset with TABLE_NAME in column 2 and a null TABLE_CATALOG on
        // every row.
        const Recordset rs = c.tables();
        QCOMPARE(rs.fieldIndex(QStringLiteral("TABLE_NAME")), 2);
        QHash<QString, QString> types;
        for (int r = 0; r < rs.rowCount(); ++r) {
            types.insert(rs.at(r, QStringLiteral("TABLE_NAME")).toString(),
                         rs.at(r, QStringLiteral("TABLE_TYPE")).toString());
            QVERIFY(!rs.at(r, QStringLiteral("TABLE_CATALOG")).isValid());
        }
        QCOMPARE(types.value(QStringLiteral("t")), QStringLiteral("TABLE"));
        QCOMPARE(types.value(QStringLiteral("상품코드")), QStringLiteral("TABLE"));
        QCOMPARE(types.value(QStringLiteral("상품보기")), QStringLiteral("VIEW"));
        // SQLite's own tables are listed as SYSTEM TABLE; a map size equal to the row count shows
        // that no name is listed twice.
        QCOMPARE(types.value(QStringLiteral("sqlite_sequence")), QStringLiteral("SYSTEM TABLE"));
        QCOMPARE(types.size(), rs.rowCount());

        // hasTable answers as the list does, with SQLite's match of a name.
        for (const QString& name : types.keys())
            QVERIFY2(c.hasTable(name), qPrintable(name));
        // Case is ignored and SQLite's own sqlite_master counts; a prefix of a name, or a name
        // with a quote in it, finds nothing and must not break the lookup.
        QVERIFY(c.hasTable(QStringLiteral("T")));
        QVERIFY(c.hasTable(QStringLiteral("SQLITE_MASTER")));
        QVERIFY(!c.hasTable(QStringLiteral("상품")));
        QVERIFY(!c.hasTable(QStringLiteral("t'")));
    }

    void columnRowset_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("maxLength");
        QTest::addColumn<bool>("nullable");
        QTest::newRow("store code") << "매장코드" << 1 << ado::adVarWChar << QVariant(4) << false;
        QTest::newRow("pos id") << "POSID" << 2 << ado::adVarWChar << QVariant(2) << false;
        QTest::newRow("long") << "n" << 3 << ado::adInteger << QVariant() << true;
        QTest::newRow("bit") << "f" << 6 << ado::adBoolean << QVariant() << true;
        QTest::newRow("datetime") << "dt" << 9 << ado::adDate << QVariant() << true;
        QTest::newRow("memo") << "m" << 10 << ado::adLongVarWChar << QVariant(536870910) << true;
    }
    void columnRowset() {
        QFETCH(QString, column);
        QFETCH(int, ordinal);
        QFETCH(int, type);
        QFETCH(QVariant, maxLength);
        QFETCH(bool, nullable);
        // A second table checks that the filter on table name really filters.
        direct(path_, {QStringLiteral("CREATE TABLE other (x TEXT(9))")});
        Connection c;
        c.open(jetString(path_));
        const Recordset rs = c.columns({}, {}, QStringLiteral("T"));  // table names ignore case
        // Ten rows, one for each column of t, with ORDINAL_POSITION counting from 1.
        QCOMPARE(rs.rowCount(), 10);
        int row = -1;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QCOMPARE(rs.at(r, QStringLiteral("TABLE_NAME")), QVariant(QStringLiteral("t")));
            if (rs.at(r, QStringLiteral("COLUMN_NAME")).toString() == column)
                row = r;
        }
        QVERIFY(row >= 0);
        QCOMPARE(rs.at(row, QStringLiteral("ORDINAL_POSITION")).toInt(), ordinal);
        QCOMPARE(rs.at(row, QStringLiteral("DATA_TYPE")).toInt(), type);
        // Number columns have no length, so an invalid QVariant is expected there, while text and
        // memo columns carry theirs.
        const QVariant length = rs.at(row, QStringLiteral("CHARACTER_MAXIMUM_LENGTH"));
        QCOMPARE(length.isValid(), maxLength.isValid());
        if (maxLength.isValid())
            QCOMPARE(length.toLongLong(), maxLength.toLongLong());
        QCOMPARE(rs.at(row, QStringLiteral("IS_NULLABLE")), QVariant(nullable));

        // Without filters the columns of every table come back; dropping the sqlite_ tables leaves
        // t's ten plus other's one.
        const Recordset all = c.columns();
        int user = 0;
        for (int r = 0; r < all.rowCount(); ++r)
            user += all.at(r, QStringLiteral("TABLE_NAME")).toString().startsWith(QLatin1String("sqlite_"))
                        ? 0
                        : 1;
        QCOMPARE(user, 11);
        // A catalog name that matches nothing, or an unknown table, gives an empty rowset and not
        // an error.
        QCOMPARE(c.columns(QStringLiteral("브렐포스식음"), {}, QStringLiteral("t")).rowCount(), 0);
        QCOMPARE(c.columns({}, {}, QStringLiteral("없는테이블")).rowCount(), 0);
    }

    // The type words the shipped databases may use, through the rowset and through a query.
    void typeWords_data() {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("maxLength");
        QTest::newRow("TEXT(50)") << "TEXT(50)" << ado::adVarWChar << QVariant(50);
        QTest::newRow("VARCHAR (20)") << "VARCHAR (20)" << ado::adVarWChar << QVariant(20);
        QTest::newRow("CHAR(10)") << "CHAR(10)" << ado::adVarWChar << QVariant(10);
        // A text type with no size defaults to 255 characters, and LONGTEXT takes the memo length.
        QTest::newRow("text without size") << "TEXT" << ado::adVarWChar << QVariant(255);
        QTest::newRow("LONGTEXT") << "LONGTEXT" << ado::adLongVarWChar << QVariant(536870910);
        QTest::newRow("INTEGER") << "INTEGER" << ado::adInteger << QVariant();
        QTest::newRow("INT") << "INT" << ado::adInteger << QVariant();
        QTest::newRow("COUNTER") << "COUNTER" << ado::adInteger << QVariant();
        QTest::newRow("SMALLINT") << "SMALLINT" << ado::adSmallInt << QVariant();
        QTest::newRow("TINYINT") << "TINYINT" << ado::adUnsignedTinyInt << QVariant();
        QTest::newRow("YESNO") << "YESNO" << ado::adBoolean << QVariant();
        QTest::newRow("LOGICAL") << "LOGICAL" << ado::adBoolean << QVariant();
        QTest::newRow("MONEY") << "MONEY" << ado::adCurrency << QVariant();
        QTest::newRow("SINGLE") << "SINGLE" << ado::adSingle << QVariant();
        QTest::newRow("REAL") << "REAL" << ado::adSingle << QVariant();
        QTest::newRow("FLOAT") << "FLOAT" << ado::adDouble << QVariant();
        QTest::newRow("DATE") << "DATE" << ado::adDate << QVariant();
        QTest::newRow("LONGBINARY") << "LONGBINARY" << ado::adLongVarBinary << QVariant();
        QTest::newRow("OLEOBJECT") << "OLEOBJECT" << ado::adLongVarBinary << QVariant();
        QTest::newRow("IMAGE") << "IMAGE" << ado::adLongVarBinary << QVariant();
        QTest::newRow("GUID") << "GUID" << ado::adGUID << QVariant();
        QTest::newRow("lower case") << "long" << ado::adInteger << QVariant();
    }
    void typeWords() {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QFETCH(QVariant, maxLength);
        Connection c;
        c.open(jetString(path_));
        // The table is created through the Connection, so the type word is stored just as it is
        // declared.
        c.execute(QStringLiteral("CREATE TABLE w (x %1)").arg(declared));
        const Recordset rs = c.columns({}, {}, QStringLiteral("w"));
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.at(0, QStringLiteral("DATA_TYPE")).toInt(), type);
        // toLongLong of an invalid QVariant is 0, so a number type with no length is told apart by
        // the validity check on the next line.
        QCOMPARE(rs.at(0, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toLongLong(), maxLength.toLongLong());
        QCOMPARE(rs.at(0, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).isValid(), maxLength.isValid());
        const Recordset values = c.query(QStringLiteral("SELECT * FROM w"));
        // A query's recordset must report the same type code as the columns rowset.
        QCOMPARE(values.field(0).type, type);
    }

    // Expressions have no declared type: their values decide.
    void expressionsTakeTheirValuesType() {
        Connection c;
        c.open(jetString(path_));
        // With no table, the values alone decide the types: a count is an integer, 1.5 a double
        // and 'x' text.
        const Recordset rs = c.query(QStringLiteral("SELECT count(*) AS k, 1.5 AS r, 'x' AS s"));
        QCOMPARE(rs.field(0).type, ado::adInteger);
        QCOMPARE(rs.field(1).type, ado::adDouble);
        QCOMPARE(rs.field(2).type, ado::adVarWChar);
        QCOMPARE(rs.at(0, 0), QVariant(1));
        QCOMPARE(rs.at(0, 1), QVariant(1.5));
    }

    void failedWorkIsRolledBack() {
        Connection c;
        c.open(jetString(path_));
        const QVariantList key = {QStringLiteral("0001"), QStringLiteral("01")};
        c.execute(QStringLiteral("INSERT INTO t (\"매장코드\", POSID, n) VALUES (?, ?, 1)"), key);
        try {
            Transaction tx(c);
            // The delete succeeds, the first re-insert succeeds and the second violates the key;
            // the Transaction's destructor must then undo the delete and the first insert.
            QCOMPARE(c.execute(QStringLiteral("DELETE FROM t WHERE \"매장코드\" = ? AND POSID = ?"), key), 1);
            c.execute(QStringLiteral("INSERT INTO t (\"매장코드\", POSID, n) VALUES (?, ?, 2)"), key);
            c.execute(QStringLiteral("INSERT INTO t (\"매장코드\", POSID, n) VALUES (?, ?, 3)"),
                      key);  // duplicate key
            tx.commit();
            QFAIL("a duplicate key was accepted");
        } catch (const RuntimeError& e) {
            QVERIFY(!e.description().isEmpty());
        }
        // The failure ends the transaction, and a single row with n = 1 shows the original row is
        // back.
        QVERIFY(!c.inTransaction());
        QCOMPARE(direct(path_, {QStringLiteral("SELECT count(*), max(n) FROM t")}), QVariantList({1, 1}));

        {
            Transaction tx(c);
            c.execute(QStringLiteral("UPDATE t SET n = 5"));
            tx.commit();
        }
        QCOMPARE(direct(path_, {QStringLiteral("SELECT n FROM t")}), QVariantList({5}));

        // Direct calls follow the same rules: a second beginTransaction throws while one is open,
        // and commit after rollback throws because nothing is open.
        c.beginTransaction();
        QVERIFY_THROWS_EXCEPTION(RuntimeError, c.beginTransaction());
        c.execute(QStringLiteral("UPDATE t SET n = 6"));
        c.rollback();
        QVERIFY_THROWS_EXCEPTION(RuntimeError, c.commit());
        // The rolled-back update left n at 5.
        QCOMPARE(c.query(QStringLiteral("SELECT n FROM t")).at(0, 0), QVariant(5));
    }

    // One call runs one statement: a second one is refused, not left unrun without a word.
    void secondStatementIsRefused() {
        Connection c;
        c.open(jetString(path_));
        c.execute(QStringLiteral("INSERT INTO t (\"매장코드\", POSID, n) VALUES ('0001', '01', 1)"));
        // A statement followed by another is refused before either runs: n stays 1, so not even
        // the UPDATE took effect.
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 c.execute(QStringLiteral("UPDATE t SET n = ?; DROP TABLE t"), {2}));
        QCOMPARE(direct(path_, {QStringLiteral("SELECT n FROM t")}), QVariantList({1}));
        // A trailing semicolon with only a space after it still counts as one statement.
        QCOMPARE(c.execute(QStringLiteral("UPDATE t SET n = ?; "), {3}), 1);
    }

    // A mark moves with every write, this connection's or another program's, and with nothing else; a
    // mark of another open never matches.
    void contentMarkMovesWithWrites() {
        Connection c;
        c.open(jetString(path_));
        c.query(QStringLiteral("SELECT count(*) FROM t"));
        const std::optional<ContentMark> read = c.contentMark();
        QVERIFY(read);
        c.query(QStringLiteral("SELECT * FROM t"));
        // Another read leaves the mark unchanged.
        QCOMPARE(c.contentMark(), read);

        c.execute(QStringLiteral("INSERT INTO t (\"매장코드\", POSID, n) VALUES ('0001', '01', 1)"));
        const std::optional<ContentMark> written = c.contentMark();
        QVERIFY(written != read);

        // A write from outside the Connection; the mark taken next must see it.
        direct(path_, {QStringLiteral("UPDATE t SET n = 2")});
        c.beginTransaction();
        const std::optional<ContentMark> inTransaction = c.contentMark();
        QVERIFY(inTransaction != written);
        c.execute(QStringLiteral("UPDATE t SET n = 3"));
        QCOMPARE(c.contentMark(), inTransaction);  // not before the commit
        c.commit();
        QVERIFY(c.contentMark() != inTransaction);

        Connection other;
        other.open(jetString(path_));
        other.query(QStringLiteral("SELECT count(*) FROM t"));
        // Marks of two connections differ in their connection part, so a mark from one open never
        // equals one from another.
        QVERIFY(other.contentMark()->connection != c.contentMark()->connection);
    }

    // What is not a usable database file is reported, and left exactly as it was.
    void badFilesAreLeftAlone_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QByteArray random(4096, '\0');
        // A fixed formula fills the bytes, so every run tests the same content.
        for (int i = 0; i < random.size(); ++i)
            random[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("random bytes") << random << true;
        QTest::newRow("text file") << QByteArray("매장코드 = 0001\r\nPOSID = 01\r\n") << true;
        QTest::newRow("empty file") << QByteArray() << true;
        // A valid SQLite header followed by garbage must still be refused.
        QTest::newRow("header then garbage") << QByteArray("SQLite format 3\0", 16) + random << true;
    }
    void badFilesAreLeftAlone() {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString path = dir_.filePath(QStringLiteral("손상.MDB"));
        QFile::remove(path);
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), content.size());
        }
        // The folder listings taken before and after show that the failed open created or removed
        // no file.
        const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
        Connection c;
        try {
            c.open(jetString(path));
            QFAIL("opened");
        } catch (const RuntimeError& e) {
            // The message must contain the file's path.
            QVERIFY2(e.description().contains(path), qPrintable(e.description()));
        }
        QVERIFY(!c.isOpen());
        // The file is neither created when missing nor changed when present.
        QCOMPARE(QFile::exists(path), exists);
        if (exists)
            QCOMPARE(readAll(path), content);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
        // A failed open leaves no QSqlDatabase registration behind.
        QCOMPARE(ourConnectionNames(), QStringList());
    }

    void folderIsNoDatabase() {
        Connection c;
        // A path that exists but is a folder must be refused.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, c.open(jetString(dir_.path())));
    }

    // A statement waits a bounded time for another connection's lock and then fails as busy; the
    // connection works again once the lock is gone. (Another program's lock: test_db_lock.)
    void lockWaitEndsAsBusy() {
        // A separate QSqlDatabase named "fixture" holds the lock; ourConnectionNames leaves this
        // name out.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        other.setDatabaseName(path_);
        QVERIFY(other.open());
        {
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, so any write through c has to
            // wait.
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
            Connection c;
            c.open(jetString(path_));
            // A timeout of 1 keeps the wait short; the 20000 ms ceiling below only guards against
            // a wait that never ends.
            c.setCommandTimeout(1);
            QElapsedTimer timer;
            timer.start();
            try {
                c.execute(QStringLiteral("DELETE FROM t"));
                QFAIL("wrote through another connection's lock");
            } catch (const RuntimeError& e) {
                QVERIFY2(isBusy(e), qPrintable(e.description()));
            }
            qInfo("a locked file failed the statement after %lld ms", timer.elapsed());
            QVERIFY(timer.elapsed() < 20000);
            // Once the lock is released, the same Connection writes again without being reopened.
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
            QCOMPARE(c.execute(QStringLiteral("DELETE FROM t")), 0);
        }
        other.close();
        // The QSqlDatabase handle is dropped before removeDatabase, since Qt warns about removing
        // a connection that is still in use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    void alterColumnRebuildsTheTable() {
        // The table has a NOT NULL key, a nullable text column with a default, an index on that
        // column and a view over it, so the rebuild must carry each of them across.
        direct(path_,
               {QStringLiteral(
                    "CREATE TABLE 상품코드 (\"매장코드\" TEXT(4) NOT NULL, [상품코드] TEXT(6) NOT NULL, "
                    "상품명 TEXT(10) DEFAULT '' NULL, 단가 LONG DEFAULT 0, "
                    "CONSTRAINT PrimaryKey PRIMARY KEY (\"매장코드\", 상품코드))"),
                QStringLiteral("CREATE INDEX 상품명순 ON 상품코드 (상품명)"),
                QStringLiteral("CREATE VIEW 상품보기 AS SELECT 상품명 FROM 상품코드"),
                QStringLiteral("INSERT INTO 상품코드 VALUES ('0001', '000001', '김치찌개', 7000)"),
                QStringLiteral("INSERT INTO 상품코드 VALUES ('0001', '000002', '된장찌개', 6500)")});
        Connection c;
        c.open(jetString(path_));
        // Widens 상품명 to 50 characters and makes it NOT NULL; both existing rows have a value
        // there, so the change is allowed.
        c.alterJetColumn(QStringLiteral("상품코드"), QStringLiteral("상품명"), QStringLiteral("TEXT(50)"),
                         QStringLiteral("NOT NULL"));

        const Recordset cols = c.columns({}, {}, QStringLiteral("상품코드"));
        // Column order survives: 상품명 stays third and the store code keeps its length of 4.
        QCOMPARE(cols.rowCount(), 4);
        QCOMPARE(cols.at(2, QStringLiteral("COLUMN_NAME")), QVariant(QStringLiteral("상품명")));
        QCOMPARE(cols.at(2, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt(), 50);
        QCOMPARE(cols.at(2, QStringLiteral("IS_NULLABLE")), QVariant(false));
        QCOMPARE(cols.at(0, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt(), 4);
        QCOMPARE(direct(path_, {QStringLiteral("SELECT group_concat(상품명 || 단가, ',') FROM 상품코드")}),
                 QVariantList({QStringLiteral("김치찌개7000,된장찌개6500")}));
        // Index, key, default and view are all still there.
        QCOMPARE(direct(path_, {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                                               "('상품명순', '상품보기') OR tbl_name LIKE 'brelud%'")}),
                 QVariantList({2}));
        // Inserting only the key must fill 상품명 with its default '' and 단가 with 0, which shows that
        // the defaults survived.
        c.execute(QStringLiteral("INSERT INTO 상품코드 (\"매장코드\", 상품코드) VALUES ('0001', '000003')"));
        QCOMPARE(
            c.query(QStringLiteral("SELECT 상품명, 단가 FROM 상품코드 WHERE 상품코드 = '000003'")).rows(),
            QList<QVariantList>({{QStringLiteral(""), 0}}));
        // The primary key still refuses a duplicate.
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 c.execute(QStringLiteral("INSERT INTO 상품코드 (\"매장코드\", 상품코드) "
                                                          "VALUES ('0001', '000001')")));
        // The view sees three rows, so it still reads the rebuilt table.
        QCOMPARE(c.query(QStringLiteral("SELECT count(*) FROM 상품보기")).at(0, 0), QVariant(3));
    }

    void failedAlterChangesNothing() {
        // An insert that leaves m NULL, then one query of the whole schema text and of every key,
        // taken before and after so that any partial change shows up.
        const QStringList look = {QStringLiteral("INSERT INTO t (\"매장코드\", POSID) VALUES ('0001', '01')"),
                                  QStringLiteral("SELECT (SELECT group_concat(sql, ';') FROM sqlite_master), "
                                                 "(SELECT group_concat(\"매장코드\" || POSID) FROM t)")};
        const QVariantList before = direct(path_, look);
        Connection c;
        c.open(jetString(path_));
        // The row's NULL in m refuses NOT NULL.
        QVERIFY_THROWS_EXCEPTION(
            RuntimeError, c.alterJetColumn(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("MEMO"),
                                           QStringLiteral("NOT NULL")));
        try {
            // An unknown column throws with the same number that Recordset::value gives for an
            // unknown field.
            c.alterJetColumn(QStringLiteral("t"), QStringLiteral("없는필드"), QStringLiteral("TEXT(5)"));
            QFAIL("altered a column that is not there");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), 3265);
        }
        // An unknown table and an unknown nullability word are refused as well.
        QVERIFY_THROWS_EXCEPTION(
            RuntimeError,
            c.alterJetColumn(QStringLiteral("없는테이블"), QStringLiteral("m"), QStringLiteral("TEXT(5)")));
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 c.alterJetColumn(QStringLiteral("t"), QStringLiteral("m"),
                                                  QStringLiteral("TEXT(5)"), QStringLiteral("MAYBE")));
        // The Connection is closed first, so the comparison reads the file alone.
        c.close();
        // Schema and rows equal to the snapshot show that each failed alter left no trace.
        QCOMPARE(direct(path_, {look[1]}), before);
    }
};

QTEST_GUILESS_MAIN(TestDbJet)
#include "test_db_jet.moc"
