// A terminal loses power or the program is killed at any moment, the save included: afterwards the
// settings row and 환경설정.CFG must each be whole, the old state or the new one, and the database sound.
#include "common/store_database.h"
#include "platform/db/connection.h"
#include "settings/local_config.h"
#include "settings/setting_values.h"
#include "settings/settings_row.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/kill_phase.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "support/settings_variants.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <csignal>

namespace {

// The store code and POS id that the local config written below names, and that loadRow uses to
// find the single settings row after each kill.
const SettingsKey kKey{QStringLiteral("0001"), QStringLiteral("01")};

// A file that cannot be opened yields a marker text instead of an empty array, so it matches
// neither saved state and shows up in the failure message.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The columns where two rows differ, by their text forms.
QStringList differences(const SettingsRow& a, const SettingsRow& b) {
    // Only a's columns are walked, so a column missing from b counts as a difference but a column
    // only b has is never reported; values are compared through StoredText, by the text the
    // program stores.
    QStringList differ;
    for (const QString& column : a.columns())
        if (!b.contains(column) || StoredText(a.value(column)) != StoredText(b.value(column)))
            differ << column;
    return differ;
}

int killCount() {
    // Zero, negative or unset falls back to 200 kills; for example, an unset variable reads as 0
    // and gives 200.
    const int asked = qEnvironmentVariableIntValue("BRELUD_KILLS");
    return asked > 0 ? asked : 200;
}

}  // namespace

class TestKillDuringSave : public QObject {
    Q_OBJECT
private slots:
    // Stores two whole states through the real window, then kills a child that keeps saving, and
    // after each kill checks the file, the database's integrity, and that the row equals one of
    // the two states.
    void rowAndFileStayWhole() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        QVERIFY(folder.addShippedFile(kReferenceFile));
        // The child saves into a fresh working copy of the shipped database, so the reference file
        // is never touched.
        QVERIFY(QFile::copy(folder.filePath(kReferenceFile), folder.filePath(kWorkingFile)));
        // Written with the screen's key form, and naming kKey, so Form_Load and the child find the
        // same row.
        WriteLocalConfigFile({QStringLiteral("1111111111"), kKey.storeCode, kKey.posId, kLocalServer,
                              QStringLiteral("ACCESS")},
                             DatabaseKindKey::Screen);

        // The two whole states, as the program itself stores them; the file is left in the first.
        SettingsRow rows[2];
        QByteArray configs[2];
        {
            // Scoped so the window and the store connection are gone before any child opens the
            // database.
            FrmPOS_식음환경설정 window;
            window.Form_Load();
            for (const int variant : {1, 0}) {
                ApplySettingsVariant(window, variant);
                window.SaveSettings();
                rows[variant] = *loadRow(*StoreConnection(), kKey);
                configs[variant] = fileBytes(LocalConfigPath());
            }
            // One message box per save, so exactly two confirm that both saves went through.
            QCOMPARE(dialogs.boxes.size(), 2);
            ReleaseStoreConnection();
        }
        // The states differ in at least five columns, so a row mixing them cannot match either
        // one.
        QVERIFY(differences(rows[0], rows[1]).size() >= 5);
        QVERIFY(configs[0] != configs[1]);

        KillPhaseFile phases(folder.filePath(QStringLiteral("phase")));
        QVERIFY(phases.valid());
        int landed[4] = {};
        int rounds = 0;
        int fileAheadOfRow = 0;
        const int kills = killCount();
        for (int kill = 0; kill < kills; ++kill) {
            // Cleared before each child, so the phase read after the kill is this child's own.
            phases.reset();
            QProcess child;
            child.start(QStringLiteral(BRELUD_KILL_CHILD),
                        {folder.path(), folder.filePath(QStringLiteral("phase"))});
            QVERIFY(child.waitForStarted(30000));
            // Every other kill waits for a save to begin and lands inside it; the others land anywhere.
            if (kill % 2) {
                QDeadlineTimer deadline(60000);
                while (phases.phase() != KillPhase::Saving && !deadline.hasExpired() &&
                       child.state() == QProcess::Running)
                    QThread::usleep(50);
                // A random delay of up to 3 ms moves the kill to different points inside the save.
                QThread::usleep(QRandomGenerator::global()->bounded(3000));
            } else {
                QThread::msleep(QRandomGenerator::global()->bounded(400));
            }
            QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(30000));
            ++landed[int(phases.phase())];
            rounds += phases.rounds();

            const QByteArray config = fileBytes(LocalConfigPath());
            QVERIFY2(config == configs[0] || config == configs[1], config.constData());
            platform::db::Connection database;
            database.open(JetFileConnectionString(folder.filePath(kWorkingFile)));
            QCOMPARE(database.query(QStringLiteral("PRAGMA integrity_check")).at(0, 0).toString(),
                     QStringLiteral("ok"));
            // Exactly one row: a kill must neither drop the row nor leave a second copy of it.
            QCOMPARE(database.query(QStringLiteral("Select count(*) From 환경설정")).at(0, 0).toInt(), 1);
            const std::optional<SettingsRow> row = loadRow(database, kKey);
            QVERIFY(row);
            QCOMPARE(row->columns().size(), 159);
            const QStringList fromFirst = differences(rows[0], *row);
            const QStringList fromSecond = differences(rows[1], *row);
            // Between the file's write and the row's commit the two tell different states: each is whole.
            if ((config == configs[0]) != fromFirst.isEmpty())
                ++fileAheadOfRow;
            QVERIFY2(fromFirst.isEmpty() || fromSecond.isEmpty(),
                     qPrintable(QStringLiteral("kill %1: a row of both states, %2 / %3")
                                    .arg(kill)
                                    .arg(fromFirst.join(u','), fromSecond.join(u','))));
        }
        qInfo(
            "%d kills: %d starting, %d editing, %d inside the save (%d of them after the file and before the "
            "row), %d loading; %d whole rounds before them",
            kills, landed[int(KillPhase::Starting)], landed[int(KillPhase::Editing)],
            landed[int(KillPhase::Saving)], fileAheadOfRow, landed[int(KillPhase::Loading)], rounds);
        // At least a third of the kills must land inside a save; with 200 kills, 200 / 3 gives 66.
        QVERIFY(landed[int(KillPhase::Saving)] >= kills / 3);
    }
};

QTEST_MAIN(TestKillDuringSave)
#include "test_kill_during_save.moc"
