/*
 * Helpers that place windows and drive the keyboard for forms. Keys pass through them in one
 * chain: FieldNavigation filters a form's key presses, WindowsKeyCode maps each press to a Windows
 * code, and KeyToTab turns Enter, Down and Up into a Tab or Shift+Tab string. SendKeysViaShell
 * then parses that string into keystrokes with parseKeys and hands them to deliver, which sends
 * them to whatever has the focus. Each public function catches every exception, so a failure in
 * placement or key handling never reaches the form that called it.
 */
#include "common/placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

void PlaceForm(QWidget* form, const QString& vertical, const QString& horizontal) {
    try {
        if (!form || form->isMinimized() || form->isMaximized())
            return;
        QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        const QSize size = form->frameGeometry().size();
        // A 420 × 220 form on a 1920 × 1080 screen centres at left 750, top 430; with "우" its left
        // is 1500.
        const int top = vertical == QStringLiteral("TOP") ? 0 : (area.height() - size.height()) / 2;
        int left = (area.width() - size.width()) / 2;
        if (horizontal == QStringLiteral("좌"))
            left = 0;
        else if (horizontal == QStringLiteral("우"))
            left = area.width() - size.width();
        // The screen's own offset is added so a form on a second monitor lands on that monitor.
        form->move(area.left() + left, area.top() + top);
    } catch (...) {
    }
}

void CenterOver(QWidget* parent, QWidget* child) {
    try {
        if (!parent || !child)
            return;
        const QRect outer = parent->frameGeometry();
        const QSize size = child->frameGeometry().size();
        // A parent at (100, 50) sized 800 × 600 puts a 420 × 220 child at (290, 240); a child
        // larger than the parent starts left of or above it.
        child->move(outer.left() + (outer.width() - size.width()) / 2,
                    outer.top() + (outer.height() - size.height()) / 2);
    } catch (...) {
    }
}

qint16 WindowsKeyCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return KeyCode::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyCode::Enter;
    case Qt::Key_Escape: return KeyCode::Escape;
    case Qt::Key_Up: return KeyCode::Up;
    case Qt::Key_Down: return KeyCode::Down;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Space: return 32;
    default: break;
    }
    const int key = event.key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return qint16(key);  // Windows uses the ASCII codes of digits and capital letters
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return qint16(112 + (key - Qt::Key_F1));
    return 0;
}

void KeyToTab(qint16 keyCode) {
    try {
        switch (keyCode) {
        case KeyCode::Enter:
        // Not waited on, so the Tab arrives after the filter that called this has returned and has
        // already swallowed the Enter.
        case KeyCode::Down: SendKeysViaShell(QStringLiteral("{TAB}"), false); break;
        case KeyCode::Up: SendKeysViaShell(QStringLiteral("+{TAB}"), false); break;
        default: break;
        }
    } catch (...) {
    }
}

namespace {

struct Keystroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

int namedKey(const QString& name) {
    static const QHash<QString, int> keys{
        {QStringLiteral("TAB"), Qt::Key_Tab},        {QStringLiteral("ENTER"), Qt::Key_Return},
        {QStringLiteral("ESC"), Qt::Key_Escape},     {QStringLiteral("ESCAPE"), Qt::Key_Escape},
        {QStringLiteral("UP"), Qt::Key_Up},          {QStringLiteral("DOWN"), Qt::Key_Down},
        {QStringLiteral("LEFT"), Qt::Key_Left},      {QStringLiteral("RIGHT"), Qt::Key_Right},
        {QStringLiteral("HOME"), Qt::Key_Home},      {QStringLiteral("END"), Qt::Key_End},
        {QStringLiteral("BS"), Qt::Key_Backspace},   {QStringLiteral("BACKSPACE"), Qt::Key_Backspace},
        {QStringLiteral("BKSP"), Qt::Key_Backspace}, {QStringLiteral("DEL"), Qt::Key_Delete},
        {QStringLiteral("DELETE"), Qt::Key_Delete},  {QStringLiteral("INSERT"), Qt::Key_Insert},
        {QStringLiteral("INS"), Qt::Key_Insert},     {QStringLiteral("PGUP"), Qt::Key_PageUp},
        {QStringLiteral("PGDN"), Qt::Key_PageDown},  {QStringLiteral("SPACE"), Qt::Key_Space},
    };
    const QString upper = name.toUpper();
    if (keys.contains(upper))
        return keys.value(upper);
    if (upper.size() >= 2 && upper.front() == u'F') {
        bool ok = false;
        const int n = upper.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12)
            return Qt::Key_F1 + (n - 1);
    }
    return 0;
}

Keystroke characterKey(QChar c, Qt::KeyboardModifiers modifiers) {
    Keystroke stroke;
    stroke.modifiers = modifiers;
    const QChar upper = c.toUpper();
    // A non-ASCII character gets key 0 and is carried by its text alone; "+a" gives key A, Shift
    // and text "A".
    stroke.key = upper.unicode() < 0x80 ? upper.unicode() : 0;
    // With Ctrl or Alt held, the stroke carries no text, so no character is typed by it.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        stroke.text = (modifiers & Qt::ShiftModifier) ? QString(upper) : QString(c);
    return stroke;
}

