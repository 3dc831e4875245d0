#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QString>

class QPainter;
class QPushButton;
class QWidget;

// The look the program's windows share: a dark blue ground with the window's name at the top, light
// panels for the controls, the Korean face, and caption buttons.
namespace window_look {

inline const QColor kGroundTop(0x2b, 0x3a, 0x58);
inline const QColor kGroundBottom(0x24, 0x31, 0x4a);
inline const QColor kPanelEdge(0x1b, 0x25, 0x38);
inline const QColor kPanel(0xf3, 0xf5, 0xf9);
inline const QColor kTitle(0xf3, 0xf5, 0xf9);
inline const QColor kMark(0xf2, 0xa9, 0x00);
// What went well and what failed, in the windows that report on a check or a send.
inline const QColor kPassed(0x1e, 0x7b, 0x34);
inline const QColor kFailed(0xc0, 0x22, 0x22);
inline constexpr const char* kBlue = "#3d6bb3";
inline constexpr const char* kDarkRed = "#9b3535";
// The height of the band that carries the window's name.
inline constexpr int kTitleHeight = 38;

// The face every window's captions use, so that they measure the same on every terminal.
QString FaceName();
// A window's caption font in that face, and the fixed-width face for bytes and logs. Both leave the
// glyphs unhinted: the slight hinting this system asks for runs FreeType's auto-hinter over every Hangul
// glyph, a tenth of the settings screen's start-up, and moves no glyph sideways.
QFont WindowFont(int pointSize = 9);
QFont CodingFont(int pointSize);
// A push button of a dialog, by its object name; Enter in a field does not press it.
QPushButton* DialogButton(const char* name, const char* caption, QWidget* parent);
// A caption button's style sheet in the given colour; it shows when it has the focus or is disabled.
QString ButtonStyle(const char* colour);

// Paints the ground of a window and its name in the title band.
void PaintGround(QPainter& painter, const QWidget& window, const QString& title);
// Paints a light panel with the darker edge the settings screen's pages sit in.
void PaintPanel(QPainter& painter, const QRectF& area);

// Moves a window without a title bar when it is dragged by its own surface with exactly the left
// button held; other buttons, or a drag that starts on a control, do nothing.
class SurfaceDrag : public QObject {
public:
    static SurfaceDrag* install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SurfaceDrag(QWidget* window);
    QWidget* window_;
    QPoint start_;
    QPoint origin_;
};

}  // namespace window_look
