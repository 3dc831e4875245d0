/*
 * Builds a terminal for a test: a temporary program folder holding the shipped reference file, a
 * configuration file and a working copy, with recorded dialogs. start creates and loads the
 * settings window. database and rows open a separate connection to the working file to inspect
 * what was written. control, set and text reach widgets by name, and saved gathers the text of
 * every message box shown.
 */
#pragma once

#include "common/store_database.h"
#include "platform/db/connection.h"
#include "settings/controls.h"
#include "settings/local_config.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QFile>
#include <memory>

// A terminal with the shipped database and a configuration file, started like the program starts.
struct Terminal {
    // Members are destroyed in reverse order: the window, then the dialogs, then this folder,
    // whose destructor clears the program folder, clock and ender.
    ProgramFolderFixture folder;
    RecordingDialogs dialogs;
    std::unique_ptr<FrmPOS_식음환경설정> window;

    explicit Terminal(const QString& storeCode = QStringLiteral("0001"),
                      const QString& posId = QStringLiteral("01")) {
        folder.addShippedFile(kReferenceFile);
        WriteLocalConfigFile({QStringLiteral("1234567890"), storeCode, posId, QStringLiteral("127.0.0.1"),
                              QStringLiteral("ACCESS")},
                             DatabaseKindKey::Screen);
        QFile::copy(folder.filePath(kReferenceFile), folder.filePath(kWorkingFile));
    }
    ~Terminal() {
        // The window goes before the store connection is released, so nothing in it still uses
        // that connection.
        window.reset();
        ReleaseStoreConnection();
    }
    FrmPOS_식음환경설정& start() {
        window = std::make_unique<FrmPOS_식음환경설정>();
        // Form_Load runs only here, as at program start, so a test can adjust the folder or clock
        // before the window reads them.
        window->Form_Load();
        return *window;
    }
    // A connection of the test's own to the working file, to look at what the program wrote.
    std::unique_ptr<platform::db::Connection> database() const {
        auto connection = std::make_unique<platform::db::Connection>();
        connection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                         folder.filePath(kWorkingFile) + QStringLiteral(";"));
        return connection;
    }
    platform::db::Recordset rows(const QString& where = QString(), const QVariantList& params = {}) const {
        // Rows come back sorted by 매장코드 and then POSID. where is inserted as it stands, so when
        // given it must be a whole Where clause.
        return database()->query(
            QStringLiteral("Select * From 환경설정 ") + where + QStringLiteral(" Order By 매장코드, POSID"),
            params);
    }
    QWidget* control(const char* name) const { return window->control(QString::fromUtf8(name)); }
    void set(const char* name, const QString& text) const { SetControlText(control(name), text); }
    QString text(const char* name) const { return ControlText(control(name)); }
    // The fields the save insists on.
    void fillRequired() const {
        set("매장코드", QStringLiteral("0001"));
        set("POSID", QStringLiteral("01"));
        set("포스타입", QStringLiteral("후불형"));
        set("밴사종류", QStringLiteral("KCP"));
        set("사업자번호", QStringLiteral("1234567890"));
        set("단말기번호", QStringLiteral("T100"));
        set("가맹점주소", QStringLiteral("서울시 종로구"));
        set("매장전화", QStringLiteral("02-123-4567"));
        set("점서버IP", QStringLiteral("127.0.0.1"));
    }
    QStringList saved() const {
        QStringList texts;
        for (const auto& box : dialogs.boxes)
            texts << box.text;
        return texts;
    }
};
