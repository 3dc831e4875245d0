#include "dbtools/catalogue.h"

#include "common/trap.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <unordered_map>

using platform::RuntimeError;
using platform::db::Connection;
using platform::db::Recordset;

namespace {

const QString kColumns = QStringLiteral("구분, 테이블명, 필드명, 타입, 길이, 널허용, 테이블여부");

// A row of "SELECT <kColumns> FROM 테이블내역".
CatalogueRow rowOf(const QVariantList& values) {
    CatalogueRow r;
    r.구분 = values.at(0).toString();
    r.테이블명 = values.at(1).toString();
    r.필드명 = values.at(2).toString();
    r.타입 = values.at(3).toString();
    r.길이 = values.at(4).toLongLong();
    r.널허용 = values.at(5).toBool();
    r.테이블여부 = values.at(6).toString();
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

namespace {

// Names compare as the index PK compares them: ASCII letters without regard to case. A compare makes
// tens of thousands of lookups, so keys are hashed and compared where they are, never folded into copies.
char16_t foldedUnit(QChar c) {
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
}

constexpr quint64 kFnvPrime = 1099511628211ull;

quint64 foldedHash(QStringView text, quint64 hash = 14695981039346656037ull) {
    for (const QChar c : text)
        hash = (hash ^ foldedUnit(c)) * kFnvPrime;
    return hash;
}

bool foldedEqual(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && foldedUnit(a[i]) != foldedUnit(b[i]))
            return false;
    }
    return true;
}

struct NameKey {
    QString table;
    QString field;
};

struct NameView {
    QStringView table;
    QStringView field;
    NameView(QStringView t, QStringView f) : table(t), field(f) {}
    NameView(const NameKey& key) : table(key.table), field(key.field) {}
};

struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(QStringView name) const { return std::size_t(foldedHash(name)); }
    std::size_t operator()(NameView key) const {
        // A separator between the names, so "ab"+"c" and "a"+"bc" differ.
        return std::size_t(foldedHash(key.field, (foldedHash(key.table) ^ 0x1f) * kFnvPrime));
    }
    std::size_t operator()(const NameKey& key) const { return (*this)(NameView(key)); }
};

struct FoldedEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return foldedEqual(a, b); }
    bool operator()(NameView a, NameView b) const {
        return foldedEqual(a.table, b.table) && foldedEqual(a.field, b.field);
    }
};

}  // namespace

struct Catalogue::State {
    Connection connection;
    // Every row the catalogue has held since it was opened, in order; removed ones are empty slots. A
    // row's id is its place here plus one.
    QList<std::optional<CatalogueRow>> rows;
    std::unordered_map<NameKey, qsizetype, FoldedHash, FoldedEqual> byKey;  // table and column -> place
    // table -> places, removed ones included
    std::unordered_map<QString, QList<qsizetype>, FoldedHash, FoldedEqual> byTable;
    // The file's rows are read when first needed: a compare clears them first and never needs them.
    bool loaded = false;
    bool changed = false;

    void forget() {
        rows.clear();
        byKey.clear();
        byTable.clear();
    }
};

Catalogue::Catalogue() : state_(std::make_unique<State>()) {}

Catalogue::~Catalogue() {
    close();
}

void Catalogue::open(const QString& path) {
    close();
    state_->connection.open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    try {
        // A file without the table or its columns does not open, though its rows are read later.
        state_->connection.query(QStringLiteral("SELECT %1 FROM 테이블내역 LIMIT 0").arg(kColumns));
    } catch (const RuntimeError&) {
        close();
        throw;
    }
}

void Catalogue::load() {
    State& s = *state_;
    if (s.loaded || !s.connection.isOpen())
        return;
    const Recordset all =
        s.connection.query(QStringLiteral("SELECT %1 FROM 테이블내역 ORDER BY rowid").arg(kColumns));
    s.loaded = true;
    for (const QVariantList& values : all.rows()) {
        const CatalogueRow row = rowOf(values);
        // A file's index compares letter case; ours does not. A second row of the same names in other
        // letters is left out rather than keep the catalogue from opening.
        if (!seek(row.테이블명, row.필드명))
            save(row);
    }
    s.changed = false;
}

