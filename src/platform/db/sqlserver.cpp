// SQL Server through QODBC and the ODBC driver registered as "SQL Server" (FreeTDS off Windows).

#include "platform/db/backend.h"

#include <QHash>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace platform::db {

namespace {

// The Windows string as the local driver needs it: FreeTDS takes no TDS_Version from odbcinst.ini for
// a DRIVER= string and falls back to "auto", which was seen to wait for minutes on a server that
// accepts and never answers, whatever the login time-out. SERVER=host,port it reads as Windows does.
QString odbcConnectionString(const QString& windowsString) {
#ifdef Q_OS_WIN
    return windowsString;
#else
    // Off Windows, the Windows-style string is split into attributes only so that Driver and
    // TDS_Version can be looked up. The string that is returned is the caller's text, with at most
    // one attribute added at its end.
    const QList<Attribute> attributes = parseConnectionString(windowsString);
    QString driver = attributeValue(attributes, QStringLiteral("Driver"));
    // The braces are stripped so that "{SQL Server}" and "SQL Server" compare alike.
    driver.remove(u'{').remove(u'}');
    const bool freeTds = driver.compare(QLatin1String("SQL Server"), Qt::CaseInsensitive) == 0 ||
                         driver.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0;
    // Any other driver, or a string that already names a TDS version, goes through untouched. Only
    // the FreeTDS case without a version gets the extra attribute.
    if (!freeTds || !attributeValue(attributes, QStringLiteral("TDS_Version")).isEmpty())
        return windowsString;
    QString s = windowsString;
    // A separator is added only when one is missing. For example, "DRIVER={SQL
    // Server};SERVER=h,1433" becomes "DRIVER={SQL Server};SERVER=h,1433;TDS_Version=7.4;".
    if (!s.trimmed().endsWith(u';'))
        s += u';';
    return s + QStringLiteral("TDS_Version=7.4;");
#endif
}

// ado codes of the server's type names, as INFORMATION_SCHEMA spells them.
int typeCodeOfName(const QString& typeName, qint64 maxLength) {
    using namespace ado;
    const QString t = typeName.trimmed().toLower();
    // A length of -1 selects the unbounded variants of the three types below. columns() passes 0
    // when the schema gives no length, so those columns get the bounded codes.
    const bool max = maxLength == -1;
    if (t == QLatin1String("nvarchar"))
        return max ? adLongVarWChar : adVarWChar;
    if (t == QLatin1String("varchar"))
        return max ? adLongVarChar : adVarChar;
    if (t == QLatin1String("varbinary"))
        return max ? adLongVarBinary : adVarBinary;
    // The table is built once, on the first call. The three types above are handled before it
    // because their code depends on maxLength. Any name not listed here, or not matched after
    // trimming and lowering, yields adEmpty.
    static const QHash<QString, int> codes = {
        {"nchar", adWChar},           {"char", adChar},
        {"ntext", adLongVarWChar},    {"text", adLongVarChar},
        {"xml", adLongVarWChar},      {"int", adInteger},
        {"smallint", adSmallInt},     {"tinyint", adUnsignedTinyInt},
        {"bigint", adBigInt},         {"bit", adBoolean},
        {"money", adCurrency},        {"smallmoney", adCurrency},
        {"real", adSingle},           {"float", adDouble},
        {"decimal", adNumeric},       {"numeric", adNumeric},
        {"datetime", adDBTimeStamp},  {"smalldatetime", adDBTimeStamp},
        {"datetime2", adDBTimeStamp}, {"date", adDBDate},
        {"time", adDBTime},           {"uniqueidentifier", adGUID},
        {"image", adLongVarBinary},   {"binary", adBinary},
        {"timestamp", adBinary},      {"rowversion", adBinary},
    };
    return codes.value(t, adEmpty);
}

// ado codes of the ODBC types of a result column.
int typeCodeOfField(const QSqlField& field) {
    using namespace ado;
    // The driver's column size: 0 or a negative value means the size is unknown, and the cases
    // below treat it like an oversized column.
    const int length = field.length();
    switch (field.typeID()) {
    // A column reported as nvarchar(200) has length 200 and yields adVarWChar. A length of 0, a
    // negative length, or anything above 4000 yields adLongVarWChar. The narrow and binary cases
    // use 8000 as their limit.
    case SQL_WVARCHAR: return length <= 0 || length > 4000 ? adLongVarWChar : adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_WCHAR: return adWChar;
    case SQL_VARCHAR: return length <= 0 || length > 8000 ? adLongVarChar : adVarChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_CHAR: return adChar;
    case SQL_INTEGER: return adInteger;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_TINYINT: return adUnsignedTinyInt;
    case SQL_BIGINT: return adBigInt;
    case SQL_BIT: return adBoolean;
    case SQL_REAL: return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE: return adDouble;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // money and smallmoney arrive as decimals of 19 and 10 digits with 4 after the point.
        return (length == 19 || length == 10) && field.precision() == 4 ? adCurrency : adNumeric;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return adDBTimeStamp;
    case SQL_TYPE_DATE: return adDBDate;
    case SQL_TYPE_TIME:
    case -154: return adDBTime;  // SQL_SS_TIME2
    case SQL_GUID: return adGUID;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return length <= 0 || length > 8000 ? adLongVarBinary : adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    default: return adEmpty;
    }
}

// QODBC has no statement time-out of its own; the driver manager's call sets it on the handle.
void setQueryTimeout(const QSqlQuery& q, int seconds) {
    using SetStmtAttr = SQLRETURN(SQL_API*)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER);
    // The function pointer is resolved once per process. If the library or the symbol is missing
    // it stays null, and every later call throws.
    static const SetStmtAttr setStmtAttr = [] {
#ifdef Q_OS_WIN
        QLibrary odbc(QStringLiteral("odbc32"));
#else
        QLibrary odbc(QStringLiteral("odbc"), 2);
#endif
        return reinterpret_cast<SetStmtAttr>(odbc.resolve("SQLSetStmtAttr"));
    }();
    // This only works after prepare(), when QODBC holds a statement handle and exposes it as a
    // QVariant. If the variant's size differs from SQLHSTMT, the statement is left null and the
    // throw below fires.
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    SQLHSTMT statement = handle.isValid() && handle.metaType().sizeOf() == sizeof(SQLHSTMT)
                             ? *static_cast<const SQLHSTMT*>(handle.constData())
                             : nullptr;
    // The attribute value is passed in the pointer itself, as ODBC expects for integer attributes.
    // A missing function, a missing handle and a driver refusal all end in the same RuntimeError,
    // which names the seconds.
    if (!setStmtAttr || !statement ||
        !SQL_SUCCEEDED(setStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0)))
        throw RuntimeError(QStringLiteral("명령 제한 시간(%1초)을 설정할 수 없습니다.").arg(seconds));
}

