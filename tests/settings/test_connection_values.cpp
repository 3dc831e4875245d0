/*
 * Checks that a server address holding a connection-string separator is refused with the same
 * message on every path that uses it, while ordinary addresses still give their usual strings. The
 * string builders are called directly first. Then ConnectDatabase, the settings window's save and
 * the basic-settings dialog are each driven with the rows from addSeparatorRows. RecordingDialogs
 * captures the messages shown, and platform::db::Recording captures every connection string that
 * was tried. Each test makes its own ProgramFolderFixture, so the configuration file starts absent
 * or as the test wrote it, and cleanup releases the shared store connection after each test.
 */
#include "common/store_database.h"
#include "common/text_functions.h"
#include "platform/db/recording.h"
#include "platform/error.h"
#include "settings/basic_settings_dialog.h"
#include "settings/controls.h"
#include "settings/local_config.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "support/settings_variants.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// A value put into a connection string must stay one value: ";" would end it and start an attribute
// of the typed text's choosing ("SERVER=x;DATABASE=master"), and "{" "}" or a leading quote would change
// where it ends.
// Such a value is refused with a message before anything is opened; ordinary values keep the strings
// the Windows build used.

namespace {

// Returns the marker "<missing>" instead of an empty array when the file cannot be opened, so a
// file that vanishes after the save differs from its earlier empty or filled contents.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Expected refusal texts. Each test fills %1 with the address as its path passes it to the check:
// untrimmed for the builders and ConnectDatabase, trimmed for the two save paths.
const QString kSeparators = QStringLiteral("점서버IP에는 ; { } 문자를 쓸 수 없습니다. (%1)");
const QString kLeadingQuote = QStringLiteral("점서버IP은(는) 따옴표로 시작할 수 없습니다. (%1)");

// Data rows shared by every refusal test, so each path is checked against the same addresses; the
// expected message depends only on which rule the address breaks.
void addSeparatorRows() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("refusal");  // %1: the address as the check saw it
    // Each fits the basic-settings dialog's 15 characters.
    QTest::newRow("semicolon") << "srv;DATABASE=m" << kSeparators;
    QTest::newRow("semicolon at the end") << "srv;" << kSeparators;
    // Blanks around the semicolon do not get past the check, and the save paths report this
    // address without its outer blanks.
    QTest::newRow("spaces around") << " srv ; UID=x " << kSeparators;
    // A brace is refused anywhere, not only at the start: "srv}" fails the same check as "{srv".
    QTest::newRow("open brace") << "{srv" << kSeparators;
    QTest::newRow("close brace") << "srv}" << kSeparators;
    QTest::newRow("dotted address") << "127.0.0.1;UID=x" << kSeparators;
    // A value that begins with a quote runs to the next such quote, over the attributes after it.
    QTest::newRow("double quote first") << "\"srv" << kLeadingQuote;
    // The quote rule looks past leading blanks, so " 'srv'" counts as starting with a quote.
    QTest::newRow("single quote after a blank") << " 'srv'" << kLeadingQuote;
}

}  // namespace

