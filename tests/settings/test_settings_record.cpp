/*
 * Checks how the settings screen writes and reads its single row per store code and POS. The tests
 * cover the field checks, the stored form of each write rule, a full round trip, awkward rows left
 * by other programs, failed inserts, quotes in keys, which row a save removes, and reconnecting
 * when the database kind changes. Terminal copies the shipped database to the working file and
 * writes a configuration file, and start builds the screen and runs Form_Load. Each check reads
 * the file through its own connection and reads what the screen said from the recording dialogs.
 * Tests that reload or change the schema release the store connection first.
 */
#include "platform/db/connection.h"
#include "platform/text/cp949.h"
#include "settings/controls.h"
#include "settings/local_config.h"
#include "settings/settings_record.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <memory>

namespace {

// The reference file is copied onto the working file, so each Terminal starts from the shipped
// contents, and everything the program writes lands in the working copy.
const QString kWorking = QStringLiteral("브렐포스식음.MDB");
const QString kReference = QStringLiteral("브렐포스식음원본.MDB");

// A terminal with the shipped database and a configuration file, started like the program starts.
struct Terminal {
    ProgramFolderFixture folder;
    RecordingDialogs dialogs;
    std::unique_ptr<FrmPOS_식음환경설정> window;

    // The default keys are the same ones fillRequired types, so a save writes the row the start-up
    // configuration points at.
    explicit Terminal(const QString& storeCode = QStringLiteral("0001"),
                      const QString& posId = QStringLiteral("01")) {
        folder.addShippedFile(kReference);
        WriteLocalConfigFile({QStringLiteral("1234567890"), storeCode, posId, QStringLiteral("127.0.0.1"),
                              QStringLiteral("ACCESS")},
                             DatabaseKindKey::Screen);
        // The working file is copied from the reference after the configuration is written, so
        // nothing left by earlier tests remains.
        QFile::copy(folder.filePath(kReference), folder.filePath(kWorking));
    }
    // The screen goes before the store connection is released.
    ~Terminal() {
        window.reset();
        ReleaseStoreConnection();
    }
    // Each call replaces the screen, destroying the earlier one, and loads the new screen the same
    // way the program does.
    FrmPOS_식음환경설정& start() {
        window = std::make_unique<FrmPOS_식음환경설정>();
        window->Form_Load();
        return *window;
    }
    // A connection of the test's own to the working file, to look at what the program wrote.
    std::unique_ptr<platform::db::Connection> database() const {
        // A new connection on each call, apart from the program's own store connection, so a check
        // never depends on that connection's state.
        auto connection = std::make_unique<platform::db::Connection>();
        connection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                         folder.filePath(kWorking) + QStringLiteral(";"));
        return connection;
    }
    // Ordered by store code and POS, so at(0) and at(1) name predictable rows when a test holds
    // two.
    platform::db::Recordset rows(const QString& where = QString(), const QVariantList& params = {}) const {
        return database()->query(
            QStringLiteral("Select * From 환경설정 ") + where + QStringLiteral(" Order By 매장코드, POSID"),
            params);
    }
    // Controls are found by their UTF-8 object name. set and text go through SetControlText and
    // ControlText, the same helpers the program's tests use everywhere.
    QWidget* control(const char* name) const { return window->control(QString::fromUtf8(name)); }
    void set(const char* name, const QString& text) const { SetControlText(control(name), text); }
    QString text(const char* name) const { return ControlText(control(name)); }
    // The fields the save insists on.
    void fillRequired() const {
        set("매장코드", QStringLiteral("0001"));
        set("POSID", QStringLiteral("01"));
        set("포스타입", QStringLiteral("후불형"));
        set("밴사종류", QStringLiteral("KCP"));
        set("사업자번호", QStringLiteral("1234567890"));
        set("단말기번호", QStringLiteral("T100"));
        set("가맹점주소", QStringLiteral("서울시 종로구"));
        set("매장전화", QStringLiteral("02-123-4567"));
        set("점서버IP", QStringLiteral("127.0.0.1"));
    }
    // The text of every message box recorded so far, used to find the save's confirmation among
    // them.
    QStringList saved() const {
        QStringList texts;
        for (const auto& box : dialogs.boxes)
            texts << box.text;
        return texts;
    }
};

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