// Parses the key string; an unknown key name ends the parse (the keys before it are still sent).
QList<Keystroke> parseKeys(const QString& keys) {
    QList<Keystroke> strokes;
    // Modifiers gather until the next key and are cleared after it: "^+a" is one stroke with Ctrl
    // and Shift, and in "^ab" only the a carries Ctrl.
    Qt::KeyboardModifiers pending;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == u'+') {
            pending |= Qt::ShiftModifier;
            continue;
        }
        if (c == u'^') {
            pending |= Qt::ControlModifier;
            continue;
        }
        if (c == u'%') {
            pending |= Qt::AltModifier;
            continue;
        }
        if (c == u'~') {
            strokes.append({Qt::Key_Return, pending, QStringLiteral("\r")});
        } else if (c == u'{') {
            // "{}}" and "{{}" name the braces themselves.
            qsizetype close = keys.indexOf(u'}', i + 2);
            if (close < 0)
                break;
            QString inside = keys.mid(i + 1, close - i - 1);
            i = close;
            int repeat = 1;
            // A trailing count splits off: "{TAB 3}" gives three Tabs, "{X 0}" none, and counts
            // above 1000 are cut to 1000.
            const qsizetype space = inside.lastIndexOf(u' ');
            if (space > 0) {
                bool ok = false;
                const int n = inside.mid(space + 1).toInt(&ok);
                if (ok && n >= 0) {
                    repeat = qMin(n, 1000);
                    inside.truncate(space);
                }
            }
            Keystroke stroke;
            if (inside.size() == 1) {
                stroke = characterKey(inside.front(), pending);
            } else {
                stroke.key = namedKey(inside);
                stroke.modifiers = pending;
                if (stroke.key == 0)
                    break;
                // Qt reports Shift+Tab as Backtab, which is the key its focus handling moves back
                // on.
                if (stroke.key == Qt::Key_Tab && (pending & Qt::ShiftModifier))
                    stroke.key = Qt::Key_Backtab;
            }
            for (int n = 0; n < repeat; ++n)
                strokes.append(stroke);
        } else {
            strokes.append(characterKey(c, pending));
        }
        pending = {};
    }
    return strokes;
}

void deliver(const QList<Keystroke>& strokes) {
    for (const Keystroke& stroke : strokes) {
        // Keystrokes go where the keyboard focus is when they arrive, as they do on Windows.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        // With no focus and no active window, the remaining strokes are dropped.
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
        QApplication::sendEvent(target, &press);
        // A Tab press moves the focus, so the release goes to the widget that has the focus now.
        if (QWidget* now = QApplication::focusWidget())
            target = now;
        QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
        QApplication::sendEvent(target, &release);
    }
}

}  // namespace

void SendKeysViaShell(const QString& keys, bool wait) {
    try {
        const QList<Keystroke> strokes = parseKeys(keys);
        if (strokes.isEmpty())
            return;
        // The queued lambda holds its own copy of the strokes, since the caller's string and this
        // call are gone when it runs.
        if (wait)
            deliver(strokes);
        else
            QTimer::singleShot(0, qApp, [strokes] { deliver(strokes); });
    } catch (...) {
    }
}

void ShowOnScreenKeyboard() {
    try {
        static const char* const programs[] = {"onboard", "florence", "matchbox-keyboard", "xvkbd",
                                               "squeekboard"};
        // The first program found on the search path, in this order, is started detached, so this
        // call never waits for it.
        for (const char* program : programs) {
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
            if (!path.isEmpty()) {
                QProcess::startDetached(path, {});
                return;
            }
        }
    } catch (...) {
    }
}

FieldNavigation* FieldNavigation::install(QWidget* form) {
    // Parented to the form, so it is deleted with the form; the private constructor leaves this
    // the only way to make one.
    return new FieldNavigation(form);
}

FieldNavigation::FieldNavigation(QWidget* form) : QObject(form), form_(form) {
    watch(form);
}

void FieldNavigation::watch(QObject* object) {
    // A window the form opens is a child of the form, but not one of its fields.
    if (object != form_ && static_cast<QWidget*>(object)->isWindow())
        return;
    // Every watched widget passes its ChildAdded events to this filter, which is how controls
    // created later get watched too.
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool FieldNavigation::ownsKey(QObject* watched) const {
    // Enter in a line edit inside a group box reaches the filter for the edit and, if ignored
    // there, again for the box and the form; only the edit's pass acts.
    QWidget* focus = QApplication::focusWidget();
    // A key reaches the form's filter once per widget it passes through; act on it only where it was sent.
    if (watched != (focus ? static_cast<QObject*>(focus) : form_))
        return false;
    // A child widget may have become a window after it was watched (a popup, a dialog made later).
    return static_cast<QWidget*>(watched)->window() == form_;
}

namespace {

// Ctrl+Enter in a multi-line box: the line break a Windows multi-line text box gives.
bool insertLineBreak(QObject* watched, const QKeyEvent& key) {
    if (!(key.modifiers() & Qt::ControlModifier) ||
        (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter))
        return false;
    // Only a QPlainTextEdit gets the line break; a read-only one falls through, so its Ctrl+Enter
    // moves to the next field as Enter does.
    auto* edit = qobject_cast<QPlainTextEdit*>(watched);
    if (!edit || edit->isReadOnly())
        return false;
    edit->insertPlainText(QStringLiteral("\n"));
    return true;
}

}  // namespace

bool FieldNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !ownsKey(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (insertLineBreak(watched, *key))
        return true;
    const qint16 code = WindowsKeyCode(*key);
    // Tab, Escape and all other keys get no action from KeyToTab, and the filter returns false for
    // them, so the control handles them as usual.
    KeyToTab(code);
    // A check box or button would move the focus on an arrow itself as well: one step, not two.
    if ((code == KeyCode::Up || code == KeyCode::Down) && qobject_cast<QAbstractButton*>(watched))
        return true;
    // Only Enter is swallowed: Down and Up on a control other than a button reach that control and
    // also queue the Tab.
    return code == KeyCode::Enter;
}
