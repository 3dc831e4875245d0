/*
 * Tests the catalogue tools: TypeWord's mapping from type codes to words, ScanReference filling a
 * Catalogue from a JetDatabase, the Catalogue's own operations against its file, and GridRowsOf
 * turning rows into grid cells. Most tests copy the shipped catalogue file into a
 * ProgramFolderFixture and alter it with sqlite(). They then open a Catalogue on it, work on it
 * and close it. Finally they read the file back with catalogueInFile, one pipe-joined line per row
 * in the field order 구분|테이블명|필드명|타입|길이|널허용|테이블여부. RecordingDialogs captures every message shown,
 * and most tests require that none was.
 */
#include "dbtools/catalogue.h"
#include "fixture.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QtTest>

using platform::db::JetDatabase;

namespace {
// Shipped catalogue file that every test copies into its folder fixture.
const QString kCatalogue = QStringLiteral("DB객체.MDB");
// Shipped reference database, scanned whole by scanShippedReference.
const QString kReference = QStringLiteral("브렐포스식음원본.MDB");
}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows that its
// namesake reads with QFETCH.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Codes 1–8, 10–12 and 15 have words; 0, 9, 20 and -1 fall in gaps or outside the range and
    // must give an empty string.
    void typeWord_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        const QList<std::pair<int, const char*>> table{
            {1, "dbBoolean"}, {2, "dbByte"},   {3, "dbInteger"}, {4, "dbLong"},  {5, "dbCurrency"},
            {6, "dbSingle"},  {7, "dbDouble"}, {8, "dbDate"},    {10, "dbText"}, {11, "dbLongBinary"},
            {12, "dbMemo"},   {15, "dbGUID"},  {0, ""},          {9, ""},        {20, ""},
            {-1, ""}};
        // Each row is named by its code, so a failure reports for example "9".
        for (const auto& [code, word] : table)
            QTest::addRow("%d", code) << code << QString::fromUtf8(word);
    }
    void typeWord() {
        QFETCH(int, code);
        QFETCH(QString, word);
        // For example, code 10 must give "dbText" and code 9 must give "".
        QCOMPARE(TypeWord(code), word);
    }

    // Every column of every non-system table, in file order; a row already there is rewritten in place.
    void scanFillsCatalogue() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kCatalogue));
        const QString reference = folder.filePath(QStringLiteral("ref.MDB"));
        // Three tables whose names begin with MSys in mixed letter case sit among the user tables.
        // None of them appears in the expected rows, so the scan skips them whatever their case.
        sqlite(reference,
               {
                   QStringLiteral(
                       "CREATE TABLE 메뉴 (코드 TEXT(10) NOT NULL, 이름 TEXT(30), 가격 LONG, 비고 LONGTEXT, "
                       "금액 DECIMAL(10,2))"),
                   QStringLiteral("CREATE TABLE MSysObjects (a LONG)"),
                   QStringLiteral("CREATE TABLE msysAces (b LONG)"),
                   QStringLiteral("CREATE TABLE mSYS설정 (c LONG)"),
                   QStringLiteral("CREATE TABLE 상품 (상품코드 TEXT(20), 사용 BIT, 일시 DATETIME)"),
               });
        // A 수정 row for 메뉴.이름 with wrong values is already in the file. The scan must rewrite it
        // where it stands, which is why 이름 comes first below, ahead of 코드, though it is the second
        // column.
        sqlite(
            folder.filePath(kCatalogue),
            {QStringLiteral("INSERT INTO 테이블내역 VALUES ('수정', '메뉴', '이름', 'dbMemo', 7, 0, '')")});
        RecordingDialogs dialogs;

        Catalogue catalogue;
        catalogue.open(folder.filePath(kCatalogue));
        JetDatabase db;
        db.open(folder.path(), QStringLiteral("ref.MDB"));
        ScanReference(catalogue, db);
        catalogue.close();

        QCOMPARE(dialogs.messages(), QStringList());
        // Traced: 코드 TEXT(10) NOT NULL gives dbText|10|0, and LONGTEXT gives dbMemo with length 0.
        // DECIMAL(10,2) has no type word, so 타입 is empty with length 16. BIT gives dbBoolean|1 and
        // DATETIME gives dbDate|8. Every row comes out 신규 with 테이블여부 없음, the old 수정 row included.
        QCOMPARE(catalogueInFile(folder.filePath(kCatalogue)),
                 QStringList({QStringLiteral("신규|메뉴|이름|dbText|30|1|없음"),
                              QStringLiteral("신규|메뉴|코드|dbText|10|0|없음"),
                              QStringLiteral("신규|메뉴|가격|dbLong|4|0|없음"),
                              QStringLiteral("신규|메뉴|비고|dbMemo|0|1|없음"),
                              QStringLiteral("신규|메뉴|금액||16|0|없음"),
                              QStringLiteral("신규|상품|상품코드|dbText|20|1|없음"),
                              QStringLiteral("신규|상품|사용|dbBoolean|1|0|없음"),
                              QStringLiteral("신규|상품|일시|dbDate|8|0|없음")}));
    }

    // The shipped reference: one row per column, and rows() gives them back in that order.
    void scanShippedReference() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kCatalogue));
        QVERIFY(folder.addShippedFile(kReference));
        JetDatabase db;
        db.open(folder.path(), kReference);
        QStringList expected;
        for (const auto& table : db.tables())
            for (const auto& field : table.fields)
                expected.append(table.name + u'.' + field.name);
        // Guards against a reference that yields no columns, which would let the comparison below
        // pass on two empty lists.
        QVERIFY(expected.size() > 100);

        RecordingDialogs dialogs;
        Catalogue catalogue;
        catalogue.open(folder.filePath(kCatalogue));
        ScanReference(catalogue, db);
        QCOMPARE(dialogs.messages(), QStringList());
        QStringList listed;
        // Every column must get a non-empty type word, so each type in the shipped reference is
        // one TypeWord knows.
        for (const CatalogueRow& row : catalogue.rows()) {
            listed.append(row.테이블명 + u'.' + row.필드명);
            QCOMPARE(row.구분, QStringLiteral("신규"));
            QCOMPARE(row.테이블여부, QStringLiteral("없음"));
            QVERIFY(!row.타입.isEmpty());
        }
        // Equal order shows rows() returns rows in the order the scan saved them, which is the
        // reference's table and field order.
        QCOMPARE(listed, expected);
    }

    // Seeks and table marks ignore letter case, a second row of the same names is refused as the index
    // PK refuses it, and what the catalogue holds reaches the file in order when it closes.
    void rowsReachTheFile() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kCatalogue));
        RecordingDialogs dialogs;
        Catalogue catalogue;
        catalogue.open(folder.filePath(kCatalogue));
        // Builds a 신규, dbLong, length 4, not-null row with 테이블여부 없음 for the given names.
        const auto row = [](const char* table, const char* field) {
            return CatalogueRow{QStringLiteral("신규"),
                                QString::fromUtf8(table),
                                QString::fromUtf8(field),
                                QStringLiteral("dbLong"),
                                4,
                                false,
                                QStringLiteral("없음")};
        };
        catalogue.save(row("Menu", "Code"));
        const qint64 second = catalogue.save(row("Menu", "이름"));
        catalogue.save(row("상품", "코드"));
        // Differs from the first row only in letter case, so save refuses it with a RuntimeError.
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, catalogue.save(row("MENU", "code")));
        // The seek matches regardless of case but returns the spelling that was stored, "Code".
        QCOMPARE(catalogue.seek(QStringLiteral("menu"), QStringLiteral("CODE")).value().필드명,
                 QStringLiteral("Code"));
        // remove takes the row seek returned; afterwards the same seek gives an empty optional.
        catalogue.remove(catalogue.seek(QStringLiteral("Menu"), QStringLiteral("이름")).value());
        QVERIFY(!catalogue.seek(QStringLiteral("Menu"), QStringLiteral("이름")));
        // Clears 테이블여부 on every Menu row whatever its case; in the file the Menu line ends with an
        // empty field.
        catalogue.markTableExists(QStringLiteral("MENU"));
        // Carrying an existing id makes save rewrite that row and return the same id rather than
        // add one.
        CatalogueRow changed = row("상품", "코드");
        changed.id = catalogue.seek(QStringLiteral("상품"), QStringLiteral("코드"))->id;
        changed.구분 = QStringLiteral("수정");
        QCOMPARE(catalogue.save(changed), changed.id);
        QVERIFY(changed.id != second);
        catalogue.close();

        // Only the two remaining rows are left, in save order: Menu with its mark cleared and 상품
        // now 수정.
        const QStringList expected{QStringLiteral("신규|Menu|Code|dbLong|4|0|"),
                                   QStringLiteral("수정|상품|코드|dbLong|4|0|없음")};
        QCOMPARE(catalogueInFile(folder.filePath(kCatalogue)), expected);
        // Written straight into the file, past the Catalogue, a row differing from Menu|Code only
        // in case; after reopening, rows() still counts 2.
        sqlite(
            folder.filePath(kCatalogue),
            {QStringLiteral("INSERT INTO 테이블내역 VALUES ('신규', 'MENU', 'code', 'dbLong', 4, 0, '')")});
        catalogue.open(folder.filePath(kCatalogue));
        QCOMPARE(catalogue.rows().size(), 2);
        // clear empties the file too, the hand-inserted line included.
        catalogue.clear();
        QCOMPARE(catalogue.rows().size(), 0);
        QCOMPARE(catalogueInFile(folder.filePath(kCatalogue)), QStringList());
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // The file's rows are read only when needed, yet every operation sees them: closing untouched
    // leaves them, a new row goes after them, a table mark and a removal reach them.
    void fileRowsAreKept() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kCatalogue));
        const QString path = folder.filePath(kCatalogue);
        // Three rows placed in the file before any Catalogue opens it.
        sqlite(path, {QStringLiteral(
                         "INSERT INTO 테이블내역 VALUES ('신규', '메뉴', '코드', 'dbText', 10, 0, '없음'), "
                         "('수정', '메뉴', '이름', 'dbText', 50, 1, '없음'), "
                         "('신규', '상품', '코드', 'dbLong', 4, 0, '없음')")});
        const QStringList before = catalogueInFile(path);
        RecordingDialogs dialogs;
        Catalogue catalogue;
        catalogue.open(path);
        catalogue.close();
        // Opening and closing without changes leaves the file line for line as it was.
        QCOMPARE(catalogueInFile(path), before);

        catalogue.open(path);
        // 메뉴.코드 exists only in the file, yet save already refuses it as a duplicate.
        QVERIFY_THROWS_EXCEPTION(
            platform::RuntimeError,
            catalogue.save({QStringLiteral("신규"), QStringLiteral("메뉴"), QStringLiteral("코드"),
                            QStringLiteral("dbLong"), 4, false, QString()}));
        catalogue.save({QStringLiteral("신규"), QStringLiteral("주문"), QStringLiteral("번호"),
                        QStringLiteral("dbLong"), 4, false, QStringLiteral("없음")});
        catalogue.close();
        // The new row is appended after the three file rows.
        QCOMPARE(catalogueInFile(path),
                 before + QStringList{QStringLiteral("신규|주문|번호|dbLong|4|0|없음")});

        catalogue.open(path);
        catalogue.markTableExists(QStringLiteral("메뉴"));
        catalogue.remove(catalogue.seek(QStringLiteral("상품"), QStringLiteral("코드")).value());
        catalogue.close();
        // The mark blanks 테이블여부 on both 메뉴 rows from the file, and the removed 상품 row is gone.
        QCOMPARE(catalogueInFile(path), QStringList({QStringLiteral("신규|메뉴|코드|dbText|10|0|"),
                                                     QStringLiteral("수정|메뉴|이름|dbText|50|1|"),
                                                     QStringLiteral("신규|주문|번호|dbLong|4|0|없음")}));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // put rewrites the row of the same names in its place, names in the new letters included, and adds
    // any other row, also in the place a removed row left in the index.
    void putRewritesOrAdds() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kCatalogue));
        RecordingDialogs dialogs;
        Catalogue catalogue;
        catalogue.open(folder.filePath(kCatalogue));
        // Like the row builder above but dbText, nullable, with a chosen length.
        const auto row = [](const char* table, const char* field, qint64 length) {
            return CatalogueRow{QStringLiteral("신규"),
                                QString::fromUtf8(table),
                                QString::fromUtf8(field),
                                QStringLiteral("dbText"),
                                length,
                                true,
                                QStringLiteral("없음")};
        };
        const qint64 first = catalogue.put(row("MENU", "CODE", 5));
        const qint64 second = catalogue.put(row("Menu", "이름", 10));
        // Same names in other letters: put rewrites the first row, returns its id, and stores the
        // new spelling and length 7.
        QCOMPARE(catalogue.put(row("Menu", "Code", 7)), first);
        catalogue.remove(catalogue.seek(QStringLiteral("menu"), QStringLiteral("이름")).value());
        // With 이름 removed, put adds a fresh row whose id differs from both earlier ones.
        const qint64 third = catalogue.put(row("menu", "이름", 20));
        QVERIFY(third != first && third != second);
        QCOMPARE(catalogue.seek(QStringLiteral("MENU"), QStringLiteral("이름"))->id, third);
        catalogue.markTableExists(QStringLiteral("menu"));
        catalogue.close();
        // Marking "menu" blanks both rows; each keeps the spelling of its last put.
        QCOMPARE(catalogueInFile(folder.filePath(kCatalogue)),
                 QStringList({QStringLiteral("신규|Menu|Code|dbText|7|1|"),
                              QStringLiteral("신규|menu|이름|dbText|20|1|")}));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // A file without the catalogue's table, or with a column of it missing, does not open.
    void openNeedsTheTable_data() {
        QTest::addColumn<QStringList>("change");
        QTest::newRow("no table") << QStringList{QStringLiteral("DROP TABLE 테이블내역")};
        // Recreates the table with six columns, lacking 테이블여부.
        QTest::newRow("a column missing") << QStringList{
            QStringLiteral("DROP TABLE 테이블내역"),
            QStringLiteral(
                "CREATE TABLE 테이블내역 (구분 TEXT(10), 테이블명 TEXT(64), 필드명 TEXT(64), 타입 TEXT(20), "
                "길이 LONG, 널허용 BIT)")};
    }
    void openNeedsTheTable() {
        QFETCH(QStringList, change);
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kCatalogue));
        sqlite(folder.filePath(kCatalogue), change);
        Catalogue catalogue;
        // open throws, and the catalogue left unopened also refuses clear.
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, catalogue.open(folder.filePath(kCatalogue)));
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, catalogue.clear());
    }

    // A reference that cannot be read: the scan shows CR LF and the description and leaves the
    // catalogue as it was. A catalogue file without its table does not open.
    void scanFailureShown() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kCatalogue));
        RecordingDialogs dialogs;
        Catalogue catalogue;
        catalogue.open(folder.filePath(kCatalogue));
        catalogue.save({QStringLiteral("신규"), QStringLiteral("메뉴"), QStringLiteral("코드"),
                        QStringLiteral("dbText"), 10, true, QStringLiteral("없음")});
        // A JetDatabase that was never opened serves as the reference that cannot be read.
        JetDatabase closed;
        ScanReference(catalogue, closed);
        catalogue.close();
        // Exactly one message, beginning with CR LF and carrying text after it.
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("\r\n")));
        QVERIFY(dialogs.messages().first().size() > 2);
        // The row saved before the failed scan reaches the file unchanged.
        QCOMPARE(catalogueInFile(folder.filePath(kCatalogue)),
                 QStringList{QStringLiteral("신규|메뉴|코드|dbText|10|1|없음")});

        // With the table dropped after close, reopening the same file throws.
        sqlite(folder.filePath(kCatalogue), {QStringLiteral("DROP TABLE 테이블내역")});
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, catalogue.open(folder.filePath(kCatalogue)));
    }

    // In these rows, dbText and dbMemo in any case get "NULL" or "NOT NULL" from 널허용, while other
    // or empty type words leave the cell empty. Colour is 255 for each 신규 row and 0 for the 수정
    // row.
    void gridRows_data() {
        QTest::addColumn<QString>("구분");
        QTest::addColumn<QString>("타입");
        QTest::addColumn<bool>("널허용");
        QTest::addColumn<QString>("nullCell");
        QTest::addColumn<int>("colour");
        QTest::newRow("text not null, new") << "신규"
                                            << "dbText" << false << "NOT NULL" << 255;
        QTest::newRow("text null, resized") << "수정"
                                            << "dbText" << true << "NULL" << 0;
        QTest::newRow("memo any case") << "신규"
                                       << "DBMEMO" << true << "NULL" << 255;
        QTest::newRow("number") << "신규"
                                << "dbLong" << false << "" << 255;
        QTest::newRow("no type word") << "신규"
                                      << "" << true << "" << 255;
    }
    void gridRows() {
        QFETCH(QString, 구분);
        QFETCH(QString, 타입);
        QFETCH(bool, 널허용);
        QFETCH(QString, nullCell);
        QFETCH(int, colour);
        CatalogueRow row{구분,   QStringLiteral("메뉴"), QStringLiteral("이름"), 타입, 50,
                         널허용, QStringLiteral("없음")};
        // One CatalogueRow gives one GridRow; the length 50 becomes the text "50", and the other
        // cells are copied as they are.
        const QList<GridRow> grid = GridRowsOf({row});
        QCOMPARE(grid.size(), 1);
        const GridRow& g = grid.first();
        QCOMPARE(QStringList({g.테이블명, g.필드명, g.타입, g.길이, g.널허용, g.구분, g.테이블유무}),
                 QStringList({QStringLiteral("메뉴"), QStringLiteral("이름"), 타입, QStringLiteral("50"),
                              nullCell, 구분, QStringLiteral("없음")}));
        QCOMPARE(g.colour, colour);
    }
};

// QTEST_MAIN supplies main() to run every slot. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
