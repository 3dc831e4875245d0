#include "settings/settings_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BreludPOS"));
    FrmPOS_식음환경설정 window;
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
