#include "dbtools/fill_nulls.h"
#include "fixture.h"
#include "platform/db/connection.h"
#include "platform/db/recording.h"
#include "support/recording_dialogs.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace platform::db;

namespace {
const QString kSqlServer =
    QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1,1433;DATABASE=브렐포스식음;UID=sa;PWD=x;");

}  // namespace

class TestFillNulls : public QObject {
    Q_OBJECT
private slots:
    // The value of a NULL by the column's provider type: the six number-like types 0 everywhere, even in
    // 상품코드; the flags of 상품코드 their own texts; anything else the empty text.
    void statements_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        using namespace ado;
        const QString product = QStringLiteral("상품코드");
        QTest::newRow("포인트적용여부")
            << product << QStringLiteral("포인트적용여부") << int(adVarWChar) << "'1'";
        for (const char* flag : {"중량저울상품", "테이블화면에표시", "일괄DC제외상품", "재고적용여부"})
            QTest::newRow(flag) << product << QString::fromUtf8(flag) << int(adBoolean) << "'0'";
        QTest::newRow("flag of number type")
            << product << QStringLiteral("중량저울상품") << int(adInteger) << "0";
        QTest::newRow("product text") << product << QStringLiteral("상품명") << int(adVarWChar) << "''";
        QTest::newRow("product small int") << product << QStringLiteral("순서") << int(adSmallInt) << "''";
        QTest::newRow("flag name elsewhere")
            << QStringLiteral("메뉴") << QStringLiteral("포인트적용여부") << int(adVarWChar) << "''";
        for (int type : {adInteger, adSingle, adDouble, adCurrency, adDate, adBSTR})
            QTest::newRow(qPrintable(QStringLiteral("number %1").arg(type)))
                << QStringLiteral("메뉴") << QStringLiteral("값") << type << "0";
        for (int type : {adSmallInt, adBoolean, adUnsignedTinyInt, adLongVarWChar, adGUID, adNumeric})
            QTest::newRow(qPrintable(QStringLiteral("text %1").arg(type)))
                << QStringLiteral("메뉴") << QStringLiteral("값") << type << "''";
    }
    void statements() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, type);
        QFETCH(QString, value);
        for (const Kind kind : {Kind::SqlServer, Kind::Jet})
            QCOMPARE(FillNullStatement(table, column, type, kind),
                     QStringLiteral("Update %1 set [%2] = %3 Where [%2] IS NULL").arg(table, column, value));
    }

    // Names read from the database are identifiers: quoted where they need it, each kind its own way,
    // so that a name stays one name. An ordinary name keeps the product's text.
    void quotedNames_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        const int server = int(Kind::SqlServer);
        const int jet = int(Kind::Jet);
        QTest::newRow("space, server")
            << "주문 내역"
            << "비고 1" << server << "Update [주문 내역] set [비고 1] = '' Where [비고 1] IS NULL";
        QTest::newRow("space, file") << "주문 내역"
                                     << "비고 1" << jet
                                     << "Update \"주문 내역\" set [비고 1] = '' Where [비고 1] IS NULL";
        QTest::newRow("bracket, server")
            << "a]b"
            << "c]d" << server << "Update [a]]b] set [c]]d] = '' Where [c]]d] IS NULL";
        QTest::newRow("bracket, file")
            << "a]b"
            << "c]d" << jet << "Update \"a]b\" set \"c]d\" = '' Where \"c]d\" IS NULL";
        QTest::newRow("statement, server")
            << "x; DROP TABLE 매출헤더;--"
            << "y" << server << "Update [x; DROP TABLE 매출헤더;--] set [y] = '' Where [y] IS NULL";
        QTest::newRow("quote, file") << "a\"b"
                                     << "c\"d" << jet
                                     << "Update \"a\"\"b\" set [c\"d] = '' Where [c\"d] IS NULL";
        QTest::newRow("keyword, server")
            << "Order"
            << "Key" << server << "Update [Order] set [Key] = '' Where [Key] IS NULL";
        QTest::newRow("keyword, file")
            << "Order"
            << "Key" << jet << "Update \"Order\" set [Key] = '' Where [Key] IS NULL";
        QTest::newRow("ordinary") << "_매출2024"
                                  << "x" << server << "Update _매출2024 set [x] = '' Where [x] IS NULL";
    }
    void quotedNames() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QCOMPARE(FillNullStatement(table, column, platform::db::ado::adVarWChar, Kind(kind)), expected);
    }

    void untouchedTables() {
        for (const char* name : {"POSID", "사원정산", "개폐점"})
            QVERIFY(IsUntouchedByCleanUp(QString::fromUtf8(name)));
        for (const char* name : {"posid", "상품코드", "사원", ""})
            QVERIFY(!IsUntouchedByCleanUp(QString::fromUtf8(name)));
    }

    // On SQL Server every column's statement runs, in column order, the product's example included; a
    // refused statement ends the table there with the error shown. The columns and their types come
    // from the server's structure: no table's rows are read, and a table the server lacks is an error.
    // A table of another schema is not the one the statements reach.
    void sqlServer() {
        RecordingDialogs dialogs;
        Recording server;
        server.addTable(QStringLiteral("상품코드"));
        server.addColumn(QStringLiteral("상품코드"), QStringLiteral("상품명"), ado::adVarWChar, 40);
        server.addColumn(QStringLiteral("상품코드"), QStringLiteral("포인트적용여부"), ado::adVarWChar, 1);
        server.addColumn(QStringLiteral("상품코드"), QStringLiteral("단가"), ado::adInteger);
        server.addColumn(QStringLiteral("상품코드"), QStringLiteral("재고적용여부"), ado::adBoolean);
        server.addTable(QStringLiteral("메뉴"));
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("a"), ado::adDouble);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("b"), ado::adVarWChar, 5);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("c"), ado::adVarWChar, 5);
        server.addTable(QStringLiteral("남의표"), QStringLiteral("TABLE"), QStringLiteral("other"));
        server.addColumn(QStringLiteral("남의표"), QStringLiteral("x"), ado::adInteger, {}, true,
                         QStringLiteral("other"));
        const QString refused = QStringLiteral("Update 메뉴 set [b] = '' Where [b] IS NULL");
        server.fail(refused, QStringLiteral("거부"));
        Connection store;
        store.open(kSqlServer);

        FillNullColumns(store, QStringLiteral("상품코드"));
        FillNullColumns(store, QStringLiteral("메뉴"));
        FillNullColumns(store, QStringLiteral("남의표"));

        QCOMPARE(
            server.sql(),
            QStringList(
                {QStringLiteral("Update 상품코드 set [상품명] = '' Where [상품명] IS NULL"),
                 QStringLiteral("Update 상품코드 set [포인트적용여부] = '1' Where [포인트적용여부] IS NULL"),
                 QStringLiteral("Update 상품코드 set [단가] = 0 Where [단가] IS NULL"),
                 QStringLiteral("Update 상품코드 set [재고적용여부] = '0' Where [재고적용여부] IS NULL"),
                 QStringLiteral("Update 메뉴 set [a] = 0 Where [a] IS NULL"), refused}));
        QCOMPARE(dialogs.messages(),
                 QStringList({QStringLiteral("\r\n거부"),
                              QStringLiteral("\r\n개체 이름 '남의표'이(가) 유효하지 않습니다.")}));
    }

    // On the file database the NULLs become the neutral values and the filled cells keep their values; a
    // table the file lacks is shown as an error; names that need quoting are quoted. A number or yes/no
    // column that would be given the empty text keeps its NULL, as Jet leaves it, rather than hold a text.
    void fileDatabase() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.MDB"));
        sqlite(
            path,
            {QStringLiteral("CREATE TABLE 상품코드 (상품명 TEXT(40), 포인트적용여부 TEXT(1), "
                            "중량저울상품 BIT, 단가 LONG, 무게 DOUBLE, 등록일 DATETIME, 순서 SHORT, "
                            "비고 LONGTEXT)"),
             QStringLiteral("INSERT INTO 상품코드 VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
             QStringLiteral("INSERT INTO 상품코드 VALUES ('김밥', '0', 1, 3000, 1.5, NULL, 2, 'x')"),
             QStringLiteral("CREATE TABLE 메뉴 (이름 TEXT(10), 가격 LONG, 사용 BIT)"),
             QStringLiteral("INSERT INTO 메뉴 VALUES (NULL, NULL, NULL)"),
             QStringLiteral(
                 "CREATE TABLE \"주문 \"\"내역\"\"\" (\"a]b\" TEXT(5), \"x; DROP TABLE 메뉴;--\" LONG)"),
             QStringLiteral("INSERT INTO \"주문 \"\"내역\"\"\" VALUES (NULL, NULL)")});
        RecordingDialogs dialogs;
        Connection store;
        store.open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);

        FillNullColumns(store, QStringLiteral("상품코드"));
        FillNullColumns(store, QStringLiteral("메뉴"));
        FillNullColumns(store, QStringLiteral("없는표"));
        FillNullColumns(store, QStringLiteral("주문 \"내역\""));
        store.close();

        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages()[0].startsWith(QStringLiteral("\r\n")));
        QVERIFY(dialogs.messages()[0].contains(QStringLiteral("없는표")));
        QCOMPARE(
            sqlite(path, {QStringLiteral("SELECT quote(상품명), quote(포인트적용여부), quote(중량저울상품), "
                                         "quote(단가), quote(무게), quote(등록일), quote(순서), quote(비고) "
                                         "FROM 상품코드 ORDER BY rowid")}),
            QStringList({QStringLiteral("''|'1'|0|0|0.0|0|NULL|''"),
                         QStringLiteral("'김밥'|'0'|1|3000|1.5|0|2|'x'")}));
        QCOMPARE(sqlite(path, {QStringLiteral("SELECT quote(이름), quote(가격), quote(사용) FROM 메뉴")}),
                 QStringList{QStringLiteral("''|0|NULL")});
        // Names with a space, quotes, a bracket or a statement in them are each one name.
        QCOMPARE(sqlite(path, {QStringLiteral("SELECT quote(\"a]b\"), quote(\"x; DROP TABLE 메뉴;--\") "
                                              "FROM \"주문 \"\"내역\"\"\"")}),
                 QStringList{QStringLiteral("''|0")});
    }
};

QTEST_MAIN(TestFillNulls)
#include "test_fill_nulls.moc"
