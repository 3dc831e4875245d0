// The schema utility's upgrade of a live store: names that are no SQL, one transaction per table, a
// backup before the first statement, the statements shown before they run, one command at a time.
#include "common/image_button.h"
#include "dbtools/apply.h"
#include "dbtools/db_object_window.h"
#include "fixture.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/db/recording.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

using platform::ui::MessageAnswer;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

const QString kReference = QStringLiteral("브렐포스식음원본.MDB");
const QString kTarget = QStringLiteral("브렐포스식음.MDB");
const QString kCatalogue = QStringLiteral("DB객체.MDB");
const QString kDone = QStringLiteral("작업종료.");
const QString kSqlServer =
    QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1,1433;DATABASE=브렐포스식음;UID=sa;PWD=x;");
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 30, 0));

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// A program folder with the catalogue and a reference and a store file made of the given statements,
// and the utility's window on it.
struct Terminal {
    ProgramFolderFixture folder;
    RecordingDialogs dialogs;
    QString kind = QStringLiteral("ACCESS");
    platform::db::Connection* store = nullptr;

    Terminal(const QStringList& reference, const QStringList& target) {
        if (!folder.addShippedFile(kCatalogue))
            qFatal("no shipped %s", qPrintable(kCatalogue));
        folder.setNow(kNow);
        sqlite(folder.filePath(kReference), reference);
        sqlite(folder.filePath(kTarget), target);
    }
    DbObjectContext context() {
        return {[this] { return ParseDatabaseKind(kind); }, [this] { return store; }};
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& box : dialogs.boxes)
            texts.append(box.text);
        return texts;
    }
};

template <typename T>
T* part(const QWidget& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void click(const QWidget& form, const char* button) {
    part<ImageButton>(form, button)->click();
}

// The grid as the user sees it: 테이블명|필드명|구분|테이블유무.
QStringList shownRows(const QWidget& form) {
    const auto* grid = part<QTableWidget>(form, "쉬트테이블");
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row)
        rows.append(QStringList{grid->item(row, 0)->text(), grid->item(row, 1)->text(),
                                grid->item(row, 5)->text(), grid->item(row, 6)->text()}
                        .join(u'|'));
    return rows;
}

