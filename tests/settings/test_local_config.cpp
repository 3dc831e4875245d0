/*
 * Tests the local config file, which ReadLocalConfig reads into the global LocalConfig and which
 * WriteLocalConfigFile and the basic settings dialog write. Reading takes the five values by line
 * position in CP949 text, whatever the key says. Writing trims the values, chooses one of two
 * spellings for the database-kind key, and refuses values the line-based CP949 file cannot hold,
 * naming the key and leaving the old bytes in place. The dialog tests check which server and kind
 * combinations are saved, what is shown otherwise, and the dialog's initial fields.
 */
#include "common/message_form.h"
#include "platform/error.h"
#include "platform/text/cp949.h"
#include "settings/basic_settings_dialog.h"
#include "settings/local_config.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Writes the bytes unconverted, so callers pass text already encoded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
QByteArray readBytes(const QString& path) {
    // A file that cannot be read gives an empty array.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

class TestLocalConfig : public QObject {
    Q_OBJECT
private slots:
    // The rows show that a key's text is ignored: the line starting "a" still gives the business
    // code. The value is everything after the first '=', with spaces cut but a trailing tab kept.
    // A line without '=' gives the whole line trimmed, and missing lines give empty values.
    void reads_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        const QStringList usual{"1234567890", "0001", "01", "127.0.0.1", "ACCESS"};
        QTest::newRow("screen's file") << "사업자코드 = 1234567890\r\n매장코드 = 0001\r\nPOSID = "
                                          "01\r\n서버IP = 127.0.0.1\r\nDB종류 = ACCESS\r\n"
                                       << usual;
        QTest::newRow("dialog's file") << "사업자코드 = 1234567890\r\n매장코드 = 0001\r\nPOSID = "
                                          "01\r\n서버IP = 127.0.0.1\r\nDB 종류 = ACCESS\r\n"
                                       << usual;
        QTest::newRow("extra spaces, LF ends") << "사업자코드   =    1234567890   \n 매장코드=0001\nPOSID "
                                                  "=01 \n서버IP= 127.0.0.1\nDB종류 =   ACCESS"
                                               << usual;
        QTest::newRow("value with =, line without =")
            << "a = b=c\r\n  0002  \r\nPOSID = 03\r\n서버IP = pos-server\r\nDB종류 = MS-SQL\r\n"
            << QStringList{"b=c", "0002", "03", "pos-server", "MS-SQL"};
        QTest::newRow("fewer than five lines") << "사업자코드 = 9\r\n매장코드 = 0005\r\n"
                                               << QStringList{"9", "0005", "", "", ""};
        QTest::newRow("empty file") << "" << QStringList{"", "", "", "", ""};
        QTest::newRow("hangul value, tab kept")
            << "사업자코드 = 브렐\t\r\n매장코드 = 가나\r\nPOSID = 01\r\n서버IP = 서버\r\nDB종류 = ACCESS\r\n"
            << QStringList{"브렐\t", "가나", "01", "서버", "ACCESS"};
    }
    void reads() {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        ProgramFolderFixture folder;
        writeBytes(LocalConfigPath(), platform::text::toCp949(text));
        // Preset to "old" so each case proves every field is overwritten, including with empty
        // text when lines are missing.
        LocalConfig = {"old", "old", "old", "old", "old"};
        ReadLocalConfig();
        QCOMPARE((QStringList{LocalConfig.businessCode, LocalConfig.storeCode, LocalConfig.posId,
                              LocalConfig.serverAddress, LocalConfig.databaseKind}),
                 values);
    }

    void missingFileIsAnError() {
        ProgramFolderFixture folder;
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, ReadLocalConfig());
    }

    void writesBothKeyFormsAndReadsThemAlike() {
        ProgramFolderFixture folder;
        // Values padded with spaces; the expected bytes below show they are written trimmed.
        const LocalConfigData values{" 123 ", "0001", "01 ", " 127.0.0.1", "ACCESS  "};
        WriteLocalConfigFile(values, DatabaseKindKey::Screen);
        // Each line is written as key, " = ", value and CRLF, encoded in CP949.
        QCOMPARE(readBytes(LocalConfigPath()), platform::text::toCp949(QStringLiteral(
                                                   "사업자코드 = 123\r\n매장코드 = 0001\r\nPOSID = 01\r\n"
                                                   "서버IP = 127.0.0.1\r\nDB종류 = ACCESS\r\n")));
        ReadLocalConfig();
        const LocalConfigData fromScreen = LocalConfig;
        // The dialog's key form writes "DB 종류" with a space, yet reads back the same kind as the
        // screen's form.
        WriteLocalConfigFile(values, DatabaseKindKey::BasicDialog);
        QVERIFY(readBytes(LocalConfigPath())
                    .contains(platform::text::toCp949(QStringLiteral("DB 종류 = ACCESS\r\n"))));
        ReadLocalConfig();
        QCOMPARE(LocalConfig.databaseKind, fromScreen.databaseKind);
        QCOMPARE(LocalConfig.serverAddress, QStringLiteral("127.0.0.1"));
    }

    // A file that cannot be replaced stays as it was, and the caller hears why.
    void failedWriteKeepsOldFile() {
        ProgramFolderFixture folder;
        const QByteArray old = "사업자코드 = old\r\n";
        writeBytes(LocalConfigPath(), old);
        // The folder is made read-only so the file cannot be replaced. Permissions are restored
        // before any check can return, so the fixture can still remove the folder.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        bool threw = false;
        try {
            WriteLocalConfigFile({"1", "2", "3", "4", "5"}, DatabaseKindKey::Screen);
        } catch (const platform::RuntimeError& error) {
            threw = true;
            QVERIFY(error.description().contains(QStringLiteral("환경설정.CFG")));
        }
        QFile::setPermissions(folder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Root ignores the folder's permissions, so the write succeeds and the case is skipped.
        if (!threw)
            QSKIP("running as root: a read-only folder does not stop the write here");
        QCOMPARE(readBytes(LocalConfigPath()), old);
    }

    // The file is read line by line and in CP949: a value with a line break would move the values after
    // it up a line (the next value read as the store code), one CP949 lacks would come back as "?". Such
    // a value is refused, naming it, and the file stays as it was.
    void valuesTheFileCannotHoldAreRefused_data() {
        // field indexes the pointer array below (0 business code through 4 database kind); named
        // is the key the error description must begin with.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        QTest::newRow("CR LF in the business code") << 0 << "1234\r\n0009"
                                                    << "사업자코드";
        QTest::newRow("LF in the store code") << 1 << "00\n01"
                                              << "매장코드";
        QTest::newRow("CR in the POS number") << 2 << "0\r1"
                                              << "POSID";
        QTest::newRow("line break in the server") << 3 << "srv\nDB종류 = ACCESS"
                                                  << "서버IP";
        // A character outside the Basic Multilingual Plane, which CP949 lacks.
        QTest::newRow("character CP949 lacks") << 1 << QString::fromUtf16(u"0\U0001F6001") << "매장코드";
        // The replacement character is refused as well, here in the database-kind field.
        QTest::newRow("replacement character") << 4 << QString::fromUtf16(u"MS\uFFFDSQL") << "DB종류";
    }
    void valuesTheFileCannotHoldAreRefused() {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, named);
        ProgramFolderFixture folder;
        LocalConfigData values{"1234567890", "0001", "01", "127.0.0.1", "ACCESS"};
        WriteLocalConfigFile(values, DatabaseKindKey::Screen);
        const QByteArray before = readBytes(LocalConfigPath());
        QString* const fields[] = {&values.businessCode, &values.storeCode, &values.posId,
                                   &values.serverAddress, &values.databaseKind};
        *fields[field] = value;
        try {
            WriteLocalConfigFile(values, DatabaseKindKey::Screen);
            QFAIL("the value was written");
        } catch (const platform::RuntimeError& error) {
            QVERIFY2(error.description().startsWith(named), qPrintable(error.description()));
        }
        // After the refusal the file still holds the bytes of the earlier valid write.
        QCOMPARE(readBytes(LocalConfigPath()), before);
    }

    void basicDialogSaves_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("written");
        QTest::newRow("defaults") << "ACCESS"
                                  << "127.0.0.1" << true;
        QTest::newRow("access, other server") << "ACCESS"
                                              << "192.0.2.10" << false;
        QTest::newRow("lower-case access is checked too") << " access "
                                                          << "10.0.0.5" << false;
        QTest::newRow("sql server anywhere") << "MS SQL"
                                             << "10.0.0.5" << true;
        QTest::newRow("access with spaces around address") << "ACCESS"
                                                           << "  127.0.0.1 " << true;
    }
    void basicDialogSaves() {
        QFETCH(QString, kind);
        QFETCH(QString, server);
        QFETCH(bool, written);
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        FrmPOS_기본설정 dialog;
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("사업자코드"))->setText(QStringLiteral("1234567890"));
        dialog.findChild<QLineEdit*>(QStringLiteral("매장코드"))->setText(QStringLiteral("0001"));
        dialog.findChild<QLineEdit*>(QStringLiteral("포스번호"))->setText(QStringLiteral("01"));
        dialog.findChild<QLineEdit*>(QStringLiteral("서버주소"))->setText(server);
        dialog.findChild<QComboBox*>(QStringLiteral("점서버DB종류"))->setCurrentText(kind);
        dialog.findChild<QPushButton*>(QStringLiteral("버튼저장"))->click();

        // On save the file appears and the dialog closes; on refusal there is no file and the
        // dialog stays open.
        QCOMPARE(QFile::exists(LocalConfigPath()), written);
        QCOMPARE(dialog.isVisible(), !written);
        if (!written) {
            // A refusal shows exactly this one message.
            QCOMPARE(
                dialogs.messages(),
                QStringList{QStringLiteral(
                    "DB종류가 ACCESS 인 경우에는\r\n\r\n점서버IP를 127.0.0.1 로\r\n\r\n세팅 해야합니다")});
            return;
        }
        QVERIFY(dialogs.messages().isEmpty());
        ReadLocalConfig();
        QCOMPARE(LocalConfig.storeCode, QStringLiteral("0001"));
        // The dialog stores the server and kind trimmed of spaces.
        QCOMPARE(LocalConfig.serverAddress, TrimSpaces(server));
        QCOMPARE(LocalConfig.databaseKind, TrimSpaces(kind));
        // The dialog writes the key with the space, the form DatabaseKindKey::BasicDialog
        // produces.
        QVERIFY(
            readBytes(LocalConfigPath()).contains(platform::text::toCp949(QStringLiteral("\r\nDB 종류 = "))));
    }

    // Initial state: the maximum lengths are 12, 4, 2 and 15, only the server field is prefilled,
    // and the kind combo holds two items, MS SQL first with ACCESS selected.
    void basicDialogDesignTimeState() {
        FrmPOS_기본설정 dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("BreludPOS_식음 기본설정"));
        const struct {
            const char* name;
            int maxLength;
            const char* text;
        } fields[] = {
            {"사업자코드", 12, ""}, {"매장코드", 4, ""}, {"포스번호", 2, ""}, {"서버주소", 15, "127.0.0.1"}};
        for (const auto& f : fields) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::fromUtf8(f.name));
            QVERIFY2(edit, f.name);
            QCOMPARE(edit->maxLength(), f.maxLength);
            QCOMPARE(edit->text(), QString::fromUtf8(f.text));
        }
        auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("점서버DB종류"));
        QCOMPARE(kind->currentText(), QStringLiteral("ACCESS"));
        QCOMPARE(kind->count(), 2);
        QCOMPARE(kind->itemText(0), QStringLiteral("MS SQL"));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("버튼저장"))->text(), QStringLiteral("저 장"));
    }
};

QTEST_MAIN(TestLocalConfig)
#include "test_local_config.moc"
