#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

// The one store-server connection of the process: the settings load and save and the schema utility
// use whatever it holds; every successful open replaces it.
platform::db::Connection* StoreConnection();
// Closes and drops the shared connection (the save does so when the database kind changed).
void ReleaseStoreConnection();

// Opens the store server named by LocalConfig: the Jet file for kind ACCESS, SQL Server for any other
// kind. True when the connection is open.
bool ConnectDatabase();
// Pings the server first and does not try to connect when it does not answer; fails silently, keeping
// the shared connection it had. A value no connection string can hold (a ";", "{", "}" or a leading
// quote) is refused before the ping: throws platform::RuntimeError saying so.
bool OpenSqlServer(const QString& server, const QString& database, const QString& user,
                   const QString& password);
// Opens the working Jet file, recreating it from the reference copy when it is missing.
bool OpenJetDatabase();

// The folder of the Jet files for a server address: the program folder for an empty address or
// 127.0.0.1, otherwise the server's share named DB. On Windows that is \\address\DB; elsewhere the share
// is looked for where it is mounted, /mnt/<address>/DB.
QString JetDatabaseFolder(const QString& serverAddress);
