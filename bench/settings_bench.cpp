// Start-up and save of the settings program, each beside a floor measured on the same data:
//   program-start  start the program until the loaded settings screen is shown
//   floor-start    a bare Qt program that opens one window and reads the same row from the same file
//   save           one save of the loaded screen (checks, configuration file, options, row)
//   floor-save     a bare delete plus insert of the same row
// Each mode runs in a process of its own. The start modes print the wall-clock time at which the window
// was shown, in nanoseconds since the epoch, so that bench/run can time them from exec; the save modes
// print their own milliseconds.
#include "platform/ui/environment.h"
#include "settings/controls.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/recording_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <cstdio>
#include <ctime>

namespace {

const QString kWorking = QStringLiteral("브렐포스식음.MDB");

// The moment the window was shown, on the clock bench/run reads before it starts the process.
void printShownAt() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

int programStart() {
    RecordingDialogs dialogs;
    FrmPOS_식음환경설정 window;
    window.Form_Load();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !dialogs.messages().isEmpty())
        return 1;
    printShownAt();
    return 0;
}

int floorStart(const QString& folder) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QDir(folder).filePath(kWorking));
    if (!db.open())
        return 1;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("Select * From 환경설정 Where 매장코드 = ? and POSID = ?"));
    query.addBindValue(QStringLiteral("0001"));
    query.addBindValue(QStringLiteral("01"));
    if (!query.exec() || !query.next())
        return 1;
    QWidget window;
    window.resize(730, 540);
    window.setWindowTitle(query.value(QStringLiteral("매장명")).toString());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    printShownAt();
    return 0;
}

const QString kSaved = QStringLiteral("환경설정이 저장 되었습니다.");

// A complete row to load and to replace, as a save of a filled-in screen writes it.
int prepare() {
    RecordingDialogs dialogs;
    FrmPOS_식음환경설정 window;
    window.Form_Load();
    const char* const fields[][2] = {{"매장코드", "0001"},         {"POSID", "01"},
                                     {"사업자번호", "1234567890"}, {"단말기번호", "T100"},
                                     {"가맹점주소", "서울"},       {"매장전화", "02-123-4567"},
                                     {"점서버IP", "127.0.0.1"},    {"매장명", "브렐 분식"}};
    for (const auto& field : fields)
        SetControlText(window.control(QString::fromUtf8(field[0])), QString::fromUtf8(field[1]));
    window.SaveSettings();
    return dialogs.boxes.size() == 1 && dialogs.boxes[0].text == kSaved ? 0 : 1;
}

int save() {
    RecordingDialogs dialogs;
    FrmPOS_식음환경설정 window;
    window.Form_Load();
    // The save of a screen as a person has it: shown, and done with what it does while idle.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    while (!window.idleWorkDone())
        QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    window.SaveSettings();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (dialogs.boxes.size() != 1 || dialogs.boxes[0].text != kSaved)
        return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

int floorSave(const QString& folder) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QDir(folder).filePath(kWorking));
    if (!db.open())
        return 1;
    QSqlQuery read(db);
    if (!read.exec(QStringLiteral("Select * From 환경설정 Where 매장코드 = '0001' and POSID = '01'")) ||
        !read.next())
        return 1;
    const QSqlRecord row = read.record();
    QStringList columns, marks;
    for (int i = 0; i < row.count(); ++i) {
        columns << row.fieldName(i);
        marks << QStringLiteral("?");
    }
    read.finish();
    QElapsedTimer clock;
    clock.start();
    db.transaction();
    QSqlQuery write(db);
    write.prepare(QStringLiteral("Delete From 환경설정 Where 매장코드 = ? and POSID = ?"));
    write.addBindValue(QStringLiteral("0001"));
    write.addBindValue(QStringLiteral("01"));
    write.exec();
    write.prepare(QStringLiteral("Insert Into 환경설정 (") + columns.join(u',') +
                  QStringLiteral(") Values (") + marks.join(u',') + QStringLiteral(")"));
    for (int i = 0; i < row.count(); ++i)
        write.addBindValue(row.value(i));
    if (!write.exec() || !db.commit())
        return 1;
    std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLatin1(argv[1]);
    // The program makes its folder the current one: a relative name would then name another.
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    platform::ui::setProgramFolder(folder);
    if (mode == QStringLiteral("program-start"))
        return programStart();
    if (mode == QStringLiteral("floor-start"))
        return floorStart(folder);
    if (mode == QStringLiteral("prepare"))
        return prepare();
    if (mode == QStringLiteral("save"))
        return save();
    if (mode == QStringLiteral("floor-save"))
        return floorSave(folder);
    return 2;
}
