#include "devices/serial_test_window.h"

#include "common/error_log.h"
#include "common/placement.h"
#include "common/text_file.h"
#include "common/text_functions.h"
#include "common/trap.h"
#include "common/window_look.h"
#include "devices/serial_devices.h"
#include "devices/serial_monitor.h"
#include "platform/error.h"
#include "platform/serial/comm_port.h"
#include "platform/text/cp949.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

using platform::serial::CommPort;

namespace {

constexpr QSize kFormSize(780, 580);
// The settings screen's title band above the panel; a drag on it moves the window.
constexpr int kTitleHeight = window_look::kTitleHeight;
// Where the light panel the controls sit on begins, below the title band.
constexpr int kPanelTop = kTitleHeight + 6;
constexpr int kComPorts = 12;
// The monitor keeps the newest lines; a device that talks for hours must not eat the terminal's memory.
constexpr int kMonitorLines = 100000;
// How often the device folders are compared with what the list shows, for systems whose file
// watching misses device nodes.
constexpr int kDevicePollMs = 2000;
// Device nodes come in bursts (the node, then udev's links): one refresh after the burst.
constexpr int kDeviceSettleMs = 150;

const QColor kNavy(0x1d, 0x29, 0x40);

// The settings screen's buttons, a little taller for a finger on a touch screen, and darker while pressed.
const char* const kButtonExtras =
    " QPushButton { padding: 0 18px; min-height: 32px; } "
    "QPushButton:pressed { background: %1; }";

// The group boxes of the panel, captioned as the settings screen captions its pages.
const char* const kBoxStyle =
    "QGroupBox { border: 1px solid #c9d1de; border-radius: 5px; margin-top: 9px; padding-top: 6px; "
    "color: #4b5b7a; font-weight: bold; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }";

QPushButton* commandButton(const QString& name, const QString& caption, const char* colour,
                           const char* pressed, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in 파라미터 must not press a button.
    button->setAutoDefault(false);
    button->setStyleSheet(window_look::ButtonStyle(colour) +
                          QString::fromUtf8(kButtonExtras).arg(QLatin1String(pressed)));
    return button;
}

QGroupBox* groupBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setStyleSheet(QString::fromUtf8(kBoxStyle));
    return box;
}

// The window's waits hold the user's input back but let the port take in what arrives meanwhile: a
// blocking sleep would leave those bytes with the system, where emptying the receive buffer drops them.
void Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Keys belong to the window they are typed in: Enter and the arrows in the tester's own boxes do what
// those boxes do (a line break, a cursor move), whatever keyboard rules a window that opened the tester
// has spread over the widgets it owns. Installed after those, the filter sees the keys first, hands
// them to the control and, when the control leaves them, to its parents up to the window.
class OwnKeys : public QObject {
public:
    explicit OwnKeys(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        for (QWidget* target = static_cast<QWidget*>(watched); target; target = target->parentWidget()) {
            event->accept();
            static_cast<QObject*>(target)->event(event);
            if (event->isAccepted() || target == window_)
                break;
        }
        return true;
    }

private:
    QWidget* window_;
};

