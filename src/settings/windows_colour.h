#pragma once

#include <QColor>
#include <optional>

// Colours as the stored settings hold them: a Windows colour value, red + 256 × green + 65536 × blue, or
// with the high bit set a Windows system colour by its index (a label's default colours are such
// values, so rows written on Windows carry them).
qint32 WindowsColour(const QColor& colour);
// nullopt for a value that is neither an RGB colour nor a known system colour.
std::optional<QColor> FromWindowsColour(qint32 value);
