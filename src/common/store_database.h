#pragma once

#include <QString>

// The store-server database as every part of the program names it: its kinds, its files, its logins and
// the connection strings built from them.

// The kind of store database, parsed once from the text the configuration file, the basic-settings
// dialog or the screen holds. Only "ACCESS", exactly, is the file database: the Windows build compared
// it case-sensitively and any other text opened SQL Server.
enum class DatabaseKind {
    Access,     // "ACCESS": the file database 브렐포스식음.MDB
    SqlServer,  // "MS-SQL" (the screen) or "MS SQL" (the basic-settings dialog)
    Other,      // any other text: connects as SQL Server; the schema utility refuses to work on it
};
DatabaseKind ParseDatabaseKind(const QString& text);

// The save and the basic-settings dialog refuse the file database on another address, and they compare
// the kind in upper case, so "access" is refused there too although it opens SQL Server.
bool NamesAccessIgnoringCase(const QString& kindText);
inline const QString kLocalServer = QStringLiteral("127.0.0.1");
inline const QString kAccessNeedsLocalServer =
    QStringLiteral("DB종류가 ACCESS 인 경우에는\r\n\r\n점서버IP를 127.0.0.1 로\r\n\r\n세팅 해야합니다");

// SQL Server: the database and the program's login.
inline const QString kStoreDatabaseName = QStringLiteral("브렐포스식음");
inline const QString kSqlServerUser = QStringLiteral("sa");
inline const QString kSqlServerPassword = QStringLiteral("tivormule");
inline constexpr int kSqlServerPort = 1433;

// The file database: the working file, the untouched reference copy it is made from, the schema
// utility's catalogue, and the password the files carry.
inline const QString kWorkingFile = QStringLiteral("브렐포스식음.MDB");
inline const QString kReferenceFile = QStringLiteral("브렐포스식음원본.MDB");
inline const QString kCatalogueFile = QStringLiteral("DB객체.MDB");
inline const QString kJetPassword = QStringLiteral("8462");

// A ";", "{" or "}" in a value would end it early in a connection string and start an attribute of the
// typed text's choosing; a quote at its start would make it run on over the attributes after it. The
// message refusing such a value, naming it as `what`; empty when it can go in.
QString ConnectionValueRefusal(const QString& what, const QString& value);

// The connection strings refuse (platform::RuntimeError with that message) such a value.
QString SqlServerConnectionString(const QString& server, const QString& database = kStoreDatabaseName,
                                  const QString& user = kSqlServerUser,
                                  const QString& password = kSqlServerPassword, int port = kSqlServerPort);
// The working file of a folder.
QString JetConnectionString(const QString& folder);
// Any Jet file by its path, with the files' password.
QString JetFileConnectionString(const QString& path);
