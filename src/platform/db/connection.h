#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {
class RuntimeError;
}

// The program's database connection: opened by the Windows build's connection strings, a Jet file as
// SQLite through QSQLITE and SQL Server through QODBC. Every failure throws platform::RuntimeError with
// the text the driver gave, or a message of ours for our own checks.
namespace platform::db {

// The longest any statement waits for a lock another program holds, whatever the command time-out: a
// store manager must see "busy" and try again, never a screen frozen behind someone else's transaction.
constexpr int kLockWaitSeconds = 5;

// The number of the error a statement ends in when that wait runs out (Jet's "currently locked"), on a
// Jet file and on SQL Server alike. Its description says so in Korean, the driver's words in brackets.
constexpr int kDatabaseBusyError = 3260;
bool isBusy(const RuntimeError& error);

// Data type codes as the Jet and SQL Server providers report them.
namespace ado {
constexpr int adEmpty = 0;
constexpr int adSmallInt = 2;
constexpr int adInteger = 3;
constexpr int adSingle = 4;
constexpr int adDouble = 5;
constexpr int adCurrency = 6;
constexpr int adDate = 7;
constexpr int adBSTR = 8;
constexpr int adBoolean = 11;
constexpr int adUnsignedTinyInt = 17;
constexpr int adUnsignedSmallInt = 18;
constexpr int adUnsignedInt = 19;
constexpr int adBigInt = 20;
constexpr int adGUID = 72;
constexpr int adBinary = 128;
constexpr int adChar = 129;
constexpr int adWChar = 130;
constexpr int adNumeric = 131;
constexpr int adDBDate = 133;
constexpr int adDBTime = 134;
constexpr int adDBTimeStamp = 135;
constexpr int adVarChar = 200;
constexpr int adLongVarChar = 201;
constexpr int adVarWChar = 202;
constexpr int adLongVarWChar = 203;
constexpr int adVarBinary = 204;
constexpr int adLongVarBinary = 205;
}  // namespace ado

// The length Jet reports for a memo column.
constexpr qint64 kJetMemoLength = 536870910;

struct Field {
    QString name;
    int type = ado::adVarWChar;
    qint64 maxLength = -1;  // characters of a text column; -1 where the type has no length
};

// The rows of a query, all read at once (a client-side cursor). A NULL is an invalid QVariant, so it
// never compares equal to "" or 0. BIT columns read as bool, numbers as numbers, dates as QDateTime.
class Recordset {
public:
    Recordset() = default;
    Recordset(QList<Field> fields, QList<QVariantList> rows);

    int fieldCount() const { return int(fields_.size()); }
    const QList<Field>& fields() const { return fields_; }
    const Field& field(int index) const;
    // Letter case is ignored, as ADO does; -1 when there is no such field.
    int fieldIndex(const QString& name) const;

    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QList<QVariantList>& rows() const { return rows_; }
    QVariant at(int row, int field) const;
    QVariant at(int row, const QString& fieldName) const;

    // A cursor over the rows, for code that walks them as a recordset.
    bool eof() const { return position_ >= rows_.size(); }
    void moveFirst() { position_ = 0; }
    void moveNext();
    int position() const { return int(position_); }
    QVariant value(int field) const;
    QVariant value(const QString& fieldName) const;

private:
    int requireField(const QString& name) const;

    QList<Field> fields_;
    QList<QVariantList> rows_;
    qsizetype position_ = 0;
};

enum class Kind { None, Jet, SqlServer };

// What a database held when it was read: two equal marks of the same open connection mean nothing was
// written between them, by this connection or any other program. A mark taken right after a read or
// inside a transaction is current.
struct ContentMark {
    quint64 connection = 0;
    quint64 version = 0;
    friend bool operator==(const ContentMark&, const ContentMark&) = default;
};

class Backend;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Seconds an open may take (15 unless set); used at the next open. 0 waits without limit.
    void setConnectionTimeout(int seconds);
    int connectionTimeout() const { return connectionTimeout_; }
    // Seconds a statement may run on SQL Server (30 unless set); 0 runs without limit. It does not
    // lengthen a lock wait, which kLockWaitSeconds bounds on either kind.
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return commandTimeout_; }

    // "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>;..." opens an existing database file (the
    // password is not checked); "DRIVER={SQL Server};SERVER=<host>,<port>;DATABASE=...;UID=...;PWD=...;"
    // logs in to SQL Server. Throws when it cannot, leaving the connection closed.
    void open(const QString& connectionString);
    void close();
    bool isOpen() const;
    Kind kind() const;

    // Runs one statement and returns the rows it changed. Parameters bind to "?" in order; an invalid
    // QVariant binds NULL and any QString, even a null one, binds text.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs one statement for each list of parameters in turn, as execute() would, and returns the rows
    // changed in all. On a Jet file the statement is prepared once, so many rows' insert does not pay a
    // preparation each. Stops at the first failure; run it in a transaction to keep all or nothing.
    int executeEach(const QString& sql, const QList<QVariantList>& rows);
    Recordset query(const QString& sql, const QVariantList& params = {});

    // Schema rowsets. tables(): TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE",
    // "SYSTEM TABLE" or "VIEW"). columns(): TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
    // ORDINAL_POSITION, DATA_TYPE (an ado code), CHARACTER_MAXIMUM_LENGTH (NULL for non-text),
    // IS_NULLABLE (bool). An empty restriction matches everything; a Jet file has no catalog or schema.
    Recordset tables();
    Recordset columns(const QString& catalog = {}, const QString& schema = {}, const QString& table = {});
    // Whether tables() would list the name, as the database matches names.
    bool hasTable(const QString& name);

    // On a Jet file the transaction takes the write lock when it begins, so that it fails at its start
    // rather than half-way when another program is writing.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // Jet's "ALTER TABLE t ALTER COLUMN c <type> <null rule>" for a Jet file, where SQLite has no such
    // statement: the table is rebuilt with the column's new type (e.g. "TEXT(50)") and null rule ("NULL",
    // "NOT NULL" or empty to keep it), keeping its rows, keys, indexes and defaults; all or nothing.
    void alterJetColumn(const QString& table, const QString& column, const QString& type,
                        const QString& nullRule = {});

    // The database's content mark now; nothing when the kind cannot tell (SQL Server).
    std::optional<ContentMark> contentMark();

private:
    Backend& opened();

    std::unique_ptr<Backend> backend_;
    quint64 openNumber_ = 0;  // which open of the process this connection's backend is
    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;
    bool inTransaction_ = false;
};

// Rolls the transaction back when it goes out of scope without commit().
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace platform::db
