#include "dbtools/catalogue.h"

#include "common/trap.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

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

struct Catalogue::State {
    Connection connection;
    // Every row the catalogue has held since it was opened, in order; removed ones are empty slots. A
    // row's id is its place here plus one.
    QList<std::optional<CatalogueRow>> rows;
    QHash<QString, qsizetype> byKey;           // folded table and column name -> place
    QHash<QString, QList<qsizetype>> byTable;  // folded table name -> places, removed ones included
    bool changed = false;
};

namespace {

// Letter case folded as the index compares names (ASCII letters only); cheap, as a compare makes tens
// of thousands of lookups.
QString folded(const QString& name) {
    QString result = name;
    for (QChar& c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return result;
}

QString keyOf(const QString& table, const QString& field) {
    return folded(table) + QChar(0x1f) + folded(field);
}

}  // namespace

Catalogue::Catalogue() : state_(std::make_unique<State>()) {}

Catalogue::~Catalogue() {
    close();
}

void Catalogue::open(const QString& path) {
    close();
    state_->connection.open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    try {
        const Recordset all = state_->connection.query(
            QStringLiteral("SELECT rowid AS id, %1 FROM 테이블내역 ORDER BY rowid").arg(kColumns));
        for (int i = 0; i < all.rowCount(); ++i) {
            CatalogueRow row = rowOf(all, i);
            row.id = 0;
            // A file's index compares letter case; ours does not. A second row of the same names in
            // other letters is left out rather than keep the catalogue from opening.
            if (!seek(row.테이블명, row.필드명))
                save(row);
        }
        state_->changed = false;
    } catch (const RuntimeError&) {
        close();
        throw;
    }
}

void Catalogue::close() {
    if (!state_->connection.isOpen())
        return;
    Trap([&] { write(); });
    state_->connection.close();
    state_->rows.clear();
    state_->byKey.clear();
    state_->byTable.clear();
    state_->changed = false;
}

void Catalogue::clear() {
    if (!state_->connection.isOpen())
        throw RuntimeError(QStringLiteral("카탈로그가 열려 있지 않습니다."), 91);
    state_->rows.clear();
    state_->byKey.clear();
    state_->byTable.clear();
    state_->changed = true;
}

std::optional<CatalogueRow> Catalogue::seek(const QString& table, const QString& field) {
    const auto found = state_->byKey.constFind(keyOf(table, field));
    if (found == state_->byKey.constEnd())
        return std::nullopt;
    return state_->rows.at(*found);
}

qint64 Catalogue::save(const CatalogueRow& row) {
    State& s = *state_;
    const QString key = keyOf(row.테이블명, row.필드명);
    qsizetype place = row.id - 1;
    if (row.id <= 0 || place >= s.rows.size() || !s.rows.at(place)) {
        // The index PK is unique: a second row of the same names is refused, as the file would.
        if (s.byKey.contains(key))
            throw RuntimeError(QStringLiteral("인덱스 PK에 중복된 값이 있어 저장할 수 없습니다."), 3022);
        place = s.rows.size();
        s.rows.append(std::nullopt);
        s.byTable[folded(row.테이블명)].append(place);
    } else {
        const CatalogueRow& old = *s.rows.at(place);
        const QString oldKey = keyOf(old.테이블명, old.필드명);
        if (oldKey != key) {
            if (s.byKey.contains(key))
                throw RuntimeError(QStringLiteral("인덱스 PK에 중복된 값이 있어 저장할 수 없습니다."), 3022);
            s.byKey.remove(oldKey);
            if (folded(old.테이블명) != folded(row.테이블명))
                s.byTable[folded(row.테이블명)].append(place);
        }
    }
    CatalogueRow stored = row;
    stored.id = place + 1;
    s.rows[place] = stored;
    s.byKey.insert(key, place);
    s.changed = true;
    return stored.id;
}

void Catalogue::remove(const CatalogueRow& row) {
    State& s = *state_;
    const qsizetype place = row.id - 1;
    if (row.id <= 0 || place >= s.rows.size() || !s.rows.at(place))
        return;
    const CatalogueRow& old = *s.rows.at(place);
    s.byKey.remove(keyOf(old.테이블명, old.필드명));
    s.rows[place].reset();
    s.changed = true;
}

void Catalogue::markTableExists(const QString& table) {
    State& s = *state_;
    const QString name = folded(table);
    for (qsizetype place : s.byTable.value(name)) {
        std::optional<CatalogueRow>& row = s.rows[place];
        if (row && folded(row->테이블명) == name && !row->테이블여부.isEmpty()) {
            row->테이블여부.clear();
            s.changed = true;
        }
    }
}

QList<CatalogueRow> Catalogue::rows() {
    write();
    QList<CatalogueRow> result;
    for (const std::optional<CatalogueRow>& row : state_->rows) {
        if (row)
            result.append(*row);
    }
    return result;
}

void Catalogue::write() {
    State& s = *state_;
    if (!s.changed)
        return;
    // All rows in one statement: one JSON array of rows, in order.
    QJsonArray list;
    for (const std::optional<CatalogueRow>& row : s.rows) {
        if (row)
            list.append(QJsonArray{row->구분, row->테이블명, row->필드명, row->타입, row->길이,
                                   row->널허용 ? 1 : 0, row->테이블여부});
    }
    platform::db::Transaction transaction(s.connection);
    s.connection.execute(QStringLiteral("Delete From 테이블내역"));
    s.connection.execute(
        QStringLiteral(
            "INSERT INTO 테이블내역 (%1) SELECT json_extract(value, '$[0]'), "
            "json_extract(value, '$[1]'), json_extract(value, '$[2]'), json_extract(value, '$[3]'), "
            "json_extract(value, '$[4]'), json_extract(value, '$[5]'), json_extract(value, '$[6]') "
            "FROM json_each(?) ORDER BY key")
            .arg(kColumns),
        {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
    transaction.commit();
    s.changed = false;
}

void ScanReference(Catalogue& catalogue, platform::db::JetDatabase& reference) {
    Trap([&] {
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
    });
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
