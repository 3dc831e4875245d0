#include "dbtools/catalogue.h"

#include "common/trap.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <QHash>

#include <unordered_map>
#include <vector>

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
    // Mostly the same letters: one comparison of the whole.
    if (a == b)
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && foldedUnit(a[i]) != foldedUnit(b[i]))
            return false;
    }
    return true;
}

struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(QStringView name) const { return std::size_t(foldedHash(name)); }
};

struct FoldedEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return foldedEqual(a, b); }
};

// The words of a column with few values (구분, 타입, 테이블여부), each kept once: a row holds their
// numbers, a sixth of what three strings take, and a catalogue holds rows by the ten thousand.
class Words {
public:
    quint32 of(const QString& word) {
        // Mostly the word of the row before, or one of a handful. An empty and a null word are one, as
        // in the file.
        if (last_ < quint32(words_.size()) && words_[last_] == word)
            return last_;
        if (words_.size() <= 16) {
            for (qsizetype i = 0; i < words_.size(); ++i) {
                if (words_[i] == word)
                    return last_ = quint32(i);
            }
        }
        auto found = numbers_.constFind(word);
        if (found == numbers_.constEnd()) {
            found = numbers_.insert(word, quint32(words_.size()));
            words_.append(word);
        }
        return last_ = *found;
    }
    const QString& at(quint32 number) const { return words_[number]; }

private:
    QList<QString> words_;
    QHash<QString, quint32> numbers_;
    quint32 last_ = 0;
};

// A row as the catalogue keeps it; a removed row keeps its place with no names.
struct StoredRow {
    QString table;
    QString field;
    qint64 length = 0;
    quint32 kind = 0;  // 구분
    quint32 type = 0;  // 타입
    quint32 mark = 0;  // 테이블여부
    bool allowZeroLength = false;
    bool alive = false;
};

using Rows = QList<StoredRow>;

// The index PK over the rows themselves: a slot holds a row's place and part of its names' hash, eight
// bytes and no allocation per row, and a lookup compares the names in the row. Open addressing with
// linear probing; a removed row leaves a marker until the next rebuild.
class RowIndex {
public:
    void clear() {
        slots_.clear();
        used_ = 0;
        live_ = 0;
    }

    void reserve(const Rows& rows, qsizetype more) { grow(rows, live_ + more); }

    // The slot of the row of those names, or -1.
    qsizetype find(const Rows& rows, QStringView table, QStringView field) const {
        if (slots_.empty())
            return -1;
        const quint64 h = hashOf(table, field);
        for (std::size_t i = h & mask(); slots_[i].place != kEmpty; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.place >= 0 && slot.check == quint32(h >> 32)) {
                const StoredRow& row = rows.at(slot.place);
                if (foldedEqual(row.table, table) && foldedEqual(row.field, field))
                    return qsizetype(i);
            }
        }
        return -1;
    }
    // The place of the row of those names, or -1.
    qsizetype placeOf(const Rows& rows, QStringView table, QStringView field) const {
        const qsizetype slot = find(rows, table, field);
        return slot < 0 ? -1 : slots_[slot].place;
    }
    qsizetype placeAt(qsizetype slot) const { return slots_[slot].place; }
    void eraseAt(qsizetype slot) {
        slots_[slot].place = kRemoved;
        --live_;
    }

    // Where the row of those names is, or the slot it would take; room for one more row first.
    struct Probe {
        qsizetype found = -1;
        qsizetype free = -1;
        quint64 hash = 0;
    };
    Probe probe(const Rows& rows, QStringView table, QStringView field) {
        grow(rows, live_ + 1);
        Probe p;
        p.hash = hashOf(table, field);
        std::size_t i = p.hash & mask();
        for (; slots_[i].place != kEmpty; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.place == kRemoved) {
                if (p.free < 0)
                    p.free = qsizetype(i);
            } else if (slot.check == quint32(p.hash >> 32)) {
                const StoredRow& row = rows.at(slot.place);
                if (foldedEqual(row.table, table) && foldedEqual(row.field, field)) {
                    p.found = qsizetype(i);
                    return p;
                }
            }
        }
        if (p.free < 0)
            p.free = qsizetype(i);
        return p;
    }
    // The row at place takes the slot the probe for its names found free.
    void insertAt(const Probe& p, qsizetype place) {
        Slot& slot = slots_[p.free];
        used_ += slot.place == kEmpty ? 1 : 0;
        slot = {quint32(p.hash >> 32), qint32(place)};
        ++live_;
    }

    // The row at place, whose names no other row has, becomes known by them.
    void insert(const Rows& rows, qsizetype place) {
        grow(rows, live_ + 1);
        const StoredRow& row = rows.at(place);
        put(hashOf(row.table, row.field), place);
    }

    // The row at place, still holding the names it is known by, is no longer.
    void erase(const Rows& rows, qsizetype place) {
        if (slots_.empty())
            return;
        const StoredRow& row = rows.at(place);
        const quint64 h = hashOf(row.table, row.field);
        for (std::size_t i = h & mask(); slots_[i].place != kEmpty; i = (i + 1) & mask()) {
            if (slots_[i].place == place) {
                slots_[i].place = kRemoved;
                --live_;
                return;
            }
        }
    }

