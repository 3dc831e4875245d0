/*
 * Builds the modal 출력 확인 dialog from an OutputReport. It shows a bold outcome line coloured by
 * success or failure, the destination, any notes, and the sent bytes twice: as a hex dump and as
 * text. 복사 puts the outcome, destination, notes and hex dump on the clipboard as one block of
 * lines, and 닫기 accepts the dialog.
 */
#include "devices/output_window.h"

#include "common/placement.h"
#include "common/window_look.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The whole dialog has this fixed size; inside it, only the hex view grows to take the spare
// height.
constexpr QSize kFormSize(640, 440);

// Labels wrap and can be selected with the mouse, so a long failure message stays readable and can
// be copied in part.
QLabel* label(const char* name, const QString& text, QWidget* parent) {
    auto* made = new QLabel(text, parent);
    made->setObjectName(QString::fromUtf8(name));
    made->setWordWrap(true);
    made->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return made;
}

// Views are read-only and do not wrap, so each line of the dump stays on one row and scrolls
// sideways instead.
QPlainTextEdit* view(const char* name, const QString& text, QWidget* parent) {
    auto* made = new QPlainTextEdit(text, parent);
    made->setObjectName(QString::fromUtf8(name));
    made->setReadOnly(true);
    made->setLineWrapMode(QPlainTextEdit::NoWrap);
    made->setFont(window_look::CodingFont(9));
    return made;
}

// An empty failure means success. Example: a title 시험 with 12 bytes gives "시험: 12바이트를 모두 보냈습니다."
// Otherwise the failure text follows the title.
QString outcome(const OutputReport& report) {
    if (report.failure.isEmpty())
        return QStringLiteral("%1: %2바이트를 모두 보냈습니다.").arg(report.title).arg(report.bytes.size());
    return QStringLiteral("%1: 보내지 못했습니다. %2").arg(report.title, report.failure);
}

}  // namespace

FrmPOS_출력확인::FrmPOS_출력확인(const OutputReport& report, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPOS_출력확인"));
    setWindowTitle(QStringLiteral("출력 확인"));
    setModal(true);
    setFont(window_look::WindowFont());
    setFixedSize(kFormSize);

    QLabel* result = label("라벨결과", outcome(report), this);
    QPalette colour = result->palette();
    colour.setColor(QPalette::WindowText,
                    report.failure.isEmpty() ? window_look::kPassed : window_look::kFailed);
    result->setPalette(colour);
    QFont bold = result->font();
    bold.setBold(true);
    result->setFont(bold);
    QLabel* destination = label("라벨보낸곳",
                                QStringLiteral("보낸 곳: ") +
                                    (report.destination.isEmpty() ? QStringLiteral("-") : report.destination),
                                this);
    QLabel* notes = label("라벨참고", report.notes.join(u'\n'), this);
    // With no notes the label is hidden, so no empty row takes space.
    notes->setVisible(!report.notes.isEmpty());
    // The dump is kept because the clipboard text below reuses it.
    const QString dump = HexDump(report.bytes);
    auto* hex = view("표시16진수", dump, this);
    auto* text = view("표시텍스트", BytesAsText(report.bytes), this);
    text->setFixedHeight(110);
    auto* hexCaption = new QLabel(QStringLiteral("보낸 바이트 (16진수)"), this);
    hexCaption->setBuddy(hex);
    auto* textCaption = new QLabel(QStringLiteral("텍스트로 (제어 바이트는 <1B>처럼)"), this);
    textCaption->setBuddy(text);

    auto* 버튼복사 = window_look::DialogButton("버튼복사", "복사", this);
    auto* 버튼닫기 = window_look::DialogButton("버튼닫기", "닫기", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(버튼복사);
    buttons->addStretch(1);
    buttons->addWidget(버튼닫기);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(result);
    layout->addWidget(destination);
    layout->addWidget(notes);
    layout->addWidget(hexCaption);
    // Only the hex view stretches; the text view keeps its fixed 110 pixels.
    layout->addWidget(hex, 1);
    layout->addWidget(textCaption);
    layout->addWidget(text);
    layout->addLayout(buttons);

    // The notes contribute lines only when there are any, and every part ends with a line break.
    const QString copied = outcome(report) + u'\n' + destination->text() + u'\n' +
                           (report.notes.isEmpty() ? QString() : report.notes.join(u'\n') + u'\n') + dump +
                           u'\n';
    // The finished text is captured by value, so the copy does not depend on the report the
    // constructor was given.
    connect(버튼복사, &QPushButton::clicked, this, [copied] { QApplication::clipboard()->setText(copied); });
    connect(버튼닫기, &QPushButton::clicked, this, &QDialog::accept);
    // With no parent, the dialog keeps the position Qt gives it.
    if (parent)
        CenterOver(parent, this);
}
