/*
 * Drives the settings window through saving and loading its single settings row against a test
 * store database, and checks what reaches the table, the screen and the local configuration file.
 * Each test builds a Terminal that starts the window, fills the required fields and sets controls
 * by name. Typically a test saves once, then changes the stored row, the table's columns or the
 * environment by hand, calls ReleaseStoreConnection and starts the window again so the load runs
 * from the changed data. Assertions read the table through terminal.rows(), the message boxes
 * gathered in terminal.dialogs, and the configuration file read as CP949. LocalConfig and the
 * connection returned by StoreConnection() are process-wide state shared across those restarts.
 */
#include "platform/db/connection.h"
#include "platform/db/recording.h"
#include "platform/text/cp949.h"
#include "settings/controls.h"
#include "settings/local_config.h"
#include "settings/page_table.h"
#include "settings/setting_values.h"
#include "settings/settings_history.h"
#include "settings/settings_row.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/child_process.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "support/settings_terminal.h"
#include "support/sqlite_process.h"

#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {

// Turns a UTF-8 literal, such as the Korean column and control names, into a QString for
// comparisons and for building SQL.
QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// The user and group nobody, which owns nothing and may write only what it is given.
constexpr uid_t kNobody = 65534;

// Hands a folder and everything in it to a user, as chown -R does.
void giveTo(const QString& folder, uid_t owner) {
    // The folder itself changes owner first, then each entry QDir lists in it, hidden ones
    // included. Any failure ends the whole test run through qFatal rather than failing a single
    // test.
    const QByteArray path = QFile::encodeName(folder);
    if (::chown(path.constData(), owner, owner) != 0)
        qFatal("chown %s", path.constData());
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (::chown(QFile::encodeName(entry.filePath()).constData(), owner, owner) != 0)
            qFatal("chown %s", qPrintable(entry.filePath()));
}

// What a save that ran in a child process showed.
struct SaveOutcome {
    // Set only once the save has actually run, so it stays false when dropping root fails and the
    // lambda returns early.
    bool ran;
    // Number of dialog messages the save produced.
    int messages;
    // True only when there was exactly one message, it starts with CRLF, and it names the
    // configuration file.
    bool namesTheFile;
    // True when a success notice appeared.
    bool saved;
};

// What a control shows of the value a rule reads: a font sample's bold and colour are not its text.
QString shownValue(const QWidget* control, ReadRule rule) {
    if (rule == ReadRule::Bold)
        return control->font().bold() ? u8("bold") : u8("normal");
    if (rule == ReadRule::TextColour)
        return control->palette().color(QPalette::WindowText).name();
    return ControlText(control);
}

}  // namespace

// A QtTest class: each private slot is one test, and a slot ending in _data supplies the rows for
// the test of the same name.
class TestSettingsRow : public QObject {
    Q_OBJECT
private slots:
    // The page rows name real controls and real columns, and the save writes every column of the
    // table: a column no row declares would be lost to NULL at the first save.
    void rowsNameRealControlsAndColumns() {
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        // Empty catalog and schema, so the database metadata lists every column of 환경설정.
        const platform::db::Recordset columns =
            terminal.database()->columns({}, {}, QStringLiteral("환경설정"));
        QStringList known;
        for (int row = 0; row < columns.rowCount(); ++row)
            known << columns.at(row, QStringLiteral("COLUMN_NAME")).toString();
        // 142 is the number of entries StoredColumns declares; adding or removing a stored setting
        // means updating this count.
        QCOMPARE(StoredColumns().size(), size_t(142));
        for (const StoredSetting& setting : StoredColumns()) {
            // The message passed to QVERIFY2 names the control that the window does not have.
            QVERIFY2(window.control(setting.controlName()), setting.control->name);
            QVERIFY2(known.contains(setting.column()), setting.stored.column);
        }
        // rowFromScreen builds the row a save would write. Both lists are sorted before comparing,
        // so only the set of names matters, not their order.
        QStringList written = rowFromScreen(window).columns();
        QCOMPARE(written.size(), 159);  // with the eight printer code columns
        written.sort();
        known.sort();
        QCOMPARE(written, known);
    }

