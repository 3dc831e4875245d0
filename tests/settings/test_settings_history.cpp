/*
 * Checks the settings screen's version history: each save keeps the row it replaces as a settings
 * text, the newest fifty per store and POS, and a history window lists versions, restores one,
 * exports and imports the screen as a file, and copies the screen to another POS's row. Each test
 * starts a Terminal, fills the fields the save insists on and saves, then reads entries back
 * through historyOf. withHistoryWindow drives the window by hooking the terminal's modal handler
 * for the length of one button click. Kept texts are parsed with ParseSettingsText and compared
 * column by column as text through textsOf.
 */
#include "platform/db/connection.h"
#include "settings/history_window.h"
#include "settings/page_table.h"
#include "settings/setting_values.h"
#include "settings/settings_history.h"
#include "settings/settings_row.h"
#include "settings/settings_text.h"
#include "support/settings_terminal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSysInfo>
#include <QTableWidget>
#include <QTest>

namespace {

// Every control, column and message name in these tests is a UTF-8 literal, so each one goes
// through this before reaching Qt.
QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// A fixed clock value set on the folder fixture, so a save's history entry carries a known time
// that can be compared as text.
const QDateTime kMorning(QDate(2026, 12, 1), QTime(9, 30, 0));

// The values of a row as their text forms, to compare rows whatever types the database gave.
QMap<QString, QString> textsOf(const SettingsRow& row) {
    QMap<QString, QString> texts;
    // StoredText turns each value into one text form, so a column read back as a number and the
    // same column parsed from a history text still compare equal.
    for (const QString& column : row.columns())
        texts.insert(column, StoredText(row.value(column)));
    return texts;
}

// Gives every setting of the screen, column and options line, a value other than a fresh screen's.
void changeEverySetting(FrmPOS_식음환경설정& window) {
    // n counts the settings changed so far, starting at 1, which makes each new value differ from
    // its neighbours' values and from the fresh screen's; the 3rd setting, for example, gets the
    // colour (3, 252, 7) or the text 값 3 followed by a TAB, '=' and a backslash.
    int n = 0;
    const auto change = [&](const StoredSetting& setting) {
        QWidget* control = window.control(setting.controlName());
        ++n;
        auto* label = qobject_cast<QLabel*>(control);
        // Settings whose stored value comes from the font or palette are changed there and return
        // early, because changing their text would not alter what gets stored.
        switch (setting.stored.read) {
        case ReadRule::Bold: {
            QFont font = control->font();
            // Flipping bold, rather than setting it, is a change whatever the control started
            // with.
            font.setBold(!font.bold());
            control->setFont(font);
            return;
        }
        case ReadRule::TextColour:
        case ReadRule::Background: {
            QPalette palette = control->palette();
            palette.setColor(
                setting.stored.read == ReadRule::Background ? QPalette::Window : QPalette::WindowText,
                QColor(n, 255 - n, 7));
            control->setPalette(palette);
            return;
        }
        default: break;
        }
        // Checkboxes are toggled and spin boxes are moved off their minimum. Boxes with a
        // validator get a two-digit number from 10 to 99 so the validator accepts it: n = 95 gives
        // 95 % 90 + 10 = 15. Labels named …크기 get a decimal size: n = 12 gives "13.5".
        if (qobject_cast<QCheckBox*>(control))
            SetChecked(control, !IsChecked(control));
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(spin->minimum() + n);
        else if (qobject_cast<QLineEdit*>(control) && qobject_cast<QLineEdit*>(control)->validator())
            SetControlText(control, QString::number(n % 90 + 10));
        else if (label && setting.controlName().endsWith(u8("크기")))
            SetControlText(control, QStringLiteral("1%1.5").arg(n % 9));
        else
            SetControlText(control, QStringLiteral("값 %1\t=\\").arg(n));
    };
    // The columns and the options lines go through the same change, so the export covers both
    // halves of the row.
    for (const StoredSetting& setting : StoredColumns())
        change(setting);
    for (const StoredSetting& line : OptionLines())
        change(line);
    // Of each pair that excludes each other one box stays ticked; the keys must pass the save.
    SetChecked(window.control(u8("승인데몬연동")), true);
    // Ticked after the loop, whose toggling may have cleared it, so the save's checks pass.
    SetChecked(window.control(u8("체크계산전테이크아웃선택")), true);
    // This two-line value with a CR LF is set last, replacing whatever the loop wrote, so line
    // breaks inside a value must survive the export.
    SetControlText(window.control(u8("헤드내용")), u8("머리\r\n글"));
}

// Looks up a child of the history dialog by type and object name. A missing child stops the whole
// run through qFatal instead of returning null, so a renamed control can never look like a passing
// check.
template <typename T>
T* part(QDialog& form, const char* name) {
    T* found = form.findChild<T*>(u8(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Opens the history window from the settings screen and runs the given steps while it is open.
void withHistoryWindow(Terminal& terminal, const std::function<void(QDialog&)>& steps) {
    // The handler sees every modal dialog the click opens. Only the history form runs the steps,
    // and each modal is answered with 0.
    terminal.dialogs.onModal = [&](QDialog& form) {
        if (form.objectName() == u8("FrmPOS_설정이력"))
            steps(form);
        return 0;
    };
    // The window is modal, so the steps run inside this click, through the handler above.
    qobject_cast<QPushButton*>(terminal.control("버튼설정이력"))->click();
    // Cleared so later modal dialogs in the test are not sent to steps whose captured locals may
    // already be gone.
    terminal.dialogs.onModal = nullptr;
}

// The store code is fixed at 0001, the store every default Terminal starts with. posId defaults to
// the screen's own POS 01.
QList<HistoryEntry> historyOf(const Terminal& terminal, const QString& posId = u8("01")) {
    return LoadHistory(*terminal.database(), {u8("0001"), posId});
}

}  // namespace

// Each slot builds its own Terminal. A slot ending in _data supplies the rows for the slot of the
// same name.
class TestSettingsHistory : public QObject {
    Q_OBJECT
private slots:
    // A save keeps the row it replaces, whole, with its time and host; a save that fails keeps nothing.
    void savesKeepTheRowTheyReplace() {
        Terminal terminal;
        terminal.folder.setNow(kMorning);
        FrmPOS_식음환경설정& window = terminal.start();
        // The first save finds no row to replace, so it writes the row and keeps nothing.
        terminal.fillRequired();
        terminal.set("매장명", u8("처음"));
        window.SaveSettings();
        QVERIFY(historyOf(terminal).isEmpty());  // nothing was replaced
        // The row as the first save left it: the second save must keep exactly this.
        const SettingsRow first = *loadRow(*terminal.database(), {u8("0001"), u8("01")});

        terminal.set("매장명", u8("두번째"));
        window.SaveSettings();
        QList<HistoryEntry> history = historyOf(terminal);
        QCOMPARE(history.size(), 1);
        // Version numbers start at 1 for a POS's first replaced row.
        QCOMPARE(history[0].number, 1);
        // The time is the fixture's clock set above, written as its text form, not the machine's
        // clock.
        QCOMPARE(history[0].savedAt, u8("2026-12-01 09:30:00"));
        QCOMPARE(history[0].host, QSysInfo::machineHostName());
        const SettingsFile kept = ParseSettingsText(history[0].text);
        // Every key in the kept text is one the program knows.
        QVERIFY(kept.unknownKeys.isEmpty());
        SettingsRow keptRow = kept.columns;
        // The text holds the options lines apart from the columns. Merging them back into the
        // first row's options rebuilds the whole row, so the comparison covers every column.
        keptRow.set(kOptionsColumn, WithOptionLines(first.options(), kept.optionLines));
        QCOMPARE(textsOf(keptRow), textsOf(first));  // every column, printer codes and constants too

        // Dropping a column the save writes makes the third save's insert fail. Only the two
        // earlier saves report success, and the history stays at one entry.
        terminal.database()->execute(u8("Alter Table 환경설정 Drop Column 고객카드식별문자"));
        terminal.set("매장명", u8("세번째"));
        window.SaveSettings();
        QVERIFY(terminal.saved().filter(u8("저장 되었습니다")).size() == 2);
        QCOMPARE(historyOf(terminal).size(), 1);
    }

    // The first save after the screen loaded keeps the row stored at that moment: the loaded one, or
    // the one another program wrote since, whether or not the idle screen made the loaded row's lines.
    void firstSaveKeepsTheRowStoredThen_data() {
        QTest::addColumn<QString>("writtenMeanwhile");
        QTest::addColumn<bool>("idle");
        // An empty writtenMeanwhile means nothing touches the row between the load and the save;
        // idle rows show the screen and let its idle work finish first.
        QTest::newRow("unchanged") << QString() << false;
        QTest::newRow("unchanged, idle first") << QString() << true;
        QTest::newRow("changed by another program") << u8("다른 프로그램") << false;
        QTest::newRow("changed by another program, idle first") << u8("다른 프로그램") << true;
    }
    void firstSaveKeepsTheRowStoredThen() {
        QFETCH(QString, writtenMeanwhile);
        QFETCH(bool, idle);
        Terminal terminal;
        // The first start and save only create a row for the second start to load.
        terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", u8("처음"));
        terminal.window->SaveSettings();
        // The screen under test is loaded from that saved row.
        FrmPOS_식음환경설정& window = terminal.start();
        if (idle) {
            window.show();
            // Waits until the idle work has run, so it happens before the save and not during it.
            QTRY_VERIFY(window.idleWorkDone());
        }
        if (!writtenMeanwhile.isEmpty())
            terminal.database()->execute(u8("Update 환경설정 Set 매장명 = ?"), {writtenMeanwhile});
        // Read after any outside write, so this is the row the save replaces and the one history
        // must keep.
        const SettingsRow stored = *loadRow(*terminal.database(), {u8("0001"), u8("01")});

        terminal.set("매장명", u8("두번째"));
        window.SaveSettings();
        const QList<HistoryEntry> history = historyOf(terminal);
        QCOMPARE(history.size(), 1);
        const SettingsFile kept = ParseSettingsText(history[0].text);
        SettingsRow keptRow = kept.columns;
        keptRow.set(kOptionsColumn, WithOptionLines(stored.options(), kept.optionLines));
        QCOMPARE(textsOf(keptRow), textsOf(stored));
        // The kept text carries exactly one comment line.
        QCOMPARE(kept.comments.size(), 1);
    }

    // Fifty versions per POS are kept, the newest; another POS's versions are its own.
    void fiftyVersionsKept() {
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        terminal.fillRequired();
        // 56 saves on POS 01: the first replaces nothing, so 55 versions are numbered 1 to 55.
        // Only the newest 50 remain, 55 down to 6. Version 55 holds the row written by save 54 and
        // version 6 the row of save 5. Each save moves the clock on by one second, so every
        // version has its own time.
        for (int save = 0; save < 56; ++save) {
            terminal.folder.setNow(kMorning.addSecs(save));
            terminal.set("매장명", QStringLiteral("저장 %1").arg(save));
            window.SaveSettings();
        }
        // With POSID 02 the first save makes POS 02's row and the second replaces it, giving POS
        // 02 one version of its own. POS 01's fifty stay as they were.
        terminal.set("POSID", u8("02"));
        window.SaveSettings();
        window.SaveSettings();
        const QList<HistoryEntry> history = historyOf(terminal);
        QCOMPARE(history.size(), 50);
        QCOMPARE(history.first().number, 55);
        QCOMPARE(history.last().number, 6);
        QCOMPARE(ParseSettingsText(history.first().text).columns.value(u8("매장명")).toString(),
                 u8("저장 54"));
        QCOMPARE(ParseSettingsText(history.last().text).columns.value(u8("매장명")).toString(), u8("저장 5"));
        QCOMPARE(historyOf(terminal, u8("02")).size(), 1);
    }

    // The window lists the versions newest first, shows what a version holds that the screen does not,
    // and puts it back into the screen without saving it.
    void restoreAVersion() {
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", u8("처음"));
        terminal.set("뷔페가능시간", u8("90"));
        // The first save writes the row. The second, under the fixed clock, replaces it, so
        // exactly one version is listed, holding 처음, 90 and 상단확대 ticked.
        window.SaveSettings();
        terminal.folder.setNow(kMorning);
        terminal.set("매장명", u8("잘못 바꿈"));
        terminal.set("뷔페가능시간", u8("45"));
        SetChecked(terminal.control("상단확대"), false);
        window.SaveSettings();

        QStringList listed;
        QStringList differences;
        withHistoryWindow(terminal, [&](QDialog& form) {
            auto* versions = part<QListWidget>(form, "목록이력");
            for (int row = 0; row < versions->count(); ++row)
                listed << versions->item(row)->text();
            // Restore stays disabled until a version is picked.
            QVERIFY(!part<QPushButton>(form, "버튼복원")->isEnabled());
            versions->setCurrentRow(0);
            // Each difference row holds the page, the setting, the version's value and the
            // screen's value, joined with '|' for the comparison.
            auto* table = part<QTableWidget>(form, "표차이");
            for (int row = 0; row < table->rowCount(); ++row)
                differences << QStringList{table->item(row, 0)->text(), table->item(row, 1)->text(),
                                           table->item(row, 2)->text(), table->item(row, 3)->text()}
                                   .join(u'|');
            part<QPushButton>(form, "버튼복원")->click();
            // After the restore the screen matches the version, so no differences remain.
            QCOMPARE(table->rowCount(), 0);
        });
        QCOMPARE(listed, QStringList{u8("2026-12-01 09:30:00  ") + QSysInfo::machineHostName()});
        QCOMPARE(differences,
                 (QStringList{u8("기본설정|매장명|처음|잘못 바꿈"), u8("영수증설정|상단확대|1|0"),
                              u8("주변기기설정|뷔페가능시간|90|45")}));
        QCOMPARE(terminal.text("매장명"), u8("처음"));
        QCOMPARE(terminal.text("뷔페가능시간"), u8("90"));
        QVERIFY(IsChecked(terminal.control("상단확대")));
        // The restore changes only the screen; the database still holds the second save.
        QCOMPARE(terminal.rows().at(0, u8("매장명")).toString(), u8("잘못 바꿈"));  // not saved
    }

    // Every setting goes out to a file and comes back into a fresh screen as it was.
    void exportImportRoundTrip() {
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        changeEverySetting(window);
        const QString path = terminal.folder.filePath(u8("내보낸 설정.txt"));
        // The file dialog is answered with this path instead of asking.
        terminal.dialogs.fileAnswers = {path};
        withHistoryWindow(terminal, [](QDialog& form) { part<QPushButton>(form, "버튼내보내기")->click(); });
        // No message means the export found nothing to complain about.
        QVERIFY(terminal.dialogs.messages().isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.startsWith(kSettingsTextHeader + u'\n'));
        // 142 is the number of read columns and 85 the number of options lines, the counts checked
        // in the record tests.
        QCOMPARE(text.count(u'\n'), 2 + 142 + 85);  // header, comment, one line a setting

        // A fresh screen, never loaded, whose row must differ from the changed one, or the final
        // comparison would prove nothing.
        FrmPOS_식음환경설정 fresh;
        const QMap<QString, QString> before = textsOf(rowFromScreen(window));
        QVERIFY(textsOf(rowFromScreen(fresh)) != before);
        // The old screen is destroyed before a new, unloaded one takes its place, so after the
        // import every value can only have come from the file.
        terminal.window.reset();
        terminal.window.reset(new FrmPOS_식음환경설정);
        terminal.dialogs.fileAnswers = {path};
        withHistoryWindow(terminal, [](QDialog& form) { part<QPushButton>(form, "버튼가져오기")->click(); });
        // An empty list also means no key in the file went unrecognised.
        QCOMPARE(terminal.dialogs.messages(), QStringList());
        QCOMPARE(textsOf(rowFromScreen(*terminal.window)), before);
    }

    // A file that is not a settings text is refused with a message and changes nothing; settings the
    // program does not know are listed and the rest is taken.
    void importFaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storeName");
        // A valid file starts with the header line. The rows add or remove lines after it, and the
        // line numbers in the messages count from 1.
        const QByteArray header = kSettingsTextHeader.toUtf8() + "\n";
        QTest::newRow("not a settings file") << QByteArray("매장명\t매장명\t딴것\n")
                                             << u8("\r\n환경설정 파일이 아닙니다. 1번째 줄") << u8("화면");
        QTest::newRow("two fields") << header + "매장명\t딴것\n"
                                    << u8("\r\n환경설정 파일이 아닙니다. 2번째 줄") << u8("화면");
        QTest::newRow("unknown escape") << header + "# 주석\n매장명\t매장명\t딴\\x것\n"
                                        << u8("\r\n환경설정 파일이 아닙니다. 3번째 줄") << u8("화면");
        // The explicit length keeps the bytes after the leading NUL, which would otherwise end the
        // literal at once.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 12)
                                << u8("\r\n환경설정 파일이 아닙니다. 1번째 줄") << u8("화면");
        // This file has bytes ahead of the header and one line ending in CR LF, and is still read.
        // Its two unknown settings are named in the message, and its 매장명 is taken.
        QTest::newRow("unknown settings listed")
            << "\xEF\xBB\xBF" + header +
                   "없는설정\t없음\t1\n기타옵션 99\t없음\t1\n매장명\t매장명\t파일 값\r\n"
            << u8("이 프로그램이 모르는 설정은 가져오지 않았습니다. 화면의 값이 그대로 "
                  "남습니다.\r\n\r\n없는설정, "
                  "기타옵션 99")
            << u8("파일 값");
    }
    void importFaults() {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(QString, storeName);
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        // 화면 is the value the refused rows expect the screen to keep.
        terminal.set("매장명", u8("화면"));
        const QString path = terminal.folder.filePath(u8("가져올 설정.txt"));
        QFile out(path);
        // The data row's bytes are written exactly as given, so the import sees the file byte for
        // byte.
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();
        QMap<QString, QString> before = textsOf(rowFromScreen(window));
        terminal.dialogs.fileAnswers = {path};
        withHistoryWindow(terminal, [](QDialog& form) { part<QPushButton>(form, "버튼가져오기")->click(); });
        // Exactly one message, whether the file is refused or only part of it is taken.
        QCOMPARE(terminal.dialogs.messages().size(), 1);
        QVERIFY2(terminal.dialogs.messages()[0].startsWith(message),
                 qPrintable(terminal.dialogs.messages()[0]));
        QCOMPARE(terminal.text("매장명"), storeName);
        // Only 매장명 may change: for a refused file storeName is still 화면, so the whole screen must
        // be unchanged.
        before.insert(u8("매장명"), storeName);
        QCOMPARE(textsOf(rowFromScreen(window)), before);
    }

    // Copying to a POS without a row makes one with a fresh screen's ports; copying over a POS's row
    // asks first and keeps that POS's ports, its printers and whether it is the main POS.
    void copyToAnotherPos() {
        Terminal terminal;
        FrmPOS_식음환경설정& window = terminal.start();
        terminal.fillRequired();
        terminal.set("매장명", u8("우리 가게"));
        terminal.set("프린터포트", u8("COM3"));
        terminal.set("CID포트", u8("COM4"));
        // POS 01's row, with the ports the copies must not carry over.
        window.SaveSettings();
        // POS 03 as another terminal saved it.
        terminal.database()->execute(
            u8("Insert Into 환경설정 (매장코드, POSID, 매장명, 프린터포트, 메인포스로사용, 기타옵션) "
               "Values ('0001', '03', '옛 이름', 'COM5', '0', ?)"),
            {WithOptionLines(rowFromScreen(window).options(), {{26, u8("COM7")}})});

        // Types the target POS into the history window and presses the copy button, all within one
        // opening of the window.
        const auto copyTo = [&](const char* posId) {
            withHistoryWindow(terminal, [&](QDialog& form) {
                part<QLineEdit>(form, "대상POSID")->setText(u8(posId));
                part<QPushButton>(form, "버튼POS복사")->click();
            });
        };
        copyTo("02");
        const SettingsRow made = *loadRow(*terminal.database(), {u8("0001"), u8("02")});
        QCOMPARE(made.value(u8("매장명")).toString(), u8("우리 가게"));
        QCOMPARE(made.value(u8("프린터포트")).toString(), u8("NONE"));
        QCOMPARE(made.value(u8("메인포스로사용")).toString(), u8("1"));
        QCOMPARE(OptionLineValues(made.options()).value(26), u8("NONE"));
        // A new row is made without any yes/no question.
        QVERIFY(
            std::none_of(terminal.dialogs.boxes.begin(), terminal.dialogs.boxes.end(),
                         [](const auto& box) { return box.buttons == platform::ui::MessageButtons::YesNo; }));

        // POS 03 has a row, so the copy asks first. Answering No leaves that row as it was.
        terminal.dialogs.answers = {platform::ui::MessageAnswer::No};
        copyTo("03");
        QCOMPARE(loadRow(*terminal.database(), {u8("0001"), u8("03")})->value(u8("매장명")).toString(),
                 u8("옛 이름"));

        terminal.dialogs.answers = {platform::ui::MessageAnswer::Yes};
        copyTo("03");
        const SettingsRow replaced = *loadRow(*terminal.database(), {u8("0001"), u8("03")});
        QCOMPARE(replaced.value(u8("매장명")).toString(), u8("우리 가게"));
        QCOMPARE(replaced.value(u8("POSID")).toString(), u8("03"));
        QCOMPARE(replaced.value(u8("프린터포트")).toString(), u8("COM5"));
        QCOMPARE(replaced.value(u8("메인포스로사용")).toString(), u8("0"));
        QCOMPARE(OptionLineValues(replaced.options()).value(26), u8("COM7"));
        QCOMPARE(OptionLineValues(replaced.options()).value(2), u8("NONE"));
        // The replaced row goes into POS 03's history just as a save's would.
        const QList<HistoryEntry> history = historyOf(terminal, u8("03"));
        QCOMPARE(history.size(), 1);
        QCOMPARE(ParseSettingsText(history[0].text).columns.value(u8("매장명")).toString(), u8("옛 이름"));
        // The screen's own row is left alone.
        QCOMPARE(loadRow(*terminal.database(), {u8("0001"), u8("01")})->value(u8("프린터포트")).toString(),
                 u8("COM3"));
    }
};

QTEST_MAIN(TestSettingsHistory)
#include "test_settings_history.moc"
