/*
 * Tests that the settings window's test-print and drawer buttons take their printer setup from the
 * window's unsaved fields, as the save would store it. The bytes go through a PtyPair whose peer
 * end the test reads back byte for byte. Each click opens a modal result form, and the onModal
 * hook records three of its texts in order: result, destination and hex dump. So shown[0] to
 * shown[2] belong to the print and shown[3] to shown[5] to the drawer.
 */
#include "devices/printer_codes.h"
#include "platform/text/cp949.h"
#include "platform/ui/environment.h"
#include "settings/controls.h"
#include "settings/printer_buttons.h"
#include "settings/settings_window.h"
#include "support/program_folder.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestPrinterButtons : public QObject {
    Q_OBJECT

private slots:
    // The buttons on 주변기기설정 use the screen's unsaved model, pin, port and parameters, as the save
    // would store them, and show what went where.
    void buttonsUseTheScreensPrinter_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QByteArray>("drawer");
        // The expected drawer bytes are taken as given, per model and pin.
        QTest::newRow("TPS-550, pin 5") << " tps-550"
                                        << "5" << QByteArray::fromHex("1b2a724401");
        // An empty pin is stored as 2.
        QTest::newRow("TM-T88, no pin") << "TM-T88"
                                        << "" << QByteArray::fromHex("1b70303232");
    }
    void buttonsUseTheScreensPrinter() {
        QFETCH(QString, model);
        QFETCH(QString, pin);
        QFETCH(QByteArray, drawer);
        ProgramFolderFixture folder;
        // A fixed clock makes the receipt's printed time known in advance.
        folder.setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 8, 7)));
        PtyPair printer(folder.path(), 4);
        QVERIFY2(printer.ready(), qPrintable(printer.why()));
        RecordingDialogs dialogs;
        QStringList shown;
        dialogs.onModal = [&](QDialog& form) {
            shown << form.findChild<QLabel*>(QStringLiteral("라벨결과"))->text()
                  << form.findChild<QLabel*>(QStringLiteral("라벨보낸곳"))->text()
                  << form.findChild<QPlainTextEdit*>(QStringLiteral("표시16진수"))->toPlainText();
            // Returning 0 closes each modal form at once, so the clicks do not block.
            return 0;
        };
        FrmPOS_식음환경설정 window;
        const auto set = [&](const char* name, const QString& text) {
            SetControlText(window.control(QString::fromUtf8(name)), text);
        };
        set("매장명", QStringLiteral("브렐 식당"));
        set("프린터종류", model);
        set("핀", pin);
        set("프린터포트", QStringLiteral("COM4"));
        set("프린터파라미터", QStringLiteral("19200,n,8,1"));

        const PrinterSetup setup = PrinterSetupFromScreen(window);
        // The model comes back only trimmed; its letter case is kept.
        QCOMPARE(setup.model, model.trimmed());
        QCOMPARE(setup.pin, pin.isEmpty() ? QStringLiteral("2") : pin);

        auto* print = qobject_cast<QPushButton*>(window.control(QStringLiteral("버튼테스트인쇄")));
        auto* kick = qobject_cast<QPushButton*>(window.control(QStringLiteral("버튼돈통열기")));
        QVERIFY(print && kick);
        QCOMPARE(print->text(), QStringLiteral("테스트 인쇄"));
        QCOMPARE(kick->text(), QStringLiteral("돈통 열기"));

        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(dialogs.forms.size(), 1);
        QCOMPARE(dialogs.forms[0].objectName, QStringLiteral("FrmPOS_출력확인"));
        // The receipt is rebuilt from the same model, store name and clock, so its exact bytes can
        // be compared with what reached the port.
        const QByteArray receipt = TestReceipt(model, QStringLiteral("브렐 식당"), platform::ui::now()).bytes;
        QVERIFY(receipt.contains(platform::text::toCp949(QStringLiteral("2026-12-13 09:08:07"))));
        // The receipt ends with the bytes of the seventh entry (index 6) of the model's and pin's
        // printer codes.
        QVERIFY(receipt.endsWith(PrinterCodeBytes(FillPrinterCodes(model, pin).value(6).second)));
        // Exactly the receipt's length is read from the peer, so any extra or missing byte fails
        // the comparison.
        QCOMPARE(printer.readPeer(int(receipt.size())).toHex(' '), receipt.toHex(' '));
        QVERIFY2(shown[0].contains(QStringLiteral("%1바이트를 모두 보냈습니다").arg(receipt.size())),
                 qPrintable(shown[0]));
        QVERIFY2(
            shown[1].contains(QStringLiteral("COM4")) && shown[1].contains(QStringLiteral("19200,n,8,1")),
            qPrintable(shown[1]));

        QTest::mouseClick(kick, Qt::LeftButton);
        QCOMPARE(dialogs.forms.size(), 2);
        QCOMPARE(printer.readPeer(int(drawer.size())).toHex(' '), drawer.toHex(' '));
        // The drawer form's hex dump starts at offset 0000, followed by the sent bytes in
        // upper-case hex.
        QVERIFY(
            shown[5].startsWith(QStringLiteral("0000  ") + QString::fromLatin1(drawer.toHex(' ').toUpper())));
    }
};

QTEST_MAIN(TestPrinterButtons)
#include "test_printer_buttons.moc"
