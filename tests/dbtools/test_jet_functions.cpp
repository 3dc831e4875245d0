/*
 * Builds small SQLite files in temporary folders with the fixture's sqlite helper, then checks the
 * index reader, the table and field existence checks, and a definition assembled in memory and
 * read back through JetDatabase. ReadIndexes returns nothing: it fills the shared lists
 * IndexNames, IndexFields and IndexPrimary. Each check therefore reads those lists right after the
 * call, and what one call leaves is what the next call starts from. TableExists and FieldExists
 * return a bool, or throw platform::RuntimeError when the table or the file is missing.
 */
#include "dbtools/jet_functions.h"
#include "fixture.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace BreludPOS_DBCreate_Fucntion;
using namespace platform::db;

namespace {
// Every test uses this one file name inside its own QTemporaryDir, so no file carries over between
// tests.
const QString kFile = QStringLiteral("ref.MDB");
}

class TestJetFunctions : public QObject {
    Q_OBJECT
private slots:
    // The lists have one empty slot past the indexes; "+" goes, ";" becomes ",", a descending field
    // keeps its "-". A failed read keeps the lists of the previous table.
    void readIndexes() {
        QTemporaryDir dir;
        // The index on 주문 is stored as "주문.역순"; the read below expects only "역순", so the part up
        // to the dot is dropped.
        sqlite(dir.filePath(kFile),
               {QStringLiteral("CREATE TABLE 상품 (매장코드 TEXT(10), 상품코드 TEXT(20), 이름 TEXT(40), "
                               "CONSTRAINT PrimaryKey PRIMARY KEY (매장코드, 상품코드))"),
                QStringLiteral("CREATE TABLE 주문 (번호 LONG, 일자 DATETIME)"),
                QStringLiteral("CREATE INDEX \"주문.역순\" ON 주문 (일자 DESC, 번호)"),
                QStringLiteral("CREATE TABLE 빈표 (x LONG)")});

        ReadIndexes(dir.path(), kFile, QStringLiteral("상품"), QStringLiteral("8462"));
        QCOMPARE(IndexNames, QStringList({QStringLiteral("PrimaryKey"), QString()}));
        QCOMPARE(IndexFields, QStringList({QStringLiteral("매장코드,상품코드"), QString()}));
        QCOMPARE(IndexPrimary, QList<bool>({true, false}));

        ReadIndexes(dir.path(), kFile, QStringLiteral("주문"), QString());
        // DESC on 일자 comes back as a leading "-", while the ascending 번호 has no sign at all.
        QCOMPARE(IndexNames, QStringList({QStringLiteral("역순"), QString()}));
        QCOMPARE(IndexFields, QStringList({QStringLiteral("-일자,번호"), QString()}));
        QCOMPARE(IndexPrimary, QList<bool>({false, false}));

        // The first pass asks for a table missing from an existing file; the second ("-") asks for
        // a file that does not exist. Neither changes the lists left by the read of 주문.
        for (const QString& missing : {QStringLiteral("없는표"), QStringLiteral("-")}) {
            ReadIndexes(dir.path(), missing == u"-" ? QStringLiteral("없는.MDB") : kFile, missing, QString());
            QCOMPARE(IndexNames, QStringList({QStringLiteral("역순"), QString()}));
        }

        // A table without indexes still gets the trailing empty slot, so each list has exactly one
        // element.
        ReadIndexes(dir.path(), kFile, QStringLiteral("빈표"), QString());
        QCOMPARE(IndexNames, QStringList({QString()}));
        QCOMPARE(IndexPrimary, QList<bool>({false}));
    }

