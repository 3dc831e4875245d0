// Takes a picture of every page of the settings screen, as a new user sees it on a fresh terminal.
// Run it under Xvfb with scripts/screenshots.
#include "common/image_button.h"
#include "dbtools/db_object_window.h"
#include "devices/output_window.h"
#include "devices/serial_test_window.h"
#include "devices/vibration_bell.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "settings/basic_settings_dialog.h"
#include "settings/controls.h"
#include "settings/diagnosis_window.h"
#include "settings/history_window.h"
#include "settings/local_config.h"
#include "settings/page_table.h"
#include "settings/settings_row.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

// A program folder whose store file has fallen behind the shipped reference: one table gone, columns
// missing and a text column shorter, so the utility's compare has something of each kind to show.
bool prepareOutdatedStore(const QString& folder) {
    const QDir shipped(QStringLiteral(BRELUD_PROGRAM_DIR));
    for (const char* name : {"브렐포스식음원본.MDB", "DB객체.MDB"})
        if (!QFile::copy(shipped.filePath(QString::fromUtf8(name)),
                         QDir(folder).filePath(QString::fromUtf8(name))))
            return false;
    const QString store = QDir(folder).filePath(QStringLiteral("브렐포스식음.MDB"));
    if (!QFile::copy(QDir(folder).filePath(QStringLiteral("브렐포스식음원본.MDB")), store))
        return false;
    QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);
    platform::db::Connection connection;
    connection.open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + store);
    connection.execute(QStringLiteral("DROP TABLE 카드승인"));
    connection.execute(QStringLiteral("ALTER TABLE 상품코드 DROP COLUMN 상품설명"));
    connection.execute(QStringLiteral("ALTER TABLE 상품코드 DROP COLUMN 등록일시"));
    connection.execute(QStringLiteral("ALTER TABLE 매출헤더 DROP COLUMN 적립포인트"));
    connection.alterJetColumn(QStringLiteral("상품코드"), QStringLiteral("상품명"),
                              QStringLiteral("TEXT(30)"));
    connection.close();
    return true;
}

// The window as it is on the screen, so the picture shows what the display server drew.
bool savePicture(QWidget& form, const QString& file) {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    return (shot.isNull() ? form.grab() : shot).save(file);
}

// Shows the window, waits for it to be drawn, takes its picture and closes it, so that it covers no
// later picture.
bool shoot(QWidget& form, const QString& folder, const char* name) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    QTest::qWait(100);
    const bool saved = savePicture(form, QDir(folder).filePath(QString::fromUtf8(name)));
    form.close();
    return saved;
}

// Stands in for the dialogs while the schema utility opens its script preview: the preview is shown
// for its picture instead of run modally.
class PreviewPicture : public platform::ui::Dialogs {
public:
    explicit PreviewPicture(QString file) : file_(std::move(file)) { platform::ui::setDialogs(this); }
    ~PreviewPicture() override { platform::ui::setDialogs(nullptr); }
    PreviewPicture(const PreviewPicture&) = delete;
    PreviewPicture& operator=(const PreviewPicture&) = delete;

    bool saved = false;

