/*
 * Builds the program's message dialog, and ShowMessage shows it: one form on the stack per
 * message, parented to the active window, with the countdown started when asked, the text set, and
 * a modal wait until it closes. The OK button, Escape and the last countdown tick all close the
 * form through the overridden done, which stops the timer and clears the keypad target before the
 * dialog closes. The countdown keeps its state in the label's own text: each tick reads that text,
 * subtracts one and writes it back.
 */
#include "common/message_form.h"

#include "common/image_button.h"
#include "common/keypad.h"
#include "common/placement.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr QSize kFormSize(420, 220);
const QColor kFrame(0x2b, 0x3a, 0x55);
const QColor kPanel(0xf4, 0xf6, 0xfa);
}  // namespace

FrmPOS_메세지::FrmPOS_메세지(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      메세지_(new QLabel(this)),
      카운트다운_(new QLabel(QStringLiteral("30"), this)),
      타이머카운터_(new QTimer(this)),
      버튼확인_(new ImageButton(QStringLiteral("확인"), this)) {
    setObjectName(QStringLiteral("FrmPOS_메세지"));
    setModal(true);
    // The size is fixed before PlaceForm at the end, which centres the form on its screen by its
    // frame size.
    setFixedSize(kFormSize);

    메세지_->setObjectName(QStringLiteral("메세지"));
    메세지_->setAlignment(Qt::AlignCenter);
    메세지_->setWordWrap(true);
    // Plain text, so characters such as < in a database message are shown as written rather than
    // read as markup.
    메세지_->setTextFormat(Qt::PlainText);
    QFont messageFont = 메세지_->font();
    messageFont.setPointSize(12);
    메세지_->setFont(messageFont);

    카운트다운_->setObjectName(QStringLiteral("카운트다운"));
    카운트다운_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    카운트다운_->setStyleSheet(QStringLiteral("color: #c0392b; font-weight: bold;"));
    // Hidden until the first tick, so the starting number is never shown: with 3 seconds the label
    // reads 2, then 1, then 0 as the form closes.
    카운트다운_->hide();

    타이머카운터_->setObjectName(QStringLiteral("타이머카운터"));
    타이머카운터_->setInterval(1000);
    connect(타이머카운터_, &QTimer::timeout, this, &FrmPOS_메세지::타이머카운터_Timer);

    버튼확인_->setObjectName(QStringLiteral("버튼확인"));
    버튼확인_->setFixedSize(120, 40);
    버튼확인_->setStyleSheet(QStringLiteral(
        "color: white; font-size: 12pt; font-weight: bold; background: #2b3a55; border-radius: 6px;"));
    connect(버튼확인_, &ImageButton::clicked, this, &FrmPOS_메세지::버튼확인_Click);

    auto* layout = new QVBoxLayout(this);
    // The 34-pixel top margin keeps the widgets below the 24-pixel strip that paintEvent leaves in
    // the frame colour.
    layout->setContentsMargins(24, 34, 24, 18);
    layout->addWidget(카운트다운_);
    layout->addWidget(메세지_, 1);
    layout->addWidget(버튼확인_, 0, Qt::AlignHCenter);

    PlaceForm(this, QString(), QString());
}

void FrmPOS_메세지::setMessage(const QString& text) {
    메세지_->setText(text);
}

void FrmPOS_메세지::startCountdown(int seconds) {
    if (seconds <= 0)
        return;
    카운트다운_->setText(QString::number(seconds));
    타이머카운터_->start();
}

void FrmPOS_메세지::타이머카운터_Timer() {
    try {
        카운트다운_->show();
        const int remaining = 카운트다운_->text().toInt() - 1;
        카운트다운_->setText(QString::number(remaining));
        if (remaining >= 1)
            return;
        타이머카운터_->stop();
        done(QDialog::Accepted);
    } catch (...) {
    }
}

void FrmPOS_메세지::버튼확인_Click() {
    hide();
    done(QDialog::Accepted);
    QCoreApplication::processEvents();
}

void FrmPOS_메세지::done(int result) {
    // Whoever set the keypad target must set it again after a message.
    KeypadTarget.clear();
    타이머카운터_->stop();
    QDialog::done(result);
}

void FrmPOS_메세지::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    // Other keys do nothing; in particular Enter does not close the form.
    event->accept();
}

void FrmPOS_메세지::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kFrame);
    painter.setBrush(kPanel);
    painter.setPen(Qt::NoPen);
    // The panel is inset 6 pixels on three sides and 24 at the top; the ellipse after it is the
    // orange dot in that top strip.
    painter.drawRoundedRect(QRectF(rect()).adjusted(6, 24, -6, -6), 6, 6);
    painter.setBrush(QColor(0xf2, 0xa9, 0x00));
    painter.drawEllipse(QRectF(12, 7, 10, 10));
}

void ShowMessage(const QString& text, qint16 seconds) {
    try {
        FrmPOS_메세지 form(QApplication::activeWindow());
        if (seconds > 0)
            form.startCountdown(seconds);
        form.setMessage(text);
        platform::ui::showModal(form);
    } catch (...) {
    }
}
