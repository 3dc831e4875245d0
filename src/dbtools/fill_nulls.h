#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

// The clean-up command replaces the NULLs of every column of a table by a neutral value of its type.

// The tables the clean-up never touches.
bool IsUntouchedByCleanUp(const QString& table);

// The statement that fills the NULLs of one column of the given provider (ADO) type.
QString FillNullStatement(const QString& table, const QString& column, int adoType);

// Runs FillNullStatement for every column of "Select * From " table, in order, on the store connection.
// An error is shown (CR LF and its description) and ends the work on this table.
void FillNullColumns(platform::db::Connection& store, const QString& table);