class TestSettingsRecord : public QObject {
    Q_OBJECT
private slots:
    // The column list comes from the database schema. Each read entry must name an existing
    // control and column, and so must each write entry. A write entry may lack either, and only
    // the names it has are checked.
    void tablesNameRealControlsAndColumns() {
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        const platform::db::Recordset columns =
            terminal.database()->columns({}, {}, QStringLiteral("환경설정"));
        QStringList known;
        for (int row = 0; row < columns.rowCount(); ++row)
            known << columns.at(row, QStringLiteral("COLUMN_NAME")).toString();
        // 142 read and 152 write entries; the history export writes one line per read column.
        QCOMPARE(SettingsReadColumns().size(), size_t(142));
        QCOMPARE(SettingsWriteColumns().size(), size_t(152));
        for (const ReadColumn& column : SettingsReadColumns()) {
            QVERIFY2(window.control(u8(column.control)), column.control);
            QVERIFY2(known.contains(u8(column.column)), column.column);
        }
        for (const WriteColumn& column : SettingsWriteColumns()) {
            if (column.control)
                QVERIFY2(window.control(u8(column.control)), column.control);
            if (column.column)
                QVERIFY2(known.contains(u8(column.column)), column.column);
        }
    }

    // Each row empties or spoils one field after fillRequired, so the save stops on that field
    // alone. Four spaces have the right length, yet they still fail the four-digit check.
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
        QTest::newRow("spaces store code") << "매장코드"
                                           << "    "
                                           << "매장코드는 4자리로 입력해야 합니다."
                                           << "매장코드 입력";
        QTest::newRow("no pos") << "POSID"
                                << ""
                                << "POSID는 반드시 입력해야 합니다."
                                << "POSID 입력";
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
        terminal.fillRequired();
        // The field name is turned back to UTF-8 bytes, because set takes a C string.
        terminal.set(field.toUtf8().constData(), value);
        terminal.window->SaveSettings();
        // One information box with the expected text and title, and no row written.
        QCOMPARE(terminal.dialogs.boxes.size(), 1);
        QCOMPARE(terminal.dialogs.boxes[0].text, text);
        QCOMPARE(terminal.dialogs.boxes[0].title, title);
        QCOMPARE(terminal.dialogs.boxes[0].icon, platform::ui::MessageIcon::Information);
        QCOMPARE(terminal.rows().rowCount(), 0);
    }

    void accessNeedsLoopback() {
        Terminal terminal;
        terminal.start();
        terminal.fillRequired();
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
        // Control (1) writes column 02 as the two-digit 07. Column 01 holds 20 and column 03 stays
        // empty.
        terminal.set("전자저울시작코드(1)", QStringLiteral("7"));
        terminal.set("핀", QStringLiteral("  "));
        // Ticking this box stores 2 in 영수증인쇄장수, the same value the load turns back into a tick.
        SetChecked(terminal.control("체크신용카드2장인쇄"), true);
        // TABs are dropped and the trailing CR LF is trimmed in the stored text. The box itself
        // loses the TABs but keeps its CR LF.
        terminal.set("헤드내용", QStringLiteral("\t품명\t단가\r\n---\r\n"));
        terminal.set("프린터종류", QStringLiteral(" tm-t88 "));
        terminal.set("매장명", QStringLiteral("  브렐 분식  "));
        terminal.set("동영상주소", QStringLiteral("  http://127.0.0.1/v.mp4 "));
        // Unlike 동영상주소, this one is stored with its spaces.
        terminal.set("키오스크동영상", QStringLiteral("  raw  "));
        terminal.window->SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});
        QCOMPARE(terminal.dialogs.boxes[0].title, u8("환경설정 저장"));

        const platform::db::Recordset row = terminal.rows();
        QCOMPARE(row.rowCount(), 1);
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
        // These two codes are stored although no control in the test sets them.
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
        // This flag is stored as the word False, not as 0.
        QCOMPARE(at("키오스크상품명폰트굵게").toString(), u8("False"));
        QCOMPARE(at("키오스크상품명폰트색깔").toInt(), 0);
        QCOMPARE(at("기본준비금액").toString(), u8("0"));
        // The options column is the screen's ExtendedOptionsText, with one CR LF per options line,
        // 85 in all.
        QCOMPARE(at("기타옵션").toString(), terminal.window->ExtendedOptionsText);
        QCOMPARE(at("기타옵션").toString().count(u8("\r\n")), 85);
    }

    // Everything the screen holds comes back from the row as it was.
    void roundTrip() {
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        terminal.fillRequired();
        int n = 0;
        for (const ReadColumn& column : SettingsReadColumns()) {
            QWidget* control = window.control(u8(column.control));
            ++n;
            if (qobject_cast<QCheckBox*>(control))
                SetChecked(control, !IsChecked(control));
            else if (auto* spin = qobject_cast<QSpinBox*>(control))
                spin->setValue(spin->minimum() + n);
            else if (qobject_cast<QLineEdit*>(control) && qobject_cast<QLineEdit*>(control)->validator())
                SetControlText(control, QStringLiteral("%1").arg(n % 90 + 10));
            else if (qobject_cast<QLabel*>(control) && QString::fromUtf8(column.control).endsWith(u8("크기")))
                SetControlText(control, QStringLiteral("1%1").arg(n % 9));
            else if (column.rule == ReadRule::Text || column.rule == ReadRule::Caption)
                SetControlText(control, QStringLiteral("값%1").arg(n));
        }
        // The pair that excludes each other keeps one ticked.
        SetChecked(window.control(u8("승인데몬연동")), true);
        // The loop scrambled the keys, the kind and the IP. They are set back so the save passes
        // its checks, including ACCESS with 127.0.0.1.
        terminal.set("매장코드", QStringLiteral("0001"));
        terminal.set("POSID", QStringLiteral("01"));
        terminal.set("점서버DB종류", QStringLiteral("ACCESS"));
        terminal.set("점서버IP", QStringLiteral("127.0.0.1"));
        terminal.set("헤드내용", QStringLiteral("머리\r\n글"));
        // Bold and a colour on 단가폰트명 are set so the reload can be checked for font and palette,
        // not only text.
        QLabel* name = window.control<QLabel>(u8("단가폰트명"));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
        name->setPalette(palette);

        // The snapshot is the text of each control after every change above, taken before the
        // save.
        QMap<QString, QString> before;
        for (const ReadColumn& column : SettingsReadColumns())
            before[u8(column.control)] = ControlText(window.control(u8(column.control)));
        window.SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});

        // Released so the second start loads the screen anew from the file instead of reusing the
        // open connection.
        ReleaseStoreConnection();
        FrmPOS_식음환경설정& again = terminal.start();
        for (const ReadColumn& column : SettingsReadColumns()) {
            const QString control = u8(column.control);
            // These controls list the system's printers, so a stored name that is not present
            // cannot show.
            if (control == u8("영수증드라이버명") || control == u8("라벨프린터"))
                continue;  // printers come from the system list
            // The control name is added to both sides, so a failing comparison says which control
            // differs.
            QCOMPARE(ControlText(again.control(control)) + u8(" ") + control,
                     before[control] + u8(" ") + control);
        }
        QLabel* loaded = again.control<QLabel>(u8("단가폰트명"));
        QVERIFY(loaded->font().bold());
        QCOMPARE(loaded->palette().color(QPalette::WindowText), QColor(1, 2, 3));
    }

    // Rows written by other programs, with values each read rule must cope with.
    void loadsAwkwardRows_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("loadGoesOn");
        QTest::newRow("NULL flag is 0") << "상단확대" << QVariant() << "상단확대"
                                        << "0" << true;
        QTest::newRow("one: True is 0") << "출력서버사용" << QVariant(u8("True")) << "체크주방서버"
                                        << "0" << true;
        QTest::newRow("one: 2 is 0") << "출력서버사용" << QVariant(u8("2")) << "체크주방서버"
                                     << "0" << true;
        QTest::newRow("one: NULL is 0") << "출력서버사용" << QVariant() << "체크주방서버"
                                        << "0" << true;
        QTest::newRow("one: 1 is 1") << "사원별정산안함" << QVariant(u8("1")) << "체크사원정산안함"
                                     << "1" << true;
        QTest::newRow("two: 2 ticks") << "영수증인쇄장수" << QVariant(2) << "체크신용카드2장인쇄"
                                      << "1" << true;
        QTest::newRow("two: 1 clears") << "영수증인쇄장수" << QVariant(1) << "체크신용카드2장인쇄"
                                       << "0" << true;
        QTest::newRow("two: NULL clears") << "영수증인쇄장수" << QVariant() << "체크신용카드2장인쇄"
                                          << "0" << true;
        QTest::newRow("flag abc stops") << "로고인쇄" << QVariant(u8("abc")) << "로고인쇄"
                                        << "0" << false;
        QTest::newRow("flag 7 stops") << "로고인쇄" << QVariant(u8("7")) << "로고인쇄"
                                      << "0" << false;
        QTest::newRow("int NULL stops") << "계량저울로사용" << QVariant() << "체크계량저울"
                                        << "0" << false;
        QTest::newRow("text NULL is empty") << "가맹점명" << QVariant() << "가맹점명"
                                            << "" << true;
        // The bold column is NULL, and the size label still shows 18 when the load stops.
        QTest::newRow("bold NULL stops") << "키오스크단가폰트굵게" << QVariant() << "단가폰트크기"
                                         << "18" << false;
        QTest::newRow("integer box abc stops") << "대기번호시작" << QVariant(u8("abc")) << "대기번호시작"
                                               << "1" << false;
        QTest::newRow("text number") << "기본준비금액" << QVariant(u8("15000")) << "기본준비금액"
                                     << "15000" << true;
    }
    void loadsAwkwardRows() {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(bool, loadGoesOn);
        Terminal terminal;
        {
            // A saved row first, then one column made awkward by hand. The last column the load reads
            // is set too: it shows whether the load went on to the end.
            terminal.start();
            terminal.fillRequired();
            terminal.window->SaveSettings();
            // 매장명 marks that the row was read, and 신용승인자동요청, the last column the load reads, is
            // ticked only if the load ran through.
            terminal.database()->execute(
                u8("Update 환경설정 Set 매장명 = ?, 신용승인자동요청 = '1', ") + column + u8(" = ?"),
                {u8("로드됨"), stored});
            // Released so the next start reads the edited row with a fresh connection.
            ReleaseStoreConnection();
        }
        FrmPOS_식음환경설정& window = terminal.start();
        QCOMPARE(ControlText(window.control(control)), shown);
        QCOMPARE(ControlText(window.control(u8("매장명"))), u8("로드됨"));
        QCOMPARE(IsChecked(window.control(u8("신용승인자동요청"))), loadGoesOn);
        // A stopped load reports nothing to the user.
        QVERIFY(terminal.dialogs.messages().isEmpty());  // the load never talks
    }

    // A row from before the options existed: the columns load, the options' absence is reported.
    void rowWithoutOptionsColumn() {
        Terminal terminal;
        terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", QStringLiteral("옵션없음"));
        terminal.window->SaveSettings();
        // The saved row loses its options column, as a row written before the options existed
        // would lack it.
        terminal.database()->execute(u8("Alter Table 환경설정 Drop Column 기타옵션"));
        ReleaseStoreConnection();
        // Cleared so only the messages of the second load are counted.
        terminal.dialogs.forms.clear();
        FrmPOS_식음환경설정& window = terminal.start();
        QCOMPARE(ControlText(window.control(u8("매장명"))), u8("옵션없음"));
        // One message, starting with a blank line, reports the missing options, while the columns
        // still load.
        QCOMPARE(terminal.dialogs.messages().size(), 1);
        QVERIFY(terminal.dialogs.messages()[0].startsWith(u8("\r\n")));
        // After the report the screen opens on its 기본설정 page.
        QCOMPARE(window.currentPage()->objectName(), u8("기본설정"));
    }

    void failedInsertKeepsTheOldRow() {
        Terminal terminal;
        terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", QStringLiteral("처음"));
        terminal.window->SaveSettings();
        QCOMPARE(terminal.rows().at(0, u8("매장명")).toString(), u8("처음"));
        // Dropping a column the insert writes makes the next save fail after its checks pass.
        terminal.database()->execute(u8("Alter Table 환경설정 Drop Column 고객카드식별문자"));
        ReleaseStoreConnection();
        ConnectDatabase();
        // Cleared so only the failing save's messages are counted.
        terminal.dialogs.boxes.clear();
        terminal.set("매장명", QStringLiteral("두번째"));
        terminal.window->SaveSettings();
        QCOMPARE(terminal.dialogs.messages().size(), 1);
        QVERIFY(terminal.dialogs.messages()[0].startsWith(u8("\r\n")));
        // The error names the missing column, and no success box appears.
        QVERIFY(terminal.dialogs.messages()[0].contains(u8("고객카드식별문자")));
        QVERIFY(terminal.saved().isEmpty());
        const platform::db::Recordset rows = terminal.rows();
        // The row the save was replacing is still there, unchanged, after the failed insert.
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.at(0, u8("매장명")).toString(), u8("처음"));
    }

    // A quote in the key names only its own row.
    void quoteInTheKeyTouchesNoOtherRow() {
        // The store code holds a single quote, in both the configuration and the screen.
        Terminal terminal(QStringLiteral("0'01"), QStringLiteral("01"));
        terminal.database()->execute(
            u8("Insert Into 환경설정 (매장코드, POSID, 매장명) Values ('0001', '01', '이웃')"));
        terminal.database()->execute(
            u8("Insert Into 환경설정 (매장코드, POSID, 매장명) Values ('0''01', '01', '옛것')"));
        FrmPOS_식음환경설정& window = terminal.start();
        // The load finds the quoted store's row and not the neighbour's.
        QCOMPARE(ControlText(window.control(u8("매장명"))), u8("옛것"));
        terminal.fillRequired();
        terminal.set("매장코드", QStringLiteral("0'01"));
        terminal.set("매장명", QStringLiteral("새것"));
        window.SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});
        const platform::db::Recordset rows = terminal.rows();
        // The save replaced only its own row. The neighbour keeps 이웃.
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
        // Writes 0001/01. Changing the store code to 0002 and saving removes 0001/01, the start-up
        // store code with the POS on the screen, and writes 0002/01, leaving one row.
        terminal.window->SaveSettings();
        terminal.set("매장코드", QStringLiteral("0002"));
        terminal.window->SaveSettings();
        platform::db::Recordset rows = terminal.rows();
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.at(0, u8("매장코드")).toString(), u8("0002"));

        // With POS 02 the removal looks for 0001/02, finds nothing, and adds 0002/02, so 0002/01
        // stays.
        terminal.set("POSID", QStringLiteral("02"));
        terminal.window->SaveSettings();
        rows = terminal.rows();
        QCOMPARE(rows.rowCount(), 2);  // the row of POS 01 stays
        QCOMPARE(rows.at(1, u8("POSID")).toString(), u8("02"));
        // The save also writes the new POS into the configuration file.
        QVERIFY(readConfig().contains(u8("POSID = 02")));
    }

    // Switching the kind reconnects to the new store server before the row is written.
    void changedKindReconnects() {
        Terminal terminal;
        // The configuration is rewritten to MS-SQL after Terminal set it up, so the load tries a
        // server that cannot be reached and says so.
        WriteLocalConfigFile({QStringLiteral("1"), QStringLiteral("0001"), QStringLiteral("01"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("MS-SQL")},
                             DatabaseKindKey::Screen);
        FrmPOS_식음환경설정& window = terminal.start();
        QCOMPARE(terminal.dialogs.messages(), QStringList{u8("서버 연결 실패")});
        terminal.fillRequired();
        // Saving with ACCESS rewrites the configuration, reconnects on the working file and only
        // then writes the row.
        terminal.set("점서버DB종류", QStringLiteral("ACCESS"));
        window.SaveSettings();
        QCOMPARE(terminal.saved(), QStringList{u8("환경설정이 저장 되었습니다.")});
        QCOMPARE(LocalConfig.databaseKind, u8("ACCESS"));
        QVERIFY(StoreConnection() && StoreConnection()->isOpen());
        QCOMPARE(StoreConnection()->kind(), platform::db::Kind::Jet);
        QCOMPARE(terminal.rows().rowCount(), 1);

        // And back to a server that is not there: the file changes, the row is not written.
        terminal.dialogs.forms.clear();
        // Back to MS-SQL: the configuration file changes, the connection fails, and no row is
        // written.
        terminal.set("점서버DB종류", QStringLiteral("MS-SQL"));
        window.SaveSettings();
        QCOMPARE(terminal.dialogs.messages(), QStringList{u8("환경설정DB 연결 실패")});
        QVERIFY(readConfig().contains(u8("DB종류 = MS-SQL")));
    }

private:
    // The configuration file is read as CP949. If it cannot be opened the result is empty, so the
    // contains checks fail instead of stopping the run.
    static QString readConfig() {
        QFile file(LocalConfigPath());
        return file.open(QIODevice::ReadOnly) ? platform::text::fromCp949(file.readAll()) : QString();
    }
};

QTEST_MAIN(TestSettingsRecord)
#include "test_settings_record.moc"
