/*
 * Structure helpers over Jet files for the schema utility. ReadIndexes puts a table's index names,
 * field lists and primary flags into three namespace-level lists that callers read afterwards.
 * TableExists and FieldExists open the file and look for exact names. CreateIndexOn and
 * AppendField add to a JetTable definition that the caller then creates, with type words mapped to
 * DAO codes by fieldTypeOf.
 */
#include "dbtools/jet_functions.h"

#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <algorithm>

using platform::RuntimeError;
using platform::db::JetDatabase;
using platform::db::JetTable;

namespace BreludPOS_DBCreate_Fucntion {

// These three lists are shared, mutable and parallel by slot. ReadIndexes reassigns all three
// together.
QStringList IndexNames;
QStringList IndexFields;
QList<bool> IndexPrimary;

namespace {

// The DAO type code of a catalogue type word, letter case ignored.
int fieldTypeOf(const QString& field, const QString& typeWord) {
    using namespace platform::db::dao;
    static const struct {
        const char* word;
        int type;
    } words[] = {
        {"DBBOOLEAN", dbBoolean},   {"DBBYTE", dbByte},
        {"DBINTEGER", dbInteger},   {"DBLONG", dbLong},
        {"DBCURRENCY", dbCurrency}, {"DBSINGLE", dbSingle},
        {"DBDOUBLE", dbDouble},     {"DBDATE", dbDate},
        {"DBTEXT", dbText},         {"DBLONGBINARY", dbLongBinary},
        {"DBMEMO", dbMemo},         {"DBGUID", dbGUID},
    };
    // Upper-casing makes "dbText", "DBTEXT" and "dbtext" all map to dbText.
    const QString upper = typeWord.toUpper();
    for (const auto& w : words) {
        if (upper == QLatin1String(w.word))
            return w.type;
    }
    // What DAO says of a field created with a type it does not know.
    throw RuntimeError(QStringLiteral("'%1' 필드의 데이터 형식이 잘못되었습니다.").arg(field), 3259);
}

}  // namespace

void ReadIndexes(const QString& folder, const QString& fileName, const QString& table,
                 const QString& password) {
    // Opening the file sits inside the try as well, so a missing file or a failed open is
    // swallowed just like a missing table.
    try {
        JetDatabase database;
        database.open(folder, fileName, password);
        ReadIndexes(database, table);
    } catch (const RuntimeError&) {
        // The callers go on with whatever the lists hold.
    }
}

void ReadIndexes(JetDatabase& database, const QString& table) {
    try {
        const JetTable definition = database.table(table);
        // A table with 2 indexes gets 3 slots, and slot 2 stays empty.
        const qsizetype slotCount = definition.indexes.size() + 1;
        // The lists are replaced only after database.table has succeeded, so a missing table
        // leaves the previous table's values.
        IndexNames = QStringList(slotCount);
        IndexFields = QStringList(slotCount);
        IndexPrimary = QList<bool>(slotCount, false);
        for (qsizetype i = 0; i < definition.indexes.size(); ++i) {
            const platform::db::JetIndex& index = definition.indexes[i];
            IndexNames[i] = index.name;
            QString fields = index.fields;
            // "+a;-b" becomes "a,-b": the "+" signs are dropped and ";" turns into ",".
            fields.remove(u'+');
            fields.replace(u';', u',');
            IndexFields[i] = fields;
            IndexPrimary[i] = index.primary;
        }
    } catch (const RuntimeError&) {
        // The callers go on with whatever the lists hold.
    }
}

bool TableExists(const QString& folder, const QString& fileName, const QString& table,
                 const QString& password) {
    // Open failures are not caught here; they reach the caller.
    JetDatabase database;
    database.open(folder, fileName, password);
    const QList<JetTable> tables = database.tables();
    return std::any_of(tables.begin(), tables.end(), [&](const JetTable& t) { return t.name == table; });
}

bool FieldExists(const QString& folder, const QString& fileName, const QString& table, const QString& field,
                 const QString& password) {
    JetDatabase database;
    database.open(folder, fileName, password);
    const JetTable definition = database.table(table);
    return std::any_of(definition.fields.begin(), definition.fields.end(),
                       [&](const platform::db::JetField& f) { return f.name == field; });
}

void CreateIndexOn(JetTable& definition, const QString& name, const QString& fields, bool primary) {
    platform::db::JetIndex index;
    index.name = name;
    // A field written "-b" stays descending, as the reference has it.
    index.fields = fields.split(u',').join(u';');
    index.primary = primary;
    definition.indexes.append(index);
}

void AppendField(JetTable& definition, const QString& name, const QString& typeWord, qint64 size,
                 bool allowZeroLength) {
    // fieldTypeOf throws before anything is appended, so an invalid type word leaves the
    // definition unchanged.
    definition.fields.append(
        platform::db::newJetField(name, fieldTypeOf(name, typeWord), size, allowZeroLength));
}

}  // namespace BreludPOS_DBCreate_Fucntion