// Everything a file holds: its schema and every row of every table.
QStringList contentOf(const QString& path) {
    QStringList content =
        sqlite(path, {QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")});
    for (const QString& table :
         sqlite(path, {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")}))
        content += sqlite(path, {QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoted(table))});
    return content;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The statements of a preview, one a line, with its comments and blank lines left out; the steps
// (each under its comment line) apart.
QList<QStringList> previewSteps(const QString& script) {
    QList<QStringList> steps;
    for (const QString& line : script.split(u'\n')) {
        if (line.startsWith(QLatin1String("-- [")))
            steps.append(QStringList());
        else if (!line.isEmpty() && !line.startsWith(QLatin1String("--")) && !steps.isEmpty())
            steps.last().append(line);
    }
    return steps;
}

// The recorded statements split at the transactions; fails on anything outside one.
QList<QStringList> recordedSteps(const QStringList& sql) {
    QList<QStringList> steps;
    bool open = false;
    for (const QString& statement : sql) {
        if (statement == QLatin1String("BeginTrans")) {
            steps.append(QStringList());
            open = true;
        } else if (statement == QLatin1String("CommitTrans")) {
            open = false;
        } else if (open) {
            steps.last().append(statement);
        } else {
            steps.append({QStringLiteral("outside a transaction: ") + statement});
        }
    }
    return steps;
}

// What the preview window shows, read while it is open.
struct Preview {
    QString script;
    bool readOnly = false;
    QString objectName;
    QString title;
};

void capturePreview(RecordingDialogs& dialogs, Preview& preview,
                    const std::function<void(QDialog&)>& also = {}) {
    dialogs.onModal = [&preview, also](QDialog& form) {
        const auto* text = form.findChild<QPlainTextEdit*>(QStringLiteral("스크립트"));
        if (!text)
            return 0;
        preview = {text->toPlainText(), text->isReadOnly(), form.objectName(), form.windowTitle()};
        if (also)
            also(form);
        return 0;
    };
}

// A press and a release on the button, waiting in the event queue as a user's click would while the
// program is busy.
void postClick(QWidget* button) {
    const QPointF inside(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(inside);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, inside, global,
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, inside, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

}  // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
private slots:
    // Names read from the reference that are no ordinary identifiers: each is created as that name and
    // nothing else runs, as a new column of an existing table (filled), as a resized text column (its
    // rows kept) and as a new table with its key. Afterwards a second compare lists nothing.
    void hostileNamesOnTheFileDatabase_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("space") << QStringLiteral("비고 1");
        QTest::newRow("bracket") << QStringLiteral("a]b");
        QTest::newRow("statement") << QStringLiteral("x; DROP TABLE 매출헤더;--");
        QTest::newRow("quotes") << QStringLiteral("\"인용\" 'x'");
        QTest::newRow("keyword") << QStringLiteral("Order");
    }
    void hostileNamesOnTheFileDatabase() {
        QFETCH(QString, name);
        const QString q = quoted(name);
        const QString number = quoted(name + QStringLiteral("_수"));
        Terminal terminal(
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10), %1 TEXT(20), %2 LONG)").arg(q, number),
             QStringLiteral("CREATE TABLE 메뉴 (%1 TEXT(40))").arg(q),
             QStringLiteral("CREATE TABLE %1 (번호 LONG NOT NULL, %1 TEXT(30), CONSTRAINT PrimaryKey "
                            "PRIMARY KEY (번호))")
                 .arg(q),
             QStringLiteral("CREATE TABLE 매출헤더 (번호 LONG)")},
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10))"),
             QStringLiteral("INSERT INTO 상품코드 VALUES ('A'), ('B')"),
             QStringLiteral("CREATE TABLE 메뉴 (%1 TEXT(10))").arg(q),
             QStringLiteral("INSERT INTO 메뉴 VALUES ('김밥')"),
             QStringLiteral("CREATE TABLE 매출헤더 (번호 LONG)"),
             QStringLiteral("INSERT INTO 매출헤더 VALUES (1), (2), (3)")});
        FrmPOS_DB객체 form(nullptr, terminal.context());
        click(form, "버튼비교");
        QCOMPARE(shownRows(form).size(), 5);

        click(form, "버튼수정");

        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QCOMPARE(terminal.boxTexts(), QStringList{kDone});
        const QString store = terminal.path(kTarget);
        QCOMPARE(sqlite(store, {QStringLiteral("SELECT count(*) FROM 매출헤더")}),
                 QStringList{QStringLiteral("3")});
        QCOMPARE(
            sqlite(store, {QStringLiteral("SELECT name FROM pragma_table_info('상품코드') ORDER BY cid")}),
            QStringList({QStringLiteral("코드"), name, name + QStringLiteral("_수")}));
        QCOMPARE(
            sqlite(store, {QStringLiteral("SELECT 코드, quote(%1), quote(%2) FROM 상품코드 ORDER BY 코드")
                               .arg(q, number)}),
            QStringList({QStringLiteral("A|''|0"), QStringLiteral("B|''|0")}));
        QCOMPARE(sqlite(store, {QStringLiteral("SELECT type FROM pragma_table_info('메뉴')")}),
                 QStringList{QStringLiteral("TEXT(40)")});
        QCOMPARE(sqlite(store, {QStringLiteral("SELECT %1 FROM 메뉴").arg(q)}),
                 QStringList{QStringLiteral("김밥")});
        QCOMPARE(
            sqlite(store,
                   {QStringLiteral("SELECT name || ' ' || pk FROM pragma_table_info(?) ORDER BY cid")
                        .replace(u'?', u'\'' + QString(name).replace(u'\'', QLatin1String("''")) + u'\'')}),
            QStringList({QStringLiteral("번호 1"), name + QStringLiteral(" 0")}));
        QCOMPARE(sqlite(store, {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")}),
                 QStringList{QStringLiteral("4")});

        click(form, "버튼비교");
        QCOMPARE(shownRows(form), QStringList());
    }

    // The same names on SQL Server: in brackets with "]" doubled wherever a name goes, while an ordinary
    // name keeps the product's text to the character.
    void hostileNamesOnSqlServer_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");    // where the product wrote the name bare
        QTest::addColumn<QString>("bracketed");  // where the product wrote it in brackets
        QTest::addColumn<QString>("key");        // the key's name, PrimaryKey_<table>
        QTest::newRow("space") << QStringLiteral("비고 1") << QStringLiteral("[비고 1]")
                               << QStringLiteral("[비고 1]") << QStringLiteral("[PrimaryKey_비고 1]");
        QTest::newRow("bracket") << QStringLiteral("a]b") << QStringLiteral("[a]]b]")
                                 << QStringLiteral("[a]]b]") << QStringLiteral("[PrimaryKey_a]]b]");
        QTest::newRow("statement") << QStringLiteral("x; DROP TABLE 매출헤더;--")
                                   << QStringLiteral("[x; DROP TABLE 매출헤더;--]")
                                   << QStringLiteral("[x; DROP TABLE 매출헤더;--]")
                                   << QStringLiteral("[PrimaryKey_x; DROP TABLE 매출헤더;--]");
        QTest::newRow("keyword") << QStringLiteral("Order") << QStringLiteral("[Order]")
                                 << QStringLiteral("[Order]") << QStringLiteral("PrimaryKey_Order");
        QTest::newRow("ordinary") << QStringLiteral("원산지_2") << QStringLiteral("원산지_2")
                                  << QStringLiteral("[원산지_2]") << QStringLiteral("PrimaryKey_원산지_2");
    }
    void hostileNamesOnSqlServer() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QFETCH(QString, bracketed);
        QFETCH(QString, key);
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        sqlite(folder.filePath(kReference),
               {QStringLiteral("CREATE TABLE %1 (번호 LONG NOT NULL, %1 TEXT(30), CONSTRAINT PrimaryKey "
                               "PRIMARY KEY (번호))")
                    .arg(quoted(name))});
        platform::db::Recording server;
        platform::db::Connection store;
        store.open(kSqlServer);
        const auto row = [](const QStringList& cells) {
            return GridRow{cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6], 0};
        };

        ApplySqlServer({row({QStringLiteral("상품코드"), name, QStringLiteral("dbText"), QStringLiteral("20"),
                             QStringLiteral("NULL"), QStringLiteral("신규"), QString()}),
                        row({QStringLiteral("메뉴"), name, QStringLiteral("dbText"), QStringLiteral("40"),
                             QStringLiteral("NOT NULL"), QStringLiteral("수정"), QString()}),
                        row({name, QStringLiteral("번호"), QStringLiteral("dbLong"), QStringLiteral("4"),
                             QString(), QStringLiteral("신규"), QStringLiteral("없음")}),
                        row({name, name, QStringLiteral("dbText"), QStringLiteral("30"),
                             QStringLiteral("NULL"), QStringLiteral("신규"), QStringLiteral("없음")})},
                       store,
                       {folder.path(), kReference, QStringLiteral("8462"), kTarget, QStringLiteral("8462")});

        QCOMPARE(server.sql(),
                 QStringList(
                     {QStringLiteral("BeginTrans"),
                      QStringLiteral("Alter Table 상품코드 ADD %1 [nvarchar] (20) NULL DEFAULT (Space(0)) ")
                          .arg(bracketed),
                      QStringLiteral("Update 상품코드 set %1 = ''").arg(written),
                      QStringLiteral("CommitTrans"), QStringLiteral("BeginTrans"),
                      QStringLiteral("alter Table 메뉴 alter column  %1 nvarchar(40) NOT NULL").arg(written),
                      QStringLiteral("CommitTrans"), QStringLiteral("BeginTrans"),
                      QStringLiteral("Create Table dbo.%1([번호] [int] NOT NULL DEFAULT (0) ,%2 [nvarchar] "
                                     "(30) NULL DEFAULT (Space(0)) )")
                          .arg(written, bracketed),
                      QStringLiteral("ALTER TABLE %1 WITH NOCHECK ADD  CONSTRAINT %2 PRIMARY KEY  CLUSTERED "
                                     "([번호])")
                          .arg(written, key),
                      QStringLiteral("CommitTrans")}));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // A statement the server refuses rolls its whole table back (a table with its key, a column with its
    // fill), is shown, and ends the apply; the tables before it stay done.
    void refusedStatementRollsItsTableBack_data() {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("expected");
        const QString add =
            QStringLiteral("Alter Table 상품코드 ADD [원산지] [nvarchar] (20) NULL DEFAULT (Space(0)) ");
        const QString fill = QStringLiteral("Update 상품코드 set 원산지 = ''");
        const QString create = QStringLiteral(
            "Create Table dbo.메뉴그룹([매장코드] [nvarchar] (10) NOT NULL DEFAULT (Space(0)) ,[순번] "
            "[int] NOT NULL DEFAULT (0) )");
        const QString key = QStringLiteral(
            "ALTER TABLE 메뉴그룹 WITH NOCHECK ADD  CONSTRAINT PrimaryKey_메뉴그룹 "
            "PRIMARY KEY  CLUSTERED ([매장코드],[순번])");
        const QString begin = QStringLiteral("BeginTrans");
        const QString commit = QStringLiteral("CommitTrans");
        const QString rollback = QStringLiteral("RollbackTrans");
        QTest::newRow("key after the table")
            << key << QStringList{begin, add, fill, commit, begin, create, key, rollback};
        QTest::newRow("fill after the column") << fill << QStringList{begin, add, fill, rollback};
    }
    void refusedStatementRollsItsTableBack() {
        QFETCH(QString, refused);
        QFETCH(QStringList, expected);
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        sqlite(folder.filePath(kReference),
               {QStringLiteral("CREATE TABLE 메뉴그룹 (매장코드 TEXT(10) NOT NULL, 순번 "
                               "LONG, CONSTRAINT PrimaryKey PRIMARY KEY (매장코드, 순번))")});
        platform::db::Recording server;
        server.fail(refused, QStringLiteral("거부된 문장"));
        platform::db::Connection store;
        store.open(kSqlServer);
        const auto row = [](const char* line) {
            const QStringList c = QString::fromUtf8(line).split(u'|');
            return GridRow{c[0], c[1], c[2], c[3], c[4], c[5], c[6], 0};
        };

        ApplySqlServer({row("상품코드|원산지|dbText|20|NULL|신규|"),
                        row("메뉴그룹|매장코드|dbText|10|NOT NULL|신규|없음"),
                        row("메뉴그룹|순번|dbLong|4||신규|없음"), row("할인|율|dbDouble|8||신규|없음")},
                       store,
                       {folder.path(), kReference, QStringLiteral("8462"), kTarget, QStringLiteral("8462")});

        QCOMPARE(server.sql(), expected);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("\r\n거부된 문장")});
        QCOMPARE(dialogs.boxes.size(), 1);  // the backup question, and no completion message
    }

    // On the file database a refused statement rolls back everything its table was to get (a column
    // added before it included) and is shown with the table's name; the other tables are done, and the
    // next compare lists exactly what the refused table still lacks.
    void refusedStepOnTheFileDatabase() {
        Terminal terminal(
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10), 원산지 TEXT(20), 재고 LONG)"),
             QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10), 가격 LONG)"),
             QStringLiteral("CREATE TABLE 주문 (번호 LONG NOT NULL, CONSTRAINT PrimaryKey PRIMARY KEY "
                            "(번호))")},
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10))"),
             QStringLiteral("INSERT INTO 상품코드 VALUES ('A')"),
             // Another program's rule: 상품코드's rows may not be changed.
             QStringLiteral("CREATE TRIGGER 잠금 BEFORE UPDATE ON 상품코드 BEGIN SELECT "
                            "RAISE(ABORT, '상품코드는 바꿀 수 없습니다'); END"),
             QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10))"),
             QStringLiteral("INSERT INTO 메뉴 VALUES ('M')")});
        FrmPOS_DB객체 form(nullptr, terminal.context());
        click(form, "버튼비교");

        click(form, "버튼수정");

        QCOMPARE(terminal.dialogs.messages().size(), 1);
        QVERIFY2(terminal.dialogs.messages()[0].startsWith(QStringLiteral("상품코드 테이블수정_PROC\r\n")),
                 qPrintable(terminal.dialogs.messages()[0]));
        QVERIFY(terminal.dialogs.messages()[0].contains(QStringLiteral("상품코드는 바꿀 수 없습니다")));
        QCOMPARE(terminal.boxTexts(), QStringList{kDone});
        const QString store = terminal.path(kTarget);
        QCOMPARE(
            sqlite(store, {QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('상품코드')")}),
            QStringList{QStringLiteral("코드")});
        QCOMPARE(sqlite(store, {QStringLiteral("SELECT 코드, quote(가격) FROM 메뉴")}),
                 QStringList{QStringLiteral("M|0")});
        click(form, "버튼비교");
        QCOMPARE(shownRows(form), QStringList({QStringLiteral("상품코드|원산지|신규|"),
                                               QStringLiteral("상품코드|재고|신규|")}));
    }

    // Before the first statement the store file is copied beside itself through SQLite's backup, under
    // the clock's time (a name already taken gets "-2"); the copy holds the store as it was, and the
    // panel names it when the apply ends. The completion message keeps its text.
    void backupBeforeTheFirstStatement_data() {
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<QString>("backupName");
        QTest::newRow("fresh") << false << QStringLiteral("브렐포스식음_20240305-143000.MDB");
        QTest::newRow("name taken") << true << QStringLiteral("브렐포스식음_20240305-143000-2.MDB");
    }
    void backupBeforeTheFirstStatement() {
        QFETCH(bool, nameTaken);
        QFETCH(QString, backupName);
        Terminal terminal(
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10), 상품명 TEXT(40), 단가 LONG)"),
             QStringLiteral("CREATE TABLE 주문 (번호 LONG)")},
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10), 상품명 TEXT(20))"),
             QStringLiteral("INSERT INTO 상품코드 VALUES ('A', '김치찌개'), ('B', NULL)")});
        const QString taken = terminal.path(QStringLiteral("브렐포스식음_20240305-143000.MDB"));
        if (nameTaken) {
            QFile other(taken);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("an older backup");
        }
        platform::db::Connection shared;  // the settings screen's connection stays open on the store
        shared.open(JetFileConnectionString(terminal.path(kTarget)));
        terminal.store = &shared;
        const QStringList before = contentOf(terminal.path(kTarget));
        FrmPOS_DB객체 form(nullptr, terminal.context());
        click(form, "버튼비교");

        click(form, "버튼수정");

        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QCOMPARE(terminal.boxTexts(), QStringList{kDone});
        const QString backup = terminal.path(backupName);
        QCOMPARE(contentOf(backup), before);
        QCOMPARE(sqlite(backup, {QStringLiteral("PRAGMA integrity_check")}),
                 QStringList{QStringLiteral("ok")});
        QVERIFY(contentOf(terminal.path(kTarget)) != before);
        QCOMPARE(part<QLabel>(form, "판넬")->text(),
                 QStringLiteral("수정 전 백업: ") + QDir::toNativeSeparators(backup));
        if (nameTaken)
            QCOMPARE(bytesOf(taken), QByteArray("an older backup"));
        // Nothing but the store, the reference, the catalogue and the backups: no partial copy is left.
        QCOMPARE(QDir(terminal.folder.path()).entryList(QDir::Files).size(), nameTaken ? 5 : 4);
    }

    // A backup that cannot be written stops the apply before anything runs, and leaves no file behind.
    void backupFailureRunsNothing() {
        ProgramFolderFixture folder;
        folder.setNow(kNow);
        RecordingDialogs dialogs;
        // A name the file system takes, but not with the backup's stamp added to it.
        const QString target = QString(80, QChar(u'가')) + QStringLiteral(".MDB");
        sqlite(folder.filePath(target), {QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10))")});
        const QByteArray before = bytesOf(folder.filePath(target));

        ApplyJet({{QStringLiteral("메뉴"), QStringLiteral("가격"), QStringLiteral("dbLong"),
                   QStringLiteral("4"), QString(), QStringLiteral("신규"), QString(), 255}},
                 {folder.path(), kReference, QStringLiteral("8462"), target, QStringLiteral("8462")});

        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages()[0].startsWith(QStringLiteral("\r\n백업 파일 '")),
                 qPrintable(dialogs.messages()[0]));
        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(bytesOf(folder.filePath(target)), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{target});
    }

    // On SQL Server the program runs no backup of its own: it shows the statement an installer runs on
    // the server and asks first. Anything but Yes runs nothing.
    void sqlServerAsksForItsBackup_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<int>("statements");
        QTest::newRow("Yes") << MessageAnswer::Yes << 4;
        QTest::newRow("No") << MessageAnswer::No << 0;
    }
    void sqlServerAsksForItsBackup() {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, statements);
        ProgramFolderFixture folder;
        folder.setNow(kNow);
        RecordingDialogs dialogs;
        dialogs.answers = {answer};
        platform::db::Recording server;
        platform::db::Connection store;
        store.open(kSqlServer);

        ApplySqlServer({{QStringLiteral("상품코드"), QStringLiteral("단가"), QStringLiteral("dbLong"),
                         QStringLiteral("4"), QString(), QStringLiteral("신규"), QString(), 255}},
                       store,
                       {folder.path(), kReference, QStringLiteral("8462"), kTarget, QStringLiteral("8462")});

        QCOMPARE(server.sql().size(), statements);
        QVERIFY(!dialogs.boxes.isEmpty());
        const platform::ui::MessageBoxRequest& question = dialogs.boxes.first();
        QCOMPARE(question.icon, MessageIcon::Question);
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QVERIFY2(question.text.contains(QStringLiteral("BACKUP DATABASE [브렐포스식음] TO DISK = "
                                                       "N'브렐포스식음_20240305-143000.bak' WITH COPY_ONLY")),
                 qPrintable(question.text));
        QCOMPARE(dialogs.boxes.size(), answer == MessageAnswer::Yes ? 2 : 1);
    }

    // The preview lists, for SQL Server, exactly the statements the apply then sends, in order and in
    // the same steps (one transaction each); the preview itself sends nothing.
    void previewIsWhatTheApplyRunsOnSqlServer() {
        Terminal terminal(
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10), \"비고 1\" TEXT(20), 단가 LONG)"),
             QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10), 이름 TEXT(50))"),
             QStringLiteral("CREATE TABLE \"주문 내역\" (번호 LONG NOT NULL, 메모 LONGTEXT, "
                            "CONSTRAINT PrimaryKey PRIMARY KEY (번호))")},
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10))")});
        terminal.kind = QStringLiteral("MS-SQL");
        platform::db::Recording server;
        using namespace platform::db::ado;
        server.addTable(QStringLiteral("상품코드"));
        server.addColumn(QStringLiteral("상품코드"), QStringLiteral("코드"), adVarWChar, 10);
        server.addTable(QStringLiteral("메뉴"));
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("코드"), adVarWChar, 10);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("이름"), adVarWChar, 30);
        platform::db::Connection store;
        store.open(kSqlServer);
        terminal.store = &store;
        FrmPOS_DB객체 form(nullptr, terminal.context());
        click(form, "버튼비교");
        QCOMPARE(shownRows(form).size(), 5);
        Preview preview;
        capturePreview(terminal.dialogs, preview);

        click(form, "버튼스크립트");

        QCOMPARE(preview.objectName, QStringLiteral("FrmPOS_스크립트보기"));
        QCOMPARE(preview.title, QStringLiteral("스크립트 보기"));
        QVERIFY(preview.readOnly);
        QCOMPARE(server.sql(), QStringList());
        QCOMPARE(terminal.dialogs.boxes.size(), 0);
        const QList<QStringList> shown = previewSteps(preview.script);
        QCOMPARE(shown.size(), 3);
        QVERIFY(preview.script.contains(QStringLiteral("BACKUP DATABASE [브렐포스식음]")));

        click(form, "버튼수정");

        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QCOMPARE(recordedSteps(server.sql()), shown);
    }

    // For the file database the preview reads the files and writes nothing, not even the backup; its
    // statements, run on a copy of the store, leave the copy exactly as the apply leaves the store.
    void previewIsWhatTheApplyRunsOnTheFileDatabase() {
        Terminal terminal(
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10), \"비고 1\" TEXT(20), 단가 LONG, "
                            "사용 BIT, 등록 DATETIME)"),
             QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10) NOT NULL, 이름 TEXT(50))"),
             QStringLiteral("CREATE TABLE \"주문 내역\" (번호 LONG NOT NULL, 메모 LONGTEXT, "
                            "CONSTRAINT PrimaryKey PRIMARY KEY (번호))"),
             QStringLiteral("CREATE INDEX \"주문 내역.메모순\" ON \"주문 내역\" (메모)")},
            {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10))"),
             QStringLiteral("INSERT INTO 상품코드 VALUES ('A'), ('B')"),
             QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10) NOT NULL, 이름 TEXT(30))"),
             QStringLiteral("CREATE INDEX \"메뉴.코드순\" ON 메뉴 (코드)"),
             QStringLiteral("INSERT INTO 메뉴 VALUES ('M', '비빔밥')")});
        FrmPOS_DB객체 form(nullptr, terminal.context());
        click(form, "버튼비교");
        const QByteArray storeBefore = bytesOf(terminal.path(kTarget));
        const QString copy = terminal.path(QStringLiteral("사본.MDB"));
        QVERIFY(QFile::copy(terminal.path(kTarget), copy));
        Preview preview;
        capturePreview(terminal.dialogs, preview);

        click(form, "버튼스크립트");

        QVERIFY(preview.readOnly);
        QCOMPARE(bytesOf(terminal.path(kTarget)), storeBefore);
        QCOMPARE(QDir(terminal.folder.path()).entryList(QDir::Files).size(), 4);
        const QList<QStringList> steps = previewSteps(preview.script);
        QCOMPARE(steps.size(), 3);
        {
            platform::db::Connection connection;
            connection.open(JetFileConnectionString(copy));
            for (const QStringList& step : steps) {
                platform::db::Transaction transaction(connection);
                for (const QString& sql : step)
                    platform::db::runJetStatement(connection, sql);
                transaction.commit();
            }
        }

        click(form, "버튼수정");

        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QCOMPARE(contentOf(terminal.path(kTarget)), contentOf(copy));
        QVERIFY(contentOf(copy) !=
                contentOf(terminal.path(QStringLiteral("브렐포스식음_20240305-143000.MDB"))));
    }

    // Copy puts the whole script on the clipboard; save writes it as UTF-8 with a byte order mark and
    // CR LF, whole or not at all: a cancelled chooser writes nothing, a file that cannot be written is
    // said and leaves nothing behind.
    void previewCopyAndSave_data() {
        QTest::addColumn<QString>("chosen");  // relative to the program folder; empty: cancelled
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << QStringLiteral("수정.sql") << true;
        QTest::newRow("cancelled") << QString() << false;
        QTest::newRow("no such folder") << QStringLiteral("없는폴더/수정.sql") << false;
    }
    void previewCopyAndSave() {
        QFETCH(QString, chosen);
        QFETCH(bool, saved);
        Terminal terminal({QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10), \"비고 1\" TEXT(20))")},
                          {QStringLiteral("CREATE TABLE 상품코드 (코드 TEXT(10))")});
        FrmPOS_DB객체 form(nullptr, terminal.context());
        click(form, "버튼비교");
        const QString path = chosen.isEmpty() ? QString() : terminal.path(chosen);
        if (!path.isEmpty())
            terminal.dialogs.fileAnswers = {path};
        QApplication::clipboard()->clear();
        Preview preview;
        capturePreview(terminal.dialogs, preview, [](QDialog& window) {
            click(window, "버튼복사");
            click(window, "버튼저장");
        });

        click(form, "버튼스크립트");

        QVERIFY(preview.script.contains(
            QStringLiteral("ALTER TABLE \"상품코드\" ADD COLUMN \"비고 1\" TEXT(20)")));
        QCOMPARE(QApplication::clipboard()->text(), preview.script);
        QCOMPARE(terminal.dialogs.fileRequests.size(), 1);
        QVERIFY(terminal.dialogs.fileRequests[0].endsWith(QStringLiteral("_20240305-143000.sql")));
        if (saved) {
            QCOMPARE(terminal.dialogs.messages(), QStringList());
            QString windows = preview.script;
            windows.replace(u'\n', QLatin1String("\r\n"));
            QCOMPARE(bytesOf(path), QByteArray("\xEF\xBB\xBF") + windows.toUtf8());
        } else {
            QCOMPARE(terminal.dialogs.messages().size(), chosen.isEmpty() ? 0 : 1);
            if (!chosen.isEmpty())
                QVERIFY(terminal.dialogs.messages()[0].contains(QDir::toNativeSeparators(path)));
            QCOMPARE(QDir(terminal.folder.path()).entryList(QDir::Files).size(), 3);
        }
    }

    // While one command runs (it lets the screen repaint and so takes the queued events), a click on
    // any button of the utility is no second command inside the first; the buttons are back after.
    void clicksWhileACommandRunsAreIgnored_data() {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("clicked");
        QTest::newRow("apply during compare") << QStringLiteral("버튼비교") << QStringLiteral("버튼수정");
        QTest::newRow("clean-up during compare")
            << QStringLiteral("버튼비교") << QStringLiteral("버튼널문자제거");
        QTest::newRow("preview during compare")
            << QStringLiteral("버튼비교") << QStringLiteral("버튼스크립트");
        QTest::newRow("close during compare") << QStringLiteral("버튼비교") << QStringLiteral("버튼닫기");
        QTest::newRow("apply during clean-up")
            << QStringLiteral("버튼널문자제거") << QStringLiteral("버튼수정");
        QTest::newRow("compare during clean-up")
            << QStringLiteral("버튼널문자제거") << QStringLiteral("버튼비교");
        QTest::newRow("close during clean-up")
            << QStringLiteral("버튼널문자제거") << QStringLiteral("버튼닫기");
    }
    void clicksWhileACommandRunsAreIgnored() {
        QFETCH(QString, running);
        QFETCH(QString, clicked);
        Terminal terminal({QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10), 이름 TEXT(50), 가격 LONG)"),
                           QStringLiteral("CREATE TABLE 주문 (번호 LONG)")},
                          {QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10))"),
                           QStringLiteral("CREATE TABLE 주문 (번호 LONG)")});
        platform::db::Connection shared;
        shared.open(JetFileConnectionString(terminal.path(kTarget)));
        terminal.store = &shared;
        FrmPOS_DB객체 form(nullptr, terminal.context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* target = part<ImageButton>(form, qPrintable(clicked));

        postClick(target);
        part<ImageButton>(form, qPrintable(running))->click();
        QCoreApplication::processEvents();

        // Only the running command's own questions and messages, and its own work.
        QStringList expectedBoxes;
        if (running == u"버튼널문자제거")
            expectedBoxes = {QStringLiteral("작업을 할 까요?"), QStringLiteral("작업 종료.")};
        QCOMPARE(terminal.boxTexts(), expectedBoxes);
        QCOMPARE(terminal.dialogs.forms.size(), 0);
        QVERIFY(form.isVisible());
        QCOMPARE(shownRows(form).size(), running == u"버튼비교" ? 2 : 0);
        for (const char* button : {"버튼비교", "버튼수정", "버튼스크립트", "버튼널문자제거", "버튼닫기"})
            QVERIFY2(part<ImageButton>(form, button)->isEnabled(), button);
    }
};

QTEST_MAIN(TestUpgrade)
#include "test_upgrade.moc"
