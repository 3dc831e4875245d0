/*
 * Checks that clicking 라벨씨리얼 on the settings window opens FrmPOS_씨리얼테스트 as a modal form owned by
 * that window, once per click. The onModal hook inspects the form and returns 0, so the test reads
 * its title, parent and 포트 count with no user input.
 */
#include "common/image_button.h"
#include "settings/settings_window.h"
#include "support/recording_dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>

class TestSerialTestButton : public QObject {
    Q_OBJECT
private slots:
    // 라벨씨리얼 opens the serial-port tester modally over the settings window, once per click.
    void opensTheSerialTesterModally() {
        RecordingDialogs dialogs;
        QString title;
        QWidget* owner = nullptr;
        int ports = 0;
        // Runs while the form is modal, so what it sees is copied into locals and checked after
        // the click returns.
        dialogs.onModal = [&](QDialog& form) {
            title = form.windowTitle();
            owner = form.parentWidget();
            if (auto* list = form.findChild<QComboBox*>(QStringLiteral("포트")))
                ports = list->count();
            return 0;
        };
        FrmPOS_식음환경설정 window;
        auto* button = window.control<ImageButton>(QStringLiteral("라벨씨리얼"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("씨리얼 포트 테스트"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialogs.forms.size(), 1);
        QCOMPARE(dialogs.forms[0].objectName, QStringLiteral("FrmPOS_씨리얼테스트"));
        QCOMPARE(title, QStringLiteral("씨리얼 포트 테스트"));
        QCOMPARE(owner, &window);
        QCOMPARE(ports, 12);
        // A second click records a second form, so the count grows by one per click.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialogs.forms.size(), 2);
    }
};

QTEST_MAIN(TestSerialTestButton)
#include "test_serial_test_button.moc"
