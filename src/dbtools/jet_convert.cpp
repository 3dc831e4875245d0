/*
 * Converts a real Jet file into a new file of the program's own format. ConvertJetFile first
 * checks that the target is absent and that every column type is known. convertInto then builds
 * the file under a temporary name inside one transaction: for each table it runs the CREATE,
 * inserts the rows in batches and adds the indexes last, and only a final rename gives the file
 * the target's name. Reporter throttles the progress callback, and JetConvertProgressText and
 * ParseJetConvertProgress write and read back the same line. ConvertWorkingJetFile swaps a
 * converted file in for the working file and keeps the real one beside it.
 */
#include "dbtools/jet_convert.h"

#include "common/store_database.h"
#include "platform/db/connection.h"
#include "platform/db/jet_create.h"
#include "platform/db/jet_structure.h"
#include "platform/db/mdb_file.h"
#include "platform/error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using platform::RuntimeError;
using platform::db::RealJetColumn;
using platform::db::RealJetTable;

namespace {

// Rows per executeEach call; each flush also offers a progress report, which Reporter may skip.
constexpr qsizetype kBatchRows = 2000;

// Doubles embedded quotes, so a"b becomes "a""b". tableStatements searches the CREATE for the name
// written this way, so a column quoted differently there keeps its plain type.
QString quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// A field of type 0 is refused here. ConvertJetFile checks every table before anything is created,
// so such a file fails without leaving a partial file.
void refuseUnknownTypes(const QString& source, const RealJetTable& table) {
    for (const RealJetColumn& c : table.columns) {
        if (c.field.type == 0)
            throw RuntimeError(QStringLiteral("'%1' 파일의 '%2' 테이블 '%3' 필드는 이 프로그램에 없는 형식"
                                              "(첨부 파일 또는 다중 값)이라 변환할 수 없습니다.")
                                   .arg(source, table.name, c.field.name),
                               3259);
    }
}

// The declared type a column gets instead of its plain type word, if any: a Long Integer that Jet
// numbers itself and that alone is the primary key is INTEGER, SQLite's own word for a key it numbers,
// so that rows added later still get their numbers; a Decimal keeps its precision and scale.
QString declaredInstead(const RealJetTable& table, const RealJetColumn& column) {
    // A Decimal of precision 18 and scale 4 becomes DECIMAL(18,4), whatever the key.
    if (column.field.type == platform::db::dao::dbDecimal)
        return QStringLiteral("DECIMAL(%1,%2)").arg(column.precision).arg(column.scale);
    // Only the first index is looked at. Its fields must be exactly "+" and the name, so a
    // compound key "+id;+line" or a descending "-id" does not count.
    const bool soleAscendingKey = !table.indexes.isEmpty() && table.indexes.first().primary &&
                                  table.indexes.first().fields == u'+' + column.field.name;
    if (column.autoNumber && soleAscendingKey)
        return QStringLiteral("INTEGER");
    return {};
}

// The table's statements: its CREATE first, then its indexes.
QStringList tableStatements(const RealJetTable& table) {
    // statements[0] is the CREATE TABLE and the rest are the index statements; the code assumes
    // the list is not empty.
    QStringList statements = platform::db::JetCreateTableStatements(table.structure());
    QString& create = statements[0];
    for (const RealJetColumn& c : table.columns) {
        const QString instead = declaredInstead(table, c);
        if (instead.isEmpty())
            continue;
        // The column's definition as the statement wrote it, in its column list.
        const QString declared =
            quoted(c.field.name) + u' ' + platform::db::JetTypeWord(c.field.type, c.field.size);
        // The search starts at the first "(" so that the table name before the column list cannot
        // match. When nothing is found, the column silently keeps its plain type.
        const qsizetype at = create.indexOf(declared, create.indexOf(u'('));
        if (at >= 0)
            create.replace(at, declared.size(), quoted(c.field.name) + u' ' + instead);
    }
    return statements;
}

// The "?" marks are bound by position, one per column in table.columns order.
QString insertStatement(const RealJetTable& table) {
    QStringList names;
    QStringList marks;
    for (const RealJetColumn& c : table.columns) {
        names.append(quoted(c.field.name));
        marks.append(QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(table.name), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
}

// Reports at each table's start and end and at most every 100 ms between.
class Reporter {
public:
    // fn_ is held by reference: the Reporter must not outlive the function passed in, as it does
    // not within convertInto.
    explicit Reporter(const JetConvertProgressFn& fn) : fn_(fn) {}
    void report(JetConvertProgress& state, bool force) {
        if (!fn_)
            return;
        // Before the first report clock_ is invalid, so that report always goes through. A flush
        // 40 ms after the last report is skipped, but a forced report is always made and restarts
        // the clock.
        if (!force && clock_.isValid() && clock_.elapsed() < 100)
            return;
        fn_(state);
        clock_.start();
    }

private:
    const JetConvertProgressFn& fn_;
    QElapsedTimer clock_;
};

// For a target "x.db" the file is built as "x.db.변환중"; RemoveUnfinishedConversion derives the same
// name.
QString buildingName(const QString& target) {
    return target + QStringLiteral(".변환중");
}

// The "-journal" file goes too. Removal results are ignored, so a missing file is no error.
void removeDatabaseFile(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

void convertTable(platform::db::RealJetFile& file, const RealJetTable& table,
                  platform::db::Connection& target, JetConvertProgress& state, Reporter& reporter) {
    const QStringList statements = tableStatements(table);
    target.execute(statements.first());
    const QString insert = insertStatement(table);
    QList<QVariantList> batch;
    batch.reserve(kBatchRows);
    // The counters advance only after executeEach returns; if it throws, they stay unchanged and
    // the exception propagates.
    const auto flush = [&] {
        target.executeEach(insert, batch);
        state.tableRows += batch.size();
        state.rowsDone += batch.size();
        batch.clear();
        reporter.report(state, false);
    };
    // With 4500 rows, flushes of 2000 rows happen inside the callback at rows 2000 and 4000, and
    // the last 500 rows are flushed after the read.
    file.readRows(table, [&](const QVariantList& row) {
        batch.append(row);
        if (batch.size() == kBatchRows)
            flush();
    });
    if (!batch.isEmpty())
        flush();
    // Indexes after the rows: one sort each instead of a tree grown row by row.
    for (qsizetype i = 1; i < statements.size(); ++i)
        target.execute(statements[i]);
}

JetConvertResult convertInto(platform::db::RealJetFile& file, const QString& building,
                             const JetConvertProgressFn& progress) {
    JetConvertProgress state;
    // The overall total is the sum of the row counts each table declares, known before any row is
    // read.
    state.tableCount = int(file.tables().size());
    for (const RealJetTable& t : file.tables())
        state.rowsTotal += t.rowCount;
    Reporter reporter(progress);

    platform::db::CreateJetFile(building);
    platform::db::Connection target;
    target.open(JetFileConnectionString(QDir::toNativeSeparators(building)));
    // Commit comes only after every table. An exception skips it, and ConvertJetFile then deletes
    // the file it was building.
    platform::db::Transaction transaction(target);
    for (const RealJetTable& table : file.tables()) {
        ++state.tableNumber;
        state.table = table.name;
        state.tableRows = 0;
        state.tableTotal = table.rowCount;
        reporter.report(state, true);
        convertTable(file, table, target, state, reporter);
        reporter.report(state, true);
    }
    transaction.commit();
    target.close();
    // The row count is rowsDone, the rows actually inserted, not the declared total.
    return {state.tableCount, state.rowsDone};
}

// If "a.MDB" is taken the name tried is "a-2.MDB", then "a-3.MDB", until one is free.
QString freeName(const QString& folder, const QString& fileName) {
    const QFileInfo name(fileName);
    QString candidate = QDir(folder).filePath(fileName);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = QDir(folder).filePath(
            QStringLiteral("%1-%2.%3").arg(name.completeBaseName()).arg(n).arg(name.suffix()));
    return candidate;
}

}  // namespace

QString JetConvertProgressText(const JetConvertProgress& p) {
    return QStringLiteral("테이블 %1/%2 %3 · 행 %4/%5 (전체 %6/%7)")
        .arg(p.tableNumber)
        .arg(p.tableCount)
        .arg(p.table, QString::number(p.tableRows), QString::number(p.tableTotal),
             QString::number(p.rowsDone), QString::number(p.rowsTotal));
}

std::optional<JetConvertProgress> ParseJetConvertProgress(const QString& line) {
    // The greedy (.*) together with the anchored tail lets a table name that itself contains " · 행
    // " still parse. Trimming accepts a line that carries a trailing newline.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^테이블 (\d+)/(\d+) (.*) · 행 (\d+)/(\d+) \(전체 (\d+)/(\d+)\)$)"));
    const QRegularExpressionMatch m = pattern.match(line.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Captures are placed in the struct's field order: name 3, table number and count 1 and 2,
    // then 4 to 7 for the row counts.
    return JetConvertProgress{m.captured(3),
                              m.captured(1).toInt(),
                              m.captured(2).toInt(),
                              m.captured(4).toLongLong(),
                              m.captured(5).toLongLong(),
                              m.captured(6).toLongLong(),
                              m.captured(7).toLongLong()};
}

void RemoveUnfinishedConversion(const QString& target) {
    removeDatabaseFile(buildingName(target));
}

JetConvertResult ConvertJetFile(const QString& source, const QString& target,
                                const JetConvertProgressFn& progress) {
    // This is checked before the source is even opened.
    if (QFileInfo::exists(target))
        throw RuntimeError(
            QStringLiteral("'%1' 파일이 이미 있습니다. 변환한 파일은 새 파일로만 만듭니다.").arg(target),
            3204);
    platform::db::RealJetFile file(source);
    for (const RealJetTable& table : file.tables())
        refuseUnknownTypes(source, table);
    // A leftover of a conversion that was cut off is ours to replace.
    const QString building = buildingName(target);
    // The leftover is cleared before CreateJetFile makes a fresh file under that name.
    removeDatabaseFile(building);
    try {
        const JetConvertResult result = convertInto(file, building, progress);
        if (!QFile::rename(building, target))
            throw RuntimeError(QStringLiteral("변환한 파일을 '%1'(으)로 옮길 수 없습니다.").arg(target),
                               3044);
        return result;
    } catch (...) {
        removeDatabaseFile(building);
        throw;
    }
}

WorkingFileConversion ConvertWorkingJetFile(const QString& folder, const JetConvertProgressFn& progress,
                                            const JetFileConverter& convert) {
    const QString working = QDir(folder).filePath(kWorkingFile);
    const QString converted = working + QStringLiteral(".변환됨");
    // A stale ".변환됨" file from an earlier attempt is removed first, since the conversion into it
    // refuses an existing target.
    removeDatabaseFile(converted);
    WorkingFileConversion done;
    // If convert throws, nothing has been renamed yet and the working file is untouched.
    done.result = convert(working, converted, progress);
    done.keptOriginal = freeName(folder, kJetOriginalFile);
    // The original is moved away first and the converted file is moved in second. If the second
    // move fails, the original is moved back and the converted file is deleted.
    if (!QFile::rename(working, done.keptOriginal)) {
        removeDatabaseFile(converted);
        throw RuntimeError(
            QStringLiteral("'%1' 파일을 '%2'(으)로 옮길 수 없습니다.").arg(working, done.keptOriginal), 3044);
    }
    if (!QFile::rename(converted, working)) {
        QFile::rename(done.keptOriginal, working);
        removeDatabaseFile(converted);
        throw RuntimeError(QStringLiteral("변환한 파일을 '%1'(으)로 옮길 수 없습니다.").arg(working), 3044);
    }
    return done;
}
