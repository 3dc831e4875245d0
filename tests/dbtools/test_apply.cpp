/*
 * Tests the apply step, which turns a grid of schema differences into changes. ApplyJet works on a
 * store file next to a reference file, and ApplySqlServer sends statements over a Connection whose
 * traffic a Recording captures. Each test builds its files in a ProgramFolderFixture through the
 * sqlite helper and collects dialogs with RecordingDialogs. It then compares messages, box texts
 * and either the resulting Jet structure or the exact statement list. compareJet replays the
 * compare command to produce the grid that jetEndToEnd applies, and running it again after the
 * apply must give an empty grid.
 */
#include "dbtools/apply.h"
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
const QString kReference = QStringLiteral("원본.MDB");
const QString kTarget = QStringLiteral("대상.MDB");
// The completion box text; its absence shows that an apply ended early.
const QString kDone = QStringLiteral("작업종료.");

// Every test passes the same ApplyFiles: the fixture folder, then the reference and target names,
// each followed by the same fixed text.
ApplyFiles filesIn(const ProgramFolderFixture& folder) {
    return {folder.path(), kReference, QStringLiteral("8462"), kTarget, QStringLiteral("8462")};
}

// The compare command's steps on the test's files: the grid the apply works from.
QList<GridRow> compareJet(const ProgramFolderFixture& folder) {
    Catalogue catalogue;
    catalogue.open(folder.filePath(kCatalogue));
    // Clearing first leaves only this run's rows in the grid, which the second call in jetEndToEnd
    // relies on to come back empty.
    catalogue.clear();
    JetDatabase reference;
    reference.open(folder.path(), kReference);
    JetDatabase target;
    target.open(folder.path(), kTarget);
    // The order matters: the reference scan fills the catalogue, then the target compare and the
    // table marking work on those rows. The grid is read only after all three.
    ScanReference(catalogue, reference);
    CompareJet(catalogue, target);
    MarkTablesJet(catalogue, target);
    return GridRowsOf(catalogue.rows());
}

// Each line reads 테이블명|필드명|타입|길이|널허용|구분|테이블유무. An empty cell leaves two bars side by side, as in
// "메뉴|수량|dbInteger|2||신규|".
QStringList cells(const QList<GridRow>& grid) {
    QStringList lines;
    for (const GridRow& r : grid)
        lines.append(
            QStringList{r.테이블명, r.필드명, r.타입, r.길이, r.널허용, r.구분, r.테이블유무}.join(u'|'));
    return lines;
}

GridRow row(const QString& line) {
    const QStringList c = line.split(u'|');
    // Fills the first seven GridRow members from the seven cells in order, with 0 for the eighth,
    // so every test line must have exactly seven cells.
    return {c[0], c[1], c[2], c[3], c[4], c[5], c[6], 0};
}

QList<GridRow> grid(const QStringList& lines) {
    QList<GridRow> rows;
    for (const QString& line : lines)
        rows.append(row(line));
    return rows;
}

QStringList boxTexts(const RecordingDialogs& dialogs) {
    QStringList texts;
    for (const auto& box : dialogs.boxes)
        texts.append(box.text);
    return texts;
}

// Prints each field as "name type(size)", with the numeric type code, and adds NOT NULL only for a
// text or memo field that refuses zero-length values. For example, "이름 10(50) NOT NULL".
QString fieldsOf(JetDatabase& database, const QString& table) {
    QStringList fields;
    for (const JetField& f : database.table(table).fields)
        fields.append(QStringLiteral("%1 %2(%3)%4")
                          .arg(f.name)
                          .arg(f.type)
                          .arg(f.size)
                          .arg((f.type == dao::dbText || f.type == dao::dbMemo) && !f.allowZeroLength
                                   ? QStringLiteral(" NOT NULL")
                                   : QString()));
    return fields.join(QLatin1String(", "));
}

// Only opens the Connection. The statements the apply sends are read back from the Recording, not
// from a server.
const QString kSqlServer =
    QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1,1433;DATABASE=브렐포스식음;UID=sa;PWD=x;");
}  // namespace

