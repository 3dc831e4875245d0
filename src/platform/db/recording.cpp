/*
 * Sends SQL Server connections to an in-memory recorder while a Recording lives, so no server is
 * reached. A Recording puts a fresh RecordingState into the process-wide active slot and puts back
 * the previous one when destroyed. openRecording gives each connection a RecordingBackend that
 * shares that state. The backend writes strings, statements and session statements into the state
 * and answers queries and schema rowsets from what tests scripted there. Each backend holds the
 * state by shared_ptr, so a backend that outlives its Recording still writes into that Recording's
 * state, which is no longer active.
 */
#include "platform/db/recording.h"

#include "platform/db/backend.h"

#include <QHash>
#include <QSqlError>

#include <algorithm>
#include <optional>

namespace platform::db {

// Shared by one Recording and every backend opened while it was active.
struct RecordingState {
    struct Table {
        QString schema;
        QString name;
        QString type;
    };
    struct Column {
        QString schema;
        QString table;
        QString name;
        // One-based position within its schema and table, assigned by addColumn.
        int ordinal;
        int type;
        QVariant maxLength;
        bool nullable;
    };

    struct Failure {
        QString description;
        // When set, the failure is raised as the driver's SQL Server error with this native
        // number; otherwise as a plain RuntimeError.
        std::optional<int> serverError;
    };

