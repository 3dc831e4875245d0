/*
 * Turns the comparison grid into an ApplyPlan of per-table steps, writes that plan out as a
 * script, and runs it against SQL Server or a Jet file. PlanSqlServer and PlanJet walk the grid in
 * order and group adjacent rows of one table. A table the grid marks missing gets a create step
 * with the reference file's keys; an existing table gets added columns with their fill, and
 * widened text columns. Keys come through ReferenceIndexes, which fills the shared IndexNames,
 * IndexFields and IndexPrimary lists, so a read must come right before each use. The apply
 * functions plan first, back up only when some step has statements, then run each step in its own
 * transaction under the trap.
 */
#include "dbtools/apply.h"

#include "common/message_form.h"
#include "common/trap.h"
#include "dbtools/compare.h"
#include "dbtools/jet_functions.h"
#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/identifiers.h"
#include "platform/db/jet_structure.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <memory>

using namespace BreludPOS_DBCreate_Fucntion;
using platform::RuntimeError;
using platform::db::jetBracketed;
using platform::db::jetName;
using platform::db::sqlServerBracketed;
using platform::db::sqlServerName;

namespace {

// The grid's markers this code compares against: in 테이블유무, a table the target lacks; in 구분, a new
// column or a resized one.
const QString kMissingTable = QStringLiteral("없음");
const QString kNewColumn = QStringLiteral("신규");
const QString kResized = QStringLiteral("수정");

void showDone() {
    platform::ui::messageBox(nullptr, platform::ui::MessageIcon::Information,
                             platform::ui::MessageButtons::Ok, QStringLiteral("MESSAGE"),
                             QStringLiteral("작업종료."));
}

// Progress is optional; an empty function is skipped.
void show(const Progress& progress, const QString& text) {
    if (progress)
        progress(text);
}

// ---- the grid cells that go into statement text as they stand ----

// A length goes into "(...)" unquoted: only digits may.
const QString& checkedLength(const GridRow& row) {
    // Only one to ten ASCII digits pass. An empty length, a sign or spaces throw error 13, so
    // nothing but digits reaches the statement text.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(row.길이).hasMatch())
        throw RuntimeError(QStringLiteral("'%1' 테이블 '%2' 필드의 길이 '%3'은(는) 숫자가 아닙니다.")
                               .arg(row.테이블명, row.필드명, row.길이),
                           13);
    return row.길이;
}

const QString& checkedNullRule(const GridRow& row) {
    // Empty passes and adds nothing. Only the two exact upper-case rules pass otherwise, so "not
    // null" throws.
    if (!row.널허용.isEmpty() && row.널허용 != QLatin1String("NULL") &&
        row.널허용 != QLatin1String("NOT NULL"))
        throw RuntimeError(QStringLiteral("'%1' 테이블 '%2' 필드의 널허용 '%3'은(는) NULL 규칙이 아닙니다.")
                               .arg(row.테이블명, row.필드명, row.널허용),
                           13);
    return row.널허용;
}

// The reference file, opened once for the keys of every new table. A failure to open it reads as a
// table without indexes, as ReadIndexes swallows its own failures.
class ReferenceIndexes {
public:
    explicit ReferenceIndexes(const ApplyFiles& files) : files_(files) {}

