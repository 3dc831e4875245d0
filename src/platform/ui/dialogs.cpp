/*
 * Shows the program's modal dialogs through one replaceable Dialogs object. RealDialogs builds
 * each dialog with Qt widgets and Korean captions. The free functions and every caller of
 * dialogs() reach whatever object setDialogs last installed, and that starts as the built-in one.
 * A message box maps icon and button sets to Qt's and maps the clicked button back to an answer.
 */
#include "platform/ui/dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// Exclamation shows Qt's warning icon; None, or any value not listed, shows no icon.
QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Ties a Qt standard button to the answer it returns and the Korean caption it shows.
struct ButtonChoice {
    QMessageBox::StandardButton button;
    MessageAnswer answer;
    const char* korean;
};

// Where a set has Cancel, it comes last, and the Escape answer in messageBox depends on that; an
// unknown set gets OK alone.
QList<ButtonChoice> buttonsFor(MessageButtons buttons) {
    const ButtonChoice ok{QMessageBox::Ok, MessageAnswer::Ok, "확인"};
    const ButtonChoice cancel{QMessageBox::Cancel, MessageAnswer::Cancel, "취소"};
    const ButtonChoice yes{QMessageBox::Yes, MessageAnswer::Yes, "예"};
    const ButtonChoice no{QMessageBox::No, MessageAnswer::No, "아니요"};
    const ButtonChoice retry{QMessageBox::Retry, MessageAnswer::Retry, "다시 시도"};
    switch (buttons) {
    case MessageButtons::Ok: return {ok};
    case MessageButtons::OkCancel: return {ok, cancel};
    case MessageButtons::YesNo: return {yes, no};
    case MessageButtons::YesNoCancel: return {yes, no, cancel};
    case MessageButtons::RetryCancel: return {retry, cancel};
    }
    return {ok};
}

class RealDialogs final : public Dialogs {
public:
    MessageAnswer messageBox(QWidget* parent, const MessageBoxRequest& request) override {
        // Starting with no buttons means only the set's own buttons appear.
        QMessageBox box(toQt(request.icon), request.title, request.text, QMessageBox::NoButton, parent);
        const QList<ButtonChoice> choices = buttonsFor(request.buttons);
        for (const ButtonChoice& choice : choices) {
            QPushButton* button = box.addButton(choice.button);
            button->setText(QString::fromUtf8(choice.korean));
            // A default answer that is not in the set leaves the choice of default button to Qt.
            if (request.defaultAnswer == choice.answer)
                box.setDefaultButton(button);
        }
        // With standard buttons only, exec returns the one that was clicked.
        const auto clicked = QMessageBox::StandardButton(box.exec());
        for (const ButtonChoice& choice : choices)
            if (choice.button == clicked)
                return choice.answer;
        // Closed without a button (Escape): the box's cancel answer, or its only answer.
        return choices.size() > 1 ? choices.back().answer : choices.front().answer;
    }

    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override {
        QFont start(initial.face);
        // A size of 0 or less starts the dialog at 9 points.
        start.setPointSizeF(initial.pointSize > 0 ? initial.pointSize : 9);
        start.setBold(initial.bold);

        // Qt's font dialog offers no colour, which the program's font settings carry: the dialog gets a
        // colour row of its own under the font choice.
        QDialog dialog(parent);
        dialog.setWindowTitle(QStringLiteral("글꼴 선택"));
        auto* fonts = new QFontDialog(start, &dialog);
        // As a plain widget without its own buttons, the font chooser sits inside the outer
        // dialog, whose OK and Cancel decide the result.
        fonts->setWindowFlags(Qt::Widget);
        fonts->setOptions(QFontDialog::NoButtons);
        // Both lambdas hold this colour by reference, and it changes only when the colour dialog
        // returns a valid choice.
        QColor colour = initial.colour;
        auto* colourButton = new QPushButton(QStringLiteral("색..."), &dialog);
        auto* sample = new QLabel(&dialog);
        sample->setFixedSize(40, 20);
        sample->setAutoFillBackground(true);
        const auto showColour = [sample, &colour] {
            QPalette palette = sample->palette();
            palette.setColor(QPalette::Window, colour);
            sample->setPalette(palette);
        };
        showColour();
        QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&dialog, &colour, showColour] {
            // A cancelled colour dialog returns an invalid colour, which keeps the current one.
            const QColor chosen = QColorDialog::getColor(colour, &dialog);
            if (chosen.isValid()) {
                colour = chosen;
                showColour();
            }
        });
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* colourRow = new QHBoxLayout;
        colourRow->addWidget(new QLabel(QStringLiteral("색"), &dialog));
        colourRow->addWidget(sample);
        colourRow->addWidget(colourButton);
        colourRow->addStretch(1);
        auto* layout = new QVBoxLayout(&dialog);
        // The note appears above the fonts only when the caller gave one.
        if (!initial.note.isEmpty()) {
            auto* note = new QLabel(initial.note, &dialog);
            note->setObjectName(QStringLiteral("글꼴안내"));
            note->setWordWrap(true);
            layout->addWidget(note);
        }
        layout->addWidget(fonts);
        layout->addLayout(colourRow);
        layout->addWidget(buttons);
        // Cancelling drops any colour picked meanwhile as well as the font.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QFont font = fonts->currentFont();
        // Only the family, point size and weight are read back from the chooser; other font traits
        // are not returned.
        return FontChoice{font.family(), font.pointSizeF(), font.bold(), colour};
    }

    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) override {
        const QColor colour = QColorDialog::getColor(initial, parent);
        // The colour dialog's cancel gives an invalid colour, which is reported as no choice.
        if (!colour.isValid())
            return std::nullopt;
        return colour;
    }

    // Returns the form's exec result code.
    int showModal(QDialog& form) override { return form.exec(); }

    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                                          const QString& filter) override {
        const QString path = QFileDialog::getSaveFileName(parent, title, suggested, filter);
        // An empty path means the file dialog was cancelled.
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }

    std::optional<QString> chooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                          const QString& filter) override {
        const QString path = QFileDialog::getOpenFileName(parent, title, folder, filter);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }
};

RealDialogs realDialogs;
// Starts at the built-in dialogs, and setDialogs swaps it.
Dialogs* current = &realDialogs;

}  // namespace

Dialogs& dialogs() {
    return *current;
}

// Only the pointer is stored, so a replacement must outlive its use; nullptr restores the built-in
// dialogs.
void setDialogs(Dialogs* replacement) {
    current = replacement ? replacement : &realDialogs;
}

MessageAnswer messageBox(QWidget* parent, MessageIcon icon, MessageButtons buttons, const QString& title,
                         const QString& text) {
    // Goes through dialogs(), so an installed replacement answers these calls too.
    return dialogs().messageBox(parent, MessageBoxRequest{icon, buttons, title, text});
}

int showModal(QDialog& form) {
    return dialogs().showModal(form);
}

}  // namespace platform::ui
