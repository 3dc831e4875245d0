#pragma once

#include "common/image_button.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QStyleOption>

// The look the schema utility's windows share: a light panel under an accent line, and caption buttons.
namespace dbtools_style {

inline const QColor kAccent(0x3d, 0x6b, 0xb3);
inline const QColor kPanel(0xf3, 0xf5, 0xf9);
inline constexpr const char* kBlue = "#3d6bb3";
inline constexpr const char* kDarkRed = "#9b3535";

// A caption button; greyed while a command runs, so it is plain that it takes no click.
inline ImageButton* commandButton(const QString& name, const QString& caption, const char* colour,
                                  QWidget* parent, int width = 92) {
    auto* button = new ImageButton(caption, parent);
    button->setObjectName(name);
    button->setAlignment(Qt::AlignCenter);
    button->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 4px; "
                                         "font-weight: bold; } QLabel:disabled { background: #a9b2c2; }")
                              .arg(QLatin1String(colour)));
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