    platform::ui::MessageAnswer messageBox(QWidget*, const platform::ui::MessageBoxRequest&) override {
        return platform::ui::MessageAnswer::Ok;
    }
    std::optional<platform::ui::FontChoice> chooseFont(QWidget*, const platform::ui::FontChoice&) override {
        return std::nullopt;
    }
    std::optional<QColor> chooseColour(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QString> chooseSaveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> chooseOpenFile(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    int showModal(QDialog& form) override {
        form.show();
        if (QTest::qWaitForWindowExposed(&form)) {
            QTest::qWait(100);
            saved = savePicture(form, file_);
        }
        form.close();
        return 0;
    }

private:
    QString file_;
};

// A command sent with CR LF and the device's answer, through COM1 linked to a socat pty in folder.
// Without socat the window stays as it opened.
void playSerialSession(FrmPOS_씨리얼테스트& serial, QProcess& socat, const QString& folder) {
    const QString link = QDir(folder).filePath(QStringLiteral("COM1"));
    const QString peer = QDir(folder).filePath(QStringLiteral("peer1"));
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + link,
                                          QStringLiteral("pty,raw,echo=0,link=") + peer});
    if (!socat.waitForStarted(3000))
        return;
    for (int i = 0; i < 300 && !(QFileInfo::exists(link) && QFileInfo::exists(peer)); ++i)
        QTest::qWait(10);
    QFile device(peer);
    if (!device.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return;
    QTest::qWait(400);
    auto* port = serial.findChild<QComboBox*>(QStringLiteral("포트"));
    port->setCurrentIndex(0);
    emit port->activated(0);
    auto* lineEnd = serial.findChild<QComboBox*>(QStringLiteral("콤보줄끝"));
    lineEnd->setCurrentIndex(lineEnd->findText(QStringLiteral("CR LF")));
    serial.findChild<QPlainTextEdit*>(QStringLiteral("입력창"))->setPlainText(QStringLiteral("AT+WEIGHT?"));
    serial.findChild<QPushButton*>(QStringLiteral("버튼출력"))->click();
    device.write("ST,GS,+0012.50kg\r\n");
    QTest::qWait(500);
}

// The installer's tools: the connection diagnosis of a SQL Server on 127.0.0.1 where nothing listens, and
// a test print to a printer linked as LPT1 in the program folder.
bool shootInstallerTools(const QString& folder) {
    QDir programFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("BreludPOS-tools")));
    programFolder.removeRecursively();
    if (!programFolder.mkpath(QStringLiteral(".")))
        return false;
    const auto removeFolder = qScopeGuard([&] {
        platform::ui::setProgramFolder({});
        programFolder.removeRecursively();
    });
    platform::ui::setProgramFolder(programFolder.path());
    FrmPOS_연결진단 diagnosis({QStringLiteral("127.0.0.1"), QStringLiteral("MS-SQL"), QStringLiteral("1"),
                               QStringLiteral("0001"), QStringLiteral("01")});
    diagnosis.show();
    for (int i = 0; i < 200 && diagnosis.running(); ++i)
        QTest::qWait(25);
    if (!shoot(diagnosis, folder, "13-연결진단.png"))
        return false;
    FrmPOS_기본설정 basic;
    if (!shoot(basic, folder, "15-기본설정대화상자.png"))
        return false;
    const QString device = programFolder.filePath(QStringLiteral("printer.prn"));
    QFile(device).open(QIODevice::WriteOnly);
    QFile::link(device, programFolder.filePath(QStringLiteral("LPT1")));
    FrmPOS_출력확인 output(RunTestPrint({QStringLiteral("TM-T88"), QStringLiteral("2"),
                                         QStringLiteral("LPT1"), QStringLiteral("9600,n,8,1"), QString()},
                                        QStringLiteral("브렐 분식"),
                                        QDateTime(QDate(2026, 12, 1), QTime(9, 30))));
    return shoot(output, folder, "14-출력확인.png");
}

// The seven pages, in tab order.
bool shootPages(FrmPOS_식음환경설정& window, const QString& folder) {
    int number = 1;
    for (const PageDef& def : SettingsPages()) {
        window.ShowPage(window.page(QString::fromUtf8(def.name)));
        QTest::qWait(100);
        const QString name = QStringLiteral("%1-%2.png").arg(number++).arg(QString::fromUtf8(def.name));
        if (!savePicture(window, QDir(folder).filePath(name)))
            return false;
    }
    return true;
}

// The vibration-bell window as it opens from the screen's bell button.
bool shootBell(const QString& folder) {
    FrmPOS_진동벨세팅 bell(QStringLiteral("COM1"));
    return shoot(bell, folder, "8-진동벨세팅.png");
}

// The serial-port tester as it opens from the screen's 라벨씨리얼, after a short session on a socat pty
// linked as COM1 in a fixed folder, so the monitor has lines to show.
bool shootSerialTester(FrmPOS_식음환경설정& window, const QString& folder) {
    QDir programFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("BreludPOS-serial")));
    programFolder.removeRecursively();
    programFolder.mkpath(QStringLiteral("."));
    platform::ui::setProgramFolder(programFolder.path());
    QProcess socat;
    const auto cleanUp = qScopeGuard([&] {
        socat.terminate();
        socat.waitForFinished(3000);
        platform::ui::setProgramFolder({});
        programFolder.removeRecursively();
    });
    FrmPOS_씨리얼테스트 serial(&window);
    serial.show();
    if (!QTest::qWaitForWindowExposed(&serial))
        return false;
    playSerialSession(serial, socat, programFolder.path());
    QTest::qWait(100);
    return savePicture(serial, QDir(folder).filePath(QStringLiteral("9-씨리얼테스트.png")));
}

