#include "common/store_database.h"

#include <QDir>

DatabaseKind ParseDatabaseKind(const QString& text) {
    if (text == QLatin1String("ACCESS"))
        return DatabaseKind::Access;
    if (text == QLatin1String("MS-SQL") || text == QLatin1String("MS SQL"))
        return DatabaseKind::SqlServer;
    return DatabaseKind::Other;
}

bool NamesAccessIgnoringCase(const QString& kindText) {
    return kindText.toUpper() == QLatin1String("ACCESS");
}

QString SqlServerConnectionString(const QString& server, const QString& database, const QString& user,
                                  const QString& password) {
    // Concatenated, not arg()-filled: a "%1" in a typed address must stay as it is.
    return QStringLiteral("DRIVER={SQL Server};SERVER=") + server + u',' + QString::number(kSqlServerPort) +
           QStringLiteral(";DATABASE=") + database + QStringLiteral(";UID=") + user +
           QStringLiteral(";PWD=") + password + u';';
}

QString JetFileConnectionString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=") + kJetPassword;
}

QString JetConnectionString(const QString& folder) {
    return JetFileConnectionString(QDir::toNativeSeparators(QDir(folder).filePath(kWorkingFile)));
}
