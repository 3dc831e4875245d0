#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::db {
class JetDatabase;
}

// The catalogue DB객체.MDB: its table 테이블내역 holds one row per column of the reference database,
// struck out by the comparison until only the store database's differences remain.

// One row of 테이블내역.
struct CatalogueRow {
    QString 구분;  // "신규": the column is missing from the store; "수정": a text column of other length
    QString 테이블명;     // table name, as in the reference
    QString 필드명;       // column name, as in the reference
    QString 타입;         // TypeWord of the reference column ("dbText", ...), empty for a type without one
    qint64 길이 = 0;      // the reference column's size: characters for text
    bool 널허용 = false;  // allow-zero-length of the reference column; for text and memo false is NOT NULL
    QString 테이블여부;   // "없음": the whole table is missing from the store; empty otherwise
    qint64 id = 0;        // the row's place in the catalogue; 0 for a row not yet stored
};

// One line of the difference grid, its seven cells in column order as the screen shows them.
struct GridRow {
    QString 테이블명;
    QString 필드명;
    QString 타입;
    QString 길이;
    QString 널허용;  // "NOT NULL" or "NULL" for dbText and dbMemo, empty for every other type
    QString 구분;
    QString 테이블유무;
    int colour = 0;  // text colour of the whole row as a Windows RGB value: 255 (red) for "신규", else 0
};

// Shows a progress line (the utility's panel caption); may be empty.
using Progress = std::function<void(const QString&)>;

// The DAO type word of a DAO field type code; empty for a code without one (dbDecimal, dbBinary).
QString TypeWord(int daoType);

// The open catalogue. Lookups are seeks on its index PK (table name, then column name), letter case
// ignored as Jet's text indexes do.
//
// A compare touches every row of the catalogue a few times; one statement per touch made it take
// seconds. So the rows are read once, when first needed after it opens (never when it is cleared
// first), and changed in memory, and the file is brought up to date in one transaction when the rows are
// read (rows()) or the catalogue closes.
class Catalogue {
public:
    Catalogue();
    ~Catalogue();
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Opens an existing catalogue file and reads its rows; throws platform::RuntimeError when it cannot.
    void open(const QString& path);
    // Writes what is pending and closes; a failure to write is shown (CR LF and its description).
    void close();

    // "Delete From 테이블내역".
    void clear();
    std::optional<CatalogueRow> seek(const QString& table, const QString& field);
    // Adds a row with id 0, otherwise rewrites the row of that id; returns the row's id.
    qint64 save(const CatalogueRow& row);
    // The row of those names (letter case ignored) rewritten with this one's values, names included, in
    // its place; or this one added when there is none. seek and save in one lookup; returns the row's id.
    qint64 put(const CatalogueRow& row);
    void remove(const CatalogueRow& row);
    // seek, then save or remove, on the stored row itself rather than a copy, as a compare's tens of
    // thousands of rows need: change(row) returns false to remove the row, true to keep it as changed
    // (its names stay as they are). Nothing happens when there is no row of those names.
    void update(const QString& table, const QString& field, const std::function<bool(CatalogueRow&)>& change);
    // Room for that many more rows, for a caller that knows how many it adds.
    void reserve(qsizetype rows);
    // "Update  테이블내역 Set 테이블여부 = '' Where 테이블명 = <table>", letter case ignored.
    void markTableExists(const QString& table);
    // "Select * From 테이블내역": in the order the scan added them (table by table, reference order).
    // Writes pending changes first; throws when that fails.
    QList<CatalogueRow> rows();

private:
    void load();
    void write();

    struct State;
    std::unique_ptr<State> state_;
};

// Fills the catalogue from the reference database: every column of every table not named MSys...
// (any letter case), marked "신규" and "없음". An error is shown (CR LF and its description) and ends
// the scan, keeping the rows written so far.
void ScanReference(Catalogue& catalogue, platform::db::JetDatabase& reference);

// The grid lines of catalogue rows, in the same order.
QList<GridRow> GridRowsOf(const QList<CatalogueRow>& rows);
