#include "dbtools/compare.h"

#include "common/trap.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <QCoreApplication>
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

void letScreenRun() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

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

// The comparison of one store column with its catalogue row, if any.
template <typename Length>
void compareColumn(Catalogue& catalogue, const QString& table, const QString& field, Length storeLength) {
    std::optional<CatalogueRow> row = catalogue.seek(table, field);
    if (!row)
        return;
    if (row->타입.compare(QLatin1String("dbtext"), Qt::CaseInsensitive) != 0) {
        catalogue.remove(*row);
        return;
    }
    if (qint64(storeLength()) == row->길이) {
        catalogue.remove(*row);
    } else {
        row->구분 = QStringLiteral("수정");
        catalogue.save(*row);
    }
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
        for (const platform::db::JetTable& table : target.columns()) {
            if (isSystemTable(table.name))
                continue;
            for (const platform::db::JetField& field : table.fields) {
                if (progress)
                    progress(ColumnProgressText(table.name, field.name));
                compareColumn(catalogue, table.name, field.name, [&] { return field.size; });
            }
        }
        show(progress, QString());
    });
}

void MarkTablesJet(Catalogue& catalogue, platform::db::JetDatabase& target, const Progress& progress) {
    Trap([&] {
        for (const platform::db::JetTable& table : target.columns()) {
            if (isSystemTable(table.name))
                continue;
            catalogue.markTableExists(table.name);
            show(progress, TableProgressText(table.name));
            letScreenRun();
        }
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

        for (int t = 0; t < tables.rowCount(); ++t) {
            if (tables.at(t, QStringLiteral("TABLE_TYPE")).toString() != QLatin1String("TABLE"))
                continue;
            const QString table = tables.at(t, QStringLiteral("TABLE_NAME")).toString();
            for (int c : columnsOf.value(table.toCaseFolded())) {
                const QString field = columns.at(c, QStringLiteral("COLUMN_NAME")).toString();
                show(progress, ColumnProgressText(table, field));
                letScreenRun();
                compareColumn(catalogue, table, field, [&] {
                    return toInteger(columns.at(c, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")));
                });
            }
        }
    });
}

void MarkTablesSqlServer(Catalogue& catalogue, platform::db::Connection& store, const Progress& progress) {
    Trap([&] {
        const Recordset tables = store.tables();
        for (int t = 0; t < tables.rowCount(); ++t) {
            if (tables.at(t, QStringLiteral("TABLE_TYPE")).toString() != QLatin1String("TABLE"))
                continue;
            const QString table = tables.at(t, QStringLiteral("TABLE_NAME")).toString();
            catalogue.markTableExists(table);
            show(progress, TableProgressText(table));
            letScreenRun();
        }
    });
}
