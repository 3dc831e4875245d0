#pragma once

// What a connection kind must provide; private to platform/db.

#include "platform/db/connection.h"
#include "platform/error.h"

#include <QSqlDatabase>

#include <memory>
#include <optional>

class QSqlDriver;
class QSqlError;
class QSqlQuery;

namespace platform::db {

class Backend {
public:
    virtual ~Backend() = default;
    virtual Kind kind() const = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    virtual int execute(const QString& sql, const QVariantList& params) = 0;
    // execute() once for each list of parameters; a kind that can prepares the statement once.
    virtual int executeEach(const QString& sql, const QList<QVariantList>& rows);
    virtual Recordset query(const QString& sql, const QVariantList& params) = 0;
    virtual Recordset tables() = 0;
    virtual Recordset columns(const QString& catalog, const QString& schema, const QString& table) = 0;
    virtual bool hasTable(const QString& name);
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void alterColumn(const QString& table, const QString& column, const QString& type,
                             const QString& nullRule);
    // A number that changes with every write to the database, seen as of the last read or the running
    // transaction; nothing when the kind cannot tell.
    virtual std::optional<quint64> dataVersion() { return std::nullopt; }
    // A statement that sets up the session right after login, such as the lock time-out.
    virtual void setUpSession(const QString& sql) { execute(sql, {}); }
};

// A QSqlDatabase under a name no other connection uses, removed again when this goes.
class QtDatabase {
public:
    explicit QtDatabase(const QString& driver);
    ~QtDatabase();
    QtDatabase(const QtDatabase&) = delete;
    QtDatabase& operator=(const QtDatabase&) = delete;
    QSqlDatabase& db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
};

// A backend over a Qt SQL driver: the transaction calls are the driver's own.
class QtBackend : public Backend {
public:
    explicit QtBackend(const QString& driver) : qt_(driver) {}
    void begin() override;
    void commit() override;
    void rollback() override;
    QSqlDatabase& db() { return qt_.db(); }

private:
    QtDatabase qt_;
};

// One attribute of a connection string; keys compare without letter case.
struct Attribute {
    QString key;
    QString value;
};
QList<Attribute> parseConnectionString(const QString& text);
QString attributeValue(const QList<Attribute>& attributes, const QString& key);

RuntimeError driverError(const QSqlError& error, DatabaseEngine engine = DatabaseEngine::None);
// The engine behind a Qt driver.
DatabaseEngine engineOf(const QSqlDriver* driver);
// The error of a lock wait that ran out, with the driver's words in brackets.
RuntimeError busyError(const QSqlError& error);
// A driver error from SQL Server, its lock time-out (1222) as the busy error.
RuntimeError sqlServerError(const QSqlError& error);

// Parameters as the drivers should bind them: QVariant() is NULL, a null QString is still text.
QVariant boundValue(const QVariant& value);
// A value read from a driver in the form its ado type promises; NULL becomes QVariant().
QVariant readValue(const QVariant& raw, int adoType);

// Reads every row of an executed query into a recordset with the given fields.
Recordset readRows(QSqlQuery& query, QList<Field> fields);

// The schema rowset layouts, shared by every kind.
QList<Field> tableRowsetFields();
QList<Field> columnRowsetFields();

// The file a Jet file name of the program's names here.
QString localJetPath(const QString& source);
std::unique_ptr<Backend> openJet(const QString& path);
std::unique_ptr<Backend> openSqlServer(const QString& connectionString, int connectionTimeout,
                                       int commandTimeout);
// A recording stands in for SQL Server while one is alive; null otherwise.
std::unique_ptr<Backend> openRecording(const QString& connectionString);

}  // namespace platform::db
