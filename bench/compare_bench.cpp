// The schema utility at scale: the files its compare and its apply work on, and the apply.
//   generate <folder> [tables [pair]]
//                      writes reference.MDB and target.MDB: 300 tables (or as many as given) of 40
//                      columns each, the target lacking 2 columns and holding 2 text columns of another
//                      length in every table; and, unless told "pair", two stores for the apply:
//                      empty.MDB, without any table, and lacking.MDB, lacking 4 of every table's 40
//                      columns (10 %) and holding 20 rows in every table
//   apply <folder> <store>
//                      the upgrade of a copy of <store> (as 브렐포스식음.MDB) as the utility runs it for an
//                      ACCESS store: compare, apply (its plan, backup and statements), compare again.
//                      Prints the milliseconds of the compare, the apply, then of the apply's parts
//                      alone on another copy (plan, backup, the statements without the rest), of the
//                      second compare, and the rows of the first and of the second compare. Fails
//                      unless the apply shows no message and the second compare lists nothing.
// bench/run times the apply of empty.MDB and lacking.MDB; the compare of reference.MDB and target.MDB is
// bench_schema_compare's (schema_compare.cpp), a process of its own.
#include "dbtools/apply.h"
#include "dbtools/catalogue.h"
#include "dbtools/compare.h"
#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"
#include "platform/ui/environment.h"
#include "support/recording_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <random>

namespace {

const QString kReference = QStringLiteral("reference.MDB");
const QString kTarget = QStringLiteral("target.MDB");
const QString kCatalogue = QStringLiteral("DB객체.MDB");
const QString kEmpty = QStringLiteral("empty.MDB");
const QString kLacking = QStringLiteral("lacking.MDB");
const QString kStore = QStringLiteral("브렐포스식음.MDB");
constexpr int kRowsPerTable = 20;

constexpr int kColumns = 40;
constexpr int kMissingPerTable = 2;
constexpr int kResizedPerTable = 2;

struct Column {
    QString name;
    QString type;           // the declared Jet word
    qint64 textLength = 0;  // 0 for anything but TEXT(n)
    bool notNull = false;
};

struct Table {
    QString name;
    QList<Column> columns;
    int keyColumns = 1;
};

// std's distributions differ between libraries; the engine does not, so the files are the same everywhere.
class Dice {
public:
    int below(int n) { return int(engine_() % std::uint32_t(n)); }

private:
    std::mt19937 engine_{20240611u};
};

QString textType(qint64 length) {
    return QStringLiteral("TEXT(%1)").arg(length);
}

QList<Table> referenceTables(Dice& dice, int count) {
    static const qint64 lengths[] = {1, 2, 4, 6, 8, 10, 13, 20, 30, 40, 50, 100, 200, 255};
    static const char* const others[] = {"LONG",     "LONG",     "SHORT", "DOUBLE", "DATETIME",
                                         "LONGTEXT", "CURRENCY", "BIT",   "BYTE",   "SINGLE"};
    static const char* const stems[] = {"매출", "주문", "메뉴", "상품", "결제",
                                        "고객", "Card", "Van",  "Pos",  "재고"};
    QList<Table> tables;
    for (int t = 0; t < count; ++t) {
        Table table;
        table.name =
            QStringLiteral("%1내역_%2").arg(QString::fromUtf8(stems[t % 10])).arg(t, 3, 10, QChar(u'0'));
        table.keyColumns = 1 + dice.below(2);
        for (int c = 0; c < kColumns; ++c) {
            Column column;
            column.name = c % 3 == 0 ? QStringLiteral("Field%1").arg(c, 2, 10, QChar(u'0'))
                                     : QStringLiteral("필드%1_%2").arg(c, 2, 10, QChar(u'0')).arg(t);
            // Key columns are codes; about half of the rest are text, so both kinds of difference have
            // columns to pick from.
            if (c < table.keyColumns || dice.below(2) == 0) {
                column.textLength = lengths[dice.below(std::size(lengths))];
                column.type = textType(column.textLength);
                column.notNull = c < table.keyColumns || dice.below(3) == 0;
            } else {
                column.type = QString::fromLatin1(others[dice.below(std::size(others))]);
            }
            table.columns.append(column);
        }
        tables.append(table);
    }
    return tables;
}

// The store's copy: in every table some non-key columns dropped and some text columns of another length.
QList<Table> targetTables(QList<Table> tables, Dice& dice, int missingPerTable = kMissingPerTable,
                          int resizedPerTable = kResizedPerTable) {
    for (Table& table : tables) {
        int resized = 0;
        int dropped = 0;
        QList<int> order;
        for (int c = table.keyColumns; c < table.columns.size(); ++c)
            order.append(c);
        for (qsizetype i = order.size() - 1; i > 0; --i)
            order.swapItemsAt(i, dice.below(int(i + 1)));
        QList<int> drop;
        for (int c : order) {
            Column& column = table.columns[c];
            if (resized < resizedPerTable && column.textLength > 0) {
                column.textLength = column.textLength > 10 ? column.textLength - 5 : column.textLength + 10;
                column.type = textType(column.textLength);
                ++resized;
            } else if (dropped < missingPerTable) {
                drop.append(c);
                ++dropped;
            }
        }
        std::sort(drop.begin(), drop.end(), std::greater<int>());
        for (int c : drop)
            table.columns.removeAt(c);
    }
    return tables;
}

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString createStatement(const Table& table) {
    QStringList items;
    for (const Column& c : table.columns)
        items.append(quoted(c.name) + u' ' + c.type + (c.notNull ? QStringLiteral(" NOT NULL") : QString()));
    QStringList key;
    for (int c = 0; c < table.keyColumns; ++c)
        key.append(quoted(table.columns[c].name));
    items.append(
        QStringLiteral("CONSTRAINT \"PrimaryKey\" PRIMARY KEY (%1)").arg(key.join(QLatin1String(", "))));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table.name), items.join(QLatin1String(", ")));
}

