// Loads and saves the settings row in a loop until it is killed, noting in a shared file what it is
// doing, so that the test that kills it knows where each kill landed.
#include "platform/ui/environment.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/kill_phase.h"
#include "support/recording_dialogs.h"
#include "support/settings_variants.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    KillPhaseFile phases(QString::fromLocal8Bit(argv[2]));
    if (!phases.valid())
        return 3;
    platform::ui::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    RecordingDialogs dialogs;
    FrmPOS_식음환경설정 window;
    window.Form_Load();
    for (int round = 0;; ++round) {
        phases.set(KillPhase::Editing);
        ApplySettingsVariant(window, round);
        dialogs.boxes.clear();
        dialogs.forms.clear();
        phases.set(KillPhase::Saving);
        window.SaveSettings();
        phases.set(KillPhase::Loading);
        window.LoadSettings();
        phases.countRound();
    }
}
