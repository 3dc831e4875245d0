#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"
#include "support/sqlite_fixture.h"

#include <QDir>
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

const QString kFile = QStringLiteral("브렐포스식음.MDB");

// name|type|notnull|default of each column, as SQLite keeps them.
QStringList columnsInFile(const QString& path, const QString& table) {
    QStringList result;
    const auto rows = RunSqlite(path, {QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM "
                                                      "pragma_table_info('%1') ORDER BY cid")
                                           .arg(table)});
    for (const QVariantList& r : rows)
        result.append(QStringLiteral("%1|%2|%3|%4")
                          .arg(r[0].toString(), r[1].toString(), r[2].toString(),
                               r[3].isNull() ? QStringLiteral("(none)") : r[3].toString()));
    return result;
}

// An index becomes name|fields|primary|unique, with empty slots for false flags, as in
// "PK|+a|primary|unique".
QString describe(const JetIndex& i) {
    return QStringLiteral("%1|%2|%3|%4")
        .arg(i.name, i.fields, i.primary ? "primary" : "", i.unique ? "unique" : "");
}

QStringList describe(const QList<JetIndex>& indexes) {
    QStringList result;
    for (const JetIndex& i : indexes)
        result.append(describe(i));
    return result;
}

// An invalid default prints (none). A valid empty string prints as nothing, so "비고|12|0||" means a
// memo field whose default is an empty string.
QString describe(const JetField& f) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(f.name)
        .arg(f.type)
        .arg(f.size)
        .arg(f.allowZeroLength ? "azl" : "")
        .arg(f.defaultValue.isValid() ? f.defaultValue.toString() : QStringLiteral("(none)"));
}

QStringList describe(const QList<JetField>& fields) {
    QStringList result;
    for (const JetField& f : fields)
        result.append(describe(f));
    return result;
}

// A connection string naming the Jet OLE DB provider, the file as data source and a database
// password. It opens a Connection for runJetStatement, the path that does not go through
// JetDatabase.
QString jetString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=8462")
        .arg(path);
}

}  // namespace

class TestDbJetStructure : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;

