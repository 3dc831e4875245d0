#include "settings/settings_window.h"

#include "common/image_button.h"
#include "common/placement.h"
#include "platform/ui/environment.h"

#include <QLabel>
#include <QPainter>

namespace {
// 10950 x 8100 twips at 15 twips a pixel.
constexpr QSize kClientSize(730, 540);
}  // namespace

FrmPOS_식음환경설정::FrmPOS_식음환경설정(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      라벨버젼_(new QLabel(this)),
      라벨종료_(new ImageButton(QStringLiteral("종 료"), this)) {
    setObjectName(QStringLiteral("FrmPOS_식음환경설정"));
    setFixedSize(kClientSize);

    라벨버젼_->setObjectName(QStringLiteral("라벨버젼"));
    라벨버젼_->setText(QStringLiteral("Build Version " BRELUD_VERSION_TEXT));
    라벨버젼_->setGeometry(10, 515, 300, 20);
    라벨버젼_->setStyleSheet(QStringLiteral("color: #d0d6e2;"));

    라벨종료_->setObjectName(QStringLiteral("라벨종료"));
    라벨종료_->setGeometry(620, 490, 100, 40);
    라벨종료_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: #8a2b2b; border-radius: 6px;"));
    connect(라벨종료_, &ImageButton::clicked, this, &FrmPOS_식음환경설정::라벨종료_Click);

    PlaceForm(this, QString(), QString());
}

void FrmPOS_식음환경설정::라벨종료_Click() { platform::ui::endProgram(0); }

void FrmPOS_식음환경설정::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x2b, 0x3a, 0x55));
}
