#include "settings/settings_window.h"

#include "common/image_button.h"
#include "common/message_form.h"
#include "common/placement.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "settings/basic_settings_dialog.h"
#include "settings/local_config.h"
#include "settings/store_connection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>

namespace {
// 10950 x 8100 twips at 15 twips a pixel.
constexpr QSize kClientSize(730, 540);

QComboBox* combo(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    return box;
}
}  // namespace

FrmPOS_식음환경설정::FrmPOS_식음환경설정(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      라벨버젼_(new QLabel(this)),
      라벨종료_(new ImageButton(QStringLiteral("종 료"), this)),
      점서버DB종류_(combo(this, QStringLiteral("점서버DB종류"))),
      영수증드라이버명_(combo(this, QStringLiteral("영수증드라이버명"))),
      라벨프린터_(combo(this, QStringLiteral("라벨프린터"))) {
    setObjectName(QStringLiteral("FrmPOS_식음환경설정"));
    setWindowTitle(QStringLiteral("BreludPOS_식음 환경설정"));
    setFixedSize(kClientSize);

    라벨버젼_->setObjectName(QStringLiteral("라벨버젼"));
    라벨버젼_->setGeometry(10, 515, 300, 20);
    라벨버젼_->setStyleSheet(QStringLiteral("color: #d0d6e2;"));

    점서버DB종류_->addItems({QStringLiteral("MS-SQL"), QStringLiteral("ACCESS")});
    점서버DB종류_->setCurrentText(QStringLiteral("MS-SQL"));
    점서버DB종류_->setGeometry(20, 20, 160, 26);
    영수증드라이버명_->setGeometry(20, 60, 260, 26);
    라벨프린터_->setGeometry(20, 100, 260, 26);

    라벨종료_->setObjectName(QStringLiteral("라벨종료"));
    라벨종료_->setGeometry(620, 490, 100, 40);
    라벨종료_->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; background: #8a2b2b; border-radius: 6px;"));
    connect(라벨종료_, &ImageButton::clicked, this, [this] { 라벨종료_Click(); });
}

void FrmPOS_식음환경설정::Form_Load() {
    try {
        QDir::setCurrent(platform::ui::programFolder());
        PlaceForm(this, QString(), QString());
        라벨버젼_->setText(QStringLiteral("Build Version " BRELUD_VERSION_TEXT));

        if (!QFile::exists(LocalConfigPath())) {
            FrmPOS_기본설정 dialog(this);
            platform::ui::showModal(dialog);
            if (!QFile::exists(LocalConfigPath())) {
                platform::ui::messageBox(
                    this, platform::ui::MessageIcon::None, platform::ui::MessageButtons::Ok,
                    QCoreApplication::applicationName(),
                    QStringLiteral("기본설정을 하지 않았습니다.\r\n\r\n프로그램을 다시 실행 하세요."));
                platform::ui::endProgram(0);
                return;
            }
        }

        ReadLocalConfig();
        FillPrinterLists();
        if (!ConnectDatabase()) {
            ShowMessage(QStringLiteral("서버 연결 실패"));
            return;
        }
        // The file decides the kind shown, whatever the row says.
        점서버DB종류_->setCurrentText(LocalConfig.databaseKind);
    } catch (const platform::RuntimeError& error) {
        ShowMessage(QStringLiteral("\r\n") + error.description());
    }
}

void FrmPOS_식음환경설정::FillPrinterLists() {
    try {
        영수증드라이버명_->clear();
        라벨프린터_->clear();
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        영수증드라이버명_->addItems(printers);
        라벨프린터_->addItems(printers);
        // Filling a list chooses nothing: the boxes keep an empty text until the row is loaded.
        영수증드라이버명_->setCurrentIndex(-1);
        라벨프린터_->setCurrentIndex(-1);
    } catch (const platform::RuntimeError& error) {
        ShowMessage(QStringLiteral("\r\n") + error.description());
    }
}

void FrmPOS_식음환경설정::라벨종료_Click() {
    platform::ui::endProgram(0);
}

void FrmPOS_식음환경설정::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x2b, 0x3a, 0x55));
}
