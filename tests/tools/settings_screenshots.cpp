// Takes a picture of every page of the settings screen, as a new user sees it on a fresh terminal.
// Run it under Xvfb with scripts/screenshots.
#include "devices/serial_test_window.h"
#include "devices/vibration_bell.h"
#include "settings/page_table.h"
#include "settings/settings_window.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QScreen>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);
    FrmPOS_식음환경설정 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    int number = 1;
    for (const PageDef& def : SettingsPages()) {
        window.ShowPage(window.page(QString::fromUtf8(def.name)));
        QTest::qWait(100);
        const QString file =
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(number++).arg(QString::fromUtf8(def.name)));
        // The window as it is on the screen, so the picture shows what the display server drew.
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        if (!(shot.isNull() ? window.grab() : shot).save(file))
            return 2;
    }
    {
        // The vibration-bell window as it opens from the screen's bell button.
        FrmPOS_진동벨세팅 bell(QStringLiteral("COM1"));
        bell.show();
        if (!QTest::qWaitForWindowExposed(&bell))
            return 1;
        QTest::qWait(100);
        const QString file = QDir(folder).filePath(QStringLiteral("8-진동벨세팅.png"));
        const QPixmap shot = bell.screen()->grabWindow(bell.winId());
        if (!(shot.isNull() ? bell.grab() : shot).save(file))
            return 2;
    }
    {
        // The serial-port tester as it opens from the screen's 라벨씨리얼.
        FrmPOS_씨리얼테스트 serial(&window);
        serial.show();
        if (!QTest::qWaitForWindowExposed(&serial))
            return 1;
        QTest::qWait(100);
        const QString file = QDir(folder).filePath(QStringLiteral("9-씨리얼테스트.png"));
        const QPixmap shot = serial.screen()->grabWindow(serial.winId());
        if (!(shot.isNull() ? serial.grab() : shot).save(file))
            return 2;
    }
    return 0;
}
