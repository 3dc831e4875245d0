#include "devices/serial_test_window.h"

#include "common/error_log.h"
#include "common/placement.h"
#include "common/text_functions.h"
#include "common/trap.h"
#include "platform/error.h"
#include "platform/serial/comm_port.h"
#include "platform/text/cp949.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSerialPortInfo>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using platform::serial::CommPort;

namespace {

constexpr QSize kFormSize(560, 400);

const char* const kButtonStyle =
    "QPushButton { color: white; background: %1; border: none; border-radius: 4px; font-weight: bold; "
    "padding: 0 18px; min-height: 32px; }"
    "QPushButton:pressed { background: %2; }"
    "QPushButton:focus { border: 2px solid #f2a900; }";

QPushButton* commandButton(const QString& name, const QString& caption, const char* colour,
                           const char* pressed, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in 파라미터 must not press a button.
    button->setAutoDefault(false);
    button->setStyleSheet(QString::fromUtf8(kButtonStyle).arg(QLatin1String(colour), QLatin1String(pressed)));
    return button;
}

// The window's waits hold the user's input back but let the port take in what arrives meanwhile: a
// blocking sleep would leave those bytes with the system, where emptying the receive buffer drops them.
void Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

FrmPOS_씨리얼테스트::FrmPOS_씨리얼테스트(QWidget* parent)
    : QDialog(parent),
      포트_(new QComboBox(this)),
      파라미터_(new QLineEdit(QStringLiteral("9600,n,8,1"), this)),
      입력창_(new QPlainTextEdit(this)),
      버튼출력_(
          commandButton(QStringLiteral("버튼출력"), QStringLiteral("출력"), "#3d6bb3", "#2d528c", this)),
      버튼클리어_(
          commandButton(QStringLiteral("버튼클리어"), QStringLiteral("클리어"), "#3d6bb3", "#2d528c", this)),
      버튼종료_(
          commandButton(QStringLiteral("버튼종료"), QStringLiteral("종료"), "#9b3535", "#7a2929", this)),
      장치목록_(new QTreeWidget(this)),
      컴포트_(new CommPort(this)) {
    setObjectName(QStringLiteral("FrmPOS_씨리얼테스트"));
    setWindowTitle(QStringLiteral("씨리얼 포트 테스트"));
    setModal(true);
    setFont(QFont(QStringLiteral("NanumGothic"), 9));

    auto* caption = new QLabel(QStringLiteral("시리얼 포트"), this);
    caption->setBuddy(포트_);

    포트_->setObjectName(QStringLiteral("포트"));
    for (int number = 1; number <= 12; ++number)
        포트_->addItem(QStringLiteral("COM%1").arg(number));
    포트_->setCurrentIndex(-1);
    포트_->setMinimumWidth(120);

    파라미터_->setObjectName(QStringLiteral("파라미터"));
    파라미터_->setToolTip(QStringLiteral("속도,패리티,데이터 비트,정지 비트"));

    입력창_->setObjectName(QStringLiteral("입력창"));
    입력창_->setFont(QFont(QStringLiteral("NanumGothicCoding"), 10));
    // Tab moves on to the next control, as in every window of the program.
    입력창_->setTabChangesFocus(true);

    장치목록_->setObjectName(QStringLiteral("장치목록"));
    장치목록_->setHeaderLabels({QStringLiteral("시스템 장치"), QStringLiteral("설명")});
    장치목록_->setRootIsDecorated(false);
    장치목록_->setSelectionMode(QAbstractItemView::NoSelection);
    // Only shown: it takes no part in the window's keyboard order.
    장치목록_->setFocusPolicy(Qt::NoFocus);
    장치목록_->header()->setStretchLastSection(true);
    장치목록_->header()->setSectionsMovable(false);
    fillDeviceList();

    컴포트_->setObjectName(QStringLiteral("컴포트"));

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    top->setVerticalSpacing(8);
    top->addWidget(caption, 0, 0);
    top->addWidget(포트_, 0, 1);
    top->addWidget(파라미터_, 1, 1);
    top->setRowStretch(2, 1);
    top->addWidget(장치목록_, 0, 2, 3, 1);
    top->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(버튼출력_);
    buttons->addWidget(버튼클리어_);
    buttons->addWidget(버튼종료_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(입력창_, 1);
    layout->addLayout(buttons);

    setTabOrder(포트_, 파라미터_);
    setTabOrder(파라미터_, 입력창_);
    setTabOrder(입력창_, 버튼출력_);
    setTabOrder(버튼출력_, 버튼클리어_);
    setTabOrder(버튼클리어_, 버튼종료_);

    // activated, not currentIndexChanged: choosing the entry already shown opens it again, which is how
    // a changed 파라미터 takes effect.
    connect(포트_, &QComboBox::activated, this, [this] { 포트_Click(); });
    connect(버튼출력_, &QPushButton::clicked, this, [this] { 버튼출력_Click(); });
    connect(버튼클리어_, &QPushButton::clicked, this, [this] { 버튼클리어_Click(); });
    connect(버튼종료_, &QPushButton::clicked, this, [this] { 버튼종료_Click(); });
    connect(컴포트_, &CommPort::dataReceived, this, [this] { 컴포트_OnComm(comEvReceive); });

    setFixedSize(kFormSize);
    PlaceForm(this, QString(), QStringLiteral("우"));
}

void FrmPOS_씨리얼테스트::fillDeviceList() {
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    std::sort(ports.begin(), ports.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
        return a.systemLocation() < b.systemLocation();
    });
    for (const QSerialPortInfo& port : ports)
        new QTreeWidgetItem(장치목록_, {port.systemLocation(), port.description()});
    if (ports.isEmpty()) {
        auto* none = new QTreeWidgetItem(장치목록_, {QStringLiteral("찾은 장치가 없습니다.")});
        none->setFirstColumnSpanned(true);
        none->setDisabled(true);
    }
    장치목록_->resizeColumnToContents(0);
    장치목록_->setColumnWidth(0, qMax(장치목록_->columnWidth(0) + 16, 140));
    // Four devices in view; more scroll.
    장치목록_->setFixedHeight(장치목록_->header()->sizeHint().height() + 4 * 장치목록_->sizeHintForRow(0) +
                              2 * 장치목록_->frameWidth());
}

void FrmPOS_씨리얼테스트::포트_Click() {
    Trap([&] {
        if (컴포트_->portOpen()) {
            컴포트_->setPortOpen(false);
            Wait(200);
        }
        컴포트_->setCommPort(포트_->currentText().mid(3).toInt());
        컴포트_->setSettings(TrimSpaces(파라미터_->text()));
        컴포트_->setPortOpen(true);
    });
}

void FrmPOS_씨리얼테스트::버튼출력_Click() {
    try {
        QString text = 입력창_->toPlainText();
        text.replace(u'\n', QStringLiteral("\r\n"));
        컴포트_->output(platform::text::toCp949(text));
    } catch (const platform::RuntimeError& error) {
        // The screen stays quiet about it (no port chosen yet is no news to the installer), but a device
        // that got nothing must be traceable afterwards.
        WriteErrorLog(QStringLiteral("버튼출력_Click"), error.description());
    }
    Wait(100);
}

void FrmPOS_씨리얼테스트::버튼클리어_Click() {
    입력창_->clear();
}

void FrmPOS_씨리얼테스트::버튼종료_Click() {
    done(QDialog::Accepted);
}

void FrmPOS_씨리얼테스트::컴포트_OnComm(int eventCode) {
    // Bytes that arrive during the wait belong to the burst already being handled.
    if (eventCode != comEvReceive || receiving_)
        return;
    receiving_ = true;
    const auto handled = qScopeGuard([this] { receiving_ = false; });
    try {
        Wait(200);
        const bool waiting = 컴포트_->inBufferCount() > 0;
        컴포트_->setInputLen(0);
        const QString received = platform::text::fromCp949(컴포트_->input());
        if (waiting) {
            입력창_->moveCursor(QTextCursor::End);
            입력창_->insertPlainText(received);
        } else {
            입력창_->setPlainText(received);
        }
        컴포트_->clearInBuffer();
    } catch (const platform::RuntimeError&) {
    }
}

void FrmPOS_씨리얼테스트::done(int result) {
    컴포트_->setPortOpen(false);
    QDialog::done(result);
}

void FrmPOS_씨리얼테스트::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window with the text typed; only 종료 and the title bar close it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
