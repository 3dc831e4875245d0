#pragma once

#include <QString>

class QLabel;

// Kiosk font settings name Windows faces (굴림체, Arial, …) that a terminal may lack. Such a face is
// shown in its stand-in, chosen from one table: a metric-compatible face for the Latin ones, NanumGothic
// or NanumGothicCoding for the Gulim family. The stored name never changes.

bool IsInstalledFamily(const QString& family);
// The face a stored name is shown in: itself when installed, else its stand-in from the table when
// that is installed, else the name itself (the system then picks a face).
QString ShownFamily(const QString& face);
// The stand-in shown for a face the machine lacks; empty when the face is installed or has none.
QString StandInFor(const QString& face);

// A font sample label shows the stored face name whole, in that face or its stand-in; the tooltip says
// which face stands in.
void ShowFaceName(QLabel* label, const QString& face);