class TestConnectionValues : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so a store connection left open by one test, as
    // anOrdinaryAddressStillConnects does, is not reused by the next.
    void cleanup() { ReleaseStoreConnection(); }

    void ordinaryAddressesKeepTheStrings_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("address") << "10.0.0.1";
        QTest::newRow("host name") << "pos-server";
        // A backslash, a comma and a percent sign are none of the refused characters, so these
        // addresses go into SERVER= unchanged.
        QTest::newRow("named instance") << "10.0.0.1\\SQLEXPRESS";
        QTest::newRow("port of its own") << "10.0.0.1,1500";
        // The expected string is built by concatenation, so this row shows the address is placed
        // as typed: "SERVER=%1,1433;".
        QTest::newRow("percent sign") << "%1";
    }
    void ordinaryAddressesKeepTheStrings() {
        QFETCH(QString, address);
        // The address is pasted between "SERVER=" and ",1433;" without change, and the rest of the
        // string is fixed; for example "pos-server" gives
        // "...;SERVER=pos-server,1433;DATABASE=...".
        QCOMPARE(SqlServerConnectionString(address),
                 QStringLiteral("DRIVER={SQL Server};SERVER=") + address +
                     QStringLiteral(",1433;DATABASE=브렐포스식음;UID=sa;PWD=tivormule;"));
    }

    void separatorsAreRefusedInEveryString_data() { addSeparatorRows(); }
    void separatorsAreRefusedInEveryString() {
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        // ConnectionValueRefusal gives the message for one value, and the same text must come back
        // as the description of the exception the builders throw.
        QCOMPARE(ConnectionValueRefusal(QStringLiteral("점서버IP"), address), refusal.arg(address));
        // The builder must throw rather than return: QFAIL is reached only if a string came back,
        // and the catch compares the thrown description word for word.
        try {
            SqlServerConnectionString(address);
            QFAIL("a string was built");
        } catch (const platform::RuntimeError& error) {
            QCOMPARE(error.description(), refusal.arg(address));
        }
        // Every builder applies the check, including SqlServerConnectionString when the refused
        // value is its second argument.
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, JetConnectionString(address));
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError,
                                 SqlServerConnectionString(QStringLiteral("10.0.0.1"), address));
    }

    // The connection is not tried at all: the recording stand-in for SQL Server sees no string.
    void theConnectionIsNotTried_data() { addSeparatorRows(); }
    void theConnectionIsNotTried() {
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        // Created before ConnectDatabase so every connection string it tries is recorded; the
        // empty list below shows the refusal came before any open.
        platform::db::Recording server;
        LocalConfig.serverAddress = address;
        LocalConfig.databaseKind = QStringLiteral("MS-SQL");
        QVERIFY(!ConnectDatabase());
        QCOMPARE(server.connectionStrings(), QStringList());
        // ConnectDatabase shows the refusal as one message that starts with CR LF, with the
        // address untrimmed.
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("\r\n") + refusal.arg(address)});
    }

    // Counterpart to the refusal tests: with an accepted address the same setup connects, records
    // exactly one string and shows no message, so the empty lists above mean refused rather than
    // never reached.
    void anOrdinaryAddressStillConnects() {
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        platform::db::Recording server;
        LocalConfig.serverAddress = QStringLiteral("localhost");
        LocalConfig.databaseKind = QStringLiteral("MS-SQL");
        QVERIFY(ConnectDatabase());
        QCOMPARE(
            server.connectionStrings(),
            QStringList{QStringLiteral(
                "DRIVER={SQL Server};SERVER=localhost,1433;DATABASE=브렐포스식음;UID=sa;PWD=tivormule;")});
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The save refuses the address among its checks: the configuration file keeps the old one and no
    // connection is tried.
    void theSaveRefusesTheAddress_data() { addSeparatorRows(); }
    void theSaveRefusesTheAddress() {
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        ProgramFolderFixture folder;
        // Writes a valid configuration with localhost first, so the file exists and its bytes can
        // show that a refused save leaves it untouched.
        WriteLocalConfigFile({QStringLiteral("1111111111"), QStringLiteral("0001"), QStringLiteral("01"),
                              QStringLiteral("localhost"), QStringLiteral("MS-SQL")},
                             DatabaseKindKey::Screen);
        const QByteArray before = readBytes(LocalConfigPath());
        RecordingDialogs dialogs;
        platform::db::Recording server;
        FrmPOS_식음환경설정 window;
        ApplySettingsVariant(window, 0);
        SetControlText(window.control(QStringLiteral("점서버DB종류")), QStringLiteral("MS-SQL"));
        SetControlText(window.control(QStringLiteral("점서버IP")), address);

        window.SaveSettings();

        // The save trims the address before the check, so " srv ; UID=x " is reported as "srv ;
        // UID=x"; only a message is shown, never a box.
        QCOMPARE(dialogs.messages(), QStringList{refusal.arg(TrimSpaces(address))});
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(readBytes(LocalConfigPath()), before);
        QCOMPARE(server.connectionStrings(), QStringList());
    }

    void theBasicSettingsDialogRefusesTheAddress_data() { addSeparatorRows(); }
    void theBasicSettingsDialogRefusesTheAddress() {
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        FrmPOS_기본설정 dialog;
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("매장코드"))->setText(QStringLiteral("0001"));
        dialog.findChild<QLineEdit*>(QStringLiteral("포스번호"))->setText(QStringLiteral("01"));
        dialog.findChild<QLineEdit*>(QStringLiteral("서버주소"))->setText(address);
        // This dialog lists the kind as "MS SQL", with a blank, where the settings window uses
        // "MS-SQL".
        dialog.findChild<QComboBox*>(QStringLiteral("점서버DB종류"))
            ->setCurrentText(QStringLiteral("MS SQL"));
        dialog.findChild<QPushButton*>(QStringLiteral("버튼저장"))->click();

        QCOMPARE(dialogs.messages(), QStringList{refusal.arg(TrimSpaces(address))});
        // The fixture starts with no configuration file and a refused save writes none; the dialog
        // stays open so the address can be corrected.
        QVERIFY(!QFile::exists(LocalConfigPath()));
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestConnectionValues)
#include "test_connection_values.moc"
