#pragma once

#include <QString>

namespace platform::db {

// Makes a new, empty database file of the program's own format at path, which must not exist: the file
// a conversion fills. Throws platform::RuntimeError when it cannot.
void CreateJetFile(const QString& path);

}  // namespace platform::db
