/*
 * Drives the settings window's "디비비교" button under the two database kinds the tests set. With
 * MS-SQL and nothing listening, the click ends in one information box and leaves the screen and
 * its unsaved edits as they were. With ACCESS it opens the working file and shows the
 * "FrmPOS_DB객체" form modally. RecordingDialogs hands that form to the onModal callback, so the
 * test can operate it while it is open. cleanup releases the shared store connection after each
 * test so an open connection does not carry over.
 */
#include "common/image_button.h"
#include "platform/db/connection.h"
#include "settings/controls.h"
#include "settings/local_config.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QTableWidget>
#include <QTest>

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

class TestDbObjectButton : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ReleaseStoreConnection(); }

    // Nothing listens on 127.0.0.1:1433: the message, and the screen stays with its unsaved edits.
    void unreachableSqlServerKeepsTheScreen() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        SetControlText(window.control(QStringLiteral("점서버DB종류")), QStringLiteral("MS-SQL"));
        SetControlText(window.control(QStringLiteral("점서버IP")), QStringLiteral("127.0.0.1"));
        SetControlText(window.control(QStringLiteral("매장명")), QStringLiteral("편집 중인 이름"));

        window.control<ImageButton>(QStringLiteral("디비비교"))->click();

        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().icon, MessageIcon::Information);
        QCOMPARE(dialogs.boxes.first().buttons, MessageButtons::Ok);
        QCOMPARE(dialogs.boxes.first().title, QStringLiteral("MESSAGE"));
        QCOMPARE(dialogs.boxes.first().text, QStringLiteral("점서버 DB에 연결 할 수 없습니다"));
        // The failed connection neither ends the program nor opens any form.
        QVERIFY(folder.endCalls.isEmpty());
        QVERIFY(dialogs.forms.isEmpty());
        // The unsaved store name is still in its control, so the failure neither reloaded nor
        // closed the screen.
        QCOMPARE(ControlText(window.control(QStringLiteral("매장명"))), QStringLiteral("편집 중인 이름"));
    }

    // With ACCESS the working file is opened (made from the reference) and the utility shown modally
    // over the screen; inside it the screen's kind and the shared connection are what its commands use.
    void accessOpensTheUtility() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(QStringLiteral("브렐포스식음원본.MDB")));
        QVERIFY(folder.addShippedFile(QStringLiteral("DB객체.MDB")));
        LocalConfig.serverAddress = QString();
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        SetControlText(window.control(QStringLiteral("점서버DB종류")), QStringLiteral("ACCESS"));
        QWidget* owner = nullptr;
        QString listText;
        // Starts at -1 so that a callback that never ran, or ran only on another form, fails the
        // comparison with 0 later instead of passing.
        int differences = -1;
        // Runs while the form is shown modally, inside the click below; locals are captured by
        // reference and checked after the click returns. Any other modal form gets 0 back at once
        // without being driven.
        dialogs.onModal = [&](QDialog& form) {
            if (form.objectName() != QStringLiteral("FrmPOS_DB객체"))
                return 0;
            owner = form.parentWidget();
            listText = form.findChild<QComboBox*>(QStringLiteral("업무구분"))->currentText();
            // A fresh working copy has all the reference has; the apply of nothing just ends.
            form.findChild<ImageButton*>(QStringLiteral("버튼비교"))->click();
            differences = form.findChild<QTableWidget*>(QStringLiteral("쉬트테이블"))->rowCount();
            // The apply button, run with no differences found, ends with the single "작업종료." box
            // checked below.
            form.findChild<ImageButton*>(QStringLiteral("버튼수정"))->click();
            return 0;
        };

        window.control<ImageButton>(QStringLiteral("디비비교"))->click();

        QCOMPARE(dialogs.forms.size(), 1);
        QCOMPARE(dialogs.forms.first().objectName, QStringLiteral("FrmPOS_DB객체"));
        // The form's parent is the settings window itself, so it is shown over that screen.
        QCOMPARE(owner, &window);
        QCOMPARE(listText, QStringLiteral("상품코드"));
        QCOMPARE(differences, 0);
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().text, QStringLiteral("작업종료."));
        QVERIFY(folder.endCalls.isEmpty());
        // The shared connection opened for the form is still open after the form closes; cleanup
        // releases it.
        QVERIFY(StoreConnection() && StoreConnection()->isOpen());
    }
};

QTEST_MAIN(TestDbObjectButton)
#include "test_db_object_button.moc"