private:
    static constexpr qint32 kEmpty = -1;
    static constexpr qint32 kRemoved = -2;
    struct Slot {
        quint32 check = 0;
        qint32 place = kEmpty;
    };

    static quint64 hashOf(QStringView table, QStringView field) {
        // A separator between the names, so "ab"+"c" and "a"+"bc" differ; then mixed, as FNV's low bits,
        // which choose the slot, are weak.
        quint64 h = foldedHash(field, (foldedHash(table) ^ 0x1f) * kFnvPrime);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }
    std::size_t mask() const { return slots_.size() - 1; }

    void put(quint64 h, qsizetype place) {
        std::size_t i = h & mask();
        while (slots_[i].place >= 0)
            i = (i + 1) & mask();
        used_ += slots_[i].place == kEmpty ? 1 : 0;
        slots_[i] = {quint32(h >> 32), qint32(place)};
        ++live_;
    }

    // At most half the slots in use, removal markers included; rebuilt without them when that is near.
    void grow(const Rows& rows, qsizetype live) {
        if (qsizetype(slots_.size()) >= 2 * (used_ + 1) && qsizetype(slots_.size()) >= 2 * (live + 1))
            return;
        std::size_t size = 16;
        while (qsizetype(size) < 2 * (live + 1))
            size *= 2;
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(size, Slot{});
        used_ = 0;
        live_ = 0;
        for (const Slot& slot : old) {
            if (slot.place >= 0) {
                const StoredRow& row = rows.at(slot.place);
                put(hashOf(row.table, row.field), slot.place);
            }
        }
    }

    std::vector<Slot> slots_;
    qsizetype used_ = 0;  // slots not empty: rows and removal markers
    qsizetype live_ = 0;
};

}  // namespace

struct Catalogue::State {
    Connection connection;
    // Every row the catalogue has held since it was opened, in order; removed ones are empty slots. A
    // row's id is its place here plus one.
    Rows rows;
    Words kinds;  // one list per column, so each remembers its own last word
    Words types;
    Words marks;
    RowIndex byKey;  // table and column -> place
    // table -> places, removed ones included
    std::unordered_map<QString, QList<qsizetype>, FoldedHash, FoldedEqual> byTable;
    // The file's rows are read when first needed: a compare clears them first and never needs them.
    bool loaded = false;
    bool changed = false;

    // The places of a table's rows; mostly the table of the row before.
    QList<qsizetype>& placesOf(const QString& table) {
        if (!lastPlaces || !foldedEqual(lastTable, table)) {
            lastPlaces = &byTable[table];
            lastTable = table;
        }
        return *lastPlaces;
    }
    QString lastTable;
    QList<qsizetype>* lastPlaces = nullptr;

    void forget() {
        lastPlaces = nullptr;
        rows.clear();
        kinds = Words();
        types = Words();
        marks = Words();
        byKey.clear();
        byTable.clear();
    }

    CatalogueRow rowAt(qsizetype place) const {
        const StoredRow& r = rows.at(place);
        return {kinds.at(r.kind), r.table,           r.field,          types.at(r.type),
                r.length,         r.allowZeroLength, marks.at(r.mark), place + 1};
    }
    // The row's names stay the stored row's, which is known by them.
    void store(qsizetype place, const CatalogueRow& row) {
        StoredRow& r = rows[place];
        r.table = row.테이블명;
        r.field = row.필드명;
        r.length = row.길이;
        r.kind = kinds.of(row.구분);
        r.type = types.of(row.타입);
        r.mark = marks.of(row.테이블여부);
        r.allowZeroLength = row.널허용;
        r.alive = true;
    }
    void drop(qsizetype place) { rows[place] = StoredRow(); }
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
    const qsizetype place = state_->byKey.placeOf(state_->rows, table, field);
    if (place < 0)
        return std::nullopt;
    return state_->rowAt(place);
}

qint64 Catalogue::save(const CatalogueRow& row) {
    load();
    State& s = *state_;
    const qsizetype same = s.byKey.placeOf(s.rows, row.테이블명, row.필드명);
    qsizetype place = row.id - 1;
    const bool stored = row.id > 0 && place < s.rows.size() && s.rows.at(place).alive;
    // The index PK is unique: a second row of the same names is refused, as the file would.
    if (same >= 0 && same != place)
        throw RuntimeError(QStringLiteral("인덱스 PK에 중복된 값이 있어 저장할 수 없습니다."), 3022);
    if (!stored) {
        place = s.rows.size();
        s.rows.emplace_back();
        s.store(place, row);
        s.placesOf(row.테이블명).append(place);
        s.byKey.insert(s.rows, place);
    } else if (same < 0) {
        // Other names: known by them from now on.
        if (!foldedEqual(s.rows.at(place).table, row.테이블명))
            s.placesOf(row.테이블명).append(place);
        s.byKey.erase(s.rows, place);
        s.store(place, row);
        s.byKey.insert(s.rows, place);
    } else {
        s.store(place, row);
    }
    s.changed = true;
    return place + 1;
}

