#pragma once

#include "common/store_database.h"
#include "dbtools/catalogue.h"
#include "platform/error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::db {
class Connection;
}

// Applies the difference grid of the last compare to the store database: creates the missing tables,
// adds and fills the missing columns and resizes the text columns marked "수정". The work comes from the
// grid cells as they stand, never from the catalogue. Each ends with the message "작업종료.".
//
// An upgrade of a live store is the riskiest thing an installer does, so the work is planned first (the
// preview shows that plan) and then run step by step, each step all or nothing: a table created with
// its keys, or everything one table gets (columns added with their fills, text columns resized). A
// refused statement rolls its step back, so the next compare lists exactly what is still missing.

// Where the apply finds its files: the program folder, the bare file names (the tooltips of 원본파일 and
// 타겟파일) and the passwords typed on the screen.
struct ApplyFiles {
    QString folder;
    QString referenceFile;
    QString referencePassword;
    QString targetFile;
    QString targetPassword;
};

struct ApplyStep {
    enum class Kind { CreateTable, ChangeTable };
    Kind kind = Kind::ChangeTable;
    QString table;
    QStringList statements;
    // Why the step cannot be built from its rows (a type word the file cannot hold, a table the file
    // lacks); shown when the apply reaches the step, and nothing of it runs.
    std::optional<platform::RuntimeError> problem;
};

struct ApplyPlan {
    DatabaseKind kind = DatabaseKind::Access;
    QList<ApplyStep> steps;
    bool hasStatements() const;
};

// What the apply would run, in order, built from the grid and the reference file's keys; the Jet plan
// also reads the target file, to pass over what it already has. Nothing is written. A grid cell no
// statement can be built from (a length that is no number, a null rule other than "NULL", "NOT NULL"
// or empty) throws: then nothing may run.
ApplyPlan PlanSqlServer(const QList<GridRow>& grid, const ApplyFiles& files);
ApplyPlan PlanJet(const QList<GridRow>& grid, const ApplyFiles& files);

// The preview's text: a few comment lines ("-- "), then each step under a comment line naming its
// table, one statement a line, exactly as the apply sends it.
QString ApplyScript(const ApplyPlan& plan, const ApplyFiles& files, const QDateTime& when);

// The backup an installer runs on the server before an apply: the program never runs it itself.
QString SqlServerBackupStatement(const QDateTime& when);
// The name of the file database's backup beside it: 브렐포스식음.MDB -> 브렐포스식음_20240305-143000.MDB.
QString JetBackupFileName(const QString& fileName, const QDateTime& when);
// The panel's line naming the backup when the apply ends.
QString BackupProgressText(const QString& backupPath);

// Transact-SQL on the store-server connection, after the installer says the database is backed up
// (the backup statement is shown). The first refused statement rolls its step back, is shown and ends
// the apply; the steps before it stay.
void ApplySqlServer(const QList<GridRow>& grid, platform::db::Connection& store, const ApplyFiles& files,
                    const Progress& progress = {});

// The target Jet file, backed up beside itself first (BackUpJetStore). A step that fails is rolled
// back and shown, and the apply goes on with the next: a new table's failure as CR LF and the
// description, a changed table's with its name and " 테이블수정_PROC". The database being busy ends the
// apply. The panel names the backup at the end.
void ApplyJet(const QList<GridRow>& grid, const ApplyFiles& files, const Progress& progress = {});

// Copies the target file to JetBackupFileName of the clock's time in the same folder (with "-2", "-3"
// … before the extension when that name is taken); returns the copy's path.
QString BackUpJetStore(const ApplyFiles& files);
