#pragma once

#include <QStringList>
#include <span>

// The settings screen's pages as data: one row per control, walked by one builder. A new control is
// one more row; the screen test walks the same rows against the built window.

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
