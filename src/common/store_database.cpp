/*
 * Maps the stored database-kind text to DatabaseKind and builds the two kinds of connection
 * string: SQL Server through ODBC driver attributes, and Jet through the OLE DB provider with the
 * files' password. Every value a person can type passes through ConnectionValueRefusal first.
 * requireConnectionValue turns any non-empty refusal into platform::RuntimeError 3001, so a
 * builder either returns a whole string or throws before anything is joined. JetConnectionString
 * only resolves the folder's working file and hands it to JetFileConnectionString, so both Jet
 * paths get the same check.
 */
#include "common/store_database.h"

#include "platform/error.h"

#include <QDir>

DatabaseKind ParseDatabaseKind(const QString& text) {
    if (text == QLatin1String("ACCESS"))
        return DatabaseKind::Access;
    // Both spellings that the screen and the dialog write map to one kind. Any other text, the
    // empty string included, falls through to Other.
    if (text == QLatin1String("MS-SQL") || text == QLatin1String("MS SQL"))
        return DatabaseKind::SqlServer;
    return DatabaseKind::Other;
}

bool NamesAccessIgnoringCase(const QString& kindText) {
    return kindText.toUpper() == QLatin1String("ACCESS");
}

QString ConnectionValueRefusal(const QString& what, const QString& value) {
    // Checked on the raw value, so a brace anywhere is refused. The message carries the label and
    // the value as it was typed.
    if (value.contains(u';') || value.contains(u'{') || value.contains(u'}'))
        return QStringLiteral("%1에는 ; { } 문자를 쓸 수 없습니다. (%2)").arg(what, value);
    // A quote where a value begins makes everything up to the next such quote the value.
    const QString start = value.trimmed();
    // Leading spaces are skipped only for this test, so '  "x' is refused while 'a"b' goes in.
    if (start.startsWith(u'"') || start.startsWith(u'\''))
        return QStringLiteral("%1은(는) 따옴표로 시작할 수 없습니다. (%2)").arg(what, value);
    return {};
}

namespace {
void requireConnectionValue(const QString& what, const QString& value) {
    const QString refusal = ConnectionValueRefusal(what, value);
    // An empty refusal means the value may go in; 3001 is the error number the caller sees.
    if (!refusal.isEmpty())
        throw platform::RuntimeError(refusal, 3001);
}
}  // namespace

QString SqlServerConnectionString(const QString& server, const QString& database, const QString& user,
                                  const QString& password, int port) {
    // All four text values are checked before any text is joined; the port is an int and needs no
    // check.
    requireConnectionValue(QStringLiteral("점서버IP"), server);
    requireConnectionValue(QStringLiteral("데이터베이스 이름"), database);
    requireConnectionValue(QStringLiteral("사용자"), user);
    requireConnectionValue(QStringLiteral("암호"), password);
    // Concatenated, not arg()-filled: a "%1" in a typed address must stay as it is.
    return QStringLiteral("DRIVER={SQL Server};SERVER=") + server + u',' + QString::number(port) +
           QStringLiteral(";DATABASE=") + database + QStringLiteral(";UID=") + user +
           QStringLiteral(";PWD=") + password + u';';
}

QString JetFileConnectionString(const QString& path) {
    requireConnectionValue(QStringLiteral("데이터베이스 파일 경로"), path);
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=") + kJetPassword;
}

QString JetConnectionString(const QString& folder) {
    // filePath joins the folder and the working file with '/', and the separators are then made
    // native; the resulting path is checked like any typed value.
    return JetFileConnectionString(QDir::toNativeSeparators(QDir(folder).filePath(kWorkingFile)));
}