QString logFileHeader() {
    return QStringLiteral("씨리얼 포트 테스트 통신 기록 · %1 저장\n\n")
        .arg(platform::ui::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

}  // namespace

FrmPOS_씨리얼테스트::FrmPOS_씨리얼테스트(QWidget* parent, const QString& deviceFolder)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      deviceFolder_(deviceFolder),
      포트_(new QComboBox(this)),
      파라미터_(new QLineEdit(QStringLiteral("9600,n,8,1"), this)),
      입력창_(new QPlainTextEdit(this)),
      버튼출력_(commandButton(QStringLiteral("버튼출력"), QStringLiteral("출력"), window_look::kBlue,
                              "#2d528c", this)),
      버튼클리어_(commandButton(QStringLiteral("버튼클리어"), QStringLiteral("클리어"), window_look::kBlue,
                                "#2d528c", this)),
      버튼종료_(commandButton(QStringLiteral("버튼종료"), QStringLiteral("종료"), window_look::kDarkRed,
                              "#7a2929", this)),
      장치목록_(new QTreeWidget(this)),
      체크HEX_(new QCheckBox(QStringLiteral("HEX로 보내기"), this)),
      콤보줄끝_(new QComboBox(this)),
      통신기록_(new QPlainTextEdit(this)),
      버튼기록저장_(commandButton(QStringLiteral("버튼기록저장"), QStringLiteral("기록 저장"),
                                  window_look::kBlue, "#2d528c", this)),
      버튼기록지우기_(commandButton(QStringLiteral("버튼기록지우기"), QStringLiteral("기록 지우기"),
                                    "#6b7892", "#4b5b7a", this)),
      기록안내_(new QLabel(this)),
      컴포트_(new CommPort(this)),
      deviceWatcher_(new QFileSystemWatcher(this)),
      devicePoll_(new QTimer(this)) {
    setObjectName(QStringLiteral("FrmPOS_씨리얼테스트"));
    setWindowTitle(QStringLiteral("씨리얼 포트 테스트"));
    setModal(true);
    setFont(window_look::WindowFont());

    입력창_->setObjectName(QStringLiteral("입력창"));
    입력창_->setFont(window_look::CodingFont(10));
    // Tab moves on to the next control, as in every window of the program.
    입력창_->setTabChangesFocus(true);
    컴포트_->setObjectName(QStringLiteral("컴포트"));

    buildLayout();
    connectHandlers();
    ownKeys_ = new OwnKeys(this);
    keepOwnKeys();
    watchDevices();

    setFixedSize(kFormSize);
    PlaceForm(this, QString(), QStringLiteral("우"));
}

void FrmPOS_씨리얼테스트::buildLayout() {
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(buildSettingsBox());
    auto* devices = groupBox(QStringLiteral("시스템장치"), QStringLiteral("시스템 장치"), this);
    auto* devicesLayout = new QVBoxLayout(devices);
    devicesLayout->setContentsMargins(8, 8, 8, 8);
    devicesLayout->addWidget(장치목록_);
    top->addWidget(devices, 1);

    auto* typed = groupBox(QStringLiteral("보낼내용"), QStringLiteral("보낼 내용 · 받은 내용"), this);
    auto* typedLayout = new QVBoxLayout(typed);
    typedLayout->setContentsMargins(8, 8, 8, 8);
    typedLayout->addWidget(입력창_);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    middle->addWidget(typed, 1);
    middle->addLayout(buildMonitor());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, kPanelTop + 8, 20, 20);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buildSendRow());

    setTabOrder(포트_, 파라미터_);
    setTabOrder(파라미터_, 입력창_);
    setTabOrder(입력창_, 체크HEX_);
    setTabOrder(체크HEX_, 콤보줄끝_);
    setTabOrder(콤보줄끝_, 버튼출력_);
    setTabOrder(버튼출력_, 버튼클리어_);
    setTabOrder(버튼클리어_, 버튼종료_);
    setTabOrder(버튼종료_, 버튼기록저장_);
    setTabOrder(버튼기록저장_, 버튼기록지우기_);
}

void FrmPOS_씨리얼테스트::connectHandlers() {
    // activated, not currentIndexChanged: choosing the entry already shown opens it again, which is how
    // a changed 파라미터 takes effect.
    connect(포트_, &QComboBox::activated, this, [this] { 포트_Click(); });
    connect(버튼출력_, &QPushButton::clicked, this, [this] { 버튼출력_Click(); });
    connect(버튼클리어_, &QPushButton::clicked, this, [this] { 버튼클리어_Click(); });
    connect(버튼종료_, &QPushButton::clicked, this, [this] { 버튼종료_Click(); });
    connect(버튼기록저장_, &QPushButton::clicked, this, [this] { 버튼기록저장_Click(); });
    connect(버튼기록지우기_, &QPushButton::clicked, this, [this] { 버튼기록지우기_Click(); });
    connect(컴포트_, &CommPort::dataReceived, this, [this] { 컴포트_OnComm(comEvReceive); });
}

