/*
 * Converts between the settings screen's controls and the text form the stored settings hold,
 * choosing the conversion by the control's Qt type. SetTypingLimit keeps its limit as a dynamic
 * property that setEditText reads later, so a longer text set by the program widens the box
 * instead of being cut. Stored colours work the same way: SetStoredColour records the stored
 * number beside the shown RGB, and StoredColour gives that number back only while the palette
 * still shows that RGB.
 */
#include "settings/controls.h"

#include "platform/error.h"
#include "settings/windows_colour.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>

namespace {
// QPlainTextEdit holds bare LF line ends; each becomes CR LF, so "a\nb" is stored as "a\r\nb".
QString toStored(QString text) {
    return text.replace(u'\n', QStringLiteral("\r\n"));
}
// CR LF pairs go first, then any lone CR, so "a\r\nb\rc" becomes "a\nb\nc"; replacing lone CR
// first would turn each CR LF into two line ends.
QString toShown(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(u'\r', u'\n');
}

const char* const kTypingLimit = "typingLimit";

// With no limit property, toInt gives 0 and the max length is left alone. With a limit of 10 and a
// 14-character text, the max length becomes 14, so setText keeps all 14.
void setEditText(QLineEdit* edit, const QString& text) {
    const int limit = edit->property(kTypingLimit).toInt();
    if (limit > 0)
        edit->setMaxLength(std::max(limit, int(text.size())));
    edit->setText(text);
}

// QSpinBox clamps setValue to its range, so the bounds are widened first: 150 on a 0..99 box
// raises the maximum to 150.
void setNumber(QSpinBox* spin, int value) {
    if (value > spin->maximum())
        spin->setMaximum(value);
    if (value < spin->minimum())
        spin->setMinimum(value);
    spin->setValue(value);
}

// One property per role: the role's number is appended to the name.
QByteArray colourProperty(QPalette::ColorRole role) {
    return QByteArrayLiteral("storedColour") + QByteArray::number(int(role));
}
}  // namespace

QString ControlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return toStored(edit->toPlainText());
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* spin = qobject_cast<const QSpinBox*>(control))
        return QString::number(spin->value());
    // Goes through CheckValue, so a greyed box reports "2".
    if (qobject_cast<const QCheckBox*>(control))
        return QString::number(CheckValue(control));
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        setEditText(edit, text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(toShown(text));
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(text);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        setNumber(spin, text.toInt());
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setChecked(text == QStringLiteral("1"));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

int CheckValue(const QWidget* control) {
    auto* check = qobject_cast<const QCheckBox*>(control);
    if (!check)
        return 0;
    switch (check->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void SetCheckValue(QWidget* control, int value) {
    auto* check = qobject_cast<QCheckBox*>(control);
    if (!check)
        return;
    // An out-of-range value throws before the box is touched.
    if (value < 0 || value > 2)
        throw platform::RuntimeError(QStringLiteral("속성 값이 잘못되었습니다."), 380);
    // Only 2 switches tristate on; 0 or 1 leave the tristate setting as it was.
    if (value == 2)
        check->setTristate(true);
    check->setCheckState(value == 2 ? Qt::PartiallyChecked : value == 1 ? Qt::Checked : Qt::Unchecked);
}

void SetChecked(QWidget* control, bool checked) {
    if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setChecked(checked);
}

bool IsChecked(const QWidget* control) {
    auto* check = qobject_cast<const QCheckBox*>(control);
    return check && check->isChecked();
}

void SetTypingLimit(QLineEdit* edit, int characters) {
    edit->setProperty(kTypingLimit, characters);
    edit->setMaxLength(std::max(characters, int(edit->text().size())));
    // textEdited fires only for user edits, so the limit closes in as the person deletes: limit
    // 10, stored 14 characters, two deleted, max length becomes 12.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, characters] {
        edit->setMaxLength(std::max(characters, int(edit->text().size())));
    });
}

void SetStoredColour(QWidget* label, QPalette::ColorRole role, qint32 stored, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(role, colour);
    label->setPalette(palette);
    label->setProperty(colourProperty(role), QVariantList{stored, colour.rgb()});
}

qint32 StoredColour(const QWidget* label, QPalette::ColorRole role) {
    const QColor shown = label->palette().color(role);
    const QVariantList remembered = label->property(colourProperty(role)).toList();
    // If the palette colour was changed since, the RGB no longer matches and the number is derived
    // from the shown colour.
    if (remembered.size() == 2 && remembered[1].toUInt() == shown.rgb())
        return remembered[0].toInt();
    return WindowsColour(shown);
}
