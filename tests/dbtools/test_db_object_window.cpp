/*
 * Tests the window that compares a reference database file with the store's database and applies
 * or cleans up the differences, plus its table-list filler. Terminal builds a program folder
 * holding the shipped catalogue, a reference file and a store file, each made by running the given
 * statements through sqlite. Its context hands the form two lambdas that read the database kind
 * and the store connection only when a command runs, so a test may change either after the form
 * exists. Each test clicks the form's image buttons and checks the grid, the form's own row list,
 * the dialogs RecordingDialogs captured and that no override cursor is left set.
 */
#include "common/image_button.h"
#include "dbtools/db_object_window.h"
#include "fixture.h"
#include "platform/db/connection.h"
#include "platform/db/recording.h"
#include "platform/text/cp949.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using platform::ui::MessageAnswer;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// File names inside the program folder: the reference file the comparison reads from, the store
// file it is compared against, and the shipped catalogue that a compare cannot run without.
const QString kReference = QStringLiteral("브렐포스식음원본.MDB");
const QString kTarget = QStringLiteral("브렐포스식음.MDB");
const QString kCatalogue = QStringLiteral("DB객체.MDB");

// Three tables and a view; 상품코드 is not the first table, so the list's text is chosen, not defaulted.
const QStringList kReferenceTables{
    QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10) NOT NULL, 이름 TEXT(50), 가격 LONG, 수량 SHORT, "
                   "비고 LONGTEXT)"),
    QStringLiteral("CREATE TABLE 상품코드 (상품코드 TEXT(20), 상품명 TEXT(40))"),
    QStringLiteral("CREATE VIEW 메뉴보기 AS SELECT 코드 FROM 메뉴"),
    QStringLiteral("CREATE TABLE 주문 (번호 LONG, 메모 TEXT(100))")};

// The store lacks 주문, 메뉴's 수량 and 비고, and has 코드 and 이름 shorter; 가격 of another type and 추가,
// which only the store has, are no difference.
const QStringList kTargetTables{
    QStringLiteral("CREATE TABLE 상품코드 (상품명 TEXT(40), 상품코드 TEXT(20))"),
    QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(8) NOT NULL, 이름 TEXT(30), 가격 DOUBLE, 추가 TEXT(5))")};

// 테이블명|필드명|타입|길이|널허용|구분|테이블유무 and the row's colour.
const QStringList kDifferences{QStringLiteral("메뉴|코드|dbText|10|NOT NULL|수정||black"),
                               QStringLiteral("메뉴|이름|dbText|50|NULL|수정||black"),
                               QStringLiteral("메뉴|수량|dbInteger|2||신규||red"),
                               QStringLiteral("메뉴|비고|dbMemo|0|NULL|신규||red"),
                               QStringLiteral("주문|번호|dbLong|4||신규|없음|red"),
                               QStringLiteral("주문|메모|dbText|100|NULL|신규|없음|red")};

// Expected rows when nothing is compared against: every reference column is new, its table is
// missing and the row is red. The view 메뉴보기 gives no rows, and the types map as LONG to dbLong
// length 4, SHORT to dbInteger length 2, LONGTEXT to dbMemo length 0.
const QStringList kEveryReferenceColumn{QStringLiteral("메뉴|코드|dbText|10|NOT NULL|신규|없음|red"),
                                        QStringLiteral("메뉴|이름|dbText|50|NULL|신규|없음|red"),
                                        QStringLiteral("메뉴|가격|dbLong|4||신규|없음|red"),
                                        QStringLiteral("메뉴|수량|dbInteger|2||신규|없음|red"),
                                        QStringLiteral("메뉴|비고|dbMemo|0|NULL|신규|없음|red"),
                                        QStringLiteral("상품코드|상품코드|dbText|20|NULL|신규|없음|red"),
                                        QStringLiteral("상품코드|상품명|dbText|40|NULL|신규|없음|red"),
                                        QStringLiteral("주문|번호|dbLong|4||신규|없음|red"),
                                        QStringLiteral("주문|메모|dbText|100|NULL|신규|없음|red")};

