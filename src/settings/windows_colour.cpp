#include "settings/windows_colour.h"

#include <iterator>

namespace {

constexpr quint32 kSystemColourBit = 0x80000000u;

struct Rgb {
    int red, green, blue;
};

// The Windows 10 defaults of the system colours by index; index 25 is unused.
// clang-format off
constexpr Rgb kSystemColours[] = {
    {200, 200, 200},  // scroll bar
    {0, 0, 0},        // desktop
    {153, 180, 209},  // active caption
    {191, 205, 219},  // inactive caption
    {240, 240, 240},  // menu
    {255, 255, 255},  // window
    {100, 100, 100},  // window frame
    {0, 0, 0},        // menu text
    {0, 0, 0},        // window text
    {0, 0, 0},        // caption text
    {180, 180, 180},  // active border
    {244, 247, 252},  // inactive border
    {171, 171, 171},  // application workspace
    {0, 120, 215},    // highlight
    {255, 255, 255},  // highlight text
    {240, 240, 240},  // button face
    {160, 160, 160},  // button shadow
    {109, 109, 109},  // grey text
    {0, 0, 0},        // button text
    {0, 0, 0},        // inactive caption text
    {255, 255, 255},  // button highlight
    {105, 105, 105},  // 3D dark shadow
    {227, 227, 227},  // 3D light
    {0, 0, 0},        // tooltip text
    {255, 255, 225},  // tooltip background
    {-1, -1, -1},     // unused
    {0, 102, 204},    // hot-tracked item
    {185, 209, 234},  // active caption gradient
    {215, 228, 242},  // inactive caption gradient
    {51, 153, 255},   // highlighted menu item
    {240, 240, 240},  // menu bar
};
// clang-format on

}  // namespace

qint32 WindowsColour(const QColor& colour) {
    return qint32(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

std::optional<QColor> FromWindowsColour(qint32 value) {
    if (value >= 0 && value <= 0xFFFFFF)
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    const quint32 bits = quint32(value);
    const quint32 index = bits & ~kSystemColourBit;
    if ((bits & kSystemColourBit) && index < std::size(kSystemColours) && kSystemColours[index].red >= 0)
        return QColor(kSystemColours[index].red, kSystemColours[index].green, kSystemColours[index].blue);
    return std::nullopt;
}
