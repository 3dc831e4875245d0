// The schema utility's compare as its own process, which bench/run times beside `sqldiff --schema` on
// the same two files:
//   schema_compare <folder> [steps]
//       one whole compare of <folder>/target.MDB against <folder>/reference.MDB, as the utility's window
//       runs it for an ACCESS store, with DB객체.MDB of the same folder: open the three files, clear,
//       scan the reference, compare, mark the tables, read the rows and grid lines. Prints its
//       milliseconds (opening the files until the grid rows are read), the rows left, and how many of
//       them are "신규" and "수정"; with steps, each step's milliseconds on stderr.
//
// A console process, as sqldiff is: Qt's core and SQL libraries and no GUI. Its error trap writes to
// stderr and fails the run; the window's trap shows the message form, which would load Qt's GUI
// libraries for a message this process never shows when it works.
#include "common/trap.h"
#include "dbtools/catalogue.h"
#include "dbtools/compare.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {
int trapped = 0;
}  // namespace

void ReportError(const platform::RuntimeError& error, const QString&) {
    ++trapped;
    std::fprintf(stderr, "%s\n", qPrintable(error.description()));
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool steps = argc > 2 && QByteArray(argv[2]) == "steps";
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
        catalogue.open(QDir(folder).filePath(QStringLiteral("DB객체.MDB")));
        platform::db::JetDatabase reference;
        reference.open(folder, QStringLiteral("reference.MDB"));
        platform::db::JetDatabase target;
        target.open(folder, QStringLiteral("target.MDB"));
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
    if (trapped > 0)
        return 1;
    std::printf("%.3f %lld %d %d\n", ms, qlonglong(differences), added, changed);
    return 0;
}
