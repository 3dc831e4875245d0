#pragma once

#include "platform/error.h"

#include <QString>

// What a person reads when the database refuses: in Korean, what happened and what to do about it,
// then the database's own words. Chosen by the engine's code (SQLite's result code, SQL Server's native
// error number); SQLite gives a missing table or column no code of its own, so those two are known by
// its words. Any other error comes back as its description.

enum class DatabaseFault {
    None,           // not one a person can act on beyond its own words
    Busy,           // another program holds the file or the rows
    ReadOnly,       // the file, its folder or the database is read-only
    CannotOpen,     // the file or its folder cannot be opened or written
    DiskFull,       // no room left
    DiskIo,         // the disk or the share failed a read or write
    UniqueKey,      // a row with the same key is already there
    MissingTable,   // the statement names a table the database lacks
    MissingColumn,  // the statement names a column the table lacks
    Corrupt,        // the file is damaged or no database at all
};

DatabaseFault ClassifyDatabaseError(const platform::RuntimeError& error);

// The message shown for an error: the Korean explanation and the database's text for the faults
// above, the description alone otherwise.
QString PersonMessage(const platform::RuntimeError& error);
