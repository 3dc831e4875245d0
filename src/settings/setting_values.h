#pragma once

#include "settings/page_table.h"

#include <QColor>
#include <QString>
#include <QVariant>

class QWidget;

// The conversions between a control and the value the settings row keeps of it, one per rule.

// The text form of a stored value, as the classic string conversion gives it ("True" for a yes/no
// column, "1" for a double 1.0); NULL gives an empty text.
QString StoredText(const QVariant& value);

// What a read rule makes of a stored value (NULL as an invalid QVariant) before any control shows it.
// Only the members of the rule's kind are set. Throws platform::RuntimeError when the rule cannot convert
// the value. numberBox: the control is a number box, which shows only a number.
struct ShownValue {
    QString text;        // Text, Caption, FaceName
    int check = 0;       // the check rules: the state to set, which the box itself limits to 0 to 2
    bool bold = false;   // Bold
    qint32 colour = 0;   // TextColour, Background: the Windows value as stored
    QColor shownColour;  // and the colour it shows
};
ShownValue ReadStoredValue(ReadRule rule, const QVariant& value, bool numberBox);

// Whether a setting's control could show a stored value, asked without the control: for a page that
// is not built yet.
bool CanShowStoredValue(const StoredSetting& setting, const QVariant& value);

// Shows a stored value (NULL as an invalid QVariant) in its control by the read rule, as
// ReadStoredValue reads it. Throws platform::RuntimeError when the rule cannot show it; the control is
// then left as it was.
void ShowStoredValue(QWidget* control, ReadRule rule, const QVariant& value);

// Whether a line of the extended options text holds a value its rule can convert at all. A line that
// does not is skipped without a word, as the Windows build did; one that converts but cannot be shown
// (a check box state of 7) is reported.
bool ConvertibleLineValue(ReadRule rule, const QString& text);

// The value the save writes for a control by the write rule: a QString, or a number for the numeric
// rules.
QVariant WrittenValue(const QWidget* control, WriteRule rule);
