#pragma once

#include <QString>
#include <QVariant>
#include <span>

// How a column of the settings row reaches its control when the row is loaded.
enum class ReadRule {
    Text,     // the control's text (an integer box's value); NULL gives an empty text
    Int,      // the check box value, the text taken as an integer; NULL fails
    Flag,     // as Int, but NULL gives 0
    One,      // ticked only when the text is exactly "1"
    Two,      // ticked only when the value equals 2
    Caption,  // the label's caption; NULL gives an empty text
    Bold,     // the bold of the name label's font, the text taken as a Boolean
    Colour,   // the name label's text colour, a Windows RGB value (red in the low byte)
};

// How a column of the settings row is written from its control by the save.
enum class WriteRule {
    Trim,       // the text without spaces at either end
    Raw,        // the text as it is
    TwoDigits,  // a number of at least two digits ("7" is "07"); empty stays empty
    Number,     // the check box value as a number
    Digit,      // the check box value as text
    Pin,        // the trimmed text, or the number 2 when that is empty
    Codes,      // the printer control codes of the model just written
    Head,       // the receipt header without TABs and without its final CR LF
    Copies,     // 2 when the box is ticked, else 1
    Caption,    // the label's caption
    Bold,       // "True" or "False"
    Colour,     // the name label's text colour as a decimal Windows RGB value
    Options,    // the extended options text
    Constant,   // the value given
};

struct ReadColumn {
    const char* column;
    const char* control;
    ReadRule rule;
};

struct WriteColumn {
    const char* column;   // nullptr for the printer codes, which name their own columns
    const char* control;  // nullptr for constants and the extended options
    WriteRule rule;
    const char* value = nullptr;  // constants
};

std::span<const ReadColumn> SettingsReadColumns();
std::span<const WriteColumn> SettingsWriteColumns();

// The text form of a stored value, as the classic string conversion gives it ("True" for a yes/no
// column, "1" for a double 1.0); NULL gives an empty text.
QString StoredText(const QVariant& value);

// A colour as a Windows RGB value (red in the low byte), and back.
qint32 WindowsColour(const QColor& colour);
QColor FromWindowsColour(qint32 value);