// A store's rows: every column holds a value, the key a different one in each row (SQLite keeps a text
// longer than its declared length, as a few digits may be).
QString insertStatement(const Table& table, int row) {
    QStringList values;
    for (const Column& c : table.columns) {
        if (c.textLength > 0)
            values.append(QStringLiteral("'%1'").arg(row));
        else if (c.type == QLatin1String("LONGTEXT"))
            values.append(QStringLiteral("'메모 %1'").arg(row));
        else
            values.append(QString::number(row % 2));
    }
    return QStringLiteral("INSERT INTO %1 VALUES (%2)")
        .arg(quoted(table.name), values.join(QLatin1String(", ")));
}

bool writeDatabase(const QString& path, const QList<Table>& tables, int rows = 0) {
    QFile::remove(path);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generate"));
        db.setDatabaseName(path);
        if (db.open() && db.transaction()) {
            QSqlQuery q(db);
            // A store without a table is still a database file, not an empty one.
            ok = q.exec(QStringLiteral("PRAGMA user_version = 1"));
            for (const Table& table : tables) {
                QStringList statements{createStatement(table)};
                for (int row = 0; row < rows; ++row)
                    statements.append(insertStatement(table, row));
                for (const QString& sql : statements) {
                    if (ok && !q.exec(sql)) {
                        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                        ok = false;
                    }
                }
            }
            ok = ok && db.commit();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
    return ok;
}

int generate(const QString& folder, int tables, bool pairOnly) {
    Dice dice;
    const QList<Table> reference = referenceTables(dice, tables);
    const QList<Table> target = targetTables(reference, dice);
    const QDir dir(folder);
    if (!writeDatabase(dir.filePath(kReference), reference) || !writeDatabase(dir.filePath(kTarget), target))
        return 1;
    if (pairOnly)
        return 0;
    // 4 of 40 columns: the tenth part of the reference's columns.
    const QList<Table> lacking = targetTables(reference, dice, 4, 0);
    return writeDatabase(dir.filePath(kEmpty), {}) &&
                   writeDatabase(dir.filePath(kLacking), lacking, kRowsPerTable)
               ? 0
               : 1;
}

// The compare command's steps on the folder's store: the grid rows.
QList<GridRow> compareStore(const QString& folder) {
    Catalogue catalogue;
    catalogue.open(QDir(folder).filePath(kCatalogue));
    platform::db::JetDatabase reference;
    reference.open(folder, kReference);
    platform::db::JetDatabase target;
    target.open(folder, kStore);
    catalogue.clear();
    ScanReference(catalogue, reference);
    CompareJet(catalogue, target);
    MarkTablesJet(catalogue, target);
    return GridRowsOf(catalogue.rows());
}

// The plan's statements alone on a copy of the store, one transaction a step: the apply without its
// compare, plan and backup, which is what SQLite itself needs for the change.
void runStatementsAlone(const QString& path, const ApplyPlan& plan) {
    platform::db::Connection connection;
    connection.open(JetFileConnectionString(path));
    for (const ApplyStep& step : plan.steps) {
        platform::db::Transaction transaction(connection);
        for (const QString& sql : step.statements)
            platform::db::runJetStatement(connection, sql);
        transaction.commit();
    }
}

int apply(const QString& folder, const QString& storeFile) {
    const QDir dir(folder);
    for (const QString& old :
         dir.entryList({QStringLiteral("브렐포스식음*"), QStringLiteral("copy.MDB")}, QDir::Files))
        QFile::remove(dir.filePath(old));
    const QString copy = dir.filePath(QStringLiteral("copy.MDB"));
    if (!QFile::copy(dir.filePath(storeFile), dir.filePath(kStore)) ||
        !QFile::copy(dir.filePath(storeFile), copy))
        return 1;
    RecordingDialogs dialogs;
    const ApplyFiles files{folder, kReference, QString(), kStore, QString()};
    double compareMs = 0, applyMs = 0, planMs = 0, backupMs = 0, statementsMs = 0, recompareMs = 0;
    qsizetype before = 0;
    qsizetype after = 0;
    try {
        QElapsedTimer clock;
        clock.start();
        const QList<GridRow> grid = compareStore(folder);
        compareMs = clock.nsecsElapsed() / 1e6;
        before = grid.size();

        // The apply's parts one by one, on a copy of the same store.
        clock.restart();
        const ApplyPlan plan = PlanJet(grid, files);
        planMs = clock.nsecsElapsed() / 1e6;
        const QString backup = dir.filePath(QStringLiteral("copy-backup.MDB"));
        clock.restart();
        platform::db::backUpJetFile(copy, backup);
        backupMs = clock.nsecsElapsed() / 1e6;
        QFile::remove(backup);
        clock.restart();
        runStatementsAlone(copy, plan);
        statementsMs = clock.nsecsElapsed() / 1e6;
        QFile::remove(copy);

        clock.restart();
        ApplyJet(grid, files);
        applyMs = clock.nsecsElapsed() / 1e6;

        clock.restart();
        const QList<GridRow> left = compareStore(folder);
        recompareMs = clock.nsecsElapsed() / 1e6;
        after = left.size();
        for (qsizetype i = 0; i < qMin<qsizetype>(left.size(), 5); ++i)
            std::fprintf(stderr, "left: %s.%s %s\n", qPrintable(left[i].테이블명), qPrintable(left[i].필드명),
                         qPrintable(left[i].구분));
    } catch (const platform::RuntimeError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    if (!dialogs.messages().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(dialogs.messages().join(u'\n')));
        return 1;
    }
    if (dialogs.boxes.size() != 1 || dialogs.boxes.first().text != QStringLiteral("작업종료.")) {
        std::fprintf(stderr, "the apply did not end with its completion message\n");
        return 1;
    }
    std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %lld %lld\n", compareMs, applyMs, planMs, backupMs,
                statementsMs, recompareMs, qlonglong(before), qlonglong(after));
    return after == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The utility is a widget program, and a failing step would show its message form.
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLatin1(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    platform::ui::setProgramFolder(folder);
    if (mode == QStringLiteral("generate"))
        return generate(folder, argc > 3 ? QByteArray(argv[3]).toInt() : 300,
                        argc > 4 && QByteArray(argv[4]) == "pair");
    if (mode == QStringLiteral("apply") && argc > 3)
        return apply(folder, QString::fromLocal8Bit(argv[3]));
    return 2;
}
