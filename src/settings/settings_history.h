#pragma once

#include "settings/settings_row.h"

#include <QList>
#include <QString>

namespace platform::db {
class Connection;
enum class Kind;
}  // namespace platform::db

// The versions the saves replaced, in the table 환경설정이력 of the store database: per POS a running
// number, the time, the terminal's host name and the whole row as a settings text (settings_text.h).

inline const QString kHistoryTable = QStringLiteral("환경설정이력");
// Versions kept per POS; older ones go as newer ones come.
constexpr int kHistoryKept = 50;

struct HistoryEntry {
    int number = 0;
    QString savedAt;  // "yyyy-MM-dd HH:mm:ss"
    QString host;
    QString text;
};

// The statement that creates the table on a database of that kind.
QString HistoryTableStatement(platform::db::Kind kind);
// Creates the table when the database lacks it. Throws platform::RuntimeError.
void EnsureHistoryTable(platform::db::Connection& connection);
// A replaced row as its version is kept: its key and its setting lines, derived columns included.
struct KeptVersion {
    SettingsKey key;
    QString lines;
};
KeptVersion VersionOf(const SettingsRow& row);
// Keeps a replaced row as its POS's newest version, inside the caller's transaction.
void KeepVersion(platform::db::Connection& connection, const KeptVersion& replaced);
// A POS's versions, newest first; none when the table is missing.
QList<HistoryEntry> LoadHistory(platform::db::Connection& connection, const SettingsKey& key);
