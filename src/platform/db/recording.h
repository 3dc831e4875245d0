#pragma once

#include "platform/db/connection.h"

#include <QStringList>

#include <memory>

namespace platform::db {

struct Statement {
    QString sql;
    QVariantList params;
    friend bool operator==(const Statement&, const Statement&) = default;
};

struct RecordingState;

// Stands in for SQL Server, which no test machine runs. While a Recording lives, a connection opened
// with a DRIVER= string reaches no server: it notes the string, every statement with its parameters and
// the transaction calls (as "BeginTrans", "CommitTrans" and "RollbackTrans"). The statements that set up
// the session right after login are kept apart, in sessionSql(). A query answers the rows scripted for
// its exact text, or none; the schema rowsets answer the tables and columns added here, with the
// DATABASE of the string as catalog. Jet strings still open real files.
class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    QStringList connectionStrings() const;
    QList<Statement> statements() const;
    QStringList sql() const;  // the statement texts alone
    QStringList sessionSql() const;
    void clearStatements();

    void answer(const QString& sql, const Recordset& rows);
    void fail(const QString& sql, const QString& description);
    // The statement fails as the driver reports the server's error of that number.
    void fail(const QString& sql, const QString& description, int serverError);
    void failOpen(const QString& description);

    void addTable(const QString& name, const QString& type = QStringLiteral("TABLE"),
                  const QString& schema = QStringLiteral("dbo"));
    // Columns take their ordinal positions in the order they are added to their table.
    void addColumn(const QString& table, const QString& column, int dataType, const QVariant& maxLength = {},
                   bool nullable = true, const QString& schema = QStringLiteral("dbo"));

private:
    std::shared_ptr<RecordingState> state_;
    std::shared_ptr<RecordingState> previous_;
};

}  // namespace platform::db
