#pragma once

#include "common/image_button.h"
#include "common/window_look.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QStyleOption>

// The look the schema utility's windows share with the settings screen: its ground, panels and caption
// buttons.
namespace dbtools_style {

inline const QColor kAccent(0x3d, 0x6b, 0xb3);
inline const QColor kPanel = window_look::kPanel;
inline constexpr const char* kBlue = window_look::kBlue;
inline constexpr const char* kDarkRed = window_look::kDarkRed;

// A caption button; greyed while a command runs, so it is plain that it takes no click.
inline ImageButton* commandButton(const QString& name, const QString& caption, const char* colour,
                                  QWidget* parent, int width = 92) {
    auto* button = new ImageButton(caption, parent);
    button->setObjectName(name);
    button->setAlignment(Qt::AlignCenter);
    button->setStyleSheet(window_look::ButtonStyle(colour));
    button->setFixedSize(width, 34);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A path can be longer than its box: the middle gives way, so the drive and the file name stay in view.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        const QRect area = contentsRect();
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

}  // namespace dbtools_style
