#pragma once

// SQLite's own interface on a connection Qt's driver opened; private to platform/db. Used where the
// driver's per-value work costs more than SQLite's: reading a file's columns, many rows' insert.

#include "platform/error.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace platform::db {

class Backend;

// Before SQLite's first use in the process: no memory statistics, which nothing here reads and which
// cost a global lock and two counters on every allocation, a fifth of reading a file's schema. Once SQLite
// is in use this changes nothing.
void configureSqlite();

// The connection of a Jet file's backend; throws when it has none.
sqlite3* sqliteHandle(Backend& backend);

// The file's data version as this connection last saw it: it changes with every commit, this
// connection's or another's, and is brought up to date by each read or transaction begun.
quint64 dataVersion(sqlite3* db);

// The declared type of each result column of a run query, as SQLite keeps it from the column's table
// (an empty view for an expression), valid while the query holds its statement. Nothing when the query
// is not one of SQLite's.
std::optional<QList<QByteArrayView>> DeclaredTypes(const QSqlQuery& query);

// A failure of SQLite's, through Qt's driver or its own interface: a lock wait that ran out
// (SQLITE_BUSY or SQLITE_LOCKED, also in their extended forms) is the busy error.
RuntimeError sqliteError(const QSqlError& error);
RuntimeError sqliteNativeError(sqlite3* db, int rc);

class NativeStatement {
public:
    NativeStatement(sqlite3* db, QByteArrayView sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    // False after the last row.
    bool next();
    // Binds the parameters in order for the next run, as Qt's driver binds them (a QString always as
    // text); the values must outlive the run. Only types bindable() accepts.
    void bind(const QVariantList& params);
    void bindText(int parameter, QByteArrayView utf8);
    // Runs a statement that returns no rows and returns the rows it changed.
    int run();

    QByteArrayView bytes(int column) const;
    qint64 integer(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Whether bind() takes the value: NULL, whole numbers, doubles, text and bytes.
bool bindable(const QVariant& value);

// Runs the statement once for each list of parameters, prepared once, and returns the rows changed;
// nothing when a parameter has a type the caller must leave to Qt's driver (dates, times...).
std::optional<int> executeEachNative(sqlite3* db, const QString& sql, const QList<QVariantList>& rows);

}  // namespace platform::db
