#pragma once

#include <QVariant>
#include <span>

class FrmPOS_식음환경설정;

// The 기타옵션 column of the settings row: 85 positional lines, each a key text, a value and CR LF.
// The key texts are part of the stored format; readers go by position and never compare them.

// How a line's value is written from its control and read back into it.
enum class OptionForm {
    Flag,        // check box: "0" clear, "1" ticked, "2" greyed
    Text,        // the control's text
    FontName,    // caption of a font group's name label
    FontSize,    // caption of a font group's size label
    Bold,        // bold of the name label's font: "True" or "False"
    Colour,      // text colour of the name label, a Windows RGB value in decimal (red in the low byte)
    Background,  // background colour of a colour label, in the same form
};

struct ExtendedOption {
    int line;             // 1 to 85, the line's position in the text
    const char* key;      // written as it stands, blanks and "=" included
    const char* control;  // object name of the control on the settings window
    OptionForm form;
    const char* initial;  // the written value on a fresh screen; nullptr where the style decides
};

// The 85 lines in their stored order.
std::span<const ExtendedOption> ExtendedOptions();

// Sets window.ExtendedOptionsText from the screen: 85 lines, each key text + value + CR LF.
void BuildExtendedOptions(FrmPOS_식음환경설정& window);
// Sets the 85 controls from the 기타옵션 text of the loaded row (a null QVariant for a NULL column).
// A line that is missing or cannot be converted keeps its control as it was; any other failure ends the
// reading with a message, keeping what was applied so far.
void ApplyExtendedOptions(FrmPOS_식음환경설정& window, const QVariant& storedText);
