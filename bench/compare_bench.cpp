// The schema utility's compare of a store database against the reference:
//   generate <folder> [tables]
//                      writes reference.MDB and target.MDB: 300 tables (or as many as given, for a
//                      profiler's smaller run) of 40 columns each, the target lacking 2 columns and
//                      holding 2 text columns of another length in every table
//   compare <folder> [steps]
//                      one whole compare with DB객체.MDB of the same folder: prints its milliseconds
//                      (opening the files until the grid rows are read), the rows left, and how many of
//                      them are "신규" and "수정"; with steps, each step's milliseconds on stderr
// bench/run times compare as a whole process beside `sqldiff --schema` on the same two files.
#include "dbtools/catalogue.h"
#include "dbtools/compare.h"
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
QList<Table> targetTables(QList<Table> tables, Dice& dice) {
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
            if (resized < kResizedPerTable && column.textLength > 0) {
                column.textLength = column.textLength > 10 ? column.textLength - 5 : column.textLength + 10;
                column.type = textType(column.textLength);
                ++resized;
            } else if (dropped < kMissingPerTable) {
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

bool writeDatabase(const QString& path, const QList<Table>& tables) {
    QFile::remove(path);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generate"));
        db.setDatabaseName(path);
        if (db.open() && db.transaction()) {
            QSqlQuery q(db);
            ok = true;
            for (const Table& table : tables) {
                if (!q.exec(createStatement(table))) {
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                    ok = false;
                    break;
                }
            }
            ok = ok && db.commit();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
    return ok;
}

int generate(const QString& folder, int tables) {
    Dice dice;
    const QList<Table> reference = referenceTables(dice, tables);
    const QList<Table> target = targetTables(reference, dice);
    const QDir dir(folder);
    return writeDatabase(dir.filePath(kReference), reference) && writeDatabase(dir.filePath(kTarget), target)
               ? 0
               : 1;
}

int compare(const QString& folder, bool steps) {
    RecordingDialogs dialogs;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    // Where the time goes, for whoever makes it faster.
    auto lap = [&](const char* step) {
        const qint64 now = clock.nsecsElapsed();
        if (steps)
            std::fprintf(stderr, "%-14s %9.3f ms\n", step, (now - last) / 1e6);
        last = now;
    };
    double ms = 0;
    qsizetype differences = 0;
    int added = 0;
    int changed = 0;
    try {
        Catalogue catalogue;
        catalogue.open(QDir(folder).filePath(kCatalogue));
        platform::db::JetDatabase reference;
        reference.open(folder, kReference);
        platform::db::JetDatabase target;
        target.open(folder, kTarget);
        lap("open");
        catalogue.clear();
        lap("clear");
        ScanReference(catalogue, reference);
        lap("scan");
        CompareJet(catalogue, target);
        lap("compare");
        MarkTablesJet(catalogue, target);
        lap("mark tables");
        const QList<CatalogueRow> rows = catalogue.rows();
        const QList<GridRow> grid = GridRowsOf(rows);
        ms = clock.nsecsElapsed() / 1e6;
        lap("rows");
        differences = grid.size();
        for (const CatalogueRow& row : rows)
            (row.구분 == QStringLiteral("신규") ? added : changed) += 1;
    } catch (const platform::RuntimeError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    if (!dialogs.messages().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(dialogs.messages().join(u'\n')));
        return 1;
    }
    std::printf("%.3f %lld %d %d\n", ms, qlonglong(differences), added, changed);
    return 0;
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
        return generate(folder, argc > 3 ? QByteArray(argv[3]).toInt() : 300);
    if (mode == QStringLiteral("compare"))
        return compare(folder, argc > 3 && QByteArray(argv[3]) == "steps");
    return 2;
}
