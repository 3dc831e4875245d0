#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QDialog;
class QWidget;

// The one seam through which the program shows the standard message box, the font and colour
// dialogs and its own modal forms. Tests install their own Dialogs to read what was shown and to
// script the answer; the program uses the real one.
namespace platform::ui {

enum class MessageIcon { None, Information, Question, Exclamation, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageBoxRequest {
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QString title;
    QString text;
    // The answer Enter gives; the box's first button when none is named.
    std::optional<MessageAnswer> defaultAnswer = std::nullopt;
};

// A font as the program stores it: face name, point size, bold, colour.
struct FontChoice {
    QString face;
    double pointSize = 9;
    bool bold = false;
    QColor colour = Qt::black;
    // Shown above the choice when not empty (which face stands in for one the machine lacks).
    QString note = QString();
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer messageBox(QWidget* parent, const MessageBoxRequest& request) = 0;
    // nullopt when the user cancels.
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) = 0;
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) = 0;
    // Shows a form modally and returns when it has closed, with the form's result code.
    virtual int showModal(QDialog& form) = 0;
    // The file chooser: a path to write (suggested is the folder and name it starts with) or to read;
    // nullopt when the user cancels. filter is Qt's form, e.g. "텍스트 파일 (*.txt)".
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title,
                                                  const QString& suggested, const QString& filter) = 0;
    virtual std::optional<QString> chooseOpenFile(QWidget* parent, const QString& title,
                                                  const QString& folder, const QString& filter) = 0;
};

// The Dialogs in use; the real ones unless a test installed its own.
Dialogs& dialogs();
// Installs a replacement (not owned); nullptr puts the real dialogs back.
void setDialogs(Dialogs* replacement);

// Shorthands for the common calls.
MessageAnswer messageBox(QWidget* parent, MessageIcon icon, MessageButtons buttons, const QString& title,
                         const QString& text);
int showModal(QDialog& form);

}  // namespace platform::ui
