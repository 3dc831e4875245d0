#pragma once

#include "dbtools/catalogue.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform::db {
class Connection;
}

// Applies the difference grid of the last compare to the store database: creates the missing tables,
// adds and fills the missing columns and resizes the text columns marked "수정". The work comes from the
// grid cells as they stand, never from the catalogue. Each ends with the message "작업종료.".

// Where the apply finds its files: the program folder, the bare file names (the tooltips of 원본파일 and
// 타겟파일) and the passwords typed on the screen.
struct ApplyFiles {
    QString folder;
    QString referenceFile;
    QString referencePassword;
    QString targetFile;
    QString targetPassword;
};

// Transact-SQL statements, one by one without a transaction, on the store-server connection. The first
// failure is shown and ends the apply; the statements run before it stay.
void ApplySqlServer(const QList<GridRow>& grid, platform::db::Connection& store, const ApplyFiles& files);

// The target Jet file through its table definitions; the text resizes run on the store connection. A
// failed table creation is shown and the walk goes on after that table's rows.
void ApplyJet(const QList<GridRow>& grid, platform::db::Connection& store, const ApplyFiles& files);

// Creates table T of the target from the grid rows from firstRow (0-based) on that name it ("신규" rows,
// in grid order) and the reference table's indexes. Returns the last row it consumed; nothing after a
// failure, which it has shown.
std::optional<int> CreateJetTable(const QList<GridRow>& grid, const ApplyFiles& files, const QString& table,
                                  int firstRow);

// Appends and fills one missing column unless the table already has it. A failure is shown with the table
// name and " 테이블수정_PROC"; the apply goes on.
void AddJetField(const QString& folder, const QString& fileName, const QString& table,
                 const QString& password, const QString& field, const QString& typeWord, qint64 length,
                 bool allowZeroLength);
