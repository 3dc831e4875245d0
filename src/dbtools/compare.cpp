#include "dbtools/compare.h"

#include "common/trap.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <cmath>

using platform::db::Recordset;

namespace {

bool isSystemTable(const QString& name) {
    return name.toUpper().startsWith(QLatin1String("MSYS"));
}

void show(const Progress& progress, const QString& text) {
    if (progress)
        progress(text);
}

// The classic DoEvents between steps: at the first, then at most once a frame, and after the last, so
// a click made while the command runs still meets the busy window. On each of thousands of steps it cost
// more than the steps.
class ScreenRun {
public:
    void step() {
        if (clock_.isValid() && clock_.elapsed() < 15) {
            pending_ = true;
            return;
        }
        run();
    }
    void finish() {
        if (pending_)
            run();
    }

private:
    void run() {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        clock_.start();
        pending_ = false;
    }

    QElapsedTimer clock_;
    bool pending_ = false;
};

// The classic CInt of a provider value: NULL and out-of-range values are run-time errors.
qint16 toInteger(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        throw platform::invalidUseOfNull();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw platform::typeMismatch();
    const double rounded = std::nearbyint(number);  // half to even, as the classic conversion rounds
    if (rounded < -32768.0 || rounded > 32767.0)
        throw platform::overflowError();
    return qint16(rounded);
}

// The comparison of one store column with its catalogue row, if any: the row goes unless it is a text
// column of another length, which becomes "수정".
template <typename Length>
void compareColumn(Catalogue& catalogue, const QString& table, const QString& field, Length storeLength) {
    catalogue.update(table, field, [&](CatalogueRow& row) {
        if (row.타입.compare(QLatin1String("dbtext"), Qt::CaseInsensitive) != 0)
            return false;
        if (qint64(storeLength()) == row.길이)
            return false;
        row.구분 = QStringLiteral("수정");
        return true;
    });
}

}  // namespace

QString ColumnProgressText(const QString& table, const QString& field) {
    return QStringLiteral("테이블 -> ") + table + QStringLiteral("   필드 -> ") + field +
           QStringLiteral(" 처리 중...");
}

QString TableProgressText(const QString& table) {
    return QStringLiteral("테이블 -> ") + table + QStringLiteral(" 처리 중...");
}

void CompareJet(Catalogue& catalogue, platform::db::JetDatabase& target, const Progress& progress) {
    Trap([&] {
        for (const platform::db::JetColumnList& table : target.columns()) {
            if (isSystemTable(table.table))
                continue;
            for (const platform::db::JetColumn& column : table.columns) {
                if (progress)
                    progress(ColumnProgressText(table.table, column.name));
                compareColumn(catalogue, table.table, column.name, [&] { return column.size; });
            }
        }
        show(progress, QString());
    });
}

void MarkTablesJet(Catalogue& catalogue, platform::db::JetDatabase& target, const Progress& progress) {
    Trap([&] {
        ScreenRun screen;
        for (const platform::db::JetColumnList& table : target.columns()) {
            if (isSystemTable(table.table))
                continue;
            catalogue.markTableExists(table.table);
            show(progress, TableProgressText(table.table));
            screen.step();
        }
        screen.finish();
    });
}

void CompareSqlServer(Catalogue& catalogue, platform::db::Connection& store, const Progress& progress,
                      const QString& database) {
    Trap([&] {
        const Recordset tables = store.tables();
        // One read of every column instead of one per table; grouped by table, in ordinal order.
        const Recordset columns = store.columns(database, kStoreSchemaName);
        QHash<QString, QList<int>> columnsOf;
        for (int i = 0; i < columns.rowCount(); ++i)
            columnsOf[columns.at(i, QStringLiteral("TABLE_NAME")).toString().toCaseFolded()].append(i);

        ScreenRun screen;
        for (int t = 0; t < tables.rowCount(); ++t) {
            if (tables.at(t, QStringLiteral("TABLE_TYPE")).toString() != QLatin1String("TABLE"))
                continue;
            const QString table = tables.at(t, QStringLiteral("TABLE_NAME")).toString();
            for (int c : columnsOf.value(table.toCaseFolded())) {
                const QString field = columns.at(c, QStringLiteral("COLUMN_NAME")).toString();
                show(progress, ColumnProgressText(table, field));
                screen.step();
                compareColumn(catalogue, table, field, [&] {
                    return toInteger(columns.at(c, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")));
                });
            }
        }
        screen.finish();
    });
}

void MarkTablesSqlServer(Catalogue& catalogue, platform::db::Connection& store, const Progress& progress) {
    Trap([&] {
        const Recordset tables = store.tables();
        ScreenRun screen;
        for (int t = 0; t < tables.rowCount(); ++t) {
            if (tables.at(t, QStringLiteral("TABLE_TYPE")).toString() != QLatin1String("TABLE"))
                continue;
            const QString table = tables.at(t, QStringLiteral("TABLE_NAME")).toString();
            catalogue.markTableExists(table);
            show(progress, TableProgressText(table));
            screen.step();
        }
        screen.finish();
    });
}
