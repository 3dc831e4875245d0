/*
 * Tests Trap, which runs a callable and catches a platform::RuntimeError from it. On a failure it
 * shows the error description as a message and, when a procedure name is given, appends a line to
 * a daily error log. ProgramFolderFixture supplies a program folder and a fixed clock, and
 * RecordingDialogs captures the message. The onModal hook records whether the log file existed
 * when the message appeared.
 */
#include "common/trap.h"
#include "platform/text/cp949.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// The fixed clock makes both the log file's name and the line's timestamp predictable.
const QDateTime noon(QDate(2024, 1, 31), QTime(13, 45, 10));
const QString dayFile = QStringLiteral("ERROR_LOG/20240131-프로시져오류.LOG");
}  // namespace

class TestTrap : public QObject {
    Q_OBJECT

private slots:
    void trap_data();
    void trap();
};

void TestTrap::trap_data() {
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("logAs");

    QTest::newRow("success") << false << QString() << QString();
    QTest::newRow("success with a procedure name") << false << QString() << QStringLiteral("버튼비교_Click");
    QTest::newRow("error") << true << platform::invalidUseOfNull().description() << QString();
    QTest::newRow("error logged") << true << platform::itemNotFound(QStringLiteral("코드")).description()
                                  << QStringLiteral("버튼비교_Click");
    QTest::newRow("error without text, logged") << true << QString() << QStringLiteral("Proc");
}

void TestTrap::trap() {
    QFETCH(bool, fails);
    QFETCH(QString, description);
    QFETCH(QString, logAs);
    ProgramFolderFixture folder;
    folder.setNow(noon);
    RecordingDialogs dialogs;
    QList<bool> logExistedWhenShown;
    // Returning 0 closes the message at once, so Trap can continue.
    dialogs.onModal = [&](QDialog&) {
        logExistedWhenShown.append(QFile::exists(folder.filePath(dayFile)));
        return 0;
    };

    int ranTo = 0;
    const bool ok = Trap(
        [&] {
            ranTo = 1;
            if (fails)
                throw platform::RuntimeError(description, 5);
            ranTo = 2;
        },
        logAs);

    QCOMPARE(ok, !fails);
    QCOMPARE(ranTo, fails ? 1 : 2);
    // The description is shown with a leading CR LF as a modal message, never as a message box.
    QCOMPARE(dialogs.messages(), fails ? QStringList{QStringLiteral("\r\n") + description} : QStringList());
    QCOMPARE(dialogs.boxes.size(), 0);

    const bool logged = fails && !logAs.isEmpty();
    // The log folder is created only on a failure with a procedure name, even when the description
    // is empty.
    QCOMPARE(QDir(folder.path()).exists(QStringLiteral("ERROR_LOG")), logged);
    if (logged) {
        // The message comes first, then the line.
        QCOMPARE(logExistedWhenShown, QList<bool>{false});
        QFile log(folder.filePath(dayFile));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The line is the procedure name, two spaces, the description, two spaces, then the date
        // and time, encoded in CP949 and ended with CR LF.
        QCOMPARE(log.readAll(), platform::text::toCp949(logAs + QStringLiteral("  ") + description +
                                                        QStringLiteral("  2024-01-31  13:45:10")) +
                                    "\r\n");
    }
}

QTEST_MAIN(TestTrap)
#include "test_trap.moc"