// Only exact red (255,0,0) and black get the names used in the expected rows; any other colour
// falls back to its #rrggbb name, so a mismatch shows which colour was used.
QString colourName(const QColor& colour) {
    if (colour == QColor(255, 0, 0))
        return QStringLiteral("red");
    return colour == QColor(Qt::black) ? QStringLiteral("black") : colour.name();
}

// The grid as the user sees it.
QStringList shownRows(const QTableWidget* grid) {
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        QSet<QString> colours;
        for (int column = 0; column < 7; ++column) {
            const QTableWidgetItem* item = grid->item(row, column);
            cells.append(item ? item->text() : QStringLiteral("<none>"));
            colours.insert(item ? colourName(item->foreground().color()) : QString());
        }
        // One colour name is appended only when all seven cells share it, so a row coloured partly
        // red and partly black fails the comparison as "mixed".
        cells.append(colours.size() == 1 ? *colours.begin() : QStringLiteral("mixed"));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Builds the same pipe-joined form from the form's own rows, so the model and the displayed grid
// are checked against one expected list; a colour of 255 reads as red and any other value as
// black.
QStringList rowsOf(const QList<GridRow>& grid) {
    QStringList rows;
    for (const GridRow& g : grid)
        rows.append(QStringList{g.테이블명, g.필드명, g.타입, g.길이, g.널허용, g.구분, g.테이블유무,
                                g.colour == 255 ? QStringLiteral("red") : QStringLiteral("black")}
                        .join(u'|'));
    return rows;
}

// A file that cannot be opened, missing or not, reads as an empty array.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Connection string for the Jet OLE DB provider on the given file; tests open the store on the
// target file with it.
QString jetString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
}

// A program folder with the catalogue, the reference and a store file made of the given statements.
struct Terminal {
    // Temporary program folder whose paths the form and the tests both resolve.
    ProgramFolderFixture folder;
    // Captures every message and message box shown while the Terminal lives, and supplies the
    // answers tests queue.
    RecordingDialogs dialogs;
    // Parsed only when the context's first lambda is called, so a change after the form is built
    // applies to the next command.
    QString kind = QStringLiteral("ACCESS");
    // Null stands for no store connection; tests that need one point this at a Connection they
    // own.
    platform::db::Connection* store = nullptr;

    // With catalogue false the shipped file is not copied; a shipped file that cannot be copied
    // aborts the whole run. The target file is made from the given statements, so each test can
    // shape the store.
    explicit Terminal(const QStringList& target = kTargetTables, bool catalogue = true) {
        if (catalogue && !folder.addShippedFile(kCatalogue))
            qFatal("no shipped %s", qPrintable(kCatalogue));
        sqlite(folder.filePath(kReference), kReferenceTables);
        sqlite(folder.filePath(kTarget), target);
    }
    // Both lambdas capture this, so the Terminal must outlive any form built from this context.
    DbObjectContext context() {
        return {[this] { return ParseDatabaseKind(kind); }, [this] { return store; }};
    }
};

