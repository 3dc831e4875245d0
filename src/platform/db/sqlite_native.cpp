/*
 * Drives SQLite's C interface on a connection that Qt's SQLite driver opened. sqliteHandle and
 * DeclaredTypes take the raw connection or statement out of the driver's handle variant after
 * checking its type name. NativeStatement owns one prepared statement from construction to
 * destruction; bind or bindText, then next or run, may repeat on it. Every SQLite failure goes
 * through sqliteNativeError into sqliteError, which sets busy and locked apart from other driver
 * errors.
 */
#include "platform/db/sqlite_native.h"

#include "platform/db/backend.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>

namespace platform::db {

void configureSqlite() {
    // A function-local static makes only the first call reach sqlite3_config; its result is
    // ignored.
    static const int done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(done);
}

sqlite3* sqliteHandle(Backend& backend) {
    // Any backend that is not a QtBackend gives a null pointer here and ends in the throw below.
    auto* qt = dynamic_cast<QtBackend*>(&backend);
    const QVariant handle = qt && qt->db().driver() ? qt->db().driver()->handle() : QVariant();
    // Debian's driver and this program use the same system library, so the handle is one it can drive.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw RuntimeError(QStringLiteral("SQLite 연결을 얻을 수 없습니다."));
    // The variant stores the pointer itself; constData points at that stored pointer.
    return *static_cast<sqlite3* const*>(handle.constData());
}

quint64 dataVersion(sqlite3* db) {
    unsigned int version = 0;
    // SQLite writes an unsigned int, which is widened to the return type.
    const int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    if (rc != SQLITE_OK)
        throw sqliteNativeError(db, rc);
    return version;
}

std::optional<QList<QByteArrayView>> DeclaredTypes(const QSqlQuery& query) {
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return std::nullopt;
    sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    QList<QByteArrayView> types;
    // A query whose statement is null yields an empty list rather than nothing.
    const int count = statement ? sqlite3_column_count(statement) : 0;
    types.reserve(count);
    for (int i = 0; i < count; ++i)
        types.append(QByteArrayView(sqlite3_column_decltype(statement, i)));
    return types;
}

RuntimeError sqliteError(const QSqlError& error) {
    bool numeric = false;
    // The low byte of an extended code is its primary code; e.g. 517 & 0xff is 5, SQLITE_BUSY. A
    // code that is not a number goes to driverError.
    const int primary = error.nativeErrorCode().toInt(&numeric) & 0xff;
    if (numeric && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED))
        return busyError(error);
    return driverError(error, DatabaseEngine::Sqlite);
}

RuntimeError sqliteNativeError(sqlite3* db, int rc) {
    // The connection's extended code says more than the call's result (which constraint failed).
    const int code = (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff) ? sqlite3_extended_errcode(db) : rc;
    return sqliteError(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                 QString::number(code)));
}

NativeStatement::NativeStatement(sqlite3* db, QByteArrayView sql) : db_(db) {
    const char* tail = nullptr;
    // The explicit byte length means the SQL needs no terminator; tail points just past the first
    // statement.
    const int rc = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &statement_, &tail);
    if (rc != SQLITE_OK)
        throw sqliteNativeError(db, rc);
    // A second statement would be left unrun without a word; Qt's driver refuses it, and so does this.
    if (tail && !QByteArrayView(tail, sql.data() + sql.size() - tail).trimmed().isEmpty()) {
        // The destructor does not run when the constructor throws, so the statement is finalized
        // here.
        sqlite3_finalize(statement_);
        throw driverError(QSqlError(QStringLiteral("Unable to execute multiple statements at a time"),
                                    QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                    QString::number(SQLITE_MISUSE)),
                          DatabaseEngine::Sqlite);
    }
}

NativeStatement::~NativeStatement() {
    sqlite3_finalize(statement_);
}

bool NativeStatement::next() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other result, such as busy or a constraint failure, becomes an exception.
    throw sqliteNativeError(db_, rc);
}

int NativeStatement::run() {
    while (next()) {
    }
    // Reset makes the statement ready to run again with new bindings.
    sqlite3_reset(statement_);
    // Counts the rows changed by the most recent completed insert, update or delete on the
    // connection.
    return sqlite3_changes(db_);
}

bool bindable(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray: return true;
    default: return false;
    }
}

void NativeStatement::bind(const QVariantList& params) {
    // A statement must be reset before it is bound again. Reset keeps old bindings, so any
    // parameter past params.size() keeps the value from an earlier row.
    sqlite3_reset(statement_);
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        const int n = int(i + 1);
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(statement_, n);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::Bool: rc = sqlite3_bind_int(statement_, n, value.toInt()); break;
            case QMetaType::UInt:
            // UInt goes as a 64-bit integer, so values above INT_MAX stay positive.
            case QMetaType::LongLong: rc = sqlite3_bind_int64(statement_, n, value.toLongLong()); break;
            case QMetaType::Double: rc = sqlite3_bind_double(statement_, n, value.toDouble()); break;
            case QMetaType::QByteArray: {
                const auto* bytes = static_cast<const QByteArray*>(value.constData());
                // SQLITE_STATIC tells SQLite not to copy, so the QByteArray in params must live
                // until the run ends.
                rc = sqlite3_bind_blob(statement_, n, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
                break;
            }
            default: {
                // Text, a null QString too: SQLite would take a null pointer for NULL.
                const auto* text = static_cast<const QString*>(value.constData());
                const void* data = text->isNull() ? static_cast<const void*>(u"") : text->utf16();
                // The length is in bytes: each QChar is two bytes of UTF-16.
                rc = sqlite3_bind_text16(statement_, n, data, int(text->size() * sizeof(QChar)),
                                         SQLITE_STATIC);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw sqliteNativeError(db_, rc);
    }
}

void NativeStatement::bindText(int parameter, QByteArrayView utf8) {
    sqlite3_reset(statement_);
    // SQLITE_STATIC again: the viewed bytes must outlive the run.
    const int rc = sqlite3_bind_text(statement_, parameter, utf8.data(), int(utf8.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        throw sqliteNativeError(db_, rc);
}

QByteArrayView NativeStatement::bytes(int column) const {
    // The text first, then its length: the order SQLite asks for.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // A NULL column gives a null pointer and length 0, an empty view. The view is valid only until
    // the statement steps or resets.
    return {text, sqlite3_column_bytes(statement_, column)};
}

qint64 NativeStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::optional<int> executeEachNative(sqlite3* db, const QString& sql, const QList<QVariantList>& rows) {
    // Checking every row first means no row runs before one is found that Qt's driver must take.
    // An empty row list passes, prepares the statement and returns 0.
    const bool all = std::all_of(rows.begin(), rows.end(), [](const QVariantList& params) {
        return std::all_of(params.begin(), params.end(), bindable);
    });
    if (!all)
        return std::nullopt;
    // Prepared once for all rows; SQL holding more than one statement throws here.
    NativeStatement statement(db, sql.toUtf8());
    int changed = 0;
    for (const QVariantList& params : rows) {
        statement.bind(params);
        // The sum of each run's changed rows; this function begins no transaction of its own.
        changed += statement.run();
    }
    return changed;
}

}  // namespace platform::db
