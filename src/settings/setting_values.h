#pragma once

#include "settings/page_table.h"

#include <QString>
#include <QVariant>

class QWidget;

// The conversions between a control and the value the settings row keeps of it, one per rule.

// The text form of a stored value, as the classic string conversion gives it ("True" for a yes/no
// column, "1" for a double 1.0); NULL gives an empty text.
QString StoredText(const QVariant& value);

// Shows a stored value (NULL as an invalid QVariant) in its control by the read rule. Throws
// platform::RuntimeError when the rule cannot show it; the control is then left as it was.
void ShowStoredValue(QWidget* control, ReadRule rule, const QVariant& value);

// Whether a line of the extended options text holds a value its rule can convert at all. A line that
// does not is skipped without a word, as the Windows build did; one that converts but cannot be shown
// (a check box state of 7) is reported.
bool ConvertibleLineValue(ReadRule rule, const QString& text);

// The value the save writes for a control by the write rule: a QString, or a number for the numeric
// rules.
QVariant WrittenValue(const QWidget* control, WriteRule rule);
