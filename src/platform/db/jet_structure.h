#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Table, field and index definitions of a Jet database file, as DAO gave them, over our SQLite files.
//
// How DAO's notions are kept in SQLite:
// - A field's DAO type comes from its declared type word (TEXT(50), LONG, LONGTEXT, ...); a declared type
//   that is no Jet word falls back on SQLite's affinity, DECIMAL/NUMERIC giving dbDecimal (20), which has
//   no type word.
// - Allow-zero-length of a text or memo field is the column's null rule: false is NOT NULL.
// - The primary index is the table's PRIMARY KEY, written as `CONSTRAINT "<name>" PRIMARY KEY (...)`:
//   SQLite keeps that text in the table definition, so the name survives, also through a column rebuild.
//   A primary key without a constraint name reads back as "PrimaryKey", Access's own name for it.
// - SQLite index names are unique in the whole file while Jet's are per table, so any other index is
//   stored as "<table>.<name>" and reads back as <name>; an index without that prefix reads back as it is
//   (a UNIQUE column constraint's index under SQLite's own name, sqlite_autoindex_...).
namespace platform::db {

class Backend;
class Connection;

namespace dao {
constexpr int dbBoolean = 1;
constexpr int dbByte = 2;
constexpr int dbInteger = 3;
constexpr int dbLong = 4;
constexpr int dbCurrency = 5;
constexpr int dbSingle = 6;
constexpr int dbDouble = 7;
constexpr int dbDate = 8;
constexpr int dbBinary = 9;
constexpr int dbText = 10;
constexpr int dbLongBinary = 11;
constexpr int dbMemo = 12;
constexpr int dbGUID = 15;
constexpr int dbDecimal = 20;
}  // namespace dao

struct JetField {
    QString name;
    int type = dao::dbText;
    qint64 size = 0;               // characters for text; DAO's fixed size otherwise
    bool allowZeroLength = false;  // text and memo only: true is NULL, false NOT NULL
    QVariant defaultValue;         // invalid: none; text, number or bool otherwise
};

struct JetIndex {
    QString name;
    QString fields;  // as DAO gives it: "+a;-b"; "a,b" is accepted when creating
    bool primary = false;
    bool unique = false;
};

struct JetTable {
    QString name;
    QList<JetField> fields;
    QList<JetIndex> indexes;
};

// A column as a schema compare reads it: a JetField without its default.
struct JetColumn {
    QString name;
    int type = dao::dbText;
    qint64 size = 0;
    bool allowZeroLength = false;
};

struct JetColumnList {
    QString table;
    QList<JetColumn> columns;
};

// The DAO type code of a declared type that is one of Jet's type words; nothing for any other word.
std::optional<int> JetWordTypeOf(const QString& declared);

// The declared type for a DAO type code ("TEXT(20)", "LONG", "LONGTEXT", ...); throws for a code that
// has no Jet type.
QString JetTypeWord(int daoType, qint64 size);
// The DAO type code of a declared column type.
int DaoTypeOf(const QString& declared);
// The size DAO reports for a field of the declared type.
qint64 DaoSizeOf(const QString& declared);

// A field as DAO's CreateField made it for the catalogue's appends: default 0, or empty text with the
// given allow-zero-length for text and memo.
JetField newJetField(const QString& name, int daoType, qint64 size, bool allowZeroLength);

// The statements JetDatabase::createTable and appendField run, all or nothing, for a caller that shows
// them first or runs them inside a transaction of its own. Names are quoted. Throw what those would.
QStringList JetCreateTableStatements(const JetTable& table);
QStringList JetAppendFieldStatements(const QString& table, const JetField& field);

// Runs one Jet statement on a connection to a Jet file. "ALTER TABLE t ALTER COLUMN c <type> [NOT] NULL",
// which SQLite lacks, rebuilds the table; anything else is executed as it is. Returns the rows changed.
int runJetStatement(Connection& connection, const QString& sql);

// The parts of "ALTER TABLE t ALTER COLUMN c <type> [NOT] NULL": the names unquoted, the type without
// blanks and in upper case, the null rule in upper case or empty. Nothing for any other statement.
struct JetAlterColumn {
    QString table;
    QString column;
    QString type;
    QString nullRule;
};
std::optional<JetAlterColumn> ParseJetAlterColumn(const QString& sql);

// What follows "CREATE TABLE <name> (" in the rebuilt table: the column list of createSql with the
// column's type, and its null rule when one is given, changed; its other constraints stay. Throws
// platform::RuntimeError when the statement has no column list or no such column.
QString RedefinedJetColumns(const QString& tableName, const QString& createSql, const QString& column,
                            const QString& type, const QString& nullRule);

// A column as a table's CREATE statement in SQLite's schema table declares it: its name, its declared
// type as SQLite keeps it (SQLite's own type words, such as "text", in upper case as SQLite shows them)
// and whether it is NOT NULL.
struct JetDeclaredColumn {
    QString name;
    QString type;
    bool notNull = false;
};
// The columns of such a statement (UTF-8, as the schema table holds it) as SQLite lists them, or nothing
// when the statement has a form this reader leaves to SQLite (JetDatabase::columns() then asks SQLite).
std::optional<QList<JetDeclaredColumn>> ParseJetCreateTable(QByteArrayView sql);

// One Jet file, opened as DAO opened it. Every failure throws platform::RuntimeError.
class JetDatabase {
public:
    JetDatabase();
    ~JetDatabase();
    JetDatabase(const JetDatabase&) = delete;
    JetDatabase& operator=(const JetDatabase&) = delete;

    // Opens folder "\" fileName, which must exist. The password is accepted and not checked. A real Jet
    // file (a head office's reference as shipped) is read through libmdb, as it is: its structure can be
    // read, and changing it throws 3027.
    void open(const QString& folder, const QString& fileName, const QString& password = {});
    void close();
    bool isOpen() const { return backend_ != nullptr || realJet_; }

    // The user tables in the order the file lists them (SQLite's own tables left out).
    QList<JetTable> tables();
    // The table of that name, letter case ignored as DAO's collections do; throws 3265 when there is none.
    JetTable table(const QString& name);
    // The user tables as tables() lists them, each with its columns: what a schema compare needs, read
    // in one statement and kept, as tables() is, until the file's schema changes (jet_columns.cpp).
    QList<JetColumnList> columns();

    // Creates the table with its fields and indexes, all or nothing.
    void createTable(const JetTable& table);
    // Adds the field to an existing table. As in Jet, the rows already there get no value (NULL, or No for
    // a yes/no field) unless the field is NOT NULL, when they take its default.
    void appendField(const QString& table, const JetField& field);
    // As runJetStatement, on this file.
    int execute(const QString& sql);

private:
    Backend& opened();
    std::unique_ptr<Backend> backend_;
    bool realJet_ = false;  // cached_ holds its whole structure, read once
    std::optional<QList<JetTable>> cached_;
    qint64 cachedVersion_ = -1;
    std::optional<QList<JetColumnList>> cachedColumns_;
    qint64 cachedColumnsVersion_ = -1;
};

}  // namespace platform::db