// This is the QODBC backend. execute() and query() both go through run(), result columns are
// mapped to ado codes by typeCodeOfField, and the metadata calls query INFORMATION_SCHEMA and
// reshape its rows into the shared rowset layouts.
class SqlServerBackend final : public QtBackend {
public:
    explicit SqlServerBackend(int commandTimeout)
        : QtBackend(QStringLiteral("QODBC")), commandTimeout_(commandTimeout) {}

    Kind kind() const override { return Kind::SqlServer; }
    // The new value affects only statements that run() starts after this call.
    void setCommandTimeout(int seconds) override { commandTimeout_ = seconds; }

    // Sent as a batch of its own, never prepared: a SET inside a prepared call would end with the call.
    void setUpSession(const QString& sql) override {
        // Errors go through sqlServerError, so a lock time-out here is reported as busy, as it is
        // for ordinary statements.
        QSqlQuery q(db());
        if (!q.exec(sql))
            throw sqlServerError(q.lastError());
    }

    int execute(const QString& sql, const QVariantList& params) override {
        QSqlQuery q = run(sql, params);
        // Qt reports -1 when the driver cannot tell how many rows were affected; that case is
        // returned as 0.
        return std::max(q.numRowsAffected(), 0);
    }

    Recordset query(const QString& sql, const QVariantList& params) override {
        QSqlQuery q = run(sql, params);
        const QSqlRecord record = q.record();
        QList<Field> fields;
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField f = record.field(i);
            const int code = typeCodeOfField(f);
            // Only the character codes keep the driver's length. Every other column, and any text
            // column whose length is unknown, gets -1.
            const bool text = code == ado::adVarWChar || code == ado::adWChar || code == ado::adVarChar ||
                              code == ado::adChar || code == ado::adLongVarWChar ||
                              code == ado::adLongVarChar;
            fields.append({f.name(), code, text && f.length() > 0 ? f.length() : -1});
        }
        return readRows(q, std::move(fields));
    }

    Recordset tables() override {
        // TABLE_TYPE is built from an optional "SYSTEM " prefix followed by VIEW or TABLE, giving
        // values such as "SYSTEM VIEW". ORDER BY 4 sorts on that type first, then on catalog,
        // schema and name.
        const Recordset found = query(
            QStringLiteral(
                "SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, "
                "CASE WHEN OBJECTPROPERTY(OBJECT_ID(QUOTENAME(TABLE_SCHEMA) + '.' + QUOTENAME(TABLE_NAME)), "
                "'IsMSShipped') = 1 THEN 'SYSTEM ' ELSE '' END + "
                "CASE WHEN TABLE_TYPE = 'VIEW' THEN 'VIEW' ELSE 'TABLE' END AS TABLE_TYPE "
                "FROM INFORMATION_SCHEMA.TABLES ORDER BY 4, 1, 2, 3"),
            {});
        // The rows are kept, but the query's own field descriptions are replaced by the common
        // table rowset fields.
        return Recordset(tableRowsetFields(), found.rows());
    }

    Recordset columns(const QString& catalog, const QString& schema, const QString& table) override {
        QStringList where;
        QVariantList params;
        // An empty value puts no filter on its column. Values are bound as parameters rather than
        // written into the SQL. For example, a table "T" with no catalog or schema gives "WHERE
        // TABLE_NAME = ?" with the parameters ["T"].
        const std::pair<const char*, const QString*> restrictions[] = {
            {"TABLE_CATALOG", &catalog}, {"TABLE_SCHEMA", &schema}, {"TABLE_NAME", &table}};
        for (const auto& [column, value] : restrictions) {
            if (!value->isEmpty()) {
                where.append(QLatin1String(column) + QStringLiteral(" = ?"));
                params.append(*value);
            }
        }
        const Recordset found =
            query(QStringLiteral(
                      "SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, "
                      "DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS") +
                      (where.isEmpty() ? QString()
                                       : QStringLiteral(" WHERE ") + where.join(QLatin1String(" AND "))) +
                      QStringLiteral(" ORDER BY TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION"),
                  params);
        QList<QVariantList> rows;
        for (const QVariantList& r : found.rows()) {
            // A NULL CHARACTER_MAXIMUM_LENGTH stays an invalid QVariant in the output row, and 0
            // is passed to typeCodeOfName.
            const QVariant length = r[6].isValid() ? QVariant(r[6].toLongLong()) : QVariant();
            // Each row is rebuilt in this order: the three names, the column name, the position as
            // an int, the ado code in place of DATA_TYPE, the length, and true only when
            // IS_NULLABLE is "YES" in any case.
            rows.append({r[0], r[1], r[2], r[3], r[4].toInt(),
                         typeCodeOfName(r[5].toString(), length.isValid() ? length.toLongLong() : 0), length,
                         r[7].toString().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0});
        }
        return Recordset(columnRowsetFields(), rows);
    }

