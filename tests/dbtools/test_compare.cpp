#include "dbtools/catalogue.h"
#include "dbtools/compare.h"
#include "fixture.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/db/recording.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QtTest>

using namespace platform::db;

namespace {
const QString kCatalogue = QStringLiteral("DB객체.MDB");

// A reference with three tables, scanned into the catalogue; an MSys row is added by hand, as the scan
// itself never lists one, to see that the comparison passes over MSys tables of the store.
void scanReference(const ProgramFolderFixture& folder, Catalogue& catalogue) {
    QVERIFY(folder.addShippedFile(kCatalogue));
    sqlite(folder.filePath(QStringLiteral("ref.MDB")),
           {QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10) NOT NULL, 이름 TEXT(50), 가격 LONG, 수량 SHORT, "
                           "비고 LONGTEXT)"),
            QStringLiteral("CREATE TABLE 상품 (상품코드 TEXT(20), 상품명 TEXT(40))"),
            QStringLiteral("CREATE TABLE 주문 (번호 LONG, 메모 TEXT(100))")});
    catalogue.open(folder.filePath(kCatalogue));
    JetDatabase reference;
    reference.open(folder.path(), QStringLiteral("ref.MDB"));
    ScanReference(catalogue, reference);
    catalogue.save({QStringLiteral("신규"), QStringLiteral("MSys표"), QStringLiteral("열"),
                    QStringLiteral("dbLong"), 4, false, QStringLiteral("없음")});
}

// What the store lacks: 메뉴 lacks 수량 and 비고 and has 이름 shorter; 주문 is missing altogether.
const QStringList kDifferences{
    QStringLiteral("수정|메뉴|이름|dbText|50|1|"),      QStringLiteral("신규|메뉴|수량|dbInteger|2|0|"),
    QStringLiteral("신규|메뉴|비고|dbMemo|0|1|"),       QStringLiteral("신규|주문|번호|dbLong|4|0|없음"),
    QStringLiteral("신규|주문|메모|dbText|100|1|없음"), QStringLiteral("신규|MSys표|열|dbLong|4|0|없음")};
}  // namespace