    // Each row breaks one required field after fillRequired, and expects exactly one information
    // box with the given text and title.
    void saveChecksRequiredFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("no store code") << "매장코드"
                                       << ""
                                       << "매장코드는 반드시 입력해야 합니다."
                                       << "매장코드 입력";
        QTest::newRow("short store code") << "매장코드"
                                          << "001"
                                          << "매장코드는 4자리로 입력해야 합니다."
                                          << "매장코드 입력";
        // Four spaces have the right length, yet the test expects the 4-digit message, so spaces
        // do not count as digits here.
        QTest::newRow("spaces store code") << "매장코드"
                                           << "    "
                                           << "매장코드는 4자리로 입력해야 합니다."
                                           << "매장코드 입력";
        QTest::newRow("no pos") << "POSID"
                                << ""
                                << "POSID는 반드시 입력해야 합니다."
                                << "POSID 입력";
        // Three characters against the 2-character POSID rule.
        QTest::newRow("long pos") << "POSID"
                                  << "011"
                                  << "POSID는 2자리로 입력해야 합니다."
                                  << "POSID 입력";
        QTest::newRow("no pos type") << "포스타입"
                                     << ""
                                     << "포스타입은 반드시 입력해야 합니다."
                                     << "포스타입 입력";
        QTest::newRow("no business number") << "사업자번호"
                                            << ""
                                            << "신용카드항목에 사업자번호는 반드시 입력해야 합니다."
                                            << "사업자번호입력";
        QTest::newRow("no van") << "밴사종류"
                                << ""
                                << "신용카드항목에 밴사종류는 반드시 입력해야 합니다."
                                << "밴사종류";
        QTest::newRow("no terminal") << "단말기번호"
                                     << ""
                                     << "신용카드항목에 단말기번호는 반드시 입력해야 합니다."
                                     << "단말기번호";
        QTest::newRow("no address") << "가맹점주소"
                                    << ""
                                    << "신용카드항목에 가맹점주소는 반드시 입력해야 합니다."
                                    << "가맹점주소";
        QTest::newRow("no phone") << "매장전화"
                                  << ""
                                  << "매장전화번호는 반드시 입력해야 합니다."
                                  << "매장전화 입력";
    }
    void saveChecksRequiredFields() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, title);
        Terminal terminal;
        terminal.start();
        // fillRequired satisfies every other check, so the one field changed on the next line is
        // the only reason the save can fail.
        terminal.fillRequired();
        // Terminal::set takes the control name as a const char*, hence the UTF-8 conversion.
        terminal.set(field.toUtf8().constData(), value);
        terminal.window->SaveSettings();
        // A single box means validation stops at the first failed check.
        QCOMPARE(terminal.dialogs.boxes.size(), 1);
        QCOMPARE(terminal.dialogs.boxes[0].text, text);
        QCOMPARE(terminal.dialogs.boxes[0].title, title);
        QCOMPARE(terminal.dialogs.boxes[0].icon, platform::ui::MessageIcon::Information);
        // No row was written: validation runs before anything touches the table.
        QCOMPARE(terminal.rows().rowCount(), 0);
    }

    void accessNeedsLoopback() {
        Terminal terminal;
        terminal.start();
        terminal.fillRequired();
        // Lower-case "access" still triggers the loopback rule, so the test expects the kind
        // comparison to ignore case.
        terminal.set("점서버DB종류", QStringLiteral("access"));
        terminal.set("점서버IP", QStringLiteral("10.0.0.5"));
        terminal.window->SaveSettings();
        QCOMPARE(terminal.dialogs.messages(),
                 QStringList{u8(
                     "DB종류가 ACCESS 인 경우에는\r\n\r\n점서버IP를 127.0.0.1 로\r\n\r\n세팅 해야합니다")});
        QCOMPARE(terminal.rows().rowCount(), 0);
    }

    // The stored forms of the write rules, looked at in the file.
    void saveWritesTheStoredForms() {
        Terminal terminal;
        terminal.start();
        terminal.fillRequired();
        // The test expects "07" in 전자저울시작코드02 and in 전자저울금액위치01, meaning the single digit is
        // padded to two, while 01 keeps "20" and 03 stays empty.
        terminal.set("전자저울시작코드(1)", QStringLiteral("7"));
        terminal.set("핀", QStringLiteral("  "));
        // A ticked check box is stored as a count: 영수증인쇄장수 becomes 2.
        SetChecked(terminal.control("체크신용카드2장인쇄"), true);
        // The stored text loses its TABs and its trailing CRLF, while the box keeps the CRLF.
        terminal.set("헤드내용", QStringLiteral("\t품명\t단가\r\n---\r\n"));
        terminal.set("프린터종류", QStringLiteral(" tm-t88 "));
        // 매장명, 프린터종류 and 동영상주소 are stored trimmed, but 키오스크동영상 is stored with its spaces, so not
        // every text rule trims.
        terminal.set("매장명", QStringLiteral("  브렐 분식  "));
        terminal.set("동영상주소", QStringLiteral("  http://127.0.0.1/v.mp4 "));
        terminal.set("키오스크동영상", QStringLiteral("  raw  "));
        terminal.window->SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});
        QCOMPARE(terminal.dialogs.boxes[0].title, u8("환경설정 저장"));

        const platform::db::Recordset row = terminal.rows();
        QCOMPARE(row.rowCount(), 1);
        // Reads column values from row 0 by their Korean column names.
        const auto at = [&](const char* column) { return row.at(0, u8(column)); };
        QCOMPARE(at("매장코드").toString(), u8("0001"));
        QCOMPARE(at("전자저울시작코드01").toString(), u8("20"));
        QCOMPARE(at("전자저울시작코드02").toString(), u8("07"));
        QCOMPARE(at("전자저울시작코드03").toString(), QString());
        QCOMPARE(at("전자저울금액위치01").toString(), u8("07"));
        QCOMPARE(at("핀").toInt(), 2);
        QCOMPARE(at("영수증인쇄장수").toInt(), 2);
        QCOMPARE(at("헤드내용").toString(), u8("품명단가\r\n---"));
        QCOMPARE(terminal.text("헤드내용"), u8("품명단가\r\n---\r\n"));  // the box loses its TABs too
        QCOMPARE(at("매장명").toString(), u8("브렐 분식"));
        QCOMPARE(at("프린터종류").toString(), u8("tm-t88"));
        // The test never sets these printer code columns, yet the save fills them with these fixed
        // strings.
        QCOMPARE(at("가로확대제어코드").toString(), u8("027033032"));
        QCOMPARE(at("영수증컷팅코드").toString(), u8("029086001"));
        QCOMPARE(at("동영상주소").toString(), u8("http://127.0.0.1/v.mp4"));
        QCOMPARE(at("키오스크동영상주소").toString(), u8("  raw  "));
        QCOMPARE(at("MSR2트랙시작코드").toString(), u8(";"));
        QCOMPARE(at("MSR2트랙종료코드").toString(), u8("?"));
        QCOMPARE(at("고객카드길이").toString(), u8("16"));
        QCOMPARE(at("상단확대").toInt(), 1);                             // num
        QCOMPARE(at("세트주문시기본메뉴주방출력").toString(), u8("1"));  // str
        QCOMPARE(at("출력서버사용").toString(), u8("1"));
        QCOMPARE(at("계량저울로사용").toString(), u8("0"));
        QCOMPARE(at("키오스크상품명폰트").toString(), u8("굴림체"));
        // A bold flag is written as the text "False" rather than as a number.
        QCOMPARE(at("키오스크상품명폰트굵게").toString(), u8("False"));
        QCOMPARE(at("키오스크상품명폰트색깔").toInt(), 0);
        QCOMPARE(at("기본준비금액").toString(), u8("0"));
        // The options column holds the window's ExtendedOptionsText, which is expected to have 85
        // CRLF line breaks.
        QCOMPARE(at("기타옵션").toString(), terminal.window->ExtendedOptionsText);
        QCOMPARE(at("기타옵션").toString().count(u8("\r\n")), 85);
    }

    // Everything the screen holds comes back from the row as it was.
    void roundTrip() {
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        terminal.fillRequired();
        // The counter gives each control its own value, so two settings swapped on load would show
        // up as a difference.
        int n = 0;
        for (const StoredSetting& setting : StoredColumns()) {
            QWidget* control = window.control(setting.controlName());
            ++n;
            // Check boxes are toggled and spin boxes set to minimum plus n. Validated line edits
            // get the two-digit n % 90 + 10, e.g. n = 95 gives 15. Labels whose names end in 크기
            // get "1" followed by n % 9, e.g. n = 20 gives "12". Controls read as text, caption or
            // face name get "값" followed by n. Controls with other read rules are left alone.
            if (qobject_cast<QCheckBox*>(control))
                SetChecked(control, !IsChecked(control));
            else if (auto* spin = qobject_cast<QSpinBox*>(control))
                spin->setValue(spin->minimum() + n);
            else if (qobject_cast<QLineEdit*>(control) && qobject_cast<QLineEdit*>(control)->validator())
                SetControlText(control, QStringLiteral("%1").arg(n % 90 + 10));
            else if (qobject_cast<QLabel*>(control) && setting.controlName().endsWith(u8("크기")))
                SetControlText(control, QStringLiteral("1%1").arg(n % 9));
            else if (setting.stored.read == ReadRule::Text || setting.stored.read == ReadRule::Caption ||
                     setting.stored.read == ReadRule::FaceName)
                SetControlText(control, QStringLiteral("값%1").arg(n));
        }
        // The pair that excludes each other keeps one ticked.
        SetChecked(window.control(u8("승인데몬연동")), true);
        // The loop overwrote the keys and the kind/address pair, so they are set back to values
        // that pass the save's checks, with ACCESS at the loopback address.
        terminal.set("매장코드", QStringLiteral("0001"));
        terminal.set("POSID", QStringLiteral("01"));
        terminal.set("점서버DB종류", QStringLiteral("ACCESS"));
        terminal.set("점서버IP", QStringLiteral("127.0.0.1"));
        terminal.set("헤드내용", QStringLiteral("머리\r\n글"));
        // A label's bold and colour are stored apart from its text and ControlText does not show
        // them, so they are set here and checked separately after the reload.
        QLabel* name = window.control<QLabel>(u8("단가폰트명"));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
        name->setPalette(palette);

        // The snapshot is taken just before saving, so it holds exactly what the screen showed
        // when the row was written.
        QMap<QString, QString> before;
        for (const StoredSetting& setting : StoredColumns())
            before[setting.controlName()] = ControlText(window.control(setting.controlName()));
        window.SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});

        // Releasing the connection and starting a new window makes every value come back from the
        // database, not from the old window.
        ReleaseStoreConnection();
        FrmPOS_식음환경설정& again = terminal.start();
        for (const StoredSetting& setting : StoredColumns()) {
            const QString control = setting.controlName();
            if (control == u8("영수증드라이버명") || control == u8("라벨프린터"))
                continue;  // printers come from the system list
            // Appending the control name to both sides makes a failing QCOMPARE show which control
            // differs.
            QCOMPARE(ControlText(again.control(control)) + u8(" ") + control,
                     before[control] + u8(" ") + control);
        }
        QLabel* loaded = again.control<QLabel>(u8("단가폰트명"));
        QVERIFY(loaded->font().bold());
        QCOMPARE(loaded->palette().color(QPalette::WindowText), QColor(1, 2, 3));
    }

    // Only the first page is built at start-up; the others show the loaded row when they are built, by
    // a lookup or when the event loop is idle, and an edit made meanwhile stays.
    void pagesBuiltLaterShowTheLoadedRow() {
        Terminal terminal;
        FrmPOS_식음환경설정& first = terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", u8("저장된 이름"));
        terminal.set("하단내용", u8("또 오세요"));  // receipt page
        terminal.set("체크페이코", u8("1"));        // options line 45, kiosk page
        SetChecked(terminal.control("로고인쇄"), true);
        first.SaveSettings();
        // The row as saved, read directly with the key 0001/01 before the restart, becomes the
        // reference for the screen after every page is built.
        const SettingsRow stored = *loadRow(*terminal.database(), {u8("0001"), u8("01")});
        ReleaseStoreConnection();

        FrmPOS_식음환경설정& window = terminal.start();
        QStringList built;
        // Right after start-up, only 기본설정 should be built.
        for (const PageDef& page : SettingsPages())
            if (window.isBuilt(page))
                built << u8(page.name);
        QCOMPARE(built, QStringList{u8("기본설정")});
        // This edit lands on the first page before the other pages exist; the pages built later
        // must not overwrite it.
        terminal.set("매장명", u8("고치는 중"));
        QCOMPARE(terminal.text("하단내용"), u8("또 오세요"));  // built by the lookup, showing the row
        QCOMPARE(terminal.text("매장명"), u8("고치는 중"));
        // Showing the window lets the event loop run. QTRY_VERIFY keeps processing events until
        // every page is built or its timeout expires.
        window.show();
        QTRY_VERIFY(std::all_of(SettingsPages().begin(), SettingsPages().end(),
                                [&](const PageDef& page) { return window.isBuilt(page); }));
        QVERIFY(IsChecked(terminal.control("체크페이코")));
        QVERIFY(IsChecked(terminal.control("로고인쇄")));
        // What the screen should now hold: the stored row with only the edited store name changed.
        SettingsRow expected = stored;
        expected.set(u8("매장명"), u8("고치는 중"));
        const SettingsRow screen = rowFromScreen(window);
        // Each comparison goes through StoredText, with the column name appended so a failure
        // identifies the column.
        for (const QString& column : expected.columns())
            QCOMPARE(StoredText(screen.value(column)) + u8(" ") + column,
                     StoredText(expected.value(column)) + u8(" ") + column);
    }

    // Rows written by other programs, with values each read rule must cope with. A value its rule cannot
    // show keeps the control's screen value and is named in one message; the rest of the row loads.
    void loadsAwkwardRows_data() {
        // Each row gives the column to spoil, the value stored there, the control to inspect, the
        // ControlText expected after loading, and whether the column must appear in the
        // unreadable-settings message.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("named");
        QTest::newRow("NULL flag is 0") << "상단확대" << QVariant() << "상단확대"
                                        << "0" << false;
        // For 출력서버사용, only "1" ticks the box: "True", "2" and NULL all clear it, and none of them
        // is reported.
        QTest::newRow("one: True is 0") << "출력서버사용" << QVariant(u8("True")) << "체크주방서버"
                                        << "0" << false;
        QTest::newRow("one: 2 is 0") << "출력서버사용" << QVariant(u8("2")) << "체크주방서버"
                                     << "0" << false;
        QTest::newRow("one: NULL is 0") << "출력서버사용" << QVariant() << "체크주방서버"
                                        << "0" << false;
        QTest::newRow("one: 1 is 1") << "사원별정산안함" << QVariant(u8("1")) << "체크사원정산안함"
                                     << "1" << false;
        // The receipt count maps back to a check: 2 ticks it, while 1 or NULL clears it.
        QTest::newRow("two: 2 ticks") << "영수증인쇄장수" << QVariant(2) << "체크신용카드2장인쇄"
                                      << "1" << false;
        QTest::newRow("two: 1 clears") << "영수증인쇄장수" << QVariant(1) << "체크신용카드2장인쇄"
                                       << "0" << false;
        QTest::newRow("two: NULL clears") << "영수증인쇄장수" << QVariant() << "체크신용카드2장인쇄"
                                          << "0" << false;
        QTest::newRow("text NULL is empty") << "가맹점명" << QVariant() << "가맹점명"
                                            << "" << false;
        QTest::newRow("text number") << "기본준비금액" << QVariant(u8("15000")) << "기본준비금액"
                                     << "15000" << false;
        // The stored number is shown whole even though it exceeds the number box's bound.
        QTest::newRow("number beyond the box's bound")
            << "기본준비금액" << QVariant(u8("9000000")) << "기본준비금액"
            << "9000000" << false;
        // From here on, each value cannot be read by its rule, so the control keeps its screen
        // value and the column is named.
        QTest::newRow("flag abc") << "로고인쇄" << QVariant(u8("abc")) << "로고인쇄"
                                  << "0" << true;
        QTest::newRow("flag empty text") << "상단확대" << QVariant(QString()) << "상단확대"
                                         << "1" << true;
        QTest::newRow("flag 7") << "로고인쇄" << QVariant(u8("7")) << "로고인쇄"
                                << "0" << true;
        QTest::newRow("int NULL") << "계량저울로사용" << QVariant() << "체크계량저울"
                                  << "0" << true;
        // For the bold column, the label's text stays "Arial" and the NULL is reported.
        QTest::newRow("bold NULL") << "키오스크단가폰트굵게" << QVariant() << "단가폰트명"
                                   << "Arial" << true;
        QTest::newRow("integer box abc") << "대기번호시작" << QVariant(u8("abc")) << "대기번호시작"
                                         << "1" << true;
        QTest::newRow("integer box NULL") << "기본준비금액" << QVariant() << "기본준비금액"
                                          << "0" << true;
        QTest::newRow("integer box empty") << "기본준비금액" << QVariant(QString()) << "기본준비금액"
                                           << "0" << true;
    }
    void loadsAwkwardRows() {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(bool, named);
        Terminal terminal;
        {
            // A saved row first, then one column made awkward by hand, and columns before and after it
            // in every order set too: they show that the load went on.
            terminal.start();
            terminal.fillRequired();
            terminal.window->SaveSettings();
            // One update sets 매장명, 신용승인자동요청, an options line and the spoiled column together, so
            // the test can see that controls loaded before and after the spoiled one still took
            // their values.
            terminal.database()->execute(
                u8("Update 환경설정 Set 매장명 = ?, 신용승인자동요청 = '1', 기타옵션 = ?, ") + column +
                    u8(" = ?"),
                {u8("로드됨"), u8("24시 이후 마감창 띄우기 = 1\r\n"), stored});
            // Released inside the block so the start below opens a new connection and reloads the
            // changed row.
            ReleaseStoreConnection();
        }
        // Clears the boxes from the first save, so only the messages of the load are compared.
        terminal.dialogs.boxes.clear();
        FrmPOS_식음환경설정& window = terminal.start();
        QCOMPARE(ControlText(window.control(control)), shown);
        QCOMPARE(ControlText(window.control(u8("매장명"))), u8("로드됨"));
        QVERIFY(IsChecked(window.control(u8("신용승인자동요청"))));
        // Ticked by the options line "24시 이후 마감창 띄우기 = 1", which shows that the 기타옵션 text is read
        // as well.
        QVERIFY(IsChecked(window.control(u8("체크마감알림창"))));
        // When the value is named, the load shows exactly one message built from that column
        // alone; otherwise it shows none.
        QCOMPARE(terminal.dialogs.messages(),
                 named ? QStringList{UnreadableSettingsMessage({column})} : QStringList());
    }

    // NULL in every column: the rules that give NULL a meaning show it, the others keep the screen's
    // values and are named; the save then writes the screen's values for them.
    void nullInEveryColumn() {
        Terminal terminal;
        FrmPOS_식음환경설정& first = terminal.start();
        terminal.fillRequired();
        first.SaveSettings();
        QStringList sets;
        // The two key columns are left out so the row can still be found by its key.
        for (const StoredSetting& setting : StoredColumns())
            if (setting.column() != u8("매장코드") && setting.column() != u8("POSID"))
                sets << setting.column() + u8(" = NULL");
        terminal.database()->execute(u8("Update 환경설정 Set 기타옵션 = NULL, ") + sets.join(u8(", ")));
        ReleaseStoreConnection();
        terminal.dialogs.boxes.clear();

        FrmPOS_식음환경설정& window = terminal.start();
        // A window that never loaded anything supplies the screen defaults that the unreadable
        // controls are expected to keep.
        FrmPOS_식음환경설정 fresh;
        QStringList named;
        for (const StoredSetting& setting : StoredColumns()) {
            if (setting.column() == u8("매장코드") || setting.column() == u8("POSID"))
                continue;
            QWidget* control = window.control(setting.controlName());
            const ReadRule rule = setting.stored.read;
            // The check-state, bold and colour rules, and any spin box, cannot read NULL; every
            // other rule gives NULL a meaning.
            const bool unreadable = rule == ReadRule::CheckState || rule == ReadRule::Bold ||
                                    rule == ReadRule::TextColour || qobject_cast<QSpinBox*>(control);
            if (unreadable)
                named << setting.column();
            // An unreadable control keeps the fresh window's value, a readable check box shows
            // "0", and any other readable control shows empty text.
            const QString expected = unreadable ? shownValue(fresh.control(setting.controlName()), rule)
                                     : qobject_cast<QCheckBox*>(control) ? u8("0")
                                                                         : QString();
            if (setting.controlName() != u8("점서버DB종류"))  // the file decides the kind shown
                QCOMPARE(shownValue(control, rule) + u8(" ") + setting.column(),
                         expected + u8(" ") + setting.column());
        }
        // All the unreadable columns are reported together in one message, in StoredColumns order.
        QCOMPARE(terminal.dialogs.messages(), QStringList{UnreadableSettingsMessage(named)});
    }

    // A row from before the options existed, or a column another program dropped: the other columns
    // load, the missing ones are named.
    void rowWithoutOptionsColumn() {
        Terminal terminal;
        terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", QStringLiteral("옵션없음"));
        terminal.window->SaveSettings();
        // This column is dropped while the connection is still open, and 로고인쇄 after it is
        // released; both must be reported at the next start.
        terminal.database()->execute(u8("Alter Table 환경설정 Drop Column 기타옵션"));
        ReleaseStoreConnection();
        // Clears dialogs.forms before the restart, so the message list below holds only what the
        // load reports.
        terminal.dialogs.forms.clear();
        terminal.database()->execute(u8("Alter Table 환경설정 Drop Column 로고인쇄"));
        FrmPOS_식음환경설정& window = terminal.start();
        QCOMPARE(ControlText(window.control(u8("매장명"))), u8("옵션없음"));
        // The expected message names 로고인쇄 before 기타옵션.
        QCOMPARE(terminal.dialogs.messages(),
                 QStringList{UnreadableSettingsMessage({u8("로고인쇄"), u8("기타옵션")})});
        // The missing columns do not stop the window from opening on its first page.
        QCOMPARE(window.currentPage()->objectName(), u8("기본설정"));
    }

    void failedInsertKeepsTheOldRow() {
        Terminal terminal;
        terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", QStringLiteral("처음"));
        terminal.window->SaveSettings();
        QCOMPARE(terminal.rows().at(0, u8("매장명")).toString(), u8("처음"));
        // With this column gone, the Insert that names every column fails.
        terminal.database()->execute(u8("Alter Table 환경설정 Drop Column 고객카드식별문자"));
        ReleaseStoreConnection();
        // The same window stays open and the connection is reopened under it, so the next save
        // runs against the changed table.
        ConnectDatabase();
        terminal.dialogs.boxes.clear();
        terminal.set("매장명", QStringLiteral("두번째"));
        terminal.window->SaveSettings();
        QCOMPARE(terminal.dialogs.messages().size(), 1);
        // The failure message starts with CRLF and names the missing column.
        QVERIFY(terminal.dialogs.messages()[0].startsWith(u8("\r\n")));
        QVERIFY(terminal.dialogs.messages()[0].contains(u8("고객카드식별문자")));
        QVERIFY(terminal.saved().isEmpty());
        const platform::db::Recordset rows = terminal.rows();
        // The first row is still there, so the Delete that comes before the Insert did not take
        // effect.
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.at(0, u8("매장명")).toString(), u8("처음"));
    }

    // A quote in the key names only its own row.
    void quoteInTheKeyTouchesNoOtherRow() {
        // The program's key holds a single quote, so any SQL built by pasting the key in as text
        // would break or match the wrong row.
        Terminal terminal(QStringLiteral("0'01"), QStringLiteral("01"));
        terminal.database()->execute(
            u8("Insert Into 환경설정 (매장코드, POSID, 매장명) Values ('0001', '01', '이웃')"));
        // The doubled quote in the SQL literal stores the key 0'01.
        terminal.database()->execute(
            u8("Insert Into 환경설정 (매장코드, POSID, 매장명) Values ('0''01', '01', '옛것')"));
        FrmPOS_식음환경설정& window = terminal.start();
        // The load found the row of the quoted key, not the 0001 row next to it.
        QCOMPARE(ControlText(window.control(u8("매장명"))), u8("옛것"));
        terminal.fillRequired();
        terminal.set("매장코드", QStringLiteral("0'01"));
        terminal.set("매장명", QStringLiteral("새것"));
        window.SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});
        const platform::db::Recordset rows = terminal.rows();
        // Exactly two rows: the neighbour under 0001 was neither deleted nor overwritten.
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.at(0, u8("매장코드")).toString(), u8("0'01"));
        QCOMPARE(rows.at(0, u8("매장명")).toString(), u8("새것"));
        QCOMPARE(rows.at(1, u8("매장명")).toString(), u8("이웃"));
    }

    // The delete uses the store code of start-up and the POS number on the screen.
    void keysOfTheDelete() {
        Terminal terminal;
        terminal.start();
        terminal.fillRequired();
        terminal.window->SaveSettings();
        // Saving under a new store code replaces the row stored under the start-up code, leaving a
        // single row.
        terminal.set("매장코드", QStringLiteral("0002"));
        terminal.window->SaveSettings();
        platform::db::Recordset rows = terminal.rows();
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.at(0, u8("매장코드")).toString(), u8("0002"));

        // A new POS number makes the Delete match nothing, so the POS 01 row stays and a second
        // row is added.
        terminal.set("POSID", QStringLiteral("02"));
        terminal.window->SaveSettings();
        rows = terminal.rows();
        QCOMPARE(rows.rowCount(), 2);  // the row of POS 01 stays
        QCOMPARE(rows.at(1, u8("POSID")).toString(), u8("02"));
        // The configuration file now names the new POS.
        QVERIFY(readConfig().contains(u8("POSID = 02")));
    }

    // Switching the kind reconnects to the new store server before the row is written.
    void changedKindReconnects() {
        Terminal terminal;
        // The file written before start-up names an MS-SQL server at the loopback address; none
        // answers there, so start-up reports a connection failure.
        WriteLocalConfigFile({QStringLiteral("1"), QStringLiteral("0001"), QStringLiteral("01"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("MS-SQL")},
                             DatabaseKindKey::Screen);
        FrmPOS_식음환경설정& window = terminal.start();
        QCOMPARE(terminal.dialogs.messages(), QStringList{u8("서버 연결 실패")});
        terminal.fillRequired();
        // Switching to ACCESS makes the save reconnect, this time to a Jet database, before it
        // writes the row.
        terminal.set("점서버DB종류", QStringLiteral("ACCESS"));
        window.SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});
        QCOMPARE(LocalConfig.databaseKind, u8("ACCESS"));
        QVERIFY(StoreConnection() && StoreConnection()->isOpen());
        QCOMPARE(StoreConnection()->kind(), platform::db::Kind::Jet);
        QCOMPARE(terminal.rows().rowCount(), 1);

        // And back to a server that is not there: the row is not written, and the file keeps naming the
        // server that holds the row, so the next start still finds it.
        terminal.dialogs.forms.clear();
        // Switching back to the MS-SQL server fails with a different message than the start-up
        // failure, and the configuration file keeps ACCESS.
        terminal.set("점서버DB종류", QStringLiteral("MS-SQL"));
        window.SaveSettings();
        QCOMPARE(terminal.dialogs.messages(), QStringList{u8("환경설정DB 연결 실패")});
        QVERIFY(readConfig().contains(u8("DB종류 = ACCESS")));
        QCOMPARE(LocalConfig.databaseKind, u8("ACCESS"));
    }

    // A stored text longer than its box's typing limit, or a number beyond a number box's bound, is
    // shown and saved whole; typing still stops at the limit.
    void typingLimitsAreForTyping() {
        Terminal terminal;
        const QString longName =
            u8("가나다라마바사아자차카타파하가나다라마바사아자차카");  // 25 for a box of 20
        FrmPOS_식음환경설정& first = terminal.start();
        terminal.fillRequired();
        first.SaveSettings();
        // Writes a store name longer than the box allows and a number past the number box's bound
        // straight into the table.
        terminal.database()->execute(u8("Update 환경설정 Set 매장명 = ?, 기본준비금액 = '7000000'"),
                                     {longName});
        ReleaseStoreConnection();
        FrmPOS_식음환경설정& window = terminal.start();
        QCOMPARE(terminal.text("매장명"), longName);
        QCOMPARE(terminal.text("기본준비금액"), u8("7000000"));
        // Saving again unchanged writes both values back whole.
        window.SaveSettings();
        QCOMPARE(terminal.rows().at(0, u8("매장명")).toString(), longName);
        QCOMPARE(terminal.rows().at(0, u8("기본준비금액")).toString(), u8("7000000"));

        auto* box = window.control<QLineEdit>(u8("매장명"));
        box->setFocus();
        // Moves the cursor to the end without selecting, so the typed keys would be appended.
        box->end(false);
        // The text is already past the limit, so none of these keys is accepted.
        QTest::keyClicks(box, u8("xyz"));
        QCOMPARE(box->text(), longName);  // no longer than it was
        // Selecting all and deleting leaves an empty box. Then 25 typed characters stop at 20,
        // which shows the limit still applies to typing.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString(25, u'x'));
        QCOMPARE(box->text(), QString(20, u'x'));
    }

    // A Windows system colour in a kiosk font colour column is shown as its colour and written back as
    // the same number; a colour the user changes is written as its RGB value.
    void systemColoursKeepTheirNumber() {
        Terminal terminal;
        FrmPOS_식음환경설정& first = terminal.start();
        terminal.fillRequired();
        first.SaveSettings();
        // Both colour columns get the same system colour number.
        terminal.database()->execute(u8(
            "Update 환경설정 Set 키오스크상품명폰트색깔 = -2147483634, 키오스크단가폰트색깔 = -2147483634"));
        ReleaseStoreConnection();
        FrmPOS_식음환경설정& window = terminal.start();
        // The system colour is expected to show as white.
        QCOMPARE(window.control(u8("상품명폰트명"))->palette().color(QPalette::WindowText),
                 QColor(255, 255, 255));
        // A system colour number is readable, so nothing is reported.
        QVERIFY(terminal.dialogs.messages().isEmpty());
        QLabel* price = window.control<QLabel>(u8("단가폰트명"));
        QPalette red = price->palette();
        red.setColor(QPalette::WindowText, QColor(255, 0, 0));
        // Only the price colour changes; the product-name colour keeps its system number.
        price->setPalette(red);
        window.SaveSettings();
        QCOMPARE(terminal.rows().at(0, u8("키오스크상품명폰트색깔")).toString(), u8("-2147483634"));
        // Red is written as 255, so red sits in the low byte: 255, 0, 0 packs to 0x0000FF.
        QCOMPARE(terminal.rows().at(0, u8("키오스크단가폰트색깔")).toString(), u8("255"));
    }

    // After a save the program holds the key it wrote: one row per POS however often the store code
    // changes, and a row already stored under the screen's key is replaced, not a failure.
    void oneRowPerPos() {
        Terminal terminal;
        // Two rows are there before start-up: one under 0003/01 and one for another POS, under
        // 0002/02.
        terminal.database()->execute(
            u8("Insert Into 환경설정 (매장코드, POSID, 매장명) Values ('0003', '01', '먼저 있던 행')"));
        terminal.database()->execute(
            u8("Insert Into 환경설정 (매장코드, POSID, 매장명) Values ('0002', '02', '다른 POS')"));
        FrmPOS_식음환경설정& window = terminal.start();
        terminal.fillRequired();
        // Lists each row as store/POS followed by the store name, in the order terminal.rows()
        // returns them.
        const auto keys = [&] {
            QStringList found;
            const platform::db::Recordset rows = terminal.rows();
            for (int row = 0; row < rows.rowCount(); ++row)
                found << rows.at(row, u8("매장코드")).toString() + u8("/") +
                             rows.at(row, u8("POSID")).toString() + u8(" ") +
                             rows.at(row, u8("매장명")).toString();
            return found;
        };
        terminal.set("매장명", u8("화면"));
        // The first save writes the screen's row under 0001/01.
        window.SaveSettings();
        terminal.set("매장코드", u8("0002"));
        // Saving twice under 0002 moves the row from 0001 to 0002/01. The second save replaces
        // that row instead of adding a duplicate.
        window.SaveSettings();
        window.SaveSettings();
        QCOMPARE(keys(),
                 (QStringList{u8("0002/01 화면"), u8("0002/02 다른 POS"), u8("0003/01 먼저 있던 행")}));
        // The row already stored under 0003/01 is replaced, and the 0002/01 row is removed with
        // it.
        terminal.set("매장코드", u8("0003"));
        window.SaveSettings();
        QCOMPARE(keys(), (QStringList{u8("0002/02 다른 POS"), u8("0003/01 화면")}));
        // All four saves report success, including the one that replaced the row that was there
        // before.
        QCOMPARE(terminal.saved().size(), 4);
        QCOMPARE(terminal.saved().filter(u8("저장 되었습니다")).size(), 4);
        QCOMPARE(LocalConfig.storeCode, u8("0003"));
    }

    // With the kind and the address as they were, a save keeps the open connection, which already is
    // the one the file names; a changed address with the kind unchanged sends the row to the server the
    // file now names.
    void saveUsesTheServerTheFileNames() {
        // The recording records the connection strings opened and the SQL sent while it exists.
        platform::db::Recording server;
        Terminal terminal;
        WriteLocalConfigFile({QStringLiteral("1"), QStringLiteral("0001"), QStringLiteral("01"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("MS-SQL")},
                             DatabaseKindKey::Screen);
        FrmPOS_식음환경설정& window = terminal.start();
        QVERIFY(terminal.dialogs.messages().isEmpty());
        terminal.fillRequired();
        terminal.set("점서버DB종류", u8("MS-SQL"));
        // Kept to prove that the next two saves reuse this very connection object.
        const platform::db::Connection* before = StoreConnection();
        const qsizetype opened = server.connectionStrings().size();
        window.SaveSettings();
        window.SaveSettings();
        QCOMPARE(terminal.saved(), QStringList(2, u8("환경설정이 저장 되었습니다.")));
        // No connection string was added, so neither save opened a new connection.
        QCOMPARE(server.connectionStrings().size(), opened);
        QCOMPARE(StoreConnection(), before);

        terminal.dialogs.boxes.clear();
        terminal.set("점서버IP", u8("127.0.0.2"));
        // Clears the recorded statements, so only the SQL of the next save is counted.
        server.clearStatements();
        window.SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});
        // The new connection string carries the changed address with port 1433. On failure, every
        // connection string is printed.
        QVERIFY2(server.connectionStrings().last().contains(u8("SERVER=127.0.0.2,1433;")),
                 qPrintable(server.connectionStrings().join(u8(" | "))));
        // The history table is made on the new server too; no row was there to keep.
        const QStringList sent = server.sql();
        // Six statements in order: create the history table, begin a transaction, select the
        // existing row, delete it, insert the new one, commit.
        QCOMPARE(sent.size(), 6);
        QCOMPARE(sent[0], HistoryTableStatement(platform::db::Kind::SqlServer));
        QCOMPARE(sent[1], u8("BeginTrans"));
        QCOMPARE(sent[2], u8("Select * From 환경설정 Where 매장코드 = ? and POSID = ?"));
        QCOMPARE(sent[3], u8("Delete From 환경설정 Where 매장코드 = ? and POSID = ?"));
        QVERIFY(sent[4].startsWith(u8("Insert Into 환경설정 (")));
        QCOMPARE(sent[5], u8("CommitTrans"));
        // LocalConfig follows the address the save used.
        QCOMPARE(LocalConfig.serverAddress, u8("127.0.0.2"));
    }

    // A configuration file that cannot be written stops the save with its message: no row is written,
    // nothing claims success.
    void failedConfigWriteStopsTheSave_data() {
        // Three ways to make the configuration file unwritable: a folder where the file should be,
        // a read-only file, and a read-only program folder.
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("a folder in the file's place") << "folder";
        QTest::newRow("read-only file") << "read-only file";
        QTest::newRow("read-only program folder") << "read-only folder";
    }
    void failedConfigWriteStopsTheSave() {
        QFETCH(QString, obstacle);
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        terminal.fillRequired();
        terminal.set("사업자번호", u8("9876543210"));  // the file must change
        QFile config(LocalConfigPath());
        if (obstacle == u8("folder")) {
            // Replaces the file with a folder of the same name, so writing the file must fail.
            QVERIFY(config.remove());
            QVERIFY(QDir().mkdir(LocalConfigPath()));
        } else if (obstacle == u8("read-only file")) {
            // Owner and others may read the file but no one may write it.
            QVERIFY(config.setPermissions(QFile::ReadOwner | QFile::ReadOther));
        }
        // Remembers the file's contents to prove later that the failed save left them alone. With
        // a folder in its place, opening fails and the snapshot is empty.
        const QByteArray before = config.open(QIODevice::ReadOnly) ? config.readAll() : QByteArray();
        config.close();

        // Root writes read-only files and folders: the save then runs in a child that is not root.
        SaveOutcome outcome{};
        const auto save = [&](SaveOutcome& seen) {
            // Set inside the lambda, so when running as root the folder is made read-only in the
            // child that performs the save.
            if (obstacle == u8("read-only folder"))
                QFile::setPermissions(terminal.folder.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                                  QFile::ReadOther | QFile::ExeOther);
            // The group is dropped before the user, because after setuid the process may no longer
            // change its group. If either call fails, the lambda returns and ran stays false.
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                return;
            terminal.dialogs.boxes.clear();
            window.SaveSettings();
            const QStringList messages = terminal.dialogs.messages();
            seen.ran = true;
            seen.messages = int(messages.size());
            seen.namesTheFile = messages.size() == 1 && messages[0].startsWith(u8("\r\n")) &&
                                messages[0].contains(u8("환경설정.CFG"));
            seen.saved = !terminal.saved().isEmpty();
        };
        // As root, the folder is handed to nobody so the unprivileged child can use it, then
        // handed back to root once the child has finished.
        if (::geteuid() == 0) {
            giveTo(terminal.folder.path(), kNobody);
            QVERIFY(RunInChild(save, outcome));
            giveTo(terminal.folder.path(), 0);
        } else {
            save(outcome);
        }
        // Restores owner read, write and search on the folder, whichever obstacle was used, before
        // the row and file checks run.
        QFile::setPermissions(terminal.folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(outcome.ran);
        QCOMPARE(outcome.messages, 1);
        QVERIFY(outcome.namesTheFile);
        QVERIFY(!outcome.saved);
        QCOMPARE(terminal.rows().rowCount(), 0);
        // With a folder in the file's place there is no file to compare.
        if (obstacle != u8("folder")) {
            QVERIFY(config.open(QIODevice::ReadOnly));
            QCOMPARE(config.readAll(), before);
        }
    }

    // Another program holding the store database: the save waits a bounded time, says the database is
    // busy, and leaves the row and the configuration file as they were.
    void busyDatabase_data() {
        // Each row gives the SQL another sqlite3 process runs to hold the database, and the
        // message prefixes the save must show.
        QTest::addColumn<QString>("lock");
        QTest::addColumn<QStringList>("messages");
        const QString busy = u8("데이터베이스를 다른 프로그램이 사용하고 있습니다.");
        // Held exclusively it keeps even a read out; the save keeps its open connection, so the row's
        // write is what meets the lock.
        QTest::newRow("exclusive") << "BEGIN EXCLUSIVE;" << QStringList{u8("\r\n") + busy};
        // An IMMEDIATE transaction that has written holds the write lock, while readers still get
        // through.
        QTest::newRow("writing") << "BEGIN IMMEDIATE; Update 환경설정 Set 매장명 = 매장명;"
                                 << QStringList{u8("\r\n") + busy};
    }
    void busyDatabase() {
        QFETCH(QString, lock);
        QFETCH(QStringList, messages);
        // Without the sqlite3 program there is no second process to hold the lock.
        if (QStandardPaths::findExecutable(u8("sqlite3")).isEmpty())
            QSKIP("the sqlite3 program is missing (scripts/setup installs it)");
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", u8("처음"));
        window.SaveSettings();
        // The configuration after the successful first save; the blocked save must leave it
        // exactly as it is.
        const QString config = readConfig();
        terminal.dialogs.boxes.clear();

        // The other process opens the working database file itself and runs the locking SQL.
        OtherProgram other(terminal.folder.filePath(kWorkingFile), lock);
        QVERIFY2(other.holding(), qPrintable(other.why()));
        {
            HangGuard guard(other.pid());
            terminal.set("매장명", u8("두번째"));
            // The store code changes too, so a save that got past the lock would have changed the
            // configuration file and LocalConfig.
            terminal.set("매장코드", u8("0009"));
            window.SaveSettings();
        }
        QVERIFY(other.release());
        const QStringList shown = terminal.dialogs.messages();
        QCOMPARE(shown.size(), messages.size());
        // Only the start of each message is fixed; the text after it may vary.
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(shown[i].startsWith(messages[i]), qPrintable(shown[i]));
        QVERIFY(terminal.saved().isEmpty());
        const platform::db::Recordset rows = terminal.rows();
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.at(0, u8("매장코드")).toString(), u8("0001"));
        QCOMPARE(rows.at(0, u8("매장명")).toString(), u8("처음"));
        // The configuration file and LocalConfig still hold the first save, so nothing of the
        // blocked save reached them.
        QCOMPARE(readConfig(), config);
        QCOMPARE(LocalConfig.storeCode, u8("0001"));
        // After the contested save, the database is expected to pass SQLite's integrity check.
        QCOMPARE(terminal.database()->query(u8("PRAGMA integrity_check")).at(0, 0).toString(), u8("ok"));
    }

private:
    static QString readConfig() {
        // Decodes the file as CP949, and returns an empty string when the file cannot be opened.
        QFile file(LocalConfigPath());
        return file.open(QIODevice::ReadOnly) ? platform::text::fromCp949(file.readAll()) : QString();
    }
};

// QTEST_MAIN supplies main() and runs every test slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSettingsRow)
#include "test_settings_row.moc"