private:
    QSqlQuery run(const QString& sql, const QVariantList& params) {
        QSqlQuery q(db());
        // Forward-only mode is what readRows consumes, and it lets the driver stream the rows.
        q.setForwardOnly(true);
        bool ok = false;
        // A positive time-out forces the prepared path, because setQueryTimeout needs the
        // statement handle that prepare() creates.
        if (params.isEmpty() && commandTimeout_ == 0) {
            ok = q.exec(sql);  // the fixed statements go as they are
        } else {
            ok = q.prepare(sql);
            // The time-out goes onto the handle after prepare() and before exec(). If it cannot be
            // set, the statement is never executed.
            if (ok && commandTimeout_ > 0)
                setQueryTimeout(q, commandTimeout_);
            for (const QVariant& p : params) {
                const QVariant v = boundValue(p);
                // An untyped NULL would bind as varbinary, which SQL Server will not put in a text column.
                q.addBindValue(v.isValid() ? v : QVariant(QMetaType::fromType<QString>()));
            }
            ok = ok && q.exec();
        }
        if (!ok)
            throw sqlServerError(q.lastError());
        return q;
    }

    // The time-out in seconds. Only a positive value sets a statement time-out; 0 with no
    // parameters takes the plain exec path.
    int commandTimeout_;
};

}  // namespace

// The native code is split on every run of non-digits, so "4060; 1222" gives ["4060", "1222"].
// Only an exact "1222" entry counts, so "11222" does not match.
RuntimeError sqlServerError(const QSqlError& error) {
    // The driver may give one number per diagnostic record; any of them may be the lock time-out.
    const QStringList numbers =
        error.nativeErrorCode().split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    if (numbers.contains(QLatin1String("1222")))
        return busyError(error);
    return driverError(error, DatabaseEngine::SqlServer);
}

std::unique_ptr<Backend> openSqlServer(const QString& connectionString, int connectionTimeout,
                                       int commandTimeout) {
    auto backend = std::make_unique<SqlServerBackend>(commandTimeout);
    QSqlDatabase& db = backend->db();
    // The handle is invalid when Qt could not load the QODBC plugin.
    if (!db.isValid())
        throw RuntimeError(QStringLiteral("ODBC 드라이버(QODBC)를 불러올 수 없습니다."));
    db.setDatabaseName(odbcConnectionString(connectionString));
    if (connectionTimeout > 0) {
        // The same number of seconds is used for the login and for the connection attribute. A
        // value of 0 or less leaves the driver's defaults in place.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                 .arg(connectionTimeout));
    }
    // Open failures go to driverError directly, without the busy check that sqlServerError applies
    // to statements.
    if (!db.open())
        throw driverError(db.lastError(), DatabaseEngine::SqlServer);
    return backend;
}

}  // namespace platform::db