template <typename T>
T* part(const QWidget& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QStringList entries(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

}  // namespace

class TestDbObjectWindow : public QObject {
    Q_OBJECT
private slots:
    // The form is centred on its parent within one pixel and lists only the reference's tables,
    // not its view, with 상품코드 chosen at index 1. Each path label shows the full native path while
    // its tooltip holds the bare file name.
    void opensWithTheProgramFilesOverTheSettingsWindow() {
        Terminal terminal;
        QWidget settings;
        settings.setGeometry(100, 80, 1000, 760);
        FrmPOS_DB객체 form(&settings, terminal.context());

        QCOMPARE(form.objectName(), QStringLiteral("FrmPOS_DB객체"));
        QCOMPARE(form.windowTitle(), QStringLiteral("BreludPOS_CS  DB 객체 비교 유틸리티"));
        QVERIFY(form.isModal());
        QVERIFY(qAbs(form.frameGeometry().center().x() - settings.frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(form.frameGeometry().center().y() - settings.frameGeometry().center().y()) <= 1);

        const auto* reference = part<QLabel>(form, "원본파일");
        const auto* target = part<QLabel>(form, "타겟파일");
        QCOMPARE(reference->text(), QDir::toNativeSeparators(terminal.folder.filePath(kReference)));
        QCOMPARE(target->text(), QDir::toNativeSeparators(terminal.folder.filePath(kTarget)));
        QCOMPARE(reference->toolTip(), kReference);
        QCOMPARE(target->toolTip(), kTarget);
        QCOMPARE(part<QLineEdit>(form, "원본비번")->text(), QStringLiteral("8462"));
        QCOMPARE(part<QLineEdit>(form, "타겟비번")->text(), QStringLiteral("8462"));

        const auto* list = part<QComboBox>(form, "업무구분");
        QCOMPARE(entries(list),
                 QStringList({QStringLiteral("메뉴"), QStringLiteral("상품코드"), QStringLiteral("주문")}));
        QCOMPARE(list->currentText(), QStringLiteral("상품코드"));
        QCOMPARE(list->currentIndex(), 1);

        const auto* grid = part<QTableWidget>(form, "쉬트테이블");
        QCOMPARE(grid->rowCount(), 0);
        QStringList headings;
        for (int column = 0; column < grid->columnCount(); ++column)
            headings.append(grid->horizontalHeaderItem(column)->text());
        QCOMPARE(headings,
                 QStringList({QStringLiteral("테이블명"), QStringLiteral("필드명"), QStringLiteral("타입"),
                              QStringLiteral("길이"), QStringLiteral("널허용"), QStringLiteral("구분"),
                              QStringLiteral("테이블유무")}));
        // Object names paired with the captions they must show; names such as "Label(0)" are the
        // literal object names.
        const struct {
            const char* name;
            const char* caption;
        } labels[] = {{"Label1", "데이타 베이스 비교"},
                      {"Label(0)", "널 문자제거"},
                      {"Label(1)", "최신 DB"},
                      {"Label(2)", "현재 사용 중인 DB"}};
        for (const auto& label : labels)
            QCOMPARE(part<QLabel>(form, label.name)->text(), QString::fromUtf8(label.caption));
        for (const char* button : {"버튼비교", "버튼수정", "버튼널문자제거", "버튼닫기"})
            QVERIFY(part<ImageButton>(form, button));
        QCOMPARE(part<ImageButton>(form, "버튼스크립트")->text(), QStringLiteral("스크립트 보기"));
        QCOMPARE(terminal.dialogs.messages(), QStringList());
    }

    // Every caption in full inside its control, and no control over another or outside the window.
    void everythingFits() {
        Terminal terminal;
        FrmPOS_DB객체 form(nullptr, terminal.context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Only visible direct children with an object name are counted, which must come to sixteen
        // controls.
        QList<QWidget*> controls;
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !child->objectName().isEmpty())
                controls.append(child);
        QCOMPARE(controls.size(), 16);
        for (QWidget* control : controls) {
            QVERIFY2(form.rect().contains(control->geometry()), qPrintable(control->objectName()));
            for (QWidget* other : controls)
                QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + u'/' + other->objectName()));
            auto* label = qobject_cast<QLabel*>(control);
            // The two path labels are left out of the width check; their file name is also in the
            // tooltip.
            if (label && control->objectName() != u"원본파일" && control->objectName() != u"타겟파일")
                QVERIFY2(
                    label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                    qPrintable(control->objectName()));
        }
        const auto* list = part<QComboBox>(form, "업무구분");
        // The list must be at least as wide as its size hint, so its longest table name is not
        // cut.
        QVERIFY(list->width() >= list->sizeHint().width());
    }

    // A missing file leaves the list as it was; a file that is no database empties it and says why.
    void fillTableListOnBadFiles() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        QComboBox list;
        list.addItems({QStringLiteral("x"), QStringLiteral("y")});

        // No reference file exists yet in this bare folder: the list keeps its old entries and
        // nothing is shown.
        FillTableList(QDir::toNativeSeparators(folder.filePath(kReference)), &list);
        QCOMPARE(entries(&list), QStringList({QStringLiteral("x"), QStringLiteral("y")}));
        QCOMPARE(dialogs.messages(), QStringList());

        // The file now exists but holds plain text, so opening it as a database fails: the list is
        // emptied and one message, beginning with CRLF, names the file.
        QFile junk(folder.filePath(kReference));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a database");
        junk.close();
        FillTableList(QDir::toNativeSeparators(folder.filePath(kReference)), &list);
        QCOMPARE(list.count(), 0);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("\r\n")));
        QVERIFY(dialogs.messages().first().contains(kReference));
    }

    // The grid holds exactly the differences for the screen's database kind; a kind the utility does
    // not know compares with nothing, so every reference column is listed.
    void compare_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ACCESS") << QStringLiteral("ACCESS") << kDifferences;
        // The server also has 주문 with the reference's columns, so its two rows drop out and only
        // the first four differences remain.
        QTest::newRow("MS-SQL") << QStringLiteral("MS-SQL") << kDifferences.mid(0, 4);
        // An unrecognised kind compares against nothing, so every reference column is listed as
        // new.
        QTest::newRow("기타") << QStringLiteral("기타") << kEveryReferenceColumn;
    }
    void compare() {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        Terminal terminal;
        terminal.kind = kind;
        // The server holds what the store file holds and 주문 besides; only MS-SQL reads it.
        platform::db::Recording server;
        server.addTable(QStringLiteral("상품코드"));
        server.addColumn(QStringLiteral("상품코드"), QStringLiteral("상품명"), platform::db::ado::adVarWChar,
                         40);
        server.addColumn(QStringLiteral("상품코드"), QStringLiteral("상품코드"),
                         platform::db::ado::adVarWChar, 20);
        server.addTable(QStringLiteral("메뉴"));
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("코드"), platform::db::ado::adVarWChar, 8);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("이름"), platform::db::ado::adVarWChar, 30);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("가격"), platform::db::ado::adDouble);
        server.addColumn(QStringLiteral("메뉴"), QStringLiteral("추가"), platform::db::ado::adVarWChar, 5);
        server.addTable(QStringLiteral("주문"));
        server.addColumn(QStringLiteral("주문"), QStringLiteral("번호"), platform::db::ado::adInteger);
        server.addColumn(QStringLiteral("주문"), QStringLiteral("메모"), platform::db::ado::adVarWChar, 100);
        platform::db::Connection store;
        store.open(
            QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1,1433;DATABASE=브렐포스식음;UID=sa;PWD=x;"));
        terminal.store = &store;
        FrmPOS_DB객체 form(nullptr, terminal.context());
        auto* grid = part<QTableWidget>(form, "쉬트테이블");

        part<ImageButton>(form, "버튼비교")->click();

        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QCOMPARE(shownRows(grid), expected);
        QCOMPARE(rowsOf(form.gridRows()), expected);
        QCOMPARE(part<QLabel>(form, "판넬")->text(), QString());
        QVERIFY(!QApplication::overrideCursor());
        // Every row shows its whole height and no cell takes typing.
        QVERIFY(grid->rowHeight(0) >= qMax(14, grid->fontMetrics().height()));
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < 7; ++column)
                QVERIFY(!(grid->item(row, column)->flags() & Qt::ItemIsEditable));

        // A second compare starts from an empty grid and catalogue, not on top of the first.
        part<ImageButton>(form, "버튼비교")->click();
        QCOMPARE(shownRows(grid), expected);
    }

    // Without the catalogue the compare ends at once: shown (after the wait cursor went), logged, and the
    // previous result gone from the grid.
    void compareWithoutCatalogue() {
        Terminal terminal;
        // Fixing the folder's clock makes the log file's name and the timestamp inside it
        // predictable.
        terminal.folder.setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
        FrmPOS_DB객체 form(nullptr, terminal.context());
        auto* grid = part<QTableWidget>(form, "쉬트테이블");
        part<ImageButton>(form, "버튼비교")->click();
        QCOMPARE(grid->rowCount(), kDifferences.size());
        QVERIFY(QFile::remove(terminal.folder.filePath(kCatalogue)));
        bool cursorBusy = true;
        // Records whether the wait cursor was still set at the moment the message dialog opened;
        // the test expects it already gone.
        terminal.dialogs.onModal = [&](QDialog&) {
            cursorBusy = QApplication::overrideCursor() != nullptr;
            return 0;
        };

        part<ImageButton>(form, "버튼비교")->click();

        QCOMPARE(terminal.dialogs.messages().size(), 1);
        const QString message = terminal.dialogs.messages().first();
        QVERIFY(message.startsWith(QStringLiteral("\r\n")));
        QVERIFY(message.contains(kCatalogue));
        QVERIFY(!cursorBusy);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(part<QLabel>(form, "판넬")->text(), QString());
        // The log is CP949 text: handler name, two spaces, the message without its leading CRLF,
        // two spaces, then date and time and CRLF.
        const QByteArray log =
            bytesOf(terminal.folder.filePath(QStringLiteral("ERROR_LOG/20240305-프로시져오류.LOG")));
        QCOMPARE(platform::text::fromCp949(log), QStringLiteral("버튼비교_Click  ") + message.mid(2) +
                                                     QStringLiteral("  2024-03-05  14:30:00\r\n"));
    }

    // The kind is read when the command runs: a kind the program does not know refuses the apply.
    void applyRefusesAnotherKind() {
        Terminal terminal;
        platform::db::Connection store;
        store.open(jetString(terminal.folder.filePath(kTarget)));
        terminal.store = &store;
        FrmPOS_DB객체 form(nullptr, terminal.context());
        part<ImageButton>(form, "버튼비교")->click();
        // Snapshot of the store file, to prove the refused apply wrote nothing to it.
        const QByteArray before = bytesOf(terminal.folder.filePath(kTarget));

        // Changed after the compare: the kind is parsed again when the apply runs, and this name
        // is not one the program recognises.
        terminal.kind = QStringLiteral("MS-ACCESS");
        part<ImageButton>(form, "버튼수정")->click();

        QCOMPARE(terminal.dialogs.boxes.size(), 1);
        const platform::ui::MessageBoxRequest& box = terminal.dialogs.boxes.first();
        QCOMPARE(box.icon, MessageIcon::Information);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QCOMPARE(box.title, QStringLiteral("MESSAGE"));
        QCOMPARE(box.text, QStringLiteral("환경설정의 점서버 DB종류와 프로그램버젼(ACCESS,SQL)이 다릅니다."));
        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(bytesOf(terminal.folder.filePath(kTarget)), before);
    }

    // Compare, apply, compare again: the store file now has all the reference has.
    void applyJetEndToEnd() {
        Terminal terminal;
        platform::db::Connection store;
        store.open(jetString(terminal.folder.filePath(kTarget)));
        terminal.store = &store;
        FrmPOS_DB객체 form(nullptr, terminal.context());
        part<ImageButton>(form, "버튼비교")->click();
        // The first compare finds the six differences of kDifferences.
        QCOMPARE(form.gridRows().size(), kDifferences.size());

        part<ImageButton>(form, "버튼수정")->click();
        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QCOMPARE(terminal.dialogs.boxes.size(), 1);
        QCOMPARE(terminal.dialogs.boxes.first().text, QStringLiteral("작업종료."));
        QVERIFY(!QApplication::overrideCursor());

        store.close();
        // An empty grid after the second compare shows that the apply added the missing table and
        // columns and widened 코드 and 이름.
        part<ImageButton>(form, "버튼비교")->click();
        QCOMPARE(shownRows(part<QTableWidget>(form, "쉬트테이블")), QStringList());
    }

    // Without a store connection the commands that need it say so instead of failing.
    // A compare over SQL Server lists nothing rather than every reference column.
    void commandsWithoutStore() {
        Terminal terminal;
        terminal.kind = QStringLiteral("MS-SQL");
        FrmPOS_DB객체 form(nullptr, terminal.context());
        // Under MS-SQL with no store the compare shows the missing-connection message and leaves
        // the grid empty instead of listing every reference column.
        part<ImageButton>(form, "버튼비교")->click();
        QCOMPARE(part<QTableWidget>(form, "쉬트테이블")->rowCount(), 0);
        part<ImageButton>(form, "버튼수정")->click();
        part<ImageButton>(form, "버튼널문자제거")->click();
        // One identical message for each of the three commands clicked.
        QCOMPARE(terminal.dialogs.messages(),
                 QStringList(3, QStringLiteral("\r\n점서버 DB에 연결되어 있지 않습니다.")));
        QVERIFY(!QApplication::overrideCursor());
    }

    // The clean-up asks first; No leaves every table as it was, Yes fills the NULLs of every listed table
    // but those it never touches, one by one through the list.
    void cleanUp_data() {
        QTest::addColumn<MessageAnswer>("answer");
        // Each entry is one table's rows as quoted cells, in the order 주문, 메뉴, POSID.
        QTest::addColumn<QStringList>("expected");  // 주문, 메뉴 and POSID afterwards
        QTest::newRow("No") << MessageAnswer::No
                            << QStringList{QStringLiteral("NULL|NULL"), QStringLiteral("A|NULL"),
                                           QStringLiteral("NULL|NULL")};
        // With Yes, 주문's LONG becomes 0 and its texts become empty, 메뉴's 이름 becomes empty, and
        // POSID keeps its NULLs because the clean-up never touches it.
        QTest::newRow("Yes") << MessageAnswer::Yes
                             << QStringList{QStringLiteral("0|''"), QStringLiteral("A|''"),
                                            QStringLiteral("NULL|NULL")};
    }
    void cleanUp() {
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, expected);
        Terminal terminal({QStringLiteral("CREATE TABLE 메뉴 (코드 TEXT(10), 이름 TEXT(50), 가격 LONG)"),
                           QStringLiteral("CREATE TABLE 상품코드 (상품코드 TEXT(20), 상품명 TEXT(40))"),
                           QStringLiteral("CREATE TABLE 주문 (번호 LONG, 메모 TEXT(100))"),
                           QStringLiteral("CREATE TABLE POSID (번호 TEXT(2), 이름 TEXT(10))"),
                           QStringLiteral("INSERT INTO 메뉴 VALUES ('A', NULL, 1)"),
                           QStringLiteral("INSERT INTO 주문 VALUES (NULL, NULL)"),
                           QStringLiteral("INSERT INTO POSID VALUES (NULL, NULL)")});
        // Adding POSID to the reference puts it in the list, four entries in all, so POSID stays
        // unchanged only through the untouched rule and not because the list lacked it.
        sqlite(terminal.folder.filePath(kReference), {QStringLiteral("CREATE TABLE POSID (번호 TEXT(2))")});
        platform::db::Connection store;
        store.open(jetString(terminal.folder.filePath(kTarget)));
        terminal.store = &store;
        FrmPOS_DB객체 form(nullptr, terminal.context());
        auto* list = part<QComboBox>(form, "업무구분");
        QCOMPARE(list->count(), 4);
        // The queued answer replies to the first Yes/No box.
        terminal.dialogs.answers = {answer};

        part<ImageButton>(form, "버튼널문자제거")->click();
        store.close();

        const QList<platform::ui::MessageBoxRequest>& boxes = terminal.dialogs.boxes;
        QCOMPARE(boxes.first().buttons, MessageButtons::YesNo);
        QCOMPARE(boxes.first().icon, MessageIcon::Question);
        QCOMPARE(boxes.first().text, QStringLiteral("작업을 할 까요?"));
        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QVERIFY(!QApplication::overrideCursor());
        const QString target = terminal.folder.filePath(kTarget);
        const QStringList rows{
            sqlite(target, {QStringLiteral("SELECT quote(번호) || '|' || quote(메모) FROM 주문")}).join(u';'),
            sqlite(target, {QStringLiteral("SELECT 코드 || '|' || quote(이름) FROM 메뉴")}).join(u';'),
            sqlite(target, {QStringLiteral("SELECT quote(번호) || '|' || quote(이름) FROM POSID")})
                .join(u';')};
        QCOMPARE(rows, expected);
        if (answer == MessageAnswer::No) {
            QCOMPARE(boxes.size(), 1);
            // With No the selection is left on the table chosen when the form opened.
            QCOMPARE(list->currentText(), QStringLiteral("상품코드"));
        } else {
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(boxes.last().icon, MessageIcon::Information);
            QCOMPARE(boxes.last().text, QStringLiteral("작업 종료."));
            // With Yes the clean-up steps the list through every table and ends on the last entry
            // before the closing box.
            QCOMPARE(list->currentIndex(), list->count() - 1);
        }
    }

    void closeButtonClosesTheForm() {
        Terminal terminal;
        FrmPOS_DB객체 form(nullptr, terminal.context());
        form.show();
        part<ImageButton>(form, "버튼닫기")->click();
        // Clicking close hides the shown form.
        QVERIFY(!form.isVisible());
    }
};

// Runs every private slot of the class as a test, with its data rows, under a QApplication.
QTEST_MAIN(TestDbObjectWindow)
#include "test_db_object_window.moc"