class TestCompare : public QObject {
    Q_OBJECT
private slots:
    // Same columns and lengths vanish, a number column of another type too; a shorter text column is
    // "수정" with the reference length; columns and tables only the store has are not listed.
    void jetStore() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        Catalogue catalogue;
        scanReference(folder, catalogue);
        sqlite(
            folder.filePath(QStringLiteral("store.MDB")),
            {QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10), 이름 TEXT(30), 가격 DOUBLE, 추가 TEXT(5))"),
             QStringLiteral("CREATE TABLE 상품 (상품명 TEXT(40), 상품코드 TEXT(20))"),
             QStringLiteral("CREATE TABLE 기타 (x LONG)"), QStringLiteral("CREATE TABLE MSys표 (열 LONG)")});
        JetDatabase store;
        store.open(folder.path(), QStringLiteral("store.MDB"));
        QStringList progress;
        const Progress note = [&](const QString& text) { progress.append(text); };

        CompareJet(catalogue, store, note);
        QCOMPARE(progress.last(), QString());
        QVERIFY(progress.contains(QStringLiteral("테이블 -> 메뉴   필드 -> 추가 처리 중...")));
        progress.clear();
        MarkTablesJet(catalogue, store, note);
        catalogue.close();

        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(progress, QStringList({QStringLiteral("테이블 -> 메뉴 처리 중..."),
                                        QStringLiteral("테이블 -> 상품 처리 중..."),
                                        QStringLiteral("테이블 -> 기타 처리 중...")}));
        QCOMPARE(catalogueInFile(folder.filePath(kCatalogue)), kDifferences);
    }

    // The same store on SQL Server; 상품 is outside dbo, so only its table mark clears, and a view of a
    // reference table's name is no table.
    void sqlServerStore() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        Catalogue catalogue;
        scanReference(folder, catalogue);
        Recording server;
        server.addTable(QStringLiteral("메뉴"));
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("코드"), ado::adVarWChar, 10);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("이름"), ado::adVarWChar, 30);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("가격"), ado::adDouble);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("추가"), ado::adVarWChar, 5);
        server.addTable(QStringLiteral("상품"), QStringLiteral("TABLE"), QStringLiteral("sales"));
        server.addColumn(QStringLiteral("상품"), QStringLiteral("상품코드"), ado::adVarWChar, 20, true,
                         QStringLiteral("sales"));
        server.addTable(QStringLiteral("주문"), QStringLiteral("VIEW"));
        server.addColumn(QStringLiteral("주문"), QStringLiteral("번호"), ado::adInteger);
        server.addTable(QStringLiteral("MSys표"));
        Connection store;
        store.open(
            QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1,1433;DATABASE=브렐포스식음;UID=sa;PWD=x;"));

        QStringList progress;
        const Progress note = [&](const QString& text) { progress.append(text); };
        CompareSqlServer(catalogue, store, note);
        QCOMPARE(progress.last(), QStringLiteral("테이블 -> 메뉴   필드 -> 추가 처리 중..."));
        MarkTablesSqlServer(catalogue, store, note);
        catalogue.close();

        QCOMPARE(dialogs.messages(), QStringList());
        QStringList expected = kDifferences;
        expected.insert(3, QStringLiteral("신규|상품|상품코드|dbText|20|1|"));
        expected.insert(4, QStringLiteral("신규|상품|상품명|dbText|40|1|"));
        expected.last() = QStringLiteral("신규|MSys표|열|dbLong|4|0|");  // marking by name, MSys or not
        QCOMPARE(catalogueInFile(folder.filePath(kCatalogue)), expected);
    }

    // A store table of the same name in other letters, with a quote in it, still has its table mark
    // cleared: the missing column is added, not the whole table created.
    void markingTakesAnyName() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        QVERIFY(folder.addShippedFile(kCatalogue));
        sqlite(folder.filePath(QStringLiteral("ref.MDB")),
               {QStringLiteral("CREATE TABLE \"Men'u\" (a LONG, b LONG)")});
        sqlite(folder.filePath(QStringLiteral("store.MDB")),
               {QStringLiteral("CREATE TABLE \"MEN'U\" (a LONG)")});
        Catalogue catalogue;
        catalogue.open(folder.filePath(kCatalogue));
        JetDatabase reference;
        reference.open(folder.path(), QStringLiteral("ref.MDB"));
        JetDatabase store;
        store.open(folder.path(), QStringLiteral("store.MDB"));
        ScanReference(catalogue, reference);
        CompareJet(catalogue, store);
        MarkTablesJet(catalogue, store);
        catalogue.close();
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(catalogueInFile(folder.filePath(kCatalogue)),
                 QStringList{QStringLiteral("신규|Men'u|b|dbLong|4|0|")});
    }

    // A text column meeting a length beyond 16 bits (ntext) or none at all ends the comparison with the
    // error shown; what was compared before stays compared. A memo row never converts the length.
    void sqlServerLengthRule_data() {
        QTest::addColumn<QVariant>("length");
        QTest::addColumn<QString>("message");
        QTest::newRow("ntext") << QVariant(qint64(1073741823)) << QStringLiteral("\r\n오버플로");
        QTest::newRow("32768") << QVariant(32768) << QStringLiteral("\r\n오버플로");
        QTest::newRow("NULL") << QVariant() << QStringLiteral("\r\nNull을 잘못 사용했습니다.");
        QTest::newRow("32767") << QVariant(32767) << QString();
    }
    void sqlServerLengthRule() {
        QFETCH(QVariant, length);
        QFETCH(QString, message);
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        Catalogue catalogue;
        scanReference(folder, catalogue);
        Recording server;
        server.addTable(QStringLiteral("메뉴"));
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("비고"), ado::adLongVarWChar, 1073741823);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("코드"), ado::adVarWChar, 10);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("이름"), ado::adLongVarWChar, length);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("가격"), ado::adInteger);
        Connection store;
        store.open(
            QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1,1433;DATABASE=브렐포스식음;UID=sa;PWD=x;"));

        CompareSqlServer(catalogue, store);
        catalogue.close();

        QCOMPARE(dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        const QStringList rows = catalogueInFile(folder.filePath(kCatalogue));
        QVERIFY(!rows.contains(QStringLiteral("신규|메뉴|비고|dbMemo|0|1|없음")));
        QVERIFY(!rows.contains(QStringLiteral("신규|메뉴|코드|dbText|10|0|없음")));
        QCOMPARE(rows.contains(QStringLiteral("신규|메뉴|가격|dbLong|4|0|없음")), !message.isEmpty());
        QCOMPARE(rows.contains(QStringLiteral("신규|메뉴|이름|dbText|50|1|없음")), !message.isEmpty());
        QCOMPARE(rows.contains(QStringLiteral("수정|메뉴|이름|dbText|50|1|없음")), message.isEmpty());
    }
};

QTEST_MAIN(TestCompare)
#include "test_compare.moc"