void Catalogue::close() {
    if (!state_->connection.isOpen())
        return;
    Trap([&] { write(); });
    state_->connection.close();
    state_->forget();
    state_->loaded = false;
    state_->changed = false;
}

void Catalogue::clear() {
    if (!state_->connection.isOpen())
        throw RuntimeError(QStringLiteral("카탈로그가 열려 있지 않습니다."), 91);
    state_->forget();
    state_->loaded = true;
    state_->changed = true;
}

std::optional<CatalogueRow> Catalogue::seek(const QString& table, const QString& field) {
    load();
    const auto found = state_->byKey.find(NameView(table, field));
    if (found == state_->byKey.end())
        return std::nullopt;
    return state_->rows.at(found->second);
}

qint64 Catalogue::save(const CatalogueRow& row) {
    load();
    State& s = *state_;
    const NameView key(row.테이블명, row.필드명);
    const FoldedEqual same;
    qsizetype place = row.id - 1;
    if (row.id <= 0 || place >= s.rows.size() || !s.rows.at(place)) {
        // The index PK is unique: a second row of the same names is refused, as the file would.
        if (s.byKey.contains(key))
            throw RuntimeError(QStringLiteral("인덱스 PK에 중복된 값이 있어 저장할 수 없습니다."), 3022);
        place = s.rows.size();
        s.rows.append(std::nullopt);
        s.byTable[row.테이블명].append(place);
        s.byKey.emplace(NameKey{row.테이블명, row.필드명}, place);
    } else {
        const CatalogueRow& old = *s.rows.at(place);
        if (!same(NameView(old.테이블명, old.필드명), key)) {
            if (s.byKey.contains(key))
                throw RuntimeError(QStringLiteral("인덱스 PK에 중복된 값이 있어 저장할 수 없습니다."), 3022);
            s.byKey.erase(s.byKey.find(NameView(old.테이블명, old.필드명)));
            if (!same(QStringView(old.테이블명), QStringView(row.테이블명)))
                s.byTable[row.테이블명].append(place);
            s.byKey.emplace(NameKey{row.테이블명, row.필드명}, place);
        }
    }
    CatalogueRow& stored = s.rows[place].emplace(row);
    stored.id = place + 1;
    s.changed = true;
    return stored.id;
}

void Catalogue::remove(const CatalogueRow& row) {
    load();
    State& s = *state_;
    const qsizetype place = row.id - 1;
    if (row.id <= 0 || place >= s.rows.size() || !s.rows.at(place))
        return;
    const CatalogueRow& old = *s.rows.at(place);
    s.byKey.erase(s.byKey.find(NameView(old.테이블명, old.필드명)));
    s.rows[place].reset();
    s.changed = true;
}

void Catalogue::markTableExists(const QString& table) {
    load();
    State& s = *state_;
    const auto places = s.byTable.find(QStringView(table));
    if (places == s.byTable.end())
        return;
    for (qsizetype place : places->second) {
        std::optional<CatalogueRow>& row = s.rows[place];
        if (row && foldedEqual(row->테이블명, table) && !row->테이블여부.isEmpty()) {
            row->테이블여부.clear();
            s.changed = true;
        }
    }
}

QList<CatalogueRow> Catalogue::rows() {
    load();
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
    // One statement prepared once for all rows, in order.
    QList<QVariantList> values;
    values.reserve(s.rows.size());
    for (const std::optional<CatalogueRow>& row : s.rows) {
        if (row)
            values.append({row->구분, row->테이블명, row->필드명, row->타입, row->길이, row->널허용 ? 1 : 0,
                           row->테이블여부});
    }
    platform::db::Transaction transaction(s.connection);
    s.connection.execute(QStringLiteral("Delete From 테이블내역"));
    s.connection.executeEach(
        QStringLiteral("INSERT INTO 테이블내역 (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kColumns), values);
    transaction.commit();
    s.changed = false;
}

void ScanReference(Catalogue& catalogue, platform::db::JetDatabase& reference) {
    Trap([&] {
        for (const platform::db::JetTable& table : reference.columns()) {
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