qint64 Catalogue::put(const CatalogueRow& row) {
    load();
    State& s = *state_;
    const RowIndex::Probe probe = s.byKey.probe(s.rows, row.테이블명, row.필드명);
    if (probe.found >= 0) {
        const qsizetype place = s.byKey.placeAt(probe.found);
        s.store(place, row);
        s.changed = true;
        return place + 1;
    }
    const qsizetype place = s.rows.size();
    s.rows.emplace_back();
    s.store(place, row);
    s.placesOf(row.테이블명).append(place);
    s.byKey.insertAt(probe, place);
    s.changed = true;
    return place + 1;
}

void Catalogue::remove(const CatalogueRow& row) {
    load();
    State& s = *state_;
    const qsizetype place = row.id - 1;
    if (row.id <= 0 || place >= s.rows.size() || !s.rows.at(place).alive)
        return;
    s.byKey.erase(s.rows, place);
    s.drop(place);
    s.changed = true;
}

void Catalogue::update(const QString& table, const QString& field,
                       const std::function<bool(CatalogueRow&)>& change) {
    load();
    State& s = *state_;
    const qsizetype slot = s.byKey.find(s.rows, table, field);
    if (slot < 0)
        return;
    const qsizetype place = s.byKey.placeAt(slot);
    CatalogueRow row = s.rowAt(place);
    if (change(row)) {
        Q_ASSERT(foldedEqual(row.테이블명, table) && foldedEqual(row.필드명, field));
        s.store(place, row);
    } else {
        s.byKey.eraseAt(slot);
        s.drop(place);
    }
    s.changed = true;
}

void Catalogue::reserve(qsizetype rows) {
    load();
    State& s = *state_;
    s.rows.reserve(s.rows.size() + rows);
    s.byKey.reserve(s.rows, rows);
}

void Catalogue::markTableExists(const QString& table) {
    load();
    State& s = *state_;
    const auto places = s.byTable.find(QStringView(table));
    if (places == s.byTable.end())
        return;
    const quint32 none = s.marks.of(QString());
    for (qsizetype place : places->second) {
        StoredRow& row = s.rows[place];
        if (row.alive && foldedEqual(row.table, table) && !s.marks.at(row.mark).isEmpty()) {
            row.mark = none;
            s.changed = true;
        }
    }
}

QList<CatalogueRow> Catalogue::rows() {
    load();
    write();
    QList<CatalogueRow> result;
    for (qsizetype place = 0; place < state_->rows.size(); ++place) {
        if (state_->rows.at(place).alive)
            result.append(state_->rowAt(place));
    }
    return result;
}

void Catalogue::write() {
    State& s = *state_;
    if (!s.changed)
        return;
    // One statement prepared once for many rows, in order; a few thousand rows at a time, so that their
    // values are never all copied at once.
    const QString insert =
        QStringLiteral("INSERT INTO 테이블내역 (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kColumns);
    platform::db::Transaction transaction(s.connection);
    s.connection.execute(QStringLiteral("Delete From 테이블내역"));
    QList<QVariantList> values;
    for (qsizetype place = 0; place <= s.rows.size(); ++place) {
        if (values.size() == 4096 || (place == s.rows.size() && !values.isEmpty())) {
            s.connection.executeEach(insert, values);
            values.clear();
        }
        if (place == s.rows.size())
            break;
        const StoredRow& r = s.rows.at(place);
        if (r.alive)
            values.append({s.kinds.at(r.kind), r.table, r.field, s.types.at(r.type), r.length,
                           r.allowZeroLength ? 1 : 0, s.marks.at(r.mark)});
    }
    transaction.commit();
    s.changed = false;
}

void ScanReference(Catalogue& catalogue, platform::db::JetDatabase& reference) {
    Trap([&] {
        const QList<platform::db::JetColumnList> tables = reference.columns();
        qsizetype count = 0;
        for (const platform::db::JetColumnList& table : tables)
            count += table.columns.size();
        catalogue.reserve(count);
        for (const platform::db::JetColumnList& table : tables) {
            if (table.table.toUpper().startsWith(QLatin1String("MSYS")))
                continue;
            for (const platform::db::JetColumn& field : table.columns) {
                CatalogueRow row;
                row.테이블명 = table.table;
                row.필드명 = field.name;
                row.길이 = field.size;
                row.타입 = TypeWord(field.type);
                row.널허용 = field.allowZeroLength;
                row.구분 = QStringLiteral("신규");
                row.테이블여부 = QStringLiteral("없음");
                catalogue.put(row);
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