    // Names compare exactly: a name in another letter case is not there. A missing table or file is an
    // error for the caller.
    void existence() {
        QTemporaryDir dir;
        sqlite(dir.filePath(kFile), {QStringLiteral("CREATE TABLE Menu (Code TEXT(10), 이름 TEXT(20))")});
        const QString folder = dir.path();
        QVERIFY(TableExists(folder, kFile, QStringLiteral("Menu"), {}));
        // SQLite itself matches table names regardless of case, so this rejection comes from
        // ReadIndexes' own exact comparison.
        QVERIFY(!TableExists(folder, kFile, QStringLiteral("MENU"), {}));
        QVERIFY(!TableExists(folder, kFile, QStringLiteral("Men"), {}));
        QVERIFY(FieldExists(folder, kFile, QStringLiteral("Menu"), QStringLiteral("Code"), {}));
        QVERIFY(FieldExists(folder, kFile, QStringLiteral("Menu"), QStringLiteral("이름"), {}));
        QVERIFY(!FieldExists(folder, kFile, QStringLiteral("Menu"), QStringLiteral("code"), {}));
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, FieldExists(folder, kFile, QStringLiteral("없는표"),
                                                                     QStringLiteral("x"), {}));
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError,
                                 TableExists(folder, QStringLiteral("없는.MDB"), QStringLiteral("Menu"), {}));
    }

    // A definition built with AppendField and CreateIndexOn, created in a file, reads back with the
    // fields' types, sizes, defaults and null rules and the indexes as they were asked for.
    void appendFieldAndIndexes() {
        QTemporaryDir dir;
        sqlite(dir.filePath(kFile), {QStringLiteral("CREATE TABLE 기존 (x LONG)")});
        JetTable definition;
        definition.name = QStringLiteral("새표");
        // The type names are given in mixed case ("dbText", "DBLONG", "dbmemo") and are all
        // accepted.
        AppendField(definition, QStringLiteral("코드"), QStringLiteral("dbText"), 20, false);
        AppendField(definition, QStringLiteral("금액"), QStringLiteral("DBLONG"), 4, true);
        AppendField(definition, QStringLiteral("메모"), QStringLiteral("dbmemo"), 0, true);
        AppendField(definition, QStringLiteral("사용"), QStringLiteral("dbBoolean"), 1, true);
        CreateIndexOn(definition, QStringLiteral("PrimaryKey"), QStringLiteral("코드,금액"), true);
        CreateIndexOn(definition, QStringLiteral("역순"), QStringLiteral("-금액,코드"), false);
        // An unknown type or an empty type throws. The four-field count further down shows that
        // neither failed call added a field.
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, AppendField(definition, QStringLiteral("값"),
                                                                     QStringLiteral("dbDecimal"), 0, true));
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError,
                                 AppendField(definition, QStringLiteral("값"), QString(), 0, true));

        JetDatabase database;
        database.open(dir.path(), kFile);
        database.createTable(definition);
        const JetTable table = database.table(QStringLiteral("새표"));
        QCOMPARE(table.fields.size(), 4);
        QCOMPARE(table.fields[0].type, dao::dbText);
        QCOMPARE(table.fields[0].size, 20);
        QCOMPARE(table.fields[0].allowZeroLength, false);
        // The text field reads back with an empty default and the long field with 0, although
        // AppendField was given no default.
        QCOMPARE(table.fields[0].defaultValue.toString(), QString());
        QCOMPARE(table.fields[1].type, dao::dbLong);
        QCOMPARE(table.fields[1].defaultValue.toInt(), 0);
        QCOMPARE(table.fields[2].type, dao::dbMemo);
        QCOMPARE(table.fields[2].allowZeroLength, true);
        QCOMPARE(table.fields[3].type, dao::dbBoolean);
        QCOMPARE(table.indexes.size(), 2);
        QCOMPARE(table.indexes[0].name, QStringLiteral("PrimaryKey"));
        QCOMPARE(table.indexes[0].primary, true);
        // The comma list "코드,금액" is stored as "+코드;+금액": each field gets "+" unless it already
        // starts with "-", and fields are joined with ";". ReadIndexes turns this form back into
        // the comma list.
        QCOMPARE(table.indexes[0].fields, QStringLiteral("+코드;+금액"));
        QCOMPARE(table.indexes[1].name, QStringLiteral("역순"));
        QCOMPARE(table.indexes[1].fields, QStringLiteral("-금액;+코드"));
    }
};

QTEST_MAIN(TestJetFunctions)
#include "test_jet_functions.moc"
