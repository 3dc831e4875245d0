#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class JetDatabase;
struct JetTable;
}  // namespace platform::db

// The structure functions of the schema utility over Jet files: each opens its file by folder and file
// name with a password (accepted, as the files have none) and closes it again.
namespace BreludPOS_DBCreate_Fucntion {

// The indexes of the table of the last successful ReadIndexes, in the file's order. Each list has one
// slot more than the table has indexes, the last one empty: callers walk k from 1 to the last slot and
// use slot k-1.
extern QStringList IndexNames;
extern QStringList IndexFields;  // "a,-b": ascending fields bare, a descending one with its "-"
extern QList<bool> IndexPrimary;

// Fills the three lists. Swallows every error: after a failure the lists keep what they held.
void ReadIndexes(const QString& folder, const QString& fileName, const QString& table,
                 const QString& password);
// The same from a file already open, for a caller that reads many tables of one file.
void ReadIndexes(platform::db::JetDatabase& database, const QString& table);
// Names are compared exactly, letter case included. Errors reach the caller.
bool TableExists(const QString& folder, const QString& fileName, const QString& table,
                 const QString& password);
bool FieldExists(const QString& folder, const QString& fileName, const QString& table, const QString& field,
                 const QString& password);

// Add to a table definition that the caller then creates (a new table) or appends (a new field).
void CreateIndexOn(platform::db::JetTable& definition, const QString& name, const QString& fields,
                   bool primary);
// A field of the type word (TypeWord's words, any letter case) with default 0; dbText and dbMemo get the
// empty text as default and the given allow-zero-length. Any other word is an invalid field type.
void AppendField(platform::db::JetTable& definition, const QString& name, const QString& typeWord,
                 qint64 size, bool allowZeroLength);

}  // namespace BreludPOS_DBCreate_Fucntion
