/*
 * Keeps the program's one shared store-database connection and opens it either on SQL Server or on
 * a Jet file, as LocalConfig's database kind chooses. Each successful open replaces the shared
 * connection, and callers reach it through StoreConnection(). The Jet path first makes sure the
 * working file exists, copying or converting it from the reference file. Failures are reported to
 * the user or returned as false, not thrown.
 */
#include "settings/store_connection.h"

#include "common/db_messages.h"
#include "common/message_form.h"
#include "common/ping.h"
#include "common/store_database.h"
#include "common/trap.h"
#include "platform/db/connection.h"
#include "platform/db/mdb_file.h"
#include "platform/error.h"
#include "platform/ui/environment.h"
#include "settings/jet_migration.h"
#include "settings/local_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>

namespace {
std::unique_ptr<platform::db::Connection> shared;

QString nativeJoin(const QString& folder, const QString& file) {
    return QDir::toNativeSeparators(QDir(folder).filePath(file));
}

// Makes a connection the shared one. It goes with the application object, while Qt's SQL layer still
// exists: dropped by static destruction after that, it would crash the program's exit.
void share(std::unique_ptr<platform::db::Connection> connection) {
    // The static initialiser runs once, so the post routine is registered once however many
    // connections are shared.
    static const bool routine = [] {
        qAddPostRoutine(ReleaseStoreConnection);
        return true;
    }();
    Q_UNUSED(routine);
    shared = std::move(connection);
}
}  // namespace

// The pointer stays owned here; it is null before the first share and after
// ReleaseStoreConnection.
platform::db::Connection* StoreConnection() {
    return shared.get();
}

void ReleaseStoreConnection() {
    if (shared && shared->isOpen())
        shared->close();
    shared.reset();
}

QString JetDatabaseFolder(const QString& serverAddress) {
    // An empty address or the local-server name means the program's own folder; otherwise "POS1"
    // gives \\POS1\DB on Windows and /mnt/POS1/DB elsewhere.
    if (serverAddress.isEmpty() || serverAddress == kLocalServer)
        return platform::ui::programFolder();
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\") + serverAddress + QStringLiteral("\\DB");
#else
    return QStringLiteral("/mnt/") + serverAddress + QStringLiteral("/DB");
#endif
}

bool ConnectDatabase() {
    try {
        if (ParseDatabaseKind(LocalConfig.databaseKind) == DatabaseKind::Access)
            return OpenJetDatabase();
        return OpenSqlServer(LocalConfig.serverAddress, kStoreDatabaseName, kSqlServerUser,
                             kSqlServerPassword);
    } catch (const platform::RuntimeError& error) {
        // Covers a RuntimeError that escapes either opener, for example from parsing the database
        // kind.
        ReportError(error);
        return false;
    }
}

bool OpenSqlServer(const QString& server, const QString& database, const QString& user,
                   const QString& password) {
    if (server.isEmpty())
        return false;
    // Before the ping: an address that would add attributes to the string is not tried in any way.
    const QString connectionString = SqlServerConnectionString(server, database, user, password);
    // An address of spaces only skips the ping and goes straight to the connection attempt.
    if (!TrimSpaces(server).isEmpty()) {
        // A zero-filled record: an address the echo cannot use reads as reachable and the connection decides.
        EchoReply reply{};
        // A negative result means the host did not answer, so no connection is tried.
        if (PingHost(server, reply) < 0)
            return false;
    }
    try {
        auto connection = std::make_unique<platform::db::Connection>();
        connection->setConnectionTimeout(10);
        connection->setCommandTimeout(0);
        connection->open(connectionString);
        if (!connection->isOpen())
            return false;
        // Only an open connection replaces the shared one; a failed attempt leaves the previous
        // connection in place.
        share(std::move(connection));
        return true;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

bool OpenJetDatabase() {
    try {
        const QString folder = JetDatabaseFolder(LocalConfig.serverAddress);
        const QString connectionString = JetConnectionString(folder);
        const QString working = QDir(folder).filePath(kWorkingFile);
        const QString reference = QDir(folder).filePath(kReferenceFile);
        // The working file is made only when missing, so an existing one and its data are kept.
        if (!QFile::exists(working)) {
            if (!QFile::exists(reference)) {
                ShowMessage(QStringLiteral("\r\n") +
                            nativeJoin(platform::ui::programFolder(), kReferenceFile) +
                            QStringLiteral(" 파일을 찾을 수 없습니다") + QStringLiteral("\r\n") +
                            QStringLiteral("파일이 존재 하는지 확인해 주세요"));
                return false;
            }
            // A reference in the real Jet format is not copied as it stands: the user is offered a
            // conversion, and declining ends the open.
            if (platform::db::IsRealJetFile(reference)) {
                if (!OfferReferenceConversion(folder))
                    return false;
            } else if (!QFile::copy(reference, working)) {
                // Caught below and shown to the user, so the caller only sees false.
                throw platform::RuntimeError(
                    QStringLiteral("%1 파일을 만들 수 없습니다.").arg(QDir::toNativeSeparators(working)), 75);
            }
        } else if (platform::db::IsRealJetFile(working) && !OfferWorkingFileConversion(folder)) {
            return false;
        }
        // The previous connection is closed before its replacement is shared.
        ReleaseStoreConnection();
        share(std::make_unique<platform::db::Connection>());
        shared->setConnectionTimeout(5);
        shared->setCommandTimeout(0);
        shared->open(connectionString);
        return true;
    } catch (const platform::RuntimeError& error) {
        ShowMessage(PersonMessage(error));
        return false;
    }
}
