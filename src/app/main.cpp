/*
 * Runs the settings program: Korean standard texts set first, then the settings window loaded and
 * shown, then Qt's event loop.
 */
#include "platform/ui/environment.h"
#include "settings/settings_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BreludPOS"));
    platform::ui::UseKoreanStandardTexts();
    FrmPOS_식음환경설정 window;
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