class TestApply : public QObject {
    Q_OBJECT
private slots:
    // A reference and an older store file: the compare lists what the store lacks, the apply creates the
    // missing table with its columns and indexes, adds and fills the missing columns, widens the shorter
    // text column keeping its rows, and a second compare lists nothing.
    void jetEndToEnd() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        // Only this test runs the compare, so only it needs the catalogue file in the folder.
        QVERIFY(folder.addShippedFile(kCatalogue));
        // The reference holds the following: a key table with most Jet words and a DECIMAL(5,2),
        // mSysExtra, and 주문 with a two-column key. 주문, which the target lacks, also has an index
        // named "주문.번호역순" with a DESC column.
        sqlite(
            folder.filePath(kReference),
            {QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10) NOT NULL, 이름 TEXT(50) NOT NULL, 가격 LONG, "
                            "수량 SHORT, 비고 LONGTEXT, 등록일 DATETIME, 사용 BIT, 할인율 DECIMAL(5,2), "
                            "CONSTRAINT PrimaryKey PRIMARY KEY (코드))"),
             QStringLiteral("CREATE TABLE 상품 (상품코드 TEXT(20), 단가 LONG)"),
             QStringLiteral("CREATE TABLE mSysExtra (x LONG)"),
             QStringLiteral("CREATE TABLE 주문 (매장코드 TEXT(10) NOT NULL, 번호 LONG, 메모 TEXT(100), "
                            "금액 DOUBLE, CONSTRAINT PrimaryKey PRIMARY KEY (매장코드, 번호))"),
             QStringLiteral("CREATE INDEX \"주문.번호역순\" ON 주문 (번호 DESC, 메모)")});
        // The target's 이름 is narrower, 30 against 50. Its 가격 is DOUBLE against LONG, yet the
        // expected grid never lists it. It has an extra 추가 and a 기타 table, and two rows that must
        // survive.
        sqlite(folder.filePath(kTarget),
               {QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10) NOT NULL, 이름 TEXT(30) NOT NULL, "
                               "가격 DOUBLE, 추가 TEXT(5), 할인율 DECIMAL(5,2), PRIMARY KEY (코드))"),
                QStringLiteral("INSERT INTO 메뉴 VALUES ('A', '김치찌개', 7000, 'x', 0.5)"),
                QStringLiteral("INSERT INTO 메뉴 VALUES ('B', '된장찌개', 6500.5, NULL, NULL)"),
                QStringLiteral("CREATE TABLE 상품 (상품코드 TEXT(20), 단가 LONG)"),
                QStringLiteral("CREATE TABLE 기타 (x LONG)")});

        const QList<GridRow> differences = compareJet(folder);
        // Only 이름 is 수정. Each column the target lacks is 신규, and the last cell reads 없음 only for
        // the columns of the missing table 주문.
        QCOMPARE(cells(differences),
                 QStringList({QStringLiteral("메뉴|이름|dbText|50|NOT NULL|수정|"),
                              QStringLiteral("메뉴|수량|dbInteger|2||신규|"),
                              QStringLiteral("메뉴|비고|dbMemo|0|NULL|신규|"),
                              QStringLiteral("메뉴|등록일|dbDate|8||신규|"),
                              QStringLiteral("메뉴|사용|dbBoolean|1||신규|"),
                              QStringLiteral("주문|매장코드|dbText|10|NOT NULL|신규|없음"),
                              QStringLiteral("주문|번호|dbLong|4||신규|없음"),
                              QStringLiteral("주문|메모|dbText|100|NULL|신규|없음"),
                              QStringLiteral("주문|금액|dbDouble|8||신규|없음")}));
        // Only the ends are checked: 0 for the widened column of an existing table, 255 for a row
        // of the missing table.
        QCOMPARE(differences.first().colour, 0);
        QCOMPARE(differences.last().colour, 255);

        // No message and a single completion box mean every step of the apply succeeded.
        ApplyJet(differences, filesIn(folder));
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(boxTexts(dialogs), QStringList{kDone});

        JetDatabase target;
        target.open(folder.path(), kTarget);
        // New tables and columns take NULL as their null rule whatever the reference says.
        QCOMPARE(fieldsOf(target, QStringLiteral("주문")),
                 QStringLiteral("매장코드 10(10), 번호 4(4), 메모 10(100), 금액 7(8)"));
        // Both reference indexes are recreated. 번호역순 loses the "주문." prefix it had in SQLite, and
        // its DESC column shows as -번호.
        const QList<JetIndex> indexes = target.table(QStringLiteral("주문")).indexes;
        QCOMPARE(indexes.size(), 2);
        QCOMPARE(indexes[0].name, QStringLiteral("PrimaryKey"));
        QVERIFY(indexes[0].primary);
        QCOMPARE(indexes[0].fields, QStringLiteral("+매장코드;+번호"));
        QCOMPARE(indexes[1].name, QStringLiteral("번호역순"));
        QVERIFY(!indexes[1].primary);
        QCOMPARE(indexes[1].fields, QStringLiteral("-번호;+메모"));
        // 메뉴 keeps its own columns in order: 이름 is widened to 50, 가격 stays DOUBLE and DECIMAL(5,2)
        // shows as 20(16). The new columns come after 할인율.
        QCOMPARE(fieldsOf(target, QStringLiteral("메뉴")),
                 QStringLiteral(
                     "코드 10(10) NOT NULL, 이름 10(50) NOT NULL, 가격 7(8), 추가 10(5), 할인율 20(16), "
                     "수량 3(2), 비고 12(0), 등록일 8(8), 사용 1(1)"));
        // The rebuild keeps 메뉴's primary key on 코드.
        QCOMPARE(target.table(QStringLiteral("메뉴")).indexes.value(0).fields, QStringLiteral("+코드"));
        // The JetDatabase is closed before the same file is read again directly through SQLite.
        target.close();
        // The rows survive the rebuild; number and text columns are filled, a date is not.
        QCOMPARE(sqlite(folder.filePath(kTarget),
                        {QStringLiteral("SELECT 코드, 이름, 가격, quote(추가), quote(수량), quote(비고), "
                                        "quote(등록일), quote(사용) FROM 메뉴 ORDER BY 코드")}),
                 QStringList({QStringLiteral("A|김치찌개|7000|'x'|0|''|NULL|0"),
                              QStringLiteral("B|된장찌개|6500.5|NULL|0|''|NULL|0")}));

        // A second compare on the applied target must find nothing.
        QCOMPARE(cells(compareJet(folder)), QStringList());
    }

    // A table whose creation fails is reported and the walk goes on after its rows; a column the file
    // already has is passed over silently; a column that cannot be added names its table and the walk
    // goes on; a table met again after its creation is passed over.
    void jetFailuresGoOn() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        // 나쁜표 and 좋은표 exist in the reference, while 없는표 exists in neither file.
        sqlite(folder.filePath(kReference), {QStringLiteral("CREATE TABLE 나쁜표 (a LONG)"),
                                             QStringLiteral("CREATE TABLE 좋은표 (a LONG)")});
        sqlite(folder.filePath(kTarget), {QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10))")});

        // Row 2's empty type cell is what makes 나쁜표 fail, and the last row repeats 좋은표 after its
        // creation.
        ApplyJet(
            grid({QStringLiteral("나쁜표|a|dbLong|4||신규|없음"), QStringLiteral("나쁜표|b||0||신규|없음"),
                  QStringLiteral("메뉴|코드|dbText|10|NULL|신규|"),
                  QStringLiteral("좋은표|a|dbLong|4||신규|없음"),
                  QStringLiteral("좋은표|c|dbText|8|NOT NULL|신규|없음"),
                  QStringLiteral("없는표|x|dbLong|4||신규|"),
                  QStringLiteral("좋은표|a|dbLong|4||신규|없음")}),
            filesIn(folder));

        // Exactly two messages appear: one for the typeless column b and one naming 없는표. The
        // column 메뉴 already has and the repeated table add none.
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY(dialogs.messages()[0].startsWith(QStringLiteral("\r\n'b' 필드의 데이터 형식")));
        QVERIFY(dialogs.messages()[1].startsWith(QStringLiteral("없는표 테이블수정_PROC\r\n")));
        QCOMPARE(boxTexts(dialogs), QStringList{kDone});
        JetDatabase target;
        target.open(folder.path(), kTarget);
        QStringList tables;
        for (const JetTable& t : target.tables())
            tables.append(t.name);
        // 나쁜표 is absent, so its failed creation left no table behind.
        QCOMPARE(tables, QStringList({QStringLiteral("메뉴"), QStringLiteral("좋은표")}));
        // c comes out without NOT NULL although the grid asked for it, because new tables take
        // NULL as their rule.
        QCOMPARE(fieldsOf(target, QStringLiteral("좋은표")), QStringLiteral("a 4(4), c 10(8)"));
    }

    // A grid cell no statement can be built from ends the apply before anything runs, with a message
    // that names it and without the completion message.
    void jetWalkErrorEnds() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        sqlite(folder.filePath(kTarget), {QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10))")});
        // Only the middle row is bad, with 길이 "abc". The valid first row must not run either,
        // since the error stops the apply before any statement.
        ApplyJet(grid({QStringLiteral("메뉴|가격|dbLong|4||신규|"),
                       QStringLiteral("메뉴|이름|dbText|abc|NULL|신규|"),
                       QStringLiteral("메뉴|수량|dbLong|4||신규|")}),
                 filesIn(folder));
        QCOMPARE(
            dialogs.messages(),
            QStringList{QStringLiteral("\r\n'메뉴' 테이블 '이름' 필드의 길이 'abc'은(는) 숫자가 아닙니다.")});
        QCOMPARE(boxTexts(dialogs), QStringList());
        // No file besides the target was left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{kTarget});
        JetDatabase target;
        target.open(folder.path(), kTarget);
        // 메뉴 still has only 코드; 가격 from the first row was never added.
        QCOMPARE(fieldsOf(target, QStringLiteral("메뉴")), QStringLiteral("코드 10(10)"));
    }

    // Every statement to the character, the examples of the product included: added columns of each type
    // with their defaults and fills, the text resize, the memo resize passed over, a created table with
    // its key from the reference file, and a missing table at the end of the grid. Each table's work is
    // one transaction, after the installer confirmed the backup.
    void sqlServerStatements() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        // 메뉴그룹 gets a two-column PrimaryKey and 할인 two plain indexes. The expected statements turn
        // each index into a clustered PRIMARY KEY constraint named index_table.
        sqlite(folder.filePath(kReference),
               {QStringLiteral("CREATE TABLE 메뉴그룹 (매장코드 TEXT(10) NOT NULL, 순번 LONG, "
                               "CONSTRAINT PrimaryKey PRIMARY KEY (매장코드, 순번))"),
                QStringLiteral("CREATE TABLE 할인 (코드 TEXT(4), 율 DOUBLE)"),
                QStringLiteral("CREATE INDEX \"할인.율순\" ON 할인 (율)"),
                QStringLiteral("CREATE INDEX \"할인.코드순\" ON 할인 (코드)")});
        // server.sql() later returns, in order, every statement the apply sent, including the
        // transaction calls.
        Recording server;
        Connection store;
        store.open(kSqlServer);

        // dbdouble still becomes float, so type words match regardless of case. The memo 수정 for 비고
        // and the 수정 rows for 단가 and 주문 produce no statement, and 주문 gets no transaction at all.
        ApplySqlServer(grid({QStringLiteral("상품코드|원산지|dbText|20|NULL|신규|"),
                             QStringLiteral("상품코드|상품명|dbText|50|NOT NULL|수정|"),
                             QStringLiteral("상품코드|비고|dbMemo|0|NULL|수정|"),
                             QStringLiteral("상품코드|단가|DBLONG|4||수정|"),
                             QStringLiteral("상품코드|설명|dbMemo|0|NOT NULL|신규|"),
                             QStringLiteral("상품코드|재고|dbLong|4|NULL|신규|"),
                             QStringLiteral("상품코드|수량|dbInteger|2||신규|"),
                             QStringLiteral("상품코드|무게|dbSingle|4||신규|"),
                             QStringLiteral("상품코드|금액|dbdouble|8||신규|"),
                             QStringLiteral("상품코드|사용|dbBoolean|1||신규|"),
                             QStringLiteral("메뉴그룹|매장코드|dbText|10|NOT NULL|신규|없음"),
                             QStringLiteral("메뉴그룹|순번|dbLong|4||신규|없음"),
                             QStringLiteral("주문|번호|dbLong|4||수정|"),
                             QStringLiteral("할인|코드|dbText|4|NULL|신규|없음"),
                             QStringLiteral("할인|율|dbDouble|8||신규|없음")}),
                       store, filesIn(folder));

        // Each new column is added with a default and then filled. Numbers become NOT NULL
        // whatever the grid's null cell says, while texts keep the grid's rule. Only the text 수정
        // becomes an alter column.
        QCOMPARE(
            server.sql(),
            QStringList({
                QStringLiteral("BeginTrans"),
                QStringLiteral("Alter Table 상품코드 ADD [원산지] [nvarchar] (20) NULL DEFAULT (Space(0)) "),
                QStringLiteral("Update 상품코드 set 원산지 = ''"),
                QStringLiteral("alter Table 상품코드 alter column  상품명 nvarchar(50) NOT NULL"),
                QStringLiteral("Alter Table 상품코드 ADD [설명] [ntext] NOT NULL DEFAULT (Space(0)) "),
                QStringLiteral("Update 상품코드 set 설명 = ''"),
                QStringLiteral("Alter Table 상품코드 ADD [재고] [int] NOT NULL DEFAULT (0) "),
                QStringLiteral("Update 상품코드 set 재고 = 0"),
                QStringLiteral("Alter Table 상품코드 ADD [수량] [smallint] NOT NULL DEFAULT (0) "),
                QStringLiteral("Update 상품코드 set 수량 = 0"),
                QStringLiteral("Alter Table 상품코드 ADD [무게] [float] NOT NULL DEFAULT (0) "),
                QStringLiteral("Update 상품코드 set 무게 = 0"),
                QStringLiteral("Alter Table 상품코드 ADD [금액] [float] NOT NULL DEFAULT (0) "),
                QStringLiteral("Update 상품코드 set 금액 = 0"),
                QStringLiteral("Alter Table 상품코드 ADD [사용] [bit] NOT NULL DEFAULT (0) "),
                QStringLiteral("Update 상품코드 set 사용 = '0'"),
                QStringLiteral("CommitTrans"),
                QStringLiteral("BeginTrans"),
                QStringLiteral("Create Table dbo.메뉴그룹([매장코드] [nvarchar] (10) NOT NULL DEFAULT "
                               "(Space(0)) ,[순번] [int] NOT NULL DEFAULT (0) )"),
                QStringLiteral("ALTER TABLE 메뉴그룹 WITH NOCHECK ADD  CONSTRAINT PrimaryKey_메뉴그룹 "
                               "PRIMARY KEY  CLUSTERED ([매장코드],[순번])"),
                QStringLiteral("CommitTrans"),
                QStringLiteral("BeginTrans"),
                QStringLiteral("Create Table dbo.할인([코드] [nvarchar] (4) NULL DEFAULT (Space(0)) ,[율] "
                               "[float] NOT NULL DEFAULT (0) )"),
                QStringLiteral("ALTER TABLE 할인 WITH NOCHECK ADD  CONSTRAINT 율순_할인 PRIMARY KEY  "
                               "CLUSTERED ([율])"),
                QStringLiteral("ALTER TABLE 할인 WITH NOCHECK ADD  CONSTRAINT 코드순_할인 PRIMARY KEY  "
                               "CLUSTERED ([코드])"),
                QStringLiteral("CommitTrans"),
            }));
        QCOMPARE(dialogs.messages(), QStringList());
        // The first box is the Yes/No question asked before anything runs; the last is the
        // completion box.
        QCOMPARE(dialogs.boxes.size(), 2);
        QCOMPARE(dialogs.boxes.first().buttons, platform::ui::MessageButtons::YesNo);
        QCOMPARE(dialogs.boxes.last().text, kDone);
        QCOMPARE(dialogs.boxes.last().title, QStringLiteral("MESSAGE"));
        QCOMPARE(dialogs.boxes.last().icon, platform::ui::MessageIcon::Information);
    }

    // Type words without an SQL Server type are written as they stand; the server refuses them, and the
    // first refused statement rolls its table back and ends the apply: nothing after it, no completion
    // message.
    void sqlServerStopsAtRefusal() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        Recording server;
        // Written exactly as the apply builds it: the unknown word as the type, its size in
        // brackets and no null rule.
        const QString refused =
            QStringLiteral("Alter Table 상품코드 ADD [등록일] [dbDate] (8)  DEFAULT (Space(0)) ");
        // Makes this one statement fail with the given server error text.
        server.fail(refused,
                    QStringLiteral("Column, parameter, or variable #1: Cannot find data type dbDate."));
        Connection store;
        store.open(kSqlServer);

        ApplySqlServer(grid({QStringLiteral("상품코드|사진|dbLongBinary|0||신규|"),
                             QStringLiteral("상품코드|등록일|dbDate|8||신규|"),
                             QStringLiteral("상품코드|단가|dbLong|4||신규|")}),
                       store, filesIn(folder));

        // dbLongBinary is sent as it stands and succeeds. The refused statement is followed only
        // by RollbackTrans, so 단가 is never sent.
        QCOMPARE(
            server.sql(),
            QStringList(
                {QStringLiteral("BeginTrans"),
                 QStringLiteral("Alter Table 상품코드 ADD [사진] [dbLongBinary] (0)  DEFAULT (Space(0)) "),
                 QStringLiteral("Update 상품코드 set 사진 = ''"), refused, QStringLiteral("RollbackTrans")}));
        // The message is the server's error text after a CR LF.
        QCOMPARE(dialogs.messages(),
                 QStringList{
                     QStringLiteral("\r\nColumn, parameter, or variable #1: Cannot find data type dbDate.")});
        // Only the Yes/No box appears; no completion box follows a refusal.
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().buttons, platform::ui::MessageButtons::YesNo);
    }
};

QTEST_MAIN(TestApply)
#include "test_apply.moc"
