#pragma once

#include <QStringList>
#include <span>

// The settings screen's pages as data: one row per control, walked by one builder. A row also says what
// the settings row keeps of its control, so the load, the save, the options text and the screen test
// all walk these rows. A new setting is one more row (and its column in data/).

enum class ControlKind {
    Text,           // single-line text box
    Digits,         // single-line text box that takes only 0-9
    MultiLine,      // multi-line text box; its text keeps CR LF line ends
    Number,         // integer box with bounds
    Combo,          // drop-down list whose text can also be typed
    PickList,       // drop-down list the user can only pick from; nothing picked at first
    Check,          // check box; the label is its caption
    CommandButton,  // push button; the label is its caption
    LabelButton,    // clickable caption that runs a command
    ImageButton,    // small picture that runs a command
    FontName,       // font sample: caption is the face name, its font and colour are the setting
    FontSize,       // caption is the point size of the font group
    Colour,         // label control whose background colour is the setting; the label is its caption
    Caption,        // text alone, no control (a note or heading inside a page); may have no name
};

// How a stored value reaches its control when the row is loaded. A value a rule cannot show leaves the
// control as it was and is reported.
enum class ReadRule {
    Text,               // the control's text, a number box's value; NULL gives an empty text
    CheckState,         // the check box state (0, 1, 2), the text taken as an integer; NULL is unreadable
    CheckStateOrClear,  // as CheckState, but NULL clears the box
    TickedIfOne,        // ticked only when the text is exactly "1"
    TickedIfTwo,        // ticked only when the value equals 2
    Caption,            // a label's caption; NULL gives an empty text
    FaceName,           // as Caption, and the font sample shows itself in that face
    Bold,               // the bold of a font sample, the text taken as a Boolean
    TextColour,         // a font sample's text colour, a Windows colour value
    Background,         // a colour label's background, a Windows colour value
};

// How the save writes a control's value.
enum class WriteRule {
    Trimmed,         // the text without spaces at either end
    AsShown,         // the text as it is
    TwoDigits,       // a number of at least two digits ("7" is "07"); empty stays empty
    CheckNumber,     // the check box state as a number
    CheckDigit,      // the check box state as text
    PinOrTwo,        // the trimmed text, or the number 2 when that is empty
    HeaderLines,     // the receipt header without TABs and without its final CR LF
    CopiesOneOrTwo,  // the number 2 when the box is ticked, else 1
    Caption,         // a label's caption
    BoldWord,        // "True" or "False", the bold of a font sample
    TextColour,      // a font sample's text colour, a decimal Windows colour value
    Background,      // a colour label's background, likewise
};

// One value the settings row keeps of a control: a column of its own, or a line of the 85-line
// extended options text in the column 기타옵션.
struct Stored {
    const char* column = nullptr;
    int line = 0;               // 1 to 85
    const char* key = nullptr;  // the line's key text, blanks and "=" included; part of the format
    ReadRule read = ReadRule::Text;
    WriteRule write = WriteRule::Trimmed;

    constexpr bool isColumn() const { return column != nullptr; }
    constexpr bool isLine() const { return line > 0; }
};

constexpr Stored Column(const char* column, ReadRule read = ReadRule::Text,
                        WriteRule write = WriteRule::Trimmed) {
    return {.column = column, .read = read, .write = write};
}
constexpr Stored Line(int line, const char* key, ReadRule read, WriteRule write) {
    return {.line = line, .key = key, .read = read, .write = write};
}
// A check box line: "0", "1" or "2".
constexpr Stored FlagLine(int line, const char* key) {
    return Line(line, key, ReadRule::CheckState, WriteRule::CheckDigit);
}
// A text line, written as shown and read back trimmed.
constexpr Stored TextLine(int line, const char* key) {
    return Line(line, key, ReadRule::Text, WriteRule::AsShown);
}

// Where a control goes on its page: the left or right column, across both, or on the line of the
// control before it.
enum class Place { Left, Right, Wide, Join };

struct ControlDef {
    const char* name;  // object name; element i of a control array is "name(i)"
    ControlKind kind;
    Place place = Place::Left;
    const char* label = nullptr;    // text beside the control, or the caption of a check box or button
    const char* unit = nullptr;     // text after the control
    const char* note = nullptr;     // explanation at the end of the line, wrapped when long
    const char* items = nullptr;    // list items separated by "|"
    const char* initial = nullptr;  // text, number, or "1" for a ticked check box
    int maxLength = 0;              // characters; 0 for no limit
    int minimum = 0;
    int maximum = 0;              // numeric boxes; 0 with minimum 0 means no upper bound
    int width = 0;                // pixels; 0 for the kind's usual width
    int height = 0;               // pixels, multi-line boxes
    const char* group = nullptr;  // caption of the framed group the control sits in
    Stored stored[3] = {};        // what the settings row keeps of it; a font sample keeps three values
};

struct PageDef {
    const char* name;     // the page's object name
    const char* tabName;  // its tab label
    const char* tabCaption;
    int tabTopTwips;
    std::span<const ControlDef> controls;
};

// The seven pages in tab order.
std::span<const PageDef> SettingsPages();

// Lists several combo boxes share.
#define BRELUD_COM_PORTS \
    "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8|COM9|COM10|COM11|COM12|COM13|COM14|COM15|COM16"
constexpr const char* kSerialPorts = "NONE|" BRELUD_COM_PORTS;
constexpr const char* kPrinterPorts = "NONE|LPT1|LPT2|" BRELUD_COM_PORTS;
constexpr const char* kCardTerminalPorts = BRELUD_COM_PORTS;
constexpr const char* kMargins = "0|1|2|3|4|5|6|7";
constexpr const char* kKioskPositions = "상단중앙|상단우측|상단좌측|하단중앙|하단우측|하단좌측";

// The items of a control's list.
QStringList ItemsOf(const ControlDef& control);

// A value the settings row keeps, with the control that shows it.
struct StoredSetting {
    StoredSetting(const PageDef* page, const ControlDef* control, const Stored& stored);

    const PageDef* page;
    const ControlDef* control;
    Stored stored;

    const QString& controlName() const { return controlName_; }
    // Empty for an options line.
    const QString& column() const { return column_; }

private:
    // Converted once: the load, the save and the history text all ask for them, setting by setting.
    QString controlName_;
    QString column_;
};

// The columns of the settings row that controls show, page by page in screen order.
std::span<const StoredSetting> StoredColumns();
// The 85 lines of the extended options text, in line order.
std::span<const StoredSetting> OptionLines();
// The page row of a control; nullptr when no page has it.
const ControlDef* FindControl(const QString& name);

// Check boxes that exclude each other: ticking one unticks the other. A stored row that ticks both
// shows the second ticked, as the Windows build read it later.
struct ExclusivePair {
    const char* first;
    const char* second;
};
std::span<const ExclusivePair> ExclusivePairs();
