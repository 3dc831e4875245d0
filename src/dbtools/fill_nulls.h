#pragma once

#include <QString>

namespace platform::db {
class Connection;
enum class Kind;
}  // namespace platform::db

// The clean-up command replaces the NULLs of every column of a table by a neutral value of its type.

// The tables the clean-up never touches.
bool IsUntouchedByCleanUp(const QString& table);

// The statement that fills the NULLs of one column of the given provider (ADO) type on a store of that
// kind. The column stands in brackets, the table bare; either is quoted when its name needs it.
QString FillNullStatement(const QString& table, const QString& column, int adoType, platform::db::Kind kind);

// Runs FillNullStatement for every column of the table, in order, on the store connection. The columns
// and their types come from the store's structure (one query), never from reading the table's rows. An
// error, a table the store lacks included, is shown (CR LF and its description) and ends the work on
// this table.
void FillNullColumns(platform::db::Connection& store, const QString& table);
