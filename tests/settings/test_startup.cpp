/*
 * Drives the settings window's start-up against a temporary program folder and checks what it
 * decides: which forms and messages it shows through RecordingDialogs, whether it ends the
 * program, which files it writes and whether a store connection is left open. Each test builds a
 * ProgramFolderFixture, may ship the reference database or write a local config, then calls
 * Form_Load or a single connection helper and inspects the results. The store connection is
 * global, so cleanup releases it after every test.
 */
#include "common/store_database.h"
#include "platform/db/connection.h"
#include "settings/local_config.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Writes the local config through the screen's database-kind key with fixed leading values, so
// only the server address and database kind vary between tests.
void writeConfig(const QString& kind, const QString& server) {
    WriteLocalConfigFile(
        {QStringLiteral("1234567890"), QStringLiteral("0001"), QStringLiteral("01"), server, kind},
        DatabaseKindKey::Screen);
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to any
// other empty or missing one.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks the name up as a label first and falls back to a combo box, returning the text the window
// shows under that name.
QString text(QWidget& window, const char* name) {
    if (auto* label = window.findChild<QLabel*>(QString::fromUtf8(name)))
        return label->text();
    return window.findChild<QComboBox*>(QString::fromUtf8(name))->currentText();
}
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs cleanup after each test function; releasing the shared store connection keeps
    // one test's open database from being seen by the next.
    void cleanup() { ReleaseStoreConnection(); }

    // A new terminal: the basic settings are asked for, then the embedded default database is made.
    void firstRunWithDefaults() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kReferenceFile));
        RecordingDialogs dialogs;
        // Saves the basic-settings form by clicking its save button and returns the form's own
        // result, as a user who accepts the defaults would.
        dialogs.onModal = [](QDialog& form) {
            if (form.objectName() == QStringLiteral("FrmPOS_기본설정"))
                form.findChild<QPushButton*>(QStringLiteral("버튼저장"))->click();
            return form.result();
        };
        FrmPOS_식음환경설정 window;
        window.Form_Load();

        // Exactly one modal form and no message or box: a saved first run goes on to copy the
        // reference file without asking anything else.
        QCOMPARE(dialogs.forms.size(), 1);
        QCOMPARE(dialogs.forms.first().objectName, QStringLiteral("FrmPOS_기본설정"));
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(folder.endCalls.isEmpty());
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("환경설정.CFG"))));
        QCOMPARE(LocalConfig.databaseKind, QStringLiteral("ACCESS"));
        QCOMPARE(readBytes(folder.filePath(kWorkingFile)), readBytes(folder.filePath(kReferenceFile)));
        QVERIFY(StoreConnection() && StoreConnection()->isOpen());
        QCOMPARE(StoreConnection()->kind(), platform::db::Kind::Jet);
        QVERIFY(text(window, "라벨버젼").startsWith(QStringLiteral("Build Version ")));
        // Two dots after the "Build Version " prefix means a three-part version number.
        QCOMPARE(text(window, "라벨버젼").count(u'.'), 2);
        QCOMPARE(text(window, "점서버DB종류"), QStringLiteral("ACCESS"));
        QVERIFY(window.currentPage());
        QCOMPARE(window.currentPage()->objectName(), QStringLiteral("기본설정"));
    }

    // No onModal handler is set, so nothing saves the basic-settings form; start-up must then show
    // one Ok box, end the program once and create no working database.
    void dialogClosedWithoutSavingEndsTheProgram() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kReferenceFile));
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        window.Form_Load();
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes.first().text,
                 QStringLiteral("기본설정을 하지 않았습니다.\r\n\r\n프로그램을 다시 실행 하세요."));
        QCOMPARE(dialogs.boxes.first().buttons, platform::ui::MessageButtons::Ok);
        QCOMPARE(folder.endCalls.size(), 1);
        QVERIFY(!QFile::exists(folder.filePath(kWorkingFile)));
    }

    // Nothing listens on 127.0.0.1:1433 here: the ping answers, the login is refused at once.
    void sqlServerNotThere_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("screen's kind") << "MS-SQL";
        // The kind is compared case-sensitively: "access" is not "ACCESS", so it falls to SQL
        // Server just as "MS-SQL" does, and the window shows MS-SQL in both rows.
        QTest::newRow("lower-case access means SQL Server") << "access";
    }
    void sqlServerNotThere() {
        QFETCH(QString, kind);
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kReferenceFile));
        writeConfig(kind, QStringLiteral("127.0.0.1"));
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        QElapsedTimer clock;
        clock.start();
        window.Form_Load();
        qInfo("start-up took %lld ms", clock.elapsed());
        // The refusal must come back well inside ten seconds; the elapsed time is logged to show
        // how close it came.
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("서버 연결 실패")});
        QCOMPARE(text(window, "점서버DB종류"), QStringLiteral("MS-SQL"));
        QVERIFY(!window.currentPage());  // the start-up stopped before the first page
        QVERIFY(!QFile::exists(folder.filePath(kWorkingFile)));
    }

    void missingDatabaseFilesNameTheProgramFolder() {
        ProgramFolderFixture folder;
        writeConfig(QStringLiteral("ACCESS"), QStringLiteral("127.0.0.1"));
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        window.Form_Load();
        // No reference file is shipped here, so two messages come in order: a blank line and the
        // missing file's native path, then the server failure.
        const QString expected =
            QStringLiteral("\r\n") + QDir::toNativeSeparators(folder.filePath(kReferenceFile)) +
            QStringLiteral(" 파일을 찾을 수 없습니다\r\n파일이 존재 하는지 확인해 주세요");
        QCOMPARE(dialogs.messages(), (QStringList{expected, QStringLiteral("서버 연결 실패")}));
        QVERIFY(!QFile::exists(folder.filePath(kWorkingFile)));
    }

    // The share of another server is looked for where it is mounted; the message still names the
    // program folder.
    void otherServerUsesItsShare() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kReferenceFile));
        // Sets the global config directly and calls ConnectDatabase alone, without Form_Load, so
        // only the connection step runs.
        LocalConfig.serverAddress = QStringLiteral("192.0.2.7");
        LocalConfig.databaseKind = QStringLiteral("ACCESS");
        RecordingDialogs dialogs;
        QVERIFY(!ConnectDatabase());
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().startsWith(QStringLiteral("\r\n") +
                                                      QDir::toNativeSeparators(folder.path())));
        QVERIFY(!QFile::exists(folder.filePath(kWorkingFile)));
    }

    void jetFolder_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("programFolder");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("server") << "10.1.2.3" << false;
        // The address is not trimmed: a leading space makes it another host, so the result leaves
        // the program folder.
        QTest::newRow("loopback with spaces is another host") << " 127.0.0.1" << false;
    }
    void jetFolder() {
        QFETCH(QString, address);
        QFETCH(bool, programFolder);
        ProgramFolderFixture folder;
        const QString result = JetDatabaseFolder(address);
        if (programFolder)
            QCOMPARE(result, folder.path());
        else
            QVERIFY(result != folder.path() && result.contains(address) &&
                    result.endsWith(QStringLiteral("DB")));
    }

    void connectionStrings() {
        // The server gets port 1433 appended after a comma, and every part ends in a semicolon,
        // the last one included.
        QCOMPARE(SqlServerConnectionString(QStringLiteral("10.0.0.1"), QStringLiteral("브렐포스식음"),
                                           QStringLiteral("sa"), QStringLiteral("tivormule")),
                 QStringLiteral(
                     "DRIVER={SQL Server};SERVER=10.0.0.1,1433;DATABASE=브렐포스식음;UID=sa;PWD=tivormule;"));
        QCOMPARE(JetConnectionString(QStringLiteral("/opt/pos")),
                 QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                     QDir::toNativeSeparators(QStringLiteral("/opt/pos/브렐포스식음.MDB")) +
                     QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=8462"));
    }

    // A working file that is no database: a clear message, the file left as it was, no crash.
    void corruptWorkingFileIsLeftAlone() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kReferenceFile));
        writeConfig(QStringLiteral("ACCESS"), QStringLiteral("127.0.0.1"));
        // Sixty-four copies of a 16-byte line make a 1024-byte file that is plainly not a
        // database.
        const QByteArray garbage = QByteArray("not a database\r\n").repeated(64);
        {
            QFile file(folder.filePath(kWorkingFile));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        window.Form_Load();
        QCOMPARE(dialogs.messages().size(), 2);
        // Said in Korean with what to do, then the database layer's own words.
        QVERIFY2(dialogs.messages().first().startsWith(QStringLiteral("데이터베이스 파일이 손상되었거나")),
                 qPrintable(dialogs.messages().first()));
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("데이터베이스 메시지: ")));
        QCOMPARE(dialogs.messages().last(), QStringLiteral("서버 연결 실패"));
        // Every original byte must remain: start-up must neither overwrite nor replace a working
        // file it cannot open.
        QCOMPARE(readBytes(folder.filePath(kWorkingFile)), garbage);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