private slots:
    // Removes the previous test's file, then writes a new, empty database, so each test starts
    // with no tables.
    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(kFile);
        QFile::remove(path_);
        RunSqlite(path_, {QStringLiteral("PRAGMA user_version = 1")});
    }

    // ---- type words ----

    void daoTypeOfDeclaredType_data() {
        // Maps each declared type to a DAO code and size. A text type without a length takes size
        // 255, and memo and long binary report size 0.
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("size");
        QTest::newRow("text with length") << "TEXT(4)" << dao::dbText << qint64(4);
        QTest::newRow("text, spaced and lower case") << "text ( 50 )" << dao::dbText << qint64(50);
        QTest::newRow("text without length") << "TEXT" << dao::dbText << qint64(255);
        QTest::newRow("varchar") << "VARCHAR(20)" << dao::dbText << qint64(20);
        QTest::newRow("memo") << "MEMO" << dao::dbMemo << qint64(0);
        QTest::newRow("longtext") << "LONGTEXT" << dao::dbMemo << qint64(0);
        QTest::newRow("long") << "LONG" << dao::dbLong << qint64(4);
        QTest::newRow("integer is long") << "INTEGER" << dao::dbLong << qint64(4);
        QTest::newRow("short") << "SHORT" << dao::dbInteger << qint64(2);
        QTest::newRow("byte") << "BYTE" << dao::dbByte << qint64(1);
        QTest::newRow("bit") << "BIT" << dao::dbBoolean << qint64(1);
        QTest::newRow("currency") << "CURRENCY" << dao::dbCurrency << qint64(8);
        QTest::newRow("single") << "SINGLE" << dao::dbSingle << qint64(4);
        QTest::newRow("double") << "DOUBLE" << dao::dbDouble << qint64(8);
        QTest::newRow("datetime") << "DATETIME" << dao::dbDate << qint64(8);
        QTest::newRow("binary") << "BINARY(10)" << dao::dbBinary << qint64(10);
        QTest::newRow("longbinary") << "LONGBINARY" << dao::dbLongBinary << qint64(0);
        QTest::newRow("guid") << "GUID" << dao::dbGUID << qint64(16);
        QTest::newRow("decimal has no type word") << "DECIMAL(10,2)" << dao::dbDecimal << qint64(16);
        // The word contains INT, and unknown words like this read as LONG.
        QTest::newRow("unknown word with INT affinity") << "BIGINTEGERISH" << dao::dbLong << qint64(4);
        // An empty declared type reads as long binary.
        QTest::newRow("no declared type") << "" << dao::dbLongBinary << qint64(0);
    }
    void daoTypeOfDeclaredType() {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QFETCH(qint64, size);
        QCOMPARE(DaoTypeOf(declared), type);
        QCOMPARE(DaoSizeOf(declared), size);
    }

    // JetTypeWord writes a word that DaoTypeOf and DaoSizeOf read back as the same type. The size
    // can change on the way: text of size 0 is written as TEXT(255) and read back as 255.
    void typeWordsRoundTrip_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("word");
        QTest::addColumn<qint64>("readSize");
        QTest::newRow("text") << dao::dbText << qint64(20) << "TEXT(20)" << qint64(20);
        QTest::newRow("text without size") << dao::dbText << qint64(0) << "TEXT(255)" << qint64(255);
        QTest::newRow("memo is LONGTEXT") << dao::dbMemo << qint64(0) << "LONGTEXT" << qint64(0);
        QTest::newRow("boolean") << dao::dbBoolean << qint64(1) << "BIT" << qint64(1);
        QTest::newRow("byte") << dao::dbByte << qint64(1) << "BYTE" << qint64(1);
        QTest::newRow("integer") << dao::dbInteger << qint64(2) << "SHORT" << qint64(2);
        QTest::newRow("long") << dao::dbLong << qint64(4) << "LONG" << qint64(4);
        QTest::newRow("currency") << dao::dbCurrency << qint64(8) << "CURRENCY" << qint64(8);
        QTest::newRow("single") << dao::dbSingle << qint64(4) << "SINGLE" << qint64(4);
        QTest::newRow("double") << dao::dbDouble << qint64(8) << "DOUBLE" << qint64(8);
        QTest::newRow("date") << dao::dbDate << qint64(8) << "DATETIME" << qint64(8);
        QTest::newRow("longbinary") << dao::dbLongBinary << qint64(0) << "LONGBINARY" << qint64(0);
        QTest::newRow("guid") << dao::dbGUID << qint64(16) << "GUID" << qint64(16);
    }
    void typeWordsRoundTrip() {
        QFETCH(int, type);
        QFETCH(qint64, size);
        QFETCH(QString, word);
        QFETCH(qint64, readSize);
        QCOMPARE(JetTypeWord(type, size), word);
        QCOMPARE(DaoTypeOf(word), type);
        QCOMPARE(DaoSizeOf(word), readSize);
    }

    // Codes with no type word throw instead of returning a word.
    void typeWordRefusesUnknownCodes() {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, JetTypeWord(0, 0));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, JetTypeWord(13, 0));
    }

    // newJetField gives text and memo an empty-string default (shown empty, not "(none)") and
    // gives LONG a default of 0. The azl flag stays on the text field but is dropped for the LONG
    // field, even though true was passed.
    void newFieldTakesDaoDefaults() {
        QCOMPARE(describe(newJetField("상품명", dao::dbText, 20, true)), QStringLiteral("상품명|10|20|azl|"));
        QCOMPARE(describe(newJetField("비고", dao::dbMemo, 0, false)), QStringLiteral("비고|12|0||"));
        QCOMPARE(newJetField("비고", dao::dbMemo, 0, false).defaultValue.typeId(), int(QMetaType::QString));
        QCOMPARE(describe(newJetField("수량", dao::dbLong, 4, true)), QStringLiteral("수량|4|4||0"));
    }

    // ---- opening ----

    void opensByFolderAndFileName() {
        JetDatabase db;
        QVERIFY(!db.isOpen());
        QVERIFY_THROWS_EXCEPTION(RuntimeError, db.tables());
        // The folder is given with native separators and a password, and the file must still be
        // found.
        db.open(QDir::toNativeSeparators(dir_.path()), kFile, QStringLiteral("8462"));
        QVERIFY(db.isOpen());
        QCOMPARE(db.tables().size(), 0);
        db.close();
        QVERIFY(!db.isOpen());
        // Opening a missing file throws error number 3024, and the check after it shows that open
        // does not create the file.
        try {
            db.open(dir_.path(), QStringLiteral("없음.MDB"));
            QFAIL("opened a missing file");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), 3024);
        }
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("없음.MDB"))));
    }

    // ---- reading ----

    void readsTablesInFileOrderWithFields() {
        // The AUTOINCREMENT table makes SQLite add sqlite_sequence, and the view adds a non-table
        // entry. Neither may appear in the list.
        RunSqlite(
            path_,
            {QStringLiteral("CREATE TABLE \"상품코드\" (\"매장코드\" TEXT(4) NOT NULL, \"상품명\" TEXT(50), "
                            "\"단가\" CURRENCY DEFAULT 0, \"비고\" LONGTEXT DEFAULT '', m MEMO NOT NULL, "
                            "f BIT DEFAULT -1, d DATETIME, g GUID, x DECIMAL(10,2), n LONG DEFAULT 1.5)"),
             QStringLiteral("CREATE TABLE \"MSysObjects\" (id INTEGER PRIMARY KEY AUTOINCREMENT)"),
             QStringLiteral("CREATE TABLE a (s SHORT DEFAULT 'it''s')"),
             QStringLiteral("CREATE VIEW v AS SELECT * FROM a")});
        JetDatabase db;
        db.open(dir_.path(), kFile);
        const QList<JetTable> tables = db.tables();
        QStringList names;
        for (const JetTable& t : tables)
            names.append(t.name);
        // sqlite_sequence is SQLite's own; MSys tables are left for the caller to skip, as DAO listed them.
        QCOMPARE(names, (QStringList{"상품코드", "MSysObjects", "a"}));
        // NOT NULL text has no azl and nullable text has azl. A LONGTEXT with DEFAULT '' gets azl
        // and an empty-string default. The quoted default 'it''s' is read back without quotes as
        // it's. DECIMAL reads as 20|16, and LONG DEFAULT 1.5 keeps 1.5.
        QCOMPARE(describe(tables[0].fields), (QStringList{
                                                 "매장코드|10|4||(none)",
                                                 "상품명|10|50|azl|(none)",
                                                 "단가|5|8||0",
                                                 "비고|12|0|azl|",
                                                 "m|12|0||(none)",
                                                 "f|1|1||-1",
                                                 "d|8|8||(none)",
                                                 "g|15|16||(none)",
                                                 "x|20|16||(none)",
                                                 "n|4|4||1.5",
                                             }));
        // The empty default must be a QString, not an invalid QVariant, which would describe the
        // same way.
        QCOMPARE(tables[0].fields[3].defaultValue.typeId(), int(QMetaType::QString));
        QCOMPARE(describe(tables[2].fields), QStringList{"s|3|2||it's"});
    }

    // Field lists use a sign for direction and semicolons between fields. An unnamed primary key
    // is named PrimaryKey. Index names of the form "t.x" on table t lose the "t." prefix, while
    // "other.x" keeps its full name.
    void readsIndexes_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("indexes");
        QTest::newRow("unnamed primary key is PrimaryKey")
            << QStringList{"CREATE TABLE t (\"매장코드\" TEXT(4), \"상품코드\" TEXT(6), "
                           "PRIMARY KEY (\"매장코드\", \"상품코드\"))"}
            << QStringList{"PrimaryKey|+매장코드;+상품코드|primary|unique"};
        QTest::newRow("named primary key keeps its name")
            << QStringList{"CREATE TABLE t (a TEXT(4), b LONG, CONSTRAINT [PK] PRIMARY KEY (b, a))"}
            << QStringList{"PK|+b;+a|primary|unique"};
        QTest::newRow("descending key field")
            << QStringList{"CREATE TABLE t (a TEXT(4), b LONG, CONSTRAINT \"기본키\" PRIMARY KEY (a, b DESC))"}
            << QStringList{"기본키|+a;-b|primary|unique"};
        QTest::newRow("column primary key") << QStringList{"CREATE TABLE t (a TEXT(4) PRIMARY KEY, b LONG)"}
                                            << QStringList{"PrimaryKey|+a|primary|unique"};
        // SQLite makes no separate index for an INTEGER PRIMARY KEY, but the key must still be
        // reported.
        QTest::newRow("integer primary key has no index of its own")
            << QStringList{"CREATE TABLE t (id INTEGER PRIMARY KEY, b LONG)"}
            << QStringList{"PrimaryKey|+id|primary|unique"};
        QTest::newRow("other indexes in file order, table prefix taken off")
            << QStringList{"CREATE TABLE t (a TEXT(4), b LONG, c DATETIME, CONSTRAINT PK PRIMARY KEY (a))",
                           "CREATE INDEX \"t.일자\" ON t (c DESC, a)", "CREATE UNIQUE INDEX plain ON t (b)",
                           "CREATE INDEX \"other.x\" ON t (b)"}
            << QStringList{"PK|+a|primary|unique", "일자|-c;+a||", "plain|+b||unique", "other.x|+b||"};
        QTest::newRow("no primary key")
            << QStringList{"CREATE TABLE t (a TEXT(4))", "CREATE INDEX \"t.a\" ON t (a)"}
            << QStringList{"a|+a||"};
        QTest::newRow("another table's indexes are not ours")
            << QStringList{"CREATE TABLE t (a TEXT(4))", "CREATE TABLE u (a TEXT(4))",
                           "CREATE INDEX \"u.a\" ON u (a)"}
            << QStringList{};
    }
    void readsIndexes() {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, indexes);
        RunSqlite(path_, statements);
        JetDatabase db;
        db.open(dir_.path(), kFile);
        QCOMPARE(describe(db.table(QStringLiteral("t")).indexes), indexes);
    }

    // Looking up MENU returns the table as stored, Menu. A longer name such as Menus is not a
    // match and throws error 3265.
    void tableLookupIgnoresLetterCase() {
        RunSqlite(path_, {QStringLiteral("CREATE TABLE Menu (a TEXT(4))")});
        JetDatabase db;
        db.open(dir_.path(), kFile);
        QCOMPARE(db.table(QStringLiteral("MENU")).name, QStringLiteral("Menu"));
        try {
            db.table(QStringLiteral("Menus"));
            QFAIL("found a missing table");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), 3265);
        }
    }

    // The tables read once are read again after any change of the file's tables: through this object,
    // through another connection, or after the file was closed and opened again.
    void tablesFollowChanges() {
        RunSqlite(path_, {QStringLiteral("CREATE TABLE a (x LONG)")});
        JetDatabase db;
        db.open(dir_.path(), kFile);
        QCOMPARE(db.tables().size(), 1);
        RunSqlite(path_, {QStringLiteral("CREATE TABLE b (y TEXT(5))")});
        QCOMPARE(db.tables().size(), 2);
        // A LONG field added with azl true reads back as "z|4|4||0": azl is dropped for non-text
        // types and the default becomes 0.
        db.appendField(QStringLiteral("b"), newJetField(QStringLiteral("z"), dao::dbLong, 4, true));
        QCOMPARE(describe(db.table(QStringLiteral("b")).fields),
                 QStringList({QStringLiteral("y|10|5|azl|(none)"), QStringLiteral("z|4|4||0")}));
        db.close();
        // The table is dropped while db is closed, so the list read before must not survive the
        // reopen.
        RunSqlite(path_, {QStringLiteral("DROP TABLE a")});
        db.open(dir_.path(), kFile);
        QCOMPARE(db.tables().size(), 1);
        QCOMPARE(db.tables().constFirst().name, QStringLiteral("b"));
    }

    // ---- creating ----

    void createsTableWithFieldsAndIndexes() {
        // The second index's fields use a comma and leave out the sign on the second field. The
        // last index gives no sign at all. Both are read back in the +/-; form.
        JetTable table{
            QStringLiteral("상품코드"),
            {newJetField("매장코드", dao::dbText, 4, false), newJetField("상품코드", dao::dbText, 6, true),
             newJetField("단가", dao::dbCurrency, 8, true), newJetField("비고", dao::dbMemo, 0, true),
             newJetField("품절", dao::dbBoolean, 1, true), JetField{"일자", dao::dbDate, 8, false, {}}},
            {JetIndex{"PrimaryKey", "+매장코드;+상품코드", true, true},
             JetIndex{"일자", "-일자,상품코드", false, false}, JetIndex{"단가", "단가", false, true}}};
        // The same index name on a second table: Jet's names are per table.
        JetTable second{QStringLiteral("분류"),
                        {newJetField("일자", dao::dbLong, 4, true)},
                        {JetIndex{"일자", "+일자", false, false}}};
        {
            // Destroyed at the end of the block, before the checks below read the file through
            // RunSqlite.
            JetDatabase db;
            db.open(dir_.path(), kFile);
            db.createTable(table);
            db.createTable(second);
        }
        // Text fields are written with DEFAULT ''. Only a field with azl false becomes NOT NULL,
        // as 매장코드 does with notnull 1. A field built directly with no default, such as 일자, keeps
        // none.
        QCOMPARE(columnsInFile(path_, QStringLiteral("상품코드")),
                 (QStringList{"매장코드|TEXT(4)|1|''", "상품코드|TEXT(6)|0|''", "단가|CURRENCY|0|0",
                              "비고|LONGTEXT|0|''", "품절|BIT|0|0", "일자|DATETIME|0|(none)"}));
        const auto sql =
            RunSqlite(path_, {QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '상품코드'")});
        QVERIFY2(sql[0][0].toString().contains(QLatin1String("CONSTRAINT \"PrimaryKey\" PRIMARY KEY")),
                 qPrintable(sql[0][0].toString()));
        // origin 'c' keeps only indexes made by CREATE INDEX, so the primary key is left out.
        // Ordered by name, 상품코드.단가 (unique) comes before 상품코드.일자.
        const auto unique = RunSqlite(
            path_, {QStringLiteral("SELECT name, \"unique\" FROM "
                                   "pragma_index_list('상품코드') WHERE origin = 'c' ORDER BY name")});
        QCOMPARE(unique.size(), 2);
        QCOMPARE(unique[0][0].toString(), QStringLiteral("상품코드.단가"));
        QCOMPARE(unique[0][1].toInt(), 1);
        QCOMPARE(unique[1][1].toInt(), 0);

        JetDatabase db;
        db.open(dir_.path(), kFile);
        const JetTable back = db.table(QStringLiteral("상품코드"));
        QCOMPARE(describe(back.fields), describe(table.fields));
        QCOMPARE(describe(back.indexes), (QStringList{"PrimaryKey|+매장코드;+상품코드|primary|unique",
                                                      "일자|-일자;+상품코드||", "단가|+단가||unique"}));
        QCOMPARE(describe(db.table(QStringLiteral("분류")).indexes), QStringList{"일자|+일자||"});
    }

    // Each row's index list is invalid for a table whose only field is a.
    void failedCreationLeavesNothing_data() {
        QTest::addColumn<QList<JetIndex>>("indexes");
        QTest::newRow("index on a missing field") << QList<JetIndex>{JetIndex{"x", "+없음", false, false}};
        QTest::newRow("primary key on a missing field")
            << QList<JetIndex>{JetIndex{"PK", "+없음", true, true}};
        QTest::newRow("two primary indexes")
            << QList<JetIndex>{JetIndex{"PK", "+a", true, true}, JetIndex{"PK2", "+a", true, true}};
        QTest::newRow("index without fields") << QList<JetIndex>{JetIndex{"x", "", false, false}};
    }
    void failedCreationLeavesNothing() {
        QFETCH(QList<JetIndex>, indexes);
        JetDatabase db;
        db.open(dir_.path(), kFile);
        QVERIFY_THROWS_EXCEPTION(
            RuntimeError, db.createTable(JetTable{"t", {newJetField("a", dao::dbLong, 4, true)}, indexes}));
        // An empty sqlite_master shows the failed create left no table or index behind.
        QCOMPARE(RunSqlite(path_, {QStringLiteral("SELECT count(*) FROM sqlite_master")})[0][0].toInt(), 0);
        // The connection is usable after the failure.
        db.createTable(JetTable{"t", {newJetField("a", dao::dbLong, 4, true)}, {}});
        QCOMPARE(db.tables().size(), 1);
    }

    // A table with no fields is refused with error 3264.
    void createRefusesATableWithoutFields() {
        JetDatabase db;
        db.open(dir_.path(), kFile);
        try {
            db.createTable(JetTable{"t", {}, {}});
            QFAIL("created");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), 3264);
        }
    }

    // ---- appending ----

    void appendsField_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("allowZeroLength");
        // The file's column appears in columnsInFile's name|type|notnull|default form.
        QTest::addColumn<QString>("column");     // as the file keeps it
        // An invalid QVariant here means the row that was already there reads NULL for the new
        // column.
        QTest::addColumn<QVariant>("existing");  // the value the row already there shows
        QTest::addColumn<QVariant>("inserted");  // the value a new row gets
        QTest::newRow("text") << dao::dbText << qint64(20) << true << "새필드|TEXT(20)|0|''" << QVariant()
                              << QVariant(QString(""));
        // With azl false the column becomes NOT NULL DEFAULT '', so the row already there reads ''
        // instead of NULL.
        QTest::newRow("required text takes its default")
            << dao::dbText << qint64(20) << false << "새필드|TEXT(20)|1|''" << QVariant(QString(""))
            << QVariant(QString(""));
        QTest::newRow("memo") << dao::dbMemo << qint64(0) << true << "새필드|LONGTEXT|0|''" << QVariant()
                              << QVariant(QString(""));
        QTest::newRow("long") << dao::dbLong << qint64(4) << true << "새필드|LONG|0|0" << QVariant()
                              << QVariant(qlonglong(0));
        QTest::newRow("date") << dao::dbDate << qint64(8) << true << "새필드|DATETIME|0|0" << QVariant()
                              << QVariant(qlonglong(0));
        // The row already there reads 0, not NULL, even though the column allows NULL.
        QTest::newRow("yes/no reads No") << dao::dbBoolean << qint64(1) << true << "새필드|BIT|0|0"
                                         << QVariant(qlonglong(0)) << QVariant(qlonglong(0));
    }
    void appendsField() {
        QFETCH(int, type);
        QFETCH(qint64, size);
        QFETCH(bool, allowZeroLength);
        QFETCH(QString, column);
        QFETCH(QVariant, existing);
        QFETCH(QVariant, inserted);
        RunSqlite(path_, {QStringLiteral("CREATE TABLE t (k LONG, CONSTRAINT PrimaryKey PRIMARY KEY (k))"),
                          QStringLiteral("INSERT INTO t (k) VALUES (1)")});
        {
            JetDatabase db;
            db.open(dir_.path(), kFile);
            // The table is named in upper case; it must still find t.
            db.appendField(QStringLiteral("T"), newJetField("새필드", type, size, allowZeroLength));
        }
        QCOMPARE(columnsInFile(path_, QStringLiteral("t")), (QStringList{"k|LONG|0|(none)", column}));
        // A second row is added after the field, so row k=1 shows the value the existing row got
        // and row k=2 shows the value a new row gets.
        const auto rows =
            RunSqlite(path_, {QStringLiteral("INSERT INTO t (k) VALUES (2)"),
                              QStringLiteral("SELECT \"새필드\", typeof(\"새필드\") FROM t ORDER BY k")});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].isNull(), !existing.isValid());
        if (existing.isValid())
            QCOMPARE(rows[0][0].toString(), existing.toString());
        QCOMPARE(rows[1][0].toString(), inserted.toString());
        // typeof shows the storage class: an integer default must be stored as an integer, not as
        // text.
        QCOMPARE(rows[1][1].toString(), inserted.typeId() == QMetaType::QString ? "text" : "integer");
    }

    void appendingAnExistingFieldFails() {
        RunSqlite(path_, {QStringLiteral("CREATE TABLE t (k LONG)")});
        JetDatabase db;
        db.open(dir_.path(), kFile);
        // K differs from k only in case, yet it counts as an existing field. Adding to a missing
        // table also throws.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, db.appendField("t", newJetField("K", dao::dbLong, 4, true)));
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 db.appendField("없음", newJetField("a", dao::dbLong, 4, true)));
        // Both failures leave the table's columns unchanged.
        QCOMPARE(columnsInFile(path_, QStringLiteral("t")), QStringList{"k|LONG|0|(none)"});
    }

    // ---- Jet statements ----

    void runsAlterColumn_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("column");
        // The statement forms ALTER COLUMN must accept. Without a NULL or NOT NULL clause, as in
        // the bracketed row, the column keeps its NOT NULL, and the empty default stays in every
        // row.
        QTest::newRow("as the apply writes it, NULL")
            << "alter Table 상품코드 alter column  상품명 TEXT(50) NULL"
            << "상품명|TEXT(50)|0|''";
        QTest::newRow("NOT NULL") << "alter Table 상품코드 alter column  상품명 TEXT(30) NOT NULL"
                                  << "상품명|TEXT(30)|1|''";
        QTest::newRow("upper case, extra spaces, semicolon")
            << "  ALTER   TABLE   상품코드   ALTER COLUMN   상품명   text ( 40 )   not   null ;"
            << "상품명|TEXT(40)|1|''";
        QTest::newRow("bracketed names") << "alter table [상품코드] alter column [상품명] TEXT(60)"
                                         << "상품명|TEXT(60)|1|''";
    }
    void runsAlterColumn() {
        QFETCH(QString, statement);
        QFETCH(QString, column);
        RunSqlite(path_, {QStringLiteral(
                              "CREATE TABLE \"상품코드\" (\"매장코드\" TEXT(4), \"상품명\" TEXT(20) NOT NULL "
                              "DEFAULT '', n LONG, CONSTRAINT \"PK상품\" PRIMARY KEY (\"매장코드\" DESC))"),
                          QStringLiteral("CREATE INDEX \"상품코드.이름\" ON \"상품코드\" (\"상품명\")"),
                          QStringLiteral("INSERT INTO \"상품코드\" VALUES ('0001', '김치찌개', 7)")});
        // The same statement is run twice: once through a plain Connection and runJetStatement,
        // and once through JetDatabase::execute. Each must report 0 rows affected.
        for (const bool throughConnection : {true, false}) {
            // Resets the value before each pass, so both passes start from the same row data.
            RunSqlite(path_, {QStringLiteral("UPDATE \"상품코드\" SET \"상품명\" = '김치찌개'")});
            if (throughConnection) {
                Connection c;
                c.open(jetString(path_));
                QCOMPARE(runJetStatement(c, statement), 0);
            } else {
                JetDatabase db;
                db.open(dir_.path(), kFile);
                QCOMPARE(db.execute(statement), 0);
            }
            // The column keeps its place between 매장코드 and n, and the row's data survives.
            QCOMPARE(columnsInFile(path_, QStringLiteral("상품코드")),
                     (QStringList{"매장코드|TEXT(4)|0|(none)", column, "n|LONG|0|(none)"}));
            const auto rows = RunSqlite(path_, {QStringLiteral("SELECT * FROM \"상품코드\"")});
            QCOMPARE(rows, (QList<QVariantList>{{QString("0001"), QString("김치찌개"), qlonglong(7)}}));
            JetDatabase db;
            db.open(dir_.path(), kFile);
            // The named, descending primary key and the secondary index survive the change of the
            // column's type.
            QCOMPARE(describe(db.table(QStringLiteral("상품코드")).indexes),
                     (QStringList{"PK상품|-매장코드|primary|unique", "이름|+상품명||"}));
        }
    }

    void runsOtherStatementsAsTheyAre() {
        RunSqlite(path_,
                  {QStringLiteral("CREATE TABLE t (a LONG)"), QStringLiteral("INSERT INTO t VALUES (1)"),
                   QStringLiteral("INSERT INTO t VALUES (2)")});
        Connection c;
        c.open(jetString(path_));
        // Statements other than ALTER COLUMN run unchanged and return the number of rows affected;
        // here both rows change.
        QCOMPARE(runJetStatement(c, QStringLiteral("Update t Set a = 0")), 2);
        JetDatabase db;
        db.open(dir_.path(), kFile);
        QCOMPARE(db.execute(QStringLiteral("Delete From t")), 2);
        // ALTER COLUMN on a missing column, or with no type, throws, and the check after it shows
        // the table is left as it was.
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 db.execute(QStringLiteral("alter table t alter column b TEXT(5)")));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, db.execute(QStringLiteral("alter table t alter column a")));
        QCOMPARE(columnsInFile(path_, QStringLiteral("t")), QStringList{"a|LONG|0|(none)"});
    }
};

// Runs the test object's slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestDbJetStructure)
#include "test_db_jet_structure.moc"
