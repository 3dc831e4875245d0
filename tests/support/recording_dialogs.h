#pragma once

#include "platform/ui/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Stands in for every dialog while it lives: records what the program showed and answers from a
// script. Restores the real dialogs when it goes.
class RecordingDialogs : public platform::ui::Dialogs {
public:
    struct ShownForm {
        QString objectName;
        // Text of the form's `메세지` label when it has one (the program's message form).
        QString message;
    };

    RecordingDialogs();
    ~RecordingDialogs() override;
    RecordingDialogs(const RecordingDialogs&) = delete;
    RecordingDialogs& operator=(const RecordingDialogs&) = delete;

    platform::ui::MessageAnswer messageBox(QWidget* parent,
                                           const platform::ui::MessageBoxRequest& request) override;
    std::optional<platform::ui::FontChoice> chooseFont(QWidget* parent,
                                                       const platform::ui::FontChoice& initial) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) override;
    int showModal(QDialog& form) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                                          const QString& filter) override;
    std::optional<QString> chooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                          const QString& filter) override;

    // What was shown, in order.
    QList<platform::ui::MessageBoxRequest> boxes;
    QList<ShownForm> forms;
    QList<platform::ui::FontChoice> fontRequests;
    QList<QColor> colourRequests;
    // What the file chooser was opened with: the suggested path or folder of each request.
    QStringList fileRequests;

    // Texts of the message form, in order: what `ShowMessage` showed.
    QStringList messages() const;

    // Scripted answers, used front first; when none is left: OK (or the first button), cancel for the
    // font and colour dialogs, and 0 for a modal form.
    QList<platform::ui::MessageAnswer> answers;
    QList<std::optional<platform::ui::FontChoice>> fontAnswers;
    QList<std::optional<QColor>> colourAnswers;
    // Paths the file chooser answers, front first; cancel when none is left.
    QList<std::optional<QString>> fileAnswers;
    // Runs while a modal form is "open": may work its controls; its return is the form's result.
    std::function<int(QDialog&)> onModal;
};
