#pragma once

#include "common/store_database.h"
#include "dbtools/catalogue.h"

#include <QString>

namespace platform::db {
class Connection;
class JetDatabase;
}  // namespace platform::db

// Strikes out of the catalogue what the store database already has. Afterwards the catalogue holds
// only the differences: a missing column stays "신규", a text column (dbText) whose length differs
// becomes "수정" with the reference length, and a table the store has gets an empty 테이블여부.
// Types, null rules and lengths of other columns, and columns only the store has, are not compared.
//
// Each operation traps its own errors: it shows CR LF and the description through ShowMessage, stops
// and leaves the catalogue as far as it got, so the caller can go on with its next step.

// The SQL Server database and schema whose columns are compared.
inline const QString kStoreSchemaName = QStringLiteral("dbo");

// Progress texts of the panel.
QString ColumnProgressText(const QString& table, const QString& field);
QString TableProgressText(const QString& table);

void CompareJet(Catalogue& catalogue, platform::db::JetDatabase& target, const Progress& progress = {});
void MarkTablesJet(Catalogue& catalogue, platform::db::JetDatabase& target, const Progress& progress = {});

// Over the shared store-server connection: its tables, and the columns of kStoreDatabaseName's
// kStoreSchemaName read in one go. A text length that does not fit 16 bits (ntext) is an overflow
// error, which ends the comparison.
void CompareSqlServer(Catalogue& catalogue, platform::db::Connection& store, const Progress& progress = {},
                      const QString& database = kStoreDatabaseName);
// A table of that name in any schema clears 테이블여부.
void MarkTablesSqlServer(Catalogue& catalogue, platform::db::Connection& store,
                         const Progress& progress = {});
