/*
 * Registers itself as the program's dialogs on construction and unregisters on destruction. Each
 * dialog call appends its request to a public list, then takes the front scripted answer, or falls
 * back to a default when none is left.
 */
#include "support/recording_dialogs.h"

#include <QDialog>
#include <QLabel>

using namespace platform::ui;

RecordingDialogs::RecordingDialogs() {
    setDialogs(this);
}

RecordingDialogs::~RecordingDialogs() {
    setDialogs(nullptr);
}

MessageAnswer RecordingDialogs::messageBox(QWidget*, const MessageBoxRequest& request) {
    boxes.append(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    // With no answer scripted, a Yes/No box answers Yes, Retry/Cancel answers Retry, and any other
    // box answers Ok.
    switch (request.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    case MessageButtons::RetryCancel: return MessageAnswer::Retry;
    default: return MessageAnswer::Ok;
    }
}

std::optional<FontChoice> RecordingDialogs::chooseFont(QWidget*, const FontChoice& initial) {
    fontRequests.append(initial);
    return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.takeFirst();
}

std::optional<QColor> RecordingDialogs::chooseColour(QWidget*, const QColor& initial) {
    colourRequests.append(initial);
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.takeFirst();
}

std::optional<QString> RecordingDialogs::chooseSaveFile(QWidget*, const QString&, const QString& suggested,
                                                        const QString&) {
    fileRequests.append(suggested);
    // The save and open choosers share fileRequests and fileAnswers, so one script serves both in
    // call order.
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
}

std::optional<QString> RecordingDialogs::chooseOpenFile(QWidget*, const QString&, const QString& folder,
                                                        const QString&) {
    fileRequests.append(folder);
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
}

int RecordingDialogs::showModal(QDialog& form) {
    ShownForm shown{form.objectName(), {}};
    // Only a QLabel named 메세지 supplies the message; a form without one is recorded with empty
    // text.
    if (auto* label = form.findChild<QLabel*>(QStringLiteral("메세지")))
        shown.message = label->text();
    forms.append(shown);
    return onModal ? onModal(form) : 0;
}

QStringList RecordingDialogs::messages() const {
    QStringList texts;
    // Keeps only forms named FrmPOS_메세지, in the order they were shown.
    for (const ShownForm& form : forms)
        if (form.objectName == QStringLiteral("FrmPOS_메세지"))
            texts.append(form.message);
    return texts;
}
