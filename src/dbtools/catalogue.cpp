#include "dbtools/catalogue.h"

#include "common/message_form.h"
#include "dbtools/catalogue_batch.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"

using platform::RuntimeError;
using platform::db::Connection;
using platform::db::Recordset;

namespace {

const QString kColumns = QStringLiteral("구분, 테이블명, 필드명, 타입, 길이, 널허용, 테이블여부");

CatalogueRow rowOf(const Recordset& set, int row) {
    CatalogueRow r;
    r.구분 = set.at(row, QStringLiteral("구분")).toString();
    r.테이블명 = set.at(row, QStringLiteral("테이블명")).toString();
    r.필드명 = set.at(row, QStringLiteral("필드명")).toString();
    r.타입 = set.at(row, QStringLiteral("타입")).toString();
    r.길이 = set.at(row, QStringLiteral("길이")).toLongLong();
    r.널허용 = set.at(row, QStringLiteral("널허용")).toBool();
    r.테이블여부 = set.at(row, QStringLiteral("테이블여부")).toString();
    r.id = set.at(row, QStringLiteral("id")).toLongLong();
    return r;
}

}  // namespace

QString TypeWord(int daoType) {
    using namespace platform::db::dao;
    switch (daoType) {
    case dbBoolean: return QStringLiteral("dbBoolean");
    case dbByte: return QStringLiteral("dbByte");
    case dbInteger: return QStringLiteral("dbInteger");
    case dbLong: return QStringLiteral("dbLong");
    case dbCurrency: return QStringLiteral("dbCurrency");
    case dbSingle: return QStringLiteral("dbSingle");
    case dbDouble: return QStringLiteral("dbDouble");
    case dbDate: return QStringLiteral("dbDate");
    case dbText: return QStringLiteral("dbText");
    case dbLongBinary: return QStringLiteral("dbLongBinary");
    case dbMemo: return QStringLiteral("dbMemo");
    case dbGUID: return QStringLiteral("dbGUID");
    default: return {};
    }
}

void Catalogue::open(const QString& path) {
    connection_.open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
}

void Catalogue::close() {
    connection_.close();
}

void Catalogue::clear() {
    connection_.execute(QStringLiteral("Delete From 테이블내역"));
}

std::optional<CatalogueRow> Catalogue::seek(const QString& table, const QString& field) {
    const Recordset found = connection_.query(
        QStringLiteral("SELECT rowid AS id, %1 FROM 테이블내역 WHERE 테이블명 = ? COLLATE NOCASE "
                       "AND 필드명 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
            .arg(kColumns),
        {table, field});
    if (found.isEmpty())
        return std::nullopt;
    return rowOf(found, 0);
}

qint64 Catalogue::save(const CatalogueRow& row) {
    const QVariantList values{row.구분, row.테이블명, row.필드명,    row.타입,
                              row.길이, row.널허용,   row.테이블여부};
    if (row.id != 0) {
        connection_.execute(
            QStringLiteral("UPDATE 테이블내역 SET 구분 = ?, 테이블명 = ?, 필드명 = ?, 타입 = ?, "
                           "길이 = ?, 널허용 = ?, 테이블여부 = ? WHERE rowid = ?"),
            values + QVariantList{row.id});
        return row.id;
    }
    connection_.execute(
        QStringLiteral("INSERT INTO 테이블내역 (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kColumns), values);
    return connection_.query(QStringLiteral("SELECT last_insert_rowid()")).at(0, 0).toLongLong();
}

void Catalogue::remove(const CatalogueRow& row) {
    connection_.execute(QStringLiteral("DELETE FROM 테이블내역 WHERE rowid = ?"), {row.id});
}

QList<CatalogueRow> Catalogue::rows() {
    // The rowid order is the order of the scan, which the apply steps need: a table's rows adjacent.
    const Recordset all = connection_.query(
        QStringLiteral("SELECT rowid AS id, %1 FROM 테이블내역 ORDER BY rowid").arg(kColumns));
    QList<CatalogueRow> result;
    for (int i = 0; i < all.rowCount(); ++i)
        result.append(rowOf(all, i));
    return result;
}

void ScanReference(Catalogue& catalogue, platform::db::JetDatabase& reference) {
    CatalogueBatch batch(catalogue.connection());
    try {
        for (const platform::db::JetTable& table : reference.tables()) {
            if (table.name.toUpper().startsWith(QLatin1String("MSYS")))
                continue;
            for (const platform::db::JetField& field : table.fields) {
                CatalogueRow row = catalogue.seek(table.name, field.name).value_or(CatalogueRow{});
                row.테이블명 = table.name;
                row.필드명 = field.name;
                row.길이 = field.size;
                row.타입 = TypeWord(field.type);
                row.널허용 = field.allowZeroLength;
                row.구분 = QStringLiteral("신규");
                row.테이블여부 = QStringLiteral("없음");
                catalogue.save(row);
            }
        }
        batch.commit();
    } catch (const RuntimeError& error) {
        batch.keepPartial();
        ShowMessage(QStringLiteral("\r\n") + error.description());
    }
}

QList<GridRow> GridRowsOf(const QList<CatalogueRow>& rows) {
    QList<GridRow> result;
    result.reserve(rows.size());
    for (const CatalogueRow& r : rows) {
        GridRow g;
        g.테이블명 = r.테이블명;
        g.필드명 = r.필드명;
        g.타입 = r.타입;
        g.길이 = QString::number(r.길이);
        const QString word = r.타입.toUpper();
        if (word == QLatin1String("DBTEXT") || word == QLatin1String("DBMEMO"))
            g.널허용 = r.널허용 ? QStringLiteral("NULL") : QStringLiteral("NOT NULL");
        g.구분 = r.구분;
        g.테이블유무 = r.테이블여부;
        g.colour = r.구분 == QStringLiteral("신규") ? 255 : 0;
        result.append(g);
    }
    return result;
}
