/*
 * Builds the modal basic-settings form and saves what it holds. The constructor creates five
 * inputs and a save button, lays them out and wires the button to 버튼저장_Click. That handler runs
 * two address checks, writes the local configuration file and then accepts the dialog.
 */
#include "settings/basic_settings_dialog.h"

#include "common/message_form.h"
#include "common/placement.h"
#include "common/store_database.h"
#include "common/trap.h"
#include "common/window_look.h"
#include "platform/error.h"
#include "settings/local_config.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each text field gets an object name and a character cap. maxLength stops typing past the limit:
// two characters for the POS ID, for example.
QLineEdit* field(QWidget* parent, const QString& name, int maxLength, const QString& text = {}) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}
}  // namespace

FrmPOS_기본설정::FrmPOS_기본설정(QWidget* parent)
    : QDialog(parent),
      사업자코드_(field(this, QStringLiteral("사업자코드"), 12)),
      매장코드_(field(this, QStringLiteral("매장코드"), 4)),
      포스번호_(field(this, QStringLiteral("포스번호"), 2)),
      서버주소_(field(this, QStringLiteral("서버주소"), 15, QStringLiteral("127.0.0.1"))),
      점서버DB종류_(new QComboBox(this)),
      버튼저장_(new QPushButton(QStringLiteral("저 장"), this)) {
    setObjectName(QStringLiteral("FrmPOS_기본설정"));
    setWindowTitle(QStringLiteral("BreludPOS_식음 기본설정"));
    setModal(true);
    setFont(window_look::WindowFont());

    // The combo box is editable, so a kind other than the two listed can be typed. ACCESS is the
    // kind selected at start.
    점서버DB종류_->setObjectName(QStringLiteral("점서버DB종류"));
    점서버DB종류_->setEditable(true);
    점서버DB종류_->addItems({QStringLiteral("MS SQL"), QStringLiteral("ACCESS")});
    점서버DB종류_->setCurrentText(QStringLiteral("ACCESS"));

    버튼저장_->setObjectName(QStringLiteral("버튼저장"));
    // Without this, Enter in a field could press the save button, because QDialog makes a focused
    // auto-default button its default.
    버튼저장_->setAutoDefault(false);
    버튼저장_->setMinimumHeight(36);
    버튼저장_->setStyleSheet(window_look::ButtonStyle(window_look::kBlue));
    connect(버튼저장_, &QPushButton::clicked, this, [this] { 버튼저장_Click(); });

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("사업자"), 사업자코드_);
    form->addRow(QStringLiteral("매장코드"), 매장코드_);
    form->addRow(QStringLiteral("POS ID"), 포스번호_);
    form->addRow(QStringLiteral("서버 IP"), 서버주소_);
    form->addRow(QStringLiteral("DB 종류"), 점서버DB종류_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, window_look::kTitleHeight + 20, 28, 22);
    layout->setSpacing(14);
    layout->addLayout(form);
    layout->addWidget(버튼저장_);
    setFixedSize(360, 320);

    FieldNavigation::install(this);
    PlaceForm(this, QString(), QString());
}

void FrmPOS_기본설정::paintEvent(QPaintEvent*) {
    // The settings screen's ground with the dialog's name, and the fields on its light panel.
    QPainter painter(this);
    window_look::PaintGround(painter, *this, windowTitle());
    // The panel is inset 14 pixels on each side, so at the fixed 360-pixel width it is 332 wide.
    // It starts 6 pixels under the title strip.
    window_look::PaintPanel(painter, QRectF(14, window_look::kTitleHeight + 6, width() - 28,
                                            height() - window_look::kTitleHeight - 20));
}

void FrmPOS_기본설정::버튼저장_Click() {
    Trap([this] {
        // ACCESS, in any letter case and with spaces trimmed, is accepted only with the local
        // server address. After either message the form stays open.
        if (NamesAccessIgnoringCase(TrimSpaces(점서버DB종류_->currentText())) &&
            TrimSpaces(서버주소_->text()) != kLocalServer) {
            ShowMessage(kAccessNeedsLocalServer);
            return;
        }
        const QString refusal =
            ConnectionValueRefusal(QStringLiteral("점서버IP"), TrimSpaces(서버주소_->text()));
        if (!refusal.isEmpty()) {
            ShowMessage(refusal);
            return;
        }
        // The file gets the texts as typed; only the checks above trim them.
        WriteLocalConfigFile({사업자코드_->text(), 매장코드_->text(), 포스번호_->text(), 서버주소_->text(),
                              점서버DB종류_->currentText()},
                             DatabaseKindKey::BasicDialog);
        // Only a successful write closes the form as accepted, and that is the result code
        // showModal hands back.
        accept();
    });
}
