#pragma once

#include <QString>

namespace platform::db {

// Copies a Jet file (SQLite underneath) to a new file through SQLite's online backup, so the copy is
// one consistent state of the database even while other programs use it; a plain file copy of a
// database in use can catch a write half done. The copy is written under a temporary name beside the
// destination and renamed only when whole: a failure leaves no destination file. An existing
// destination is never replaced. Waits at most kLockWaitSeconds for another program's write, then
// fails as busy. Throws platform::RuntimeError.
void backUpJetFile(const QString& source, const QString& destination);

}  // namespace platform::db