    QStringList connectionStrings;
    QList<Statement> statements;
    QStringList sessionStatements;
    // Keyed by exact statement text, so any difference in case or spacing misses the answer.
    QHash<QString, Recordset> answers;
    QHash<QString, Failure> failures;
    std::optional<QString> openFailure;
    QList<Table> tables;
    QList<Column> columns;
};

namespace {

// A function-local static gives the one slot for the process; it is empty while no Recording
// lives.
std::shared_ptr<RecordingState>& active() {
    static std::shared_ptr<RecordingState> state;
    return state;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class RecordingBackend final : public Backend {
public:
    RecordingBackend(std::shared_ptr<RecordingState> state, QString database)
        : state_(std::move(state)), database_(std::move(database)) {}

    Kind kind() const override { return Kind::SqlServer; }
    void setCommandTimeout(int) override {}

    int execute(const QString& sql, const QVariantList& params) override {
        note(sql, params);
        return 0;
    }

    Recordset query(const QString& sql, const QVariantList& params) override {
        note(sql, params);
        // An unscripted text gets a default-constructed Recordset.
        return state_->answers.value(sql);
    }

    Recordset tables() override {
        QList<QVariantList> rows;
        for (const auto& t : state_->tables)
            rows.append({database_, t.schema, t.name, t.type});
        // Orders by type, then schema, then name, ignoring case; e.g. a VIEW dbo.A comes after a
        // TABLE dbo.Z. The sort is stable, so rows with equal keys keep the order they were added
        // in.
        std::stable_sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
            for (int i : {3, 1, 2}) {
                const int c = a[i].toString().compare(b[i].toString(), Qt::CaseInsensitive);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        return Recordset(tableRowsetFields(), rows);
    }

    Recordset columns(const QString& catalog, const QString& schema, const QString& table) override {
        QList<QVariantList> rows;
        // A catalog naming another database gets an empty rowset that still has the column
        // rowset's fields.
        if (!catalog.isEmpty() && !sameName(catalog, database_))
            return Recordset(columnRowsetFields(), rows);
        QList<RecordingState::Column> chosen;
        for (const auto& c : state_->columns) {
            // An empty schema or table matches all; names match without regard to case.
            if ((schema.isEmpty() || sameName(schema, c.schema)) &&
                (table.isEmpty() || sameName(table, c.table)))
                chosen.append(c);
        }
        // Orders by schema, then table, then ordinal, so each table's columns come out in the
        // order they were added.
        std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
            if (const int c = a.schema.compare(b.schema, Qt::CaseInsensitive); c != 0)
                return c < 0;
            if (const int c = a.table.compare(b.table, Qt::CaseInsensitive); c != 0)
                return c < 0;
            return a.ordinal < b.ordinal;
        });
        for (const auto& c : chosen)
            rows.append({database_, c.schema, c.table, c.name, c.ordinal, c.type, c.maxLength, c.nullable});
        return Recordset(columnRowsetFields(), rows);
    }

    void setUpSession(const QString& sql) override {
        state_->sessionStatements.append(sql);
        // Kept out of statements() but still subject to scripted failures, so a session setup can
        // be made to fail.
        failIfScripted(sql);
    }

    // Transaction calls go into the same list as statements, so tests see where they fall among
    // them.
    void begin() override { note(QStringLiteral("BeginTrans"), {}); }
    void commit() override { note(QStringLiteral("CommitTrans"), {}); }
    void rollback() override { note(QStringLiteral("RollbackTrans"), {}); }

private:
    // Recording comes before the failure check, so a statement scripted to fail still shows in
    // statements().
    void note(const QString& sql, const QVariantList& params) {
        state_->statements.append({sql, params});
        failIfScripted(sql);
    }

    void failIfScripted(const QString& sql) {
        const auto failure = state_->failures.constFind(sql);
        if (failure == state_->failures.constEnd())
            return;
        if (!failure->serverError)
            throw RuntimeError(failure->description);
        // The server's number travels as the native error code, and sqlServerError turns it into
        // the program's error as for a real driver failure.
        throw sqlServerError(QSqlError(QStringLiteral("QODBC: Unable to execute statement"),
                                       failure->description, QSqlError::StatementError,
                                       QString::number(*failure->serverError)));
    }

    std::shared_ptr<RecordingState> state_;
    QString database_;
};

}  // namespace

std::unique_ptr<Backend> openRecording(const QString& connectionString) {
    const std::shared_ptr<RecordingState> state = active();
    // Returns no backend when no Recording lives.
    if (!state)
        return nullptr;
    // The string is noted before failOpen is applied, so a refused open still shows in
    // connectionStrings().
    state->connectionStrings.append(connectionString);
    if (state->openFailure)
        throw RuntimeError(*state->openFailure);
    // The Database attribute becomes the catalog that tables() and columns() report and match.
    const QString database =
        attributeValue(parseConnectionString(connectionString), QStringLiteral("Database"));
    return std::make_unique<RecordingBackend>(state, database);
}

// The previous state is taken before it is replaced. Recordings must end in the reverse of the
// order they began, or a stale state is left active.
Recording::Recording() : state_(std::make_shared<RecordingState>()), previous_(active()) {
    active() = state_;
}

Recording::~Recording() {
    active() = previous_;
}

QStringList Recording::connectionStrings() const {
    return state_->connectionStrings;
}

QList<Statement> Recording::statements() const {
    return state_->statements;
}

QStringList Recording::sql() const {
    QStringList texts;
    for (const Statement& s : state_->statements)
        texts.append(s.sql);
    return texts;
}

QStringList Recording::sessionSql() const {
    return state_->sessionStatements;
}

// Only statements are cleared; connection strings, session statements, answers, failures and
// schema entries stay.
void Recording::clearStatements() {
    state_->statements.clear();
}

void Recording::answer(const QString& sql, const Recordset& rows) {
    // A second answer for the same text replaces the first.
    state_->answers.insert(sql, rows);
}

void Recording::fail(const QString& sql, const QString& description) {
    state_->failures.insert(sql, {description, std::nullopt});
}

void Recording::fail(const QString& sql, const QString& description, int serverError) {
    state_->failures.insert(sql, {description, serverError});
}

void Recording::failOpen(const QString& description) {
    state_->openFailure = description;
}

void Recording::addTable(const QString& name, const QString& type, const QString& schema) {
    state_->tables.append({schema, name, type});
}

void Recording::addColumn(const QString& table, const QString& column, int dataType,
                          const QVariant& maxLength, bool nullable, const QString& schema) {
    // Counts the columns already added to the same schema and table, ignoring case; e.g. the third
    // column added to dbo.T gets ordinal 3.
    const auto ordinal = std::count_if(state_->columns.cbegin(), state_->columns.cend(), [&](const auto& c) {
        return sameName(c.schema, schema) && sameName(c.table, table);
    });
    state_->columns.append({schema, table, column, int(ordinal) + 1, dataType, maxLength, nullable});
}

}  // namespace platform::db
