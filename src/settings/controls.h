#pragma once

#include <QString>

class QWidget;

// The value of any control of the settings screen as text, the way the stored settings hold it: a text
// box's text (multi-line boxes with CR LF line ends), a combo box's text, a numeric box's number, a
// label's caption, and "1" or "0" for a check box.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// A check box's value as the stored settings know it: 0 clear, 1 ticked, 2 greyed. Setting any other
// value is an invalid property value (platform::RuntimeError), as it always was for these boxes.
int CheckValue(const QWidget* control);
void SetCheckValue(QWidget* control, int value);

// Ticks or clears a check box; other controls are left alone.
void SetChecked(QWidget* control, bool checked);
bool IsChecked(const QWidget* control);
