#pragma once

#include <QPalette>
#include <QString>

class QLineEdit;
class QWidget;

// The value of any control of the settings screen as text, the way the stored settings hold it: a text
// box's text (multi-line boxes with CR LF line ends), a combo box's text, a numeric box's number, a
// label's caption, and "1" or "0" for a check box.
QString ControlText(const QWidget* control);
// Typing limits are for typing: a longer text given here is shown whole, and so is a number beyond a
// number box's bounds, so that the save writes back what was stored.
void SetControlText(QWidget* control, const QString& text);

// Limits what a person can type into the box to so many characters; a longer text set by the program
// stays whole, and the limit closes in again as the person shortens it.
void SetTypingLimit(QLineEdit* edit, int characters);

// A label's colour in the given role, shown as `colour` and remembered as the Windows value it was
// stored as: a system colour comes back as the same number as long as the colour is not changed.
void SetStoredColour(QWidget* label, QPalette::ColorRole role, qint32 stored, const QColor& colour);
qint32 StoredColour(const QWidget* label, QPalette::ColorRole role);

// A check box's value as the stored settings know it: 0 clear, 1 ticked, 2 greyed. Setting any other
// value is an invalid property value (platform::RuntimeError), as it always was for these boxes.
int CheckValue(const QWidget* control);
void SetCheckValue(QWidget* control, int value);

// Ticks or clears a check box; other controls are left alone.
void SetChecked(QWidget* control, bool checked);
bool IsChecked(const QWidget* control);
