#include "dbtools/apply.h"

#include "common/conversions.h"
#include "common/message_form.h"
#include "common/store_database.h"
#include "common/trap.h"
#include "dbtools/jet_functions.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"

using namespace BreludPOS_DBCreate_Fucntion;
using platform::RuntimeError;

namespace {

const QString kMissingTable = QStringLiteral("없음");
const QString kNewColumn = QStringLiteral("신규");
const QString kResized = QStringLiteral("수정");

void showDone() {
    platform::ui::messageBox(nullptr, platform::ui::MessageIcon::Information,
                             platform::ui::MessageButtons::Ok, QStringLiteral("MESSAGE"),
                             QStringLiteral("작업종료."));
}

// A failed read leaves the shared lists as they were; emptied first, a failure gives no index instead of
// the previous table's.
void readReferenceIndexes(const ApplyFiles& files, const QString& table, const QString& password) {
    IndexNames = QStringList(1);
    IndexFields = QStringList(1);
    IndexPrimary = QList<bool>(1, false);
    ReadIndexes(files.folder, files.referenceFile, table, password);
}

// ---- SQL Server ----

struct SqlServerType {
    QString name;  // the SQL Server type; for a word without one, the word itself
    QString tail;  // what follows the type
    bool text;     // the default class
};

SqlServerType sqlServerTypeOf(const GridRow& row) {
    const QString word = row.타입.toUpper();
    const QString textTail = u'(' + row.길이 + QStringLiteral(") ") + row.널허용 + u' ';
    if (word == QLatin1String("DBTEXT"))
        return {QStringLiteral("nvarchar"), textTail, true};
    if (word == QLatin1String("DBMEMO"))
        return {QStringLiteral("ntext"), row.널허용 + u' ', true};
    const QString notNull = QStringLiteral("NOT NULL ");
    if (word == QLatin1String("DBSINGLE") || word == QLatin1String("DBDOUBLE"))
        return {QStringLiteral("float"), notNull, false};
    if (word == QLatin1String("DBLONG"))
        return {QStringLiteral("int"), notNull, false};
    if (word == QLatin1String("DBINTEGER"))
        return {QStringLiteral("smallint"), notNull, false};
    if (word == QLatin1String("DBBOOLEAN"))
        return {QStringLiteral("bit"), notNull, false};
    // dbByte, dbCurrency, dbDate, dbLongBinary, dbGUID and the empty word have no SQL Server type here;
    // the server refuses the statement and the apply ends there.
    return {row.타입, textTail, true};
}

QString sqlServerColumn(const GridRow& row, bool inCreate) {
    const SqlServerType type = sqlServerTypeOf(row);
    QString sql = u'[' + row.필드명 + QStringLiteral("] [") + type.name + QStringLiteral("] ") + type.tail;
    sql += type.text ? QStringLiteral("DEFAULT (Space(0)) ") : QStringLiteral("DEFAULT (0) ");
    if (inCreate)
        sql += u',';
    return sql;
}

QString sqlServerFill(const GridRow& row) {
    const QString type = sqlServerTypeOf(row).name.toUpper();
    QString sql = QStringLiteral("Update ") + row.테이블명 + QStringLiteral(" set ") + row.필드명;
    if (type == QLatin1String("FLOAT") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT"))
        return sql + QStringLiteral(" = 0");
    if (type == QLatin1String("BIT"))
        return sql + QStringLiteral(" = '0'");
    return sql + QStringLiteral(" = ''");
}

// ---- Jet ----

bool isJetTextWord(const QString& upper) {
    return upper == QLatin1String("DBTEXT") || upper == QLatin1String("DBMEMO");
}

bool isJetNumberWord(const QString& upper) {
    return upper == QLatin1String("DBCURRENCY") || upper == QLatin1String("DBDOUBLE") ||
           upper == QLatin1String("DBSINGLE") || upper == QLatin1String("DBINTEGER") ||
           upper == QLatin1String("DBLONG");
}

// The last row of the run of rows of that table starting at first.
int lastRowOf(const QList<GridRow>& grid, const QString& table, int first) {
    int last = first;
    while (last + 1 < grid.size() && grid[last + 1].테이블명 == table)
        ++last;
    return last;
}

}  // namespace

void ApplySqlServer(const QList<GridRow>& grid, platform::db::Connection& store, const ApplyFiles& files) {
    Trap([&] {
        const int n = int(grid.size());
        for (int j = 0; j < n; ++j) {
            const GridRow& row = grid[j];
            if (row.테이블유무 != kMissingTable) {
                if (row.구분 == kNewColumn) {
                    store.execute(QStringLiteral("Alter Table ") + row.테이블명 + QStringLiteral(" ADD ") +
                                  sqlServerColumn(row, false));
                    store.execute(sqlServerFill(row));
                } else if (row.구분 == kResized && row.타입.toUpper() == QLatin1String("DBTEXT")) {
                    store.execute(QStringLiteral("alter Table ") + row.테이블명 +
                                  QStringLiteral(" alter column  ") + row.필드명 +
                                  QStringLiteral(" nvarchar(") + row.길이 + QStringLiteral(") ") +
                                  row.널허용);
                }
                continue;
            }

            const QString table = row.테이블명;
            QString sql = QStringLiteral("Create Table dbo.") + table + u'(';
            // Every later row of the table goes into the statement; the walk goes on past as many rows,
            // which are the table's own as long as a table's rows are adjacent.
            const int first = j;
            for (int k = first; k < n; ++k) {
                if (grid[k].테이블명 == table) {
                    sql += sqlServerColumn(grid[k], true);
                    ++j;
                }
            }
            j = j >= n ? n : j - 1;
            sql.chop(1);
            sql += u')';
            store.execute(sql);

            readReferenceIndexes(files, table, files.referencePassword);
            for (qsizetype k = 1; k < IndexNames.size(); ++k) {
                QString key = QStringLiteral("ALTER TABLE ") + table +
                              QStringLiteral(" WITH NOCHECK ADD  CONSTRAINT ") + IndexNames[k - 1] + u'_' +
                              table + QStringLiteral(" PRIMARY KEY  CLUSTERED (");
                for (const QString& field : IndexFields[k - 1].split(u','))
                    key += u'[' + field + QStringLiteral("],");
                key.chop(1);
                key += u')';
                store.execute(key);
            }
        }
        showDone();
    });
}

void ApplyJet(const QList<GridRow>& grid, platform::db::Connection& store, const ApplyFiles& files) {
    Trap([&] {
        const int n = int(grid.size());
        for (int i = 0; i < n; ++i) {
            const GridRow& row = grid[i];
            if (row.테이블유무 != kMissingTable) {
                if (row.구분 == kNewColumn) {
                    AddJetField(files.folder, files.targetFile, row.테이블명, files.targetPassword,
                                row.필드명, row.타입, ToLong(row.길이), true);
                } else if (row.구분 == kResized && row.타입.toUpper() == QLatin1String("DBTEXT")) {
                    platform::db::runJetStatement(store, QStringLiteral("alter Table ") + row.테이블명 +
                                                             QStringLiteral(" alter column  ") + row.필드명 +
                                                             QStringLiteral(" TEXT(") + row.길이 +
                                                             QStringLiteral(") ") + row.널허용);
                }
                continue;
            }
            const QString table = row.테이블명;
            if (TableExists(files.folder, files.targetFile, table, files.targetPassword))
                continue;
            // After a failed creation, go on past the table's rows rather than meet the failure again.
            i = CreateJetTable(grid, files, table, i).value_or(lastRowOf(grid, table, i));
        }
        showDone();
    });
}

std::optional<int> CreateJetTable(const QList<GridRow>& grid, const ApplyFiles& files, const QString& table,
                                  int firstRow) {
    std::optional<int> lastRow;
    Trap([&] {
        platform::db::JetDatabase database;
        database.open(files.folder, files.targetFile, kJetPassword);
        platform::db::JetTable definition;
        definition.name = table;
        int last = firstRow;
        for (int a = firstRow; a < grid.size() && grid[a].테이블명 == table; ++a) {
            last = a;
            if (grid[a].구분 == kNewColumn)
                AppendField(definition, grid[a].필드명, grid[a].타입, ToLong(grid[a].길이), true);
        }
        readReferenceIndexes(files, table, kJetPassword);
        for (qsizetype k = 1; k < IndexNames.size(); ++k)
            CreateIndexOn(definition, IndexNames[k - 1], IndexFields[k - 1], IndexPrimary[k - 1]);
        database.createTable(definition);
        lastRow = last;
    });
    return lastRow;
}

void AddJetField(const QString& folder, const QString& fileName, const QString& table,
                 const QString& password, const QString& field, const QString& typeWord, qint64 length,
                 bool allowZeroLength) {
    try {
        const QString word = typeWord.toUpper();
        if (FieldExists(folder, fileName, table, field, password))
            return;
        platform::db::JetDatabase database;
        database.open(folder, fileName, password);
        platform::db::JetTable definition;
        definition.name = table;
        AppendField(definition, field, word, length, allowZeroLength);
        database.appendField(table, definition.fields.constLast());
        const QString fill = QStringLiteral("Update ") + table + QStringLiteral(" Set ") + field;
        if (isJetNumberWord(word))
            database.execute(fill + QStringLiteral(" = 0"));
        else if (isJetTextWord(word))
            database.execute(fill + QStringLiteral(" = ''"));
    } catch (const RuntimeError& error) {
        ShowMessage(table + QStringLiteral(" 테이블수정_PROC") + QStringLiteral("\r\n") +
                    error.description());
    }
}
