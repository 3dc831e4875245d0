#pragma once

#include <QString>

// Writes text as Windows' own editor reads it: UTF-8 with a byte order mark and CR LF line ends. The
// file is replaced whole or not at all; a failure throws platform::RuntimeError naming the file.
void WriteWindowsTextFile(const QString& path, const QString& text);
