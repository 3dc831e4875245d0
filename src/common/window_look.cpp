/*
 * Supplies the shared fonts, a dialog-button factory, the caption-button style sheet and the
 * painting of window ground and panels, all from the header's colour constants. SurfaceDrag moves
 * a frameless window. It is parented to its window, so it lives exactly as long as the window, and
 * it installs itself as that window's event filter. A left press records the press point and the
 * window position, and each later left-button move shifts the window by the pointer's offset from
 * that point. It never consumes an event, so the window's own handlers still see every press and
 * move.
 */
#include "common/window_look.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace window_look {

QString FaceName() {
    return QStringLiteral("NanumGothic");
}

namespace {

QFont unhinted(const QString& face, int pointSize) {
    QFont font(face, pointSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

QFont WindowFont(int pointSize) {
    return unhinted(FaceName(), pointSize);
}

QFont CodingFont(int pointSize) {
    return unhinted(QStringLiteral("NanumGothicCoding"), pointSize);
}

QPushButton* DialogButton(const char* name, const char* caption, QWidget* parent) {
    auto* made = new QPushButton(QString::fromUtf8(caption), parent);
    made->setObjectName(QString::fromUtf8(name));
    made->setAutoDefault(false);
    return made;
}

QString ButtonStyle(const char* colour) {
    return QStringLiteral(
               "QLabel, QPushButton { color: white; background: %1; border: none; border-radius: 4px; "
               "font-weight: bold; padding: 0 8px; } "
               "QLabel:focus, QPushButton:focus { border: 2px solid #f2a900; } "
               "QLabel:disabled, QPushButton:disabled { background: #a9b2c2; }")
        .arg(QLatin1String(colour));
}

void PaintGround(QPainter& painter, const QWidget& window, const QString& title) {
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, window.height());
    gradient.setColorAt(0, kGroundTop);
    gradient.setColorAt(1, kGroundBottom);
    painter.fillRect(window.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMark);
    // A 12-pixel marker sits at x 12, level with the title text, which starts at x 32.
    painter.drawEllipse(QRectF(12, 13, 12, 12));
    painter.setPen(kTitle);
    QFont font = window.font();
    font.setPointSize(12);
    font.setBold(true);
    painter.setFont(font);
    // The text area leaves 32 pixels on the left for the marker and 12 on the right.
    painter.drawText(QRect(32, 6, window.width() - 44, 28), Qt::AlignVCenter | Qt::AlignLeft, title);
}

void PaintPanel(QPainter& painter, const QRectF& area) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPanelEdge);
    // The edge is the area grown by 3 pixels each way and drawn first, so the panel drawn over it
    // leaves a 3-pixel darker border.
    painter.drawRoundedRect(area.adjusted(-3, -3, 3, 3), 5, 5);
    painter.setBrush(kPanel);
    painter.drawRoundedRect(area, 3, 3);
}

SurfaceDrag* SurfaceDrag::install(QWidget* window) {
    return new SurfaceDrag(window);
}

SurfaceDrag::SurfaceDrag(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool SurfaceDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ ||
        (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Equality, not a bit test: with left and right both held, nothing moves.
    if (mouse->buttons() != Qt::LeftButton)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        start_ = mouse->position().toPoint();
        origin_ = window_->pos();
    } else {
        const QPoint at = mouse->position().toPoint();
        // Pointer positions are in window coordinates. A press at (10,10) with the window at
        // (100,100), followed by a move to (15,12), puts the window at (105,102). origin_ is then
        // re-read so that the next move counts from the new place.
        window_->move(at.x() - start_.x() + origin_.x(), at.y() - start_.y() + origin_.y());
        origin_ = window_->pos();
    }
    // Always false: events are watched, never eaten.
    return false;
}

}  // namespace window_look