    void read(const QString& table) {
        // The lists start at one empty entry, and callers take only entries 0 to size-2. When the
        // open fails or ReadIndexes adds nothing, the table therefore gets no keys.
        IndexNames = QStringList(1);
        IndexFields = QStringList(1);
        IndexPrimary = QList<bool>(1, false);
        // The open is tried once per instance. After a failure opened_ is set while the database
        // stays closed, so every later read yields no keys without trying again.
        if (!opened_) {
            opened_ = true;
            try {
                database_.open(files_.folder, files_.referenceFile, files_.referencePassword);
            } catch (const RuntimeError&) {
                return;
            }
        }
        if (database_.isOpen())
            ReadIndexes(database_, table);
    }

private:
    // A reference: the ApplyFiles must outlive this object, and both planners keep it local.
    const ApplyFiles& files_;
    platform::db::JetDatabase database_;
    bool opened_ = false;
};

// ---- SQL Server ----

struct SqlServerType {
    QString name;  // the SQL Server type; for a word without one, the word itself
    QString tail;  // what follows the type
    bool text;     // the default class
};

SqlServerType sqlServerTypeOf(const GridRow& row) {
    // Upper-cased, so dbText and DBTEXT in the grid name the same type.
    const QString word = row.타입.toUpper();
    const auto textTail = [&] {
        // A length of 20 with NOT NULL gives "(20) NOT NULL ". Either check may throw here.
        return u'(' + checkedLength(row) + QStringLiteral(") ") + checkedNullRule(row) + u' ';
    };
    if (word == QLatin1String("DBTEXT"))
        return {QStringLiteral("nvarchar"), textTail(), true};
    if (word == QLatin1String("DBMEMO"))
        return {QStringLiteral("ntext"), checkedNullRule(row) + u' ', true};
    // Numeric columns are NOT NULL whatever rule the grid gives.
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
    return {row.타입, textTail(), true};
}

QString sqlServerColumn(const GridRow& row, bool inCreate) {
    const SqlServerType type = sqlServerTypeOf(row);
    QString sql = sqlServerBracketed(row.필드명) + u' ' + sqlServerBracketed(type.name) + u' ' + type.tail;
    // The default class picks an empty-string or a zero default. A DBLONG row gives the field,
    // int, "NOT NULL " and "DEFAULT (0) ".
    sql += type.text ? QStringLiteral("DEFAULT (Space(0)) ") : QStringLiteral("DEFAULT (0) ");
    // In a create, each column ends with a comma, and PlanSqlServer chops the last one.
    if (inCreate)
        sql += u',';
    return sql;
}

QString sqlServerFill(const GridRow& row) {
    // Matches on the mapped name, so DBSINGLE and DBDOUBLE both fill with 0 through float, and an
    // unknown word fills with ''.
    const QString type = sqlServerTypeOf(row).name.toUpper();
    QString sql = QStringLiteral("Update ") + sqlServerName(row.테이블명) + QStringLiteral(" set ") +
                  sqlServerName(row.필드명);
    if (type == QLatin1String("FLOAT") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT"))
        return sql + QStringLiteral(" = 0");
    if (type == QLatin1String("BIT"))
        return sql + QStringLiteral(" = '0'");
    return sql + QStringLiteral(" = ''");
}

// What an existing table gets from one grid row.
void changeSqlServerTable(ApplyStep& step, const GridRow& row) {
    // Only new columns, and resized DBTEXT columns, produce statements; every other row adds
    // nothing.
    if (row.구분 == kNewColumn) {
        step.statements.append(QStringLiteral("Alter Table ") + sqlServerName(row.테이블명) +
                               QStringLiteral(" ADD ") + sqlServerColumn(row, false));
        // The fill follows the ADD in the same step, so both run in one transaction.
        step.statements.append(sqlServerFill(row));
    } else if (row.구분 == kResized && row.타입.toUpper() == QLatin1String("DBTEXT")) {
        step.statements.append(QStringLiteral("alter Table ") + sqlServerName(row.테이블명) +
                               QStringLiteral(" alter column  ") + sqlServerName(row.필드명) +
                               QStringLiteral(" nvarchar(") + checkedLength(row) + QStringLiteral(") ") +
                               checkedNullRule(row));
    }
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
    // With rows of the table at 3, 4 and 5 and first 3, the result is 5; the walk stops at the
    // first row naming another table.
    int last = first;
    while (last + 1 < grid.size() && grid[last + 1].테이블명 == table)
        ++last;
    return last;
}

// The target file's tables and columns as the plan leaves them: what the file has, and what the steps
// before will have created or added. Tables are found by their exact name, as TableExists does; a
// table's columns by the table name in any letter case and the column name exactly, as FieldExists.
class JetTarget {
public:
    explicit JetTarget(platform::db::JetDatabase& file) {
        // The target is read once at planning, and add then records what earlier steps will
        // create, so later rows see it.
        for (const platform::db::JetTable& table : file.tables())
            add(table.name, table.fields);
    }

    bool hasTable(const QString& name) const { return exact_.contains(name); }
    // Throws as FieldExists does for a table the file lacks.
    bool hasField(const QString& table, const QString& field) const {
        // Keys are case-folded table names, so 'Menu' and 'MENU' share one column set, while
        // hasTable tells them apart.
        const auto found = fields_.constFind(table.toCaseFolded());
        if (found == fields_.constEnd())
            throw RuntimeError(QStringLiteral("이 컬렉션에 '%1' 항목이 없습니다.").arg(table), 3265);
        return found->contains(field);
    }
    void add(const QString& table, const QList<platform::db::JetField>& fields) {
        exact_.insert(table);
        // operator[] makes the set when it is missing, so add serves a new table and merges into a
        // known one alike.
        QSet<QString>& names = fields_[table.toCaseFolded()];
        for (const platform::db::JetField& field : fields)
            names.insert(field.name);
    }

private:
    QSet<QString> exact_;
    QHash<QString, QSet<QString>> fields_;
};

// AddJetField's work for one "신규" row of an existing table: the column, unless the table has it,
// and its fill.
void AddJetField(ApplyStep& step, JetTarget& target, const GridRow& row, qint64 length) {
    const QString word = row.타입.toUpper();
    // Throws 3265 for a table the target lacks; changeJetTable records that as the step's problem.
    if (target.hasField(row.테이블명, row.필드명))
        return;
    platform::db::JetTable definition;
    // A scratch definition holds just this field, so its last entry is the one to append.
    AppendField(definition, row.필드명, word, length, true);
    step.statements += platform::db::JetAppendFieldStatements(row.테이블명, definition.fields.constLast());
    const QString fill =
        QStringLiteral("Update ") + jetName(row.테이블명) + QStringLiteral(" Set ") + jetName(row.필드명);
    // Only number and text words get a fill; a dbBoolean or dbDate column is added without one.
    if (isJetNumberWord(word))
        step.statements.append(fill + QStringLiteral(" = 0"));
    else if (isJetTextWord(word))
        step.statements.append(fill + QStringLiteral(" = ''"));
    // Recorded so that a later row for the same column is passed over.
    target.add(row.테이블명, definition.fields);
}

// CreateJetTable's work: the table from the run of grid rows from firstRow on that name it ("신규" rows,
// in grid order) with the reference table's indexes. Returns the last row it consumed.
int CreateJetTable(ApplyStep& step, JetTarget& target, ReferenceIndexes& reference,
                   const QList<GridRow>& grid, int firstRow) {
    const QString table = grid[firstRow].테이블명;
    try {
        platform::db::JetTable definition;
        definition.name = table;
        int last = firstRow;
        // Only the run of adjacent rows is read, unlike PlanSqlServer's create, which scans every
        // row of that name.
        for (int a = firstRow; a < grid.size() && grid[a].테이블명 == table; ++a) {
            last = a;
            // Rows that are not new columns still advance last, so the caller resumes after them.
            if (grid[a].구분 == kNewColumn)
                AppendField(definition, grid[a].필드명, grid[a].타입, checkedLength(grid[a]).toLongLong(),
                            true);
        }
        reference.read(table);
        // IndexPrimary chooses between a primary key and a plain index for each entry.
        for (qsizetype k = 1; k < IndexNames.size(); ++k)
            CreateIndexOn(definition, IndexNames[k - 1], IndexFields[k - 1], IndexPrimary[k - 1]);
        // Assigned, not appended: a create step holds only this table's statements.
        step.statements = platform::db::JetCreateTableStatements(definition);
        target.add(table, definition.fields);
        return last;
    } catch (const RuntimeError& error) {
        // Go on past the table's rows rather than meet the same failure again.
        step.statements.clear();
        step.problem = error;
        // The target is not told of the table, so later rows of the same name that are not
        // adjacent are tried as a new table again.
        return lastRowOf(grid, table, firstRow);
    }
}

// What one grid row of an existing table adds to its step.
void changeJetTable(ApplyStep& step, JetTarget& target, const GridRow& row) {
    if (row.구분 == kNewColumn) {
        // The length is checked before the problem test, so a bad length throws out of the planner
        // even after an earlier row has failed.
        const qint64 length = checkedLength(row).toLongLong();
        // After the first failure, the table's remaining rows add nothing, and PlanJet drops the
        // statements already gathered.
        if (step.problem)
            return;
        try {
            AddJetField(step, target, row, length);
        } catch (const RuntimeError& error) {
            step.problem = error;
        }
    } else if (row.구분 == kResized && row.타입.toUpper() == QLatin1String("DBTEXT")) {
        const QString sql = QStringLiteral("alter Table ") + jetName(row.테이블명) +
                            QStringLiteral(" alter column  ") + jetName(row.필드명) +
                            QStringLiteral(" TEXT(") + checkedLength(row) + QStringLiteral(") ") +
                            checkedNullRule(row);
        if (step.problem)
            return;
        try {
            // Called only for its throw. An unknown table becomes the step's problem, while a
            // known table without the column still gets the statement.
            target.hasField(row.테이블명, row.필드명);
            step.statements.append(sql);
        } catch (const RuntimeError& error) {
            step.problem = error;
        }
    }
}

void reportJetFailure(const ApplyStep& step, const RuntimeError& error) {
    // A create failure goes through the trap's report with no log name; a change failure is shown
    // with the table name and the raw description.
    if (step.kind == ApplyStep::Kind::CreateTable)
        ReportError(error);
    else
        ShowMessage(step.table + QStringLiteral(" 테이블수정_PROC") + QStringLiteral("\r\n") +
                    error.description());
}

// The step in one transaction: a refused statement leaves the table as it was.
void runStep(platform::db::Connection& connection, const ApplyStep& step, bool jet) {
    // A throwing statement leaves runStep before commit is reached.
    platform::db::Transaction transaction(connection);
    for (const QString& sql : step.statements) {
        if (jet)
            platform::db::runJetStatement(connection, sql);
        else
            connection.execute(sql);
    }
    transaction.commit();
}

QString stampOf(const QDateTime& when) {
    // Eight date digits, a dash and six time digits, so the names sort in time order.
    return when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

}  // namespace

bool ApplyPlan::hasStatements() const {
    // A step with a problem and no statements does not count, so a Jet plan made only of failures
    // asks for no backup.
    for (const ApplyStep& step : steps)
        if (!step.statements.isEmpty())
            return true;
    return false;
}

ApplyPlan PlanSqlServer(const QList<GridRow>& grid, const ApplyFiles& files) {
    ApplyPlan plan;
    plan.kind = DatabaseKind::SqlServer;
    ReferenceIndexes reference(files);
    const int n = int(grid.size());
    for (int j = 0; j < n; ++j) {
        const GridRow& row = grid[j];
        // An existing table takes the following adjacent rows of its name, stopping at a row of
        // another table or at a row marked missing.
        if (row.테이블유무 != kMissingTable) {
            ApplyStep step{ApplyStep::Kind::ChangeTable, row.테이블명, {}, std::nullopt};
            for (; j < n && grid[j].테이블명 == row.테이블명 && grid[j].테이블유무 != kMissingTable; ++j)
                changeSqlServerTable(step, grid[j]);
            // The inner loop stepped one past the run; without this, the outer ++j would skip a
            // row.
            --j;
            // A table whose rows add nothing gets no step.
            if (!step.statements.isEmpty())
                plan.steps.append(step);
            continue;
        }

        const QString table = row.테이블명;
        ApplyStep step{ApplyStep::Kind::CreateTable, table, {}, std::nullopt};
        QString sql = QStringLiteral("Create Table dbo.") + sqlServerName(table) + u'(';
        // Every later row of the table goes into the statement; the walk goes on past as many rows,
        // which are the table's own as long as a table's rows are adjacent.
        const int first = j;
        // With rows A,A,B from 0, j goes to 2 and back to 1, and the outer ++j then visits B at 2.
        for (int k = first; k < n; ++k) {
            if (grid[k].테이블명 == table) {
                sql += sqlServerColumn(grid[k], true);
                ++j;
            }
        }
        // When the walk reaches the end of the grid, j becomes n and the outer loop ends.
        j = j >= n ? n : j - 1;
        // Drops the comma after the last column.
        sql.chop(1);
        sql += u')';
        step.statements.append(sql);

        reference.read(table);
        // Each reference index becomes a clustered primary key constraint named after the index
        // and the table.
        for (qsizetype k = 1; k < IndexNames.size(); ++k) {
            QString key = QStringLiteral("ALTER TABLE ") + sqlServerName(table) +
                          QStringLiteral(" WITH NOCHECK ADD  CONSTRAINT ") +
                          sqlServerName(IndexNames[k - 1] + u'_' + table) +
                          QStringLiteral(" PRIMARY KEY  CLUSTERED (");
            // The index's fields are comma-separated, and each is bracketed on its own.
            for (const QString& field : IndexFields[k - 1].split(u','))
                key += sqlServerBracketed(field) + u',';
            key.chop(1);
            key += u')';
            step.statements.append(key);
        }
        plan.steps.append(step);
    }
    return plan;
}

ApplyPlan PlanJet(const QList<GridRow>& grid, const ApplyFiles& files) {
    ApplyPlan plan;
    plan.kind = DatabaseKind::Access;
    platform::db::JetDatabase file;
    // Opens the target only to learn its tables and columns, and closes it before any statement
    // runs; a failure to open throws out of the planner.
    file.open(files.folder, files.targetFile, files.targetPassword);
    JetTarget target(file);
    file.close();
    ReferenceIndexes reference(files);
    const int n = int(grid.size());
    for (int i = 0; i < n; ++i) {
        const GridRow& row = grid[i];
        if (row.테이블유무 != kMissingTable) {
            ApplyStep step{ApplyStep::Kind::ChangeTable, row.테이블명, {}, std::nullopt};
            for (; i < n && grid[i].테이블명 == row.테이블명 && grid[i].테이블유무 != kMissingTable; ++i)
                changeJetTable(step, target, grid[i]);
            --i;
            // A failed change runs nothing: the step keeps only its problem, so the apply reports
            // it and goes on.
            if (step.problem)
                step.statements.clear();
            if (step.problem || !step.statements.isEmpty())
                plan.steps.append(step);
            continue;
        }
        // A table the file has, or one a step before creates, is passed over row by row.
        if (target.hasTable(row.테이블명))
            continue;
        ApplyStep step{ApplyStep::Kind::CreateTable, row.테이블명, {}, std::nullopt};
        // CreateJetTable returns the last row it consumed, and the outer ++i moves past it.
        i = CreateJetTable(step, target, reference, grid, i);
        plan.steps.append(step);
    }
    return plan;
}

QString ApplyScript(const ApplyPlan& plan, const ApplyFiles& files, const QDateTime& when) {
    const bool jet = plan.kind == DatabaseKind::Access;
    // The script only describes the work. A header names the target, the transaction rule and the
    // backup to take; then each step follows with a numbered heading and its statements.
    QStringList lines{
        QStringLiteral("-- 수정 버튼이 실행할 문장입니다 (%1). 이 창에서는 아무것도 실행하지 않습니다.")
            .arg(jet ? QStringLiteral("ACCESS, ") + files.targetFile
                     : QStringLiteral("MS-SQL, ") + kStoreDatabaseName),
        jet ? QStringLiteral("-- 테이블마다 한 트랜잭션으로 실행합니다. 거부된 테이블은 되돌리고 다음 "
                             "테이블로 넘어갑니다.")
            : QStringLiteral("-- 테이블마다 한 트랜잭션으로 실행합니다. 거부된 테이블은 되돌리고 작업을 "
                             "멈춥니다."),
        jet ? QStringLiteral("-- 실행 전에 %1을(를) 같은 폴더의 %2_<날짜-시각>.%3(으)로 백업합니다.")
                  .arg(files.targetFile, QFileInfo(files.targetFile).completeBaseName(),
                       QFileInfo(files.targetFile).suffix())
            : QStringLiteral("-- 실행 전에 서버에서 직접 백업하세요: ") + SqlServerBackupStatement(when)};
    int number = 0;
    for (const ApplyStep& step : plan.steps) {
        lines.append(QString());
        // The second of five steps, a new table T, gives "-- [2/5] T: " followed by the new-table
        // label.
        QString heading = QStringLiteral("-- [%1/%2] %3: %4")
                              .arg(++number)
                              .arg(plan.steps.size())
                              .arg(step.table, step.kind == ApplyStep::Kind::CreateTable
                                                   ? QStringLiteral("새 테이블")
                                                   : QStringLiteral("필드 추가·수정"));
        // A failed step's heading carries the reason; in a Jet plan such a step has no statements.
        if (step.problem)
            heading += QStringLiteral(" - 만들 수 없습니다: ") + step.problem->description();
        lines.append(heading);
        lines += step.statements;
    }
    if (plan.steps.isEmpty()) {
        lines.append(QString());
        lines.append(QStringLiteral("-- 실행할 문장이 없습니다."));
    }
    return lines.join(u'\n') + u'\n';
}

QString SqlServerBackupStatement(const QDateTime& when) {
    // COPY_ONLY: an installer's extra backup must not change the store's own backup chain. A bare file
    // name goes to the server's backup folder.
    return QStringLiteral("BACKUP DATABASE ") + sqlServerBracketed(kStoreDatabaseName) +
           QStringLiteral(" TO DISK = N'") + kStoreDatabaseName + u'_' + stampOf(when) +
           QStringLiteral(".bak' WITH COPY_ONLY");
}

// completeBaseName keeps every dot but the last, so "a.b.MDB" becomes "a.b_<stamp>.MDB".
QString JetBackupFileName(const QString& fileName, const QDateTime& when) {
    const QFileInfo file(fileName);
    return file.completeBaseName() + u'_' + stampOf(when) + u'.' + file.suffix();
}

QString BackupProgressText(const QString& backupPath) {
    return QStringLiteral("수정 전 백업: ") + QDir::toNativeSeparators(backupPath);
}

QString BackUpJetStore(const ApplyFiles& files) {
    const QDir folder(QDir::fromNativeSeparators(files.folder));
    const QDateTime when = platform::ui::now();
    const QFileInfo target(files.targetFile);
    // The stamp is to the second. When that name is taken, base_stamp-2.suffix, then -3 and so on,
    // are tried until one is free.
    QString path = folder.filePath(JetBackupFileName(files.targetFile, when));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1_%2-%3.%4")
                                   .arg(target.completeBaseName(), stampOf(when))
                                   .arg(n)
                                   .arg(target.suffix()));
    // The copy is made before ApplyJet opens any connection to the target.
    platform::db::backUpJetFile(folder.filePath(files.targetFile), path);
    return path;
}

void ApplySqlServer(const QList<GridRow>& grid, platform::db::Connection& store, const ApplyFiles& files,
                    const Progress& progress) {
    // Everything runs inside the trap, so the first step that throws ends the apply with a report,
    // and later steps do not run.
    Trap([&] {
        const ApplyPlan plan = PlanSqlServer(grid, files);
        if (plan.hasStatements()) {
            const QString text =
                QStringLiteral(
                    "수정하기 전에 점서버 DB를 백업하세요. SQL Server에서 다음 문장을 실행하면 "
                    "됩니다.\r\n\r\n") +
                SqlServerBackupStatement(platform::ui::now()) +
                QStringLiteral("\r\n\r\n백업을 마쳤으면 계속할까요?");
            // Only Yes goes on; any other answer returns without running a step or showing the
            // done message.
            if (platform::ui::messageBox(nullptr, platform::ui::MessageIcon::Question,
                                         platform::ui::MessageButtons::YesNo, QStringLiteral("MESSAGE"),
                                         text) != platform::ui::MessageAnswer::Yes)
                return;
        }
        for (const ApplyStep& step : plan.steps) {
            show(progress, TableProgressText(step.table));
            runStep(store, step, false);
        }
        showDone();
    });
}

void ApplyJet(const QList<GridRow>& grid, const ApplyFiles& files, const Progress& progress) {
    Trap([&] {
        const ApplyPlan plan = PlanJet(grid, files);
        QString backup;
        // No backup when nothing would run, so an apply made only of failed steps copies nothing.
        if (plan.hasStatements())
            backup = BackUpJetStore(files);
        {
            // Also when a busy database ends the apply: the installer must know where the copy is.
            const auto nameBackup = qScopeGuard([&] {
                if (!backup.isEmpty())
                    show(progress, BackupProgressText(backup));
            });
            // The connection opens at the first step that has work, so a plan made only of failed
            // steps never opens the file.
            std::unique_ptr<platform::db::Connection> target;
            for (const ApplyStep& step : plan.steps) {
                show(progress, TableProgressText(step.table));
                // A planning failure is reported here, in step order with the others, instead of
                // being run.
                if (step.problem) {
                    reportJetFailure(step, *step.problem);
                    continue;
                }
                if (!target) {
                    target = std::make_unique<platform::db::Connection>();
                    target->open(JetFileConnectionString(
                        QDir(QDir::fromNativeSeparators(files.folder)).filePath(files.targetFile)));
                }
                try {
                    runStep(*target, step, true);
                } catch (const RuntimeError& error) {
                    // Another program holding the file would refuse every table alike.
                    if (platform::db::isBusy(error))
                        throw;
                    reportJetFailure(step, error);
                }
            }
        }
        // Reached once every step has been tried, failed ones included.
        showDone();
    });
}