// The schema utility after a compare of the shipped reference with an outdated store file, and the
// statements the apply would run for those differences, as 스크립트 보기 shows them. A fixed folder, so
// the paths in the picture are the same on every run.
bool shootSchemaUtility(FrmPOS_식음환경설정& window, const QString& folder) {
    QDir programFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("BreludPOS")));
    programFolder.removeRecursively();
    if (!programFolder.mkpath(QStringLiteral(".")))
        return false;
    const auto removeFolder = qScopeGuard([&] {
        platform::ui::setProgramFolder({});
        programFolder.removeRecursively();
    });
    try {
        if (!prepareOutdatedStore(programFolder.path()))
            return false;
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
        return false;
    }
    platform::ui::setProgramFolder(programFolder.path());
    FrmPOS_DB객체 utility(&window, {[] { return DatabaseKind::Access; }, [] { return nullptr; }});
    utility.show();
    if (!QTest::qWaitForWindowExposed(&utility))
        return false;
    utility.findChild<ImageButton*>(QStringLiteral("버튼비교"))->click();
    QTest::qWait(100);
    bool saved = savePicture(utility, QDir(folder).filePath(QStringLiteral("10-db-object-utility.png")));
    {
        PreviewPicture preview(QDir(folder).filePath(QStringLiteral("12-스크립트보기.png")));
        utility.findChild<ImageButton*>(QStringLiteral("버튼스크립트"))->click();
        saved = saved && preview.saved;
    }
    utility.close();
    return saved;
}

// The settings history after two saves of this POS, the older version chosen.
bool shootHistory(const QString& folder) {
    QDir programFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("BreludPOS-history")));
    programFolder.removeRecursively();
    const QDir shipped(QStringLiteral(BRELUD_PROGRAM_DIR));
    if (!programFolder.mkpath(QStringLiteral(".")) ||
        !QFile::copy(shipped.filePath(kReferenceFile), programFolder.filePath(kWorkingFile)))
        return false;
    const auto cleanUp = qScopeGuard([&] {
        ReleaseStoreConnection();
        platform::ui::setClock({});
        platform::ui::setProgramFolder({});
        programFolder.removeRecursively();
    });
    platform::ui::setProgramFolder(programFolder.path());
    platform::ui::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(9, 30)); });
    LocalConfig = {QStringLiteral("1234567890"), QStringLiteral("0001"), QStringLiteral("01"), kLocalServer,
                   QStringLiteral("ACCESS")};
    if (!OpenJetDatabase())
        return false;
    FrmPOS_식음환경설정 settings;
    const auto set = [&](const char* name, const char* text) {
        SetControlText(settings.control(QString::fromUtf8(name)), QString::fromUtf8(text));
    };
    set("매장코드", "0001");
    set("POSID", "01");
    set("매장명", "브렐 분식");
    set("뷔페가능시간", "90");
    const SettingsKey key{QStringLiteral("0001"), QStringLiteral("01")};
    storeRow(*StoreConnection(), key, rowFromScreen(settings));
    set("매장명", "브렐 분식 본점");
    set("뷔페가능시간", "120");
    set("프린터포트", "COM3");
    storeRow(*StoreConnection(), key, rowFromScreen(settings));
    settings.show();
    FrmPOS_설정이력 history(&settings);
    history.show();
    if (!QTest::qWaitForWindowExposed(&history))
        return false;
    history.findChild<QListWidget*>(QStringLiteral("목록이력"))->setCurrentRow(0);
    QTest::qWait(100);
    const bool saved = savePicture(history, QDir(folder).filePath(QStringLiteral("11-설정이력.png")));
    history.close();
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);
    FrmPOS_식음환경설정 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // Each failing picture ends the run with its own code.
    const std::function<bool()> pictures[] = {
        [&] { return shootPages(window, folder); },
        [&] { return shootBell(folder); },
        [&] { return shootSerialTester(window, folder); },
        [&] { return shootSchemaUtility(window, folder); },
        [&] { return shootHistory(folder); },
        [&] { return shootInstallerTools(folder); },
    };
    for (int i = 0; i < int(std::size(pictures)); ++i)
        if (!pictures[i]())
            return 2 + i;
    return 0;
}