QGroupBox* FrmPOS_씨리얼테스트::buildSettingsBox() {
    auto* box = groupBox(QStringLiteral("통신설정"), QStringLiteral("통신 설정"), this);
    auto* caption = new QLabel(QStringLiteral("시리얼 포트"), box);
    caption->setBuddy(포트_);
    포트_->setObjectName(QStringLiteral("포트"));
    for (int number = 1; number <= kComPorts; ++number)
        포트_->addItem(QStringLiteral("COM%1").arg(number));
    포트_->setCurrentIndex(-1);
    포트_->setMinimumWidth(130);
    auto* parameterCaption = new QLabel(QStringLiteral("파라미터"), box);
    parameterCaption->setBuddy(파라미터_);
    파라미터_->setObjectName(QStringLiteral("파라미터"));
    파라미터_->setToolTip(QStringLiteral("속도,패리티,데이터 비트,정지 비트"));

    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(포트_, 0, 1);
    grid->addWidget(parameterCaption, 1, 0);
    grid->addWidget(파라미터_, 1, 1);
    grid->setRowStretch(2, 1);
    return box;
}

QLayout* FrmPOS_씨리얼테스트::buildMonitor() {
    통신기록_->setObjectName(QStringLiteral("통신기록"));
    통신기록_->setReadOnly(true);
    통신기록_->setLineWrapMode(QPlainTextEdit::NoWrap);
    통신기록_->setMaximumBlockCount(kMonitorLines);
    통신기록_->setFont(window_look::CodingFont(9));
    통신기록_->setToolTip(QStringLiteral("보내고 받은 바이트를 시각(밀리초)과 함께 16진수로 보여 줍니다."));
    // Wide enough for a whole line of bytes and their letters.
    const QString widest =
        FormatTrafficLines(QDateTime::currentDateTime(), Traffic::Sent, QByteArray(kMonitorBytesPerLine, 'W'))
            .first();
    통신기록_->setMinimumWidth(통신기록_->fontMetrics().horizontalAdvance(widest) +
                               통신기록_->verticalScrollBar()->sizeHint().width() +
                               2 * (통신기록_->frameWidth() + 4) + 8);
    기록안내_->setObjectName(QStringLiteral("기록안내"));
    QPalette grey = 기록안내_->palette();
    grey.setColor(QPalette::WindowText, QColor(0x5a, 0x64, 0x76));
    기록안내_->setPalette(grey);

    auto* box = groupBox(QStringLiteral("통신기록상자"), QStringLiteral("통신 기록 (HEX)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(기록안내_, 1);
    buttons->addWidget(버튼기록저장_);
    buttons->addWidget(버튼기록지우기_);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(8, 8, 8, 8);
    inner->setSpacing(8);
    inner->addWidget(통신기록_, 1);
    inner->addLayout(buttons);
    auto* column = new QVBoxLayout;
    column->addWidget(box);
    return column;
}

QLayout* FrmPOS_씨리얼테스트::buildSendRow() {
    체크HEX_->setObjectName(QStringLiteral("체크HEX"));
    체크HEX_->setToolTip(QStringLiteral("입력창의 16진수를 바이트로 보냅니다. 예) 1B 40 0A"));
    콤보줄끝_->setObjectName(QStringLiteral("콤보줄끝"));
    for (const LineEndChoice& choice : LineEndChoices())
        콤보줄끝_->addItem(QString::fromUtf8(choice.caption), int(choice.lineEnd));
    콤보줄끝_->setCurrentIndex(0);
    auto* lineEndCaption = new QLabel(QStringLiteral("줄 끝"), this);
    lineEndCaption->setBuddy(콤보줄끝_);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(체크HEX_);
    row->addSpacing(10);
    row->addWidget(lineEndCaption);
    row->addWidget(콤보줄끝_);
    row->addStretch(1);
    row->addWidget(버튼출력_);
    row->addWidget(버튼클리어_);
    row->addSpacing(16);
    row->addWidget(버튼종료_);
    return row;
}

void FrmPOS_씨리얼테스트::watchDevices() {
    장치목록_->setObjectName(QStringLiteral("장치목록"));
    장치목록_->setHeaderLabels({QStringLiteral("장치"), QStringLiteral("포트"), QStringLiteral("설명")});
    장치목록_->setRootIsDecorated(false);
    장치목록_->setSelectionMode(QAbstractItemView::NoSelection);
    // Only shown: it takes no part in the window's keyboard order.
    장치목록_->setFocusPolicy(Qt::NoFocus);
    장치목록_->header()->setStretchLastSection(true);
    장치목록_->header()->setSectionsMovable(false);
    장치목록_->setColumnWidth(0, 150);
    장치목록_->setColumnWidth(1, 80);
    // Four devices in view; more scroll.
    장치목록_->setFixedHeight(장치목록_->header()->sizeHint().height() + 4 * (fontMetrics().height() + 4) +
                              2 * 장치목록_->frameWidth());

    auto* settle = new QTimer(this);
    settle->setSingleShot(true);
    settle->setInterval(kDeviceSettleMs);
    connect(settle, &QTimer::timeout, this, [this] { refreshDeviceList(); });
    connect(deviceWatcher_, &QFileSystemWatcher::directoryChanged, settle, qOverload<>(&QTimer::start));
    devicePoll_->setInterval(kDevicePollMs);
    connect(devicePoll_, &QTimer::timeout, this, [this] {
        if (SerialDeviceSignature(deviceFolder_) != deviceSignature_)
            refreshDeviceList();
    });
    devicePoll_->start();
    refreshDeviceList();
}

void FrmPOS_씨리얼테스트::refreshDeviceList() {
    deviceSignature_ = SerialDeviceSignature(deviceFolder_);
    // A serial/by-id folder comes with the first USB adapter; the folders are taken again each time.
    const QStringList folders = SerialDeviceFolders(deviceFolder_);
    const QStringList watched = deviceWatcher_->directories();
    for (const QString& folder : watched)
        if (!folders.contains(folder))
            deviceWatcher_->removePath(folder);
    for (const QString& folder : folders)
        if (!watched.contains(folder) && QFileInfo(folder).isDir())
            deviceWatcher_->addPath(folder);

    장치목록_->clear();
    const QList<SerialDevice> devices = FindSerialDevices(deviceFolder_, kComPorts);
    for (const SerialDevice& device : devices) {
        auto* item = new QTreeWidgetItem(장치목록_, {device.path, device.ports, device.description});
        item->setToolTip(0, device.path);
        item->setToolTip(2, device.description);
        if (device.missing)
            for (int column = 0; column < 3; ++column)
                item->setForeground(column, QColor(0xc0, 0x39, 0x2b));
    }
    if (devices.isEmpty()) {
        auto* none = new QTreeWidgetItem(장치목록_, {QStringLiteral("찾은 장치가 없습니다.")});
        none->setFirstColumnSpanned(true);
        none->setDisabled(true);
    }
}

void FrmPOS_씨리얼테스트::포트_Click() {
    Trap([&] {
        if (컴포트_->portOpen()) {
            컴포트_->setPortOpen(false);
            logEvent(QStringLiteral("닫힘"), QStringLiteral("COM%1").arg(컴포트_->commPort()));
            Wait(200);
        }
        컴포트_->setCommPort(포트_->currentText().mid(3).toInt());
        컴포트_->setSettings(TrimSpaces(파라미터_->text()));
        컴포트_->setPortOpen(true);
        // A COM<n> link names the device it opened, so the installer sees which adapter answered.
        const QFileInfo device(CommPort::devicePath(컴포트_->commPort()));
        const QString opened = device.isSymLink()
                                   ? device.filePath() + QStringLiteral(" → ") + device.symLinkTarget()
                                   : device.filePath();
        logEvent(QStringLiteral("열림"),
                 QStringLiteral("COM%1 %2 (%3)").arg(컴포트_->commPort()).arg(컴포트_->settings(), opened));
    });
}

QByteArray FrmPOS_씨리얼테스트::bytesToSend() {
    QByteArray bytes;
    if (체크HEX_->isChecked()) {
        bytes = ParseHexBytes(입력창_->toPlainText());
    } else {
        QString text = 입력창_->toPlainText();
        text.replace(u'\n', QStringLiteral("\r\n"));
        bytes = platform::text::toCp949(text);
    }
    return bytes + LineEndBytes(LineEnd(콤보줄끝_->currentData().toInt()));
}

void FrmPOS_씨리얼테스트::버튼출력_Click() {
    QByteArray bytes;
    try {
        bytes = bytesToSend();
    } catch (const platform::RuntimeError& error) {
        // Typed hex that spells no bytes is the installer's to fix before anything goes out.
        platform::ui::messageBox(this, platform::ui::MessageIcon::Exclamation,
                                 platform::ui::MessageButtons::Ok, QStringLiteral("MESSAGE"),
                                 error.description());
        입력창_->setFocus();
        return;
    }
    try {
        컴포트_->output(bytes);
        logTraffic(Traffic::Sent, bytes);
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
        const QByteArray bytes = 컴포트_->input();
        logTraffic(Traffic::Received, bytes);
        const QString received = platform::text::fromCp949(bytes);
        if (waiting) {
            입력창_->moveCursor(QTextCursor::End);
            입력창_->insertPlainText(received);
        } else {
            입력창_->setPlainText(received);
        }
        // The box never shows what the emptying drops; the monitor does.
        logTraffic(Traffic::Discarded, 컴포트_->drainInBuffer());
    } catch (const platform::RuntimeError&) {
    }
}

void FrmPOS_씨리얼테스트::버튼기록저장_Click() {
    if (통신기록_->document()->isEmpty()) {
        기록안내_->setText(QStringLiteral("저장할 기록이 없습니다."));
        return;
    }
    Trap([this] {
        const QString suggested =
            QDir(platform::ui::programFolder())
                .filePath(QStringLiteral("씨리얼통신기록_%1.txt")
                              .arg(platform::ui::now().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        const std::optional<QString> path = platform::ui::dialogs().chooseSaveFile(
            this, QStringLiteral("통신 기록 저장"), suggested, QStringLiteral("텍스트 파일 (*.txt)"));
        if (!path)
            return;
        WriteWindowsTextFile(*path, logFileHeader() + 통신기록_->toPlainText() + u'\n');
        기록안내_->setText(QStringLiteral("저장했습니다: ") + QDir::toNativeSeparators(*path));
    });
}

void FrmPOS_씨리얼테스트::버튼기록지우기_Click() {
    통신기록_->clear();
    기록안내_->clear();
}

void FrmPOS_씨리얼테스트::logTraffic(Traffic traffic, const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    const QColor colour = traffic == Traffic::Sent       ? QColor(0x2d, 0x52, 0x8c)
                          : traffic == Traffic::Received ? kNavy
                                                         : QColor(0x8a, 0x93, 0xa5);
    QTextCharFormat format;
    format.setForeground(colour);
    QScrollBar* scroll = 통신기록_->verticalScrollBar();
    const bool atEnd = scroll->value() == scroll->maximum();
    QTextCursor cursor(통신기록_->document());
    cursor.movePosition(QTextCursor::End);
    for (const QString& line : FormatTrafficLines(platform::ui::now(), traffic, bytes)) {
        if (!통신기록_->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(line, format);
    }
    // Follow the newest lines unless the installer scrolled back to read.
    if (atEnd)
        scroll->setValue(scroll->maximum());
}

void FrmPOS_씨리얼테스트::logEvent(const QString& what, const QString& detail) {
    QTextCharFormat format;
    format.setForeground(QColor(0x2e, 0x7d, 0x32));
    QTextCursor cursor(통신기록_->document());
    cursor.movePosition(QTextCursor::End);
    if (!통신기록_->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(FormatEventLine(platform::ui::now(), what, detail), format);
    통신기록_->verticalScrollBar()->setValue(통신기록_->verticalScrollBar()->maximum());
}

void FrmPOS_씨리얼테스트::done(int result) {
    컴포트_->setPortOpen(false);
    QDialog::done(result);
}

void FrmPOS_씨리얼테스트::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window with the text typed; only 종료 closes it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Installing again puts the filter in front of any installed since.
void FrmPOS_씨리얼테스트::keepOwnKeys() {
    for (QWidget* control : {static_cast<QWidget*>(파라미터_), static_cast<QWidget*>(입력창_)})
        control->installEventFilter(ownKeys_);
}

void FrmPOS_씨리얼테스트::showEvent(QShowEvent* event) {
    keepOwnKeys();
    QDialog::showEvent(event);
}

void FrmPOS_씨리얼테스트::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    window_look::PaintGround(painter, *this, windowTitle());
    window_look::PaintPanel(painter, QRectF(10, kPanelTop, width() - 20, height() - kPanelTop - 10));
}

void FrmPOS_씨리얼테스트::mousePressEvent(QMouseEvent* event) {
    dragging_ = event->button() == Qt::LeftButton && event->position().y() < kTitleHeight;
    if (dragging_)
        dragStart_ = event->globalPosition().toPoint() - pos();
    QDialog::mousePressEvent(event);
}

void FrmPOS_씨리얼테스트::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragStart_);
    QDialog::mouseMoveEvent(event);
}
