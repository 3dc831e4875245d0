#include "platform/ui/dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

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

struct ButtonSpec {
    QMessageBox::StandardButton button;
    MessageAnswer answer;
    const char* korean;
};

QList<ButtonSpec> buttonsFor(MessageButtons buttons) {
    const ButtonSpec ok{QMessageBox::Ok, MessageAnswer::Ok, "확인"};
    const ButtonSpec cancel{QMessageBox::Cancel, MessageAnswer::Cancel, "취소"};
    const ButtonSpec yes{QMessageBox::Yes, MessageAnswer::Yes, "예"};
    const ButtonSpec no{QMessageBox::No, MessageAnswer::No, "아니요"};
    const ButtonSpec retry{QMessageBox::Retry, MessageAnswer::Retry, "다시 시도"};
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
        QMessageBox box(toQt(request.icon), request.title, request.text, QMessageBox::NoButton, parent);
        const QList<ButtonSpec> specs = buttonsFor(request.buttons);
        for (const ButtonSpec& spec : specs)
            box.addButton(spec.button)->setText(QString::fromUtf8(spec.korean));
        const auto clicked = QMessageBox::StandardButton(box.exec());
        for (const ButtonSpec& spec : specs)
            if (spec.button == clicked)
                return spec.answer;
        // Closed without a button (Escape): the box's cancel answer, or its only answer.
        return specs.size() > 1 ? specs.back().answer : specs.front().answer;
    }

    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override {
        QFont start(initial.face);
        start.setPointSizeF(initial.pointSize > 0 ? initial.pointSize : 9);
        start.setBold(initial.bold);
        bool accepted = false;
        const QFont font = QFontDialog::getFont(&accepted, start, parent);
        if (!accepted)
            return std::nullopt;
        // Qt's font dialog has no colour; the colour travels unchanged.
        return FontChoice{font.family(), font.pointSizeF(), font.bold(), initial.colour};
    }

    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) override {
        const QColor colour = QColorDialog::getColor(initial, parent);
        if (!colour.isValid())
            return std::nullopt;
        return colour;
    }

    int showModal(QDialog& form) override { return form.exec(); }
};

RealDialogs realDialogs;
Dialogs* current = &realDialogs;

}  // namespace

Dialogs& dialogs() { return *current; }

void setDialogs(Dialogs* replacement) { current = replacement ? replacement : &realDialogs; }

MessageAnswer messageBox(QWidget* parent, MessageIcon icon, MessageButtons buttons, const QString& title,
                         const QString& text) {
    return dialogs().messageBox(parent, MessageBoxRequest{icon, buttons, title, text});
}

int showModal(QDialog& form) { return dialogs().showModal(form); }

}  // namespace platform::ui
