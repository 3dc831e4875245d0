#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class QKeyEvent;
class QWidget;

// Window placement and keyboard helpers every form uses. All of them swallow their own errors.

// Places a form on its screen: vertical word "TOP" puts it at the top, anything else centres it
// vertically; horizontal word "좌" puts it at the left edge, "우" at the right edge, anything else
// centres it. A minimised or maximised form stays where it is.
void PlaceForm(QWidget* form, const QString& vertical, const QString& horizontal);

// Centres the child form over the parent form.
void CenterOver(QWidget* parent, QWidget* child);

// Windows key codes of the keys the forms react to.
namespace KeyCode {
constexpr qint16 Tab = 9;
constexpr qint16 Enter = 13;
constexpr qint16 Escape = 27;
constexpr qint16 Up = 38;
constexpr qint16 Down = 40;
}  // namespace KeyCode

// The Windows key code of a Qt key event (0 for keys the program never looks at).
qint16 WindowsKeyCode(const QKeyEvent& event);

// Enter and Down move the focus to the next field, Up to the previous one; other keys do nothing.
void KeyToTab(qint16 keyCode);

// Delivers keystrokes to the focused control, in the classic SendKeys syntax: plain characters,
// "{TAB}", "{ENTER}" or "~", "{ESC}", arrows, "{F1}".."{F12}", "{X n}" for n repeats, and "+" (Shift),
// "^" (Ctrl), "%" (Alt) before a key. Without wait the keys arrive after the current event handler
// returns, as queued keystrokes do; with wait they have been handled when the call returns.
void SendKeysViaShell(const QString& keys, bool wait);

// Starts an on-screen keyboard program of this system (onboard and its like) when one is installed;
// does nothing otherwise.
void ShowOnScreenKeyboard();

// Gives a form the keyboard rules of the program's data-entry windows: it sees keys before its
// controls, Enter and Down go to the next field, Up to the previous one, and the Enter key itself is
// swallowed so that no control acts on it. Ctrl+Enter in a multi-line box is a line break, as in a
// Windows multi-line text box. The rules belong to the form alone: a window it opens (a message box, a
// tool window, a combo box's list) keeps its own keys.
class FieldNavigation : public QObject {
public:
    // Installs itself on the form and every control the form has now or gets later.
    static FieldNavigation* install(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FieldNavigation(QWidget* form);
    void watch(QObject* object);
    // The key press is the form's to handle: sent to the focused control of the form's own window.
    bool ownsKey(QObject* watched) const;
    QWidget* form_;
};
