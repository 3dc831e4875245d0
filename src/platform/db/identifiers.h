#pragma once

#include <QString>

// Table and column names as they go into statement text. Names come from database files, so they are
// identifiers, never SQL: a name with a space, a bracket, a quote or a semicolon stays one name.
//
// An ordinary name (a letter or "_", then letters, digits or "_", and no reserved word of the server)
// is written bare, so the statements keep the form the Windows build sent; any other name is quoted.
namespace platform::db {

// SQL Server: bare when ordinary, else [name] with "]" doubled.
QString sqlServerName(const QString& name);
// SQL Server, always in brackets: [name] with "]" doubled.
QString sqlServerBracketed(const QString& name);

// A Jet file (SQLite underneath): bare when ordinary, else "name" with '"' doubled.
QString jetName(const QString& name);
// A Jet file, always quoted: [name] as Jet writes it, or "name" when the name holds a "]", which
// SQLite's brackets cannot hold.
QString jetBracketed(const QString& name);

}  // namespace platform::db
