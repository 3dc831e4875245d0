/*
 * Converts between stored setting values and what a control shows, one branch per ReadRule or
 * WriteRule. ReadStoredValue does every stored-to-shown conversion. ShowStoredValue applies its
 * result to a live widget, and CanShowStoredValue only tests it for a page not yet built, so both
 * agree on what a value means. ConvertibleLineValue tests a line of text with the same converters,
 * and WrittenValue goes the other way when saving. A failed conversion surfaces as
 * platform::RuntimeError, which the two checking functions catch and turn into false.
 */
#include "settings/setting_values.h"

#include "common/conversions.h"
#include "common/text_functions.h"
#include "platform/error.h"
#include "settings/controls.h"
#include "settings/font_substitutes.h"
#include "settings/windows_colour.h"

#include <QLabel>
#include <QSpinBox>
#include <optional>

namespace {

QPalette::ColorRole colourRole(ReadRule rule) {
    return rule == ReadRule::Background ? QPalette::Window : QPalette::WindowText;
}

QPalette::ColorRole colourRole(WriteRule rule) {
    return rule == WriteRule::Background ? QPalette::Window : QPalette::WindowText;
}

QColor colourOf(qint32 value) {
    const std::optional<QColor> colour = FromWindowsColour(value);
    // FromWindowsColour gives nothing for a value it cannot map. That becomes the same
    // RuntimeError the other conversions throw, so the callers' catches handle it too.
    if (!colour)
        throw platform::RuntimeError(QStringLiteral("색상 값 %1은(는) 사용할 수 없습니다.").arg(value), 380);
    return *colour;
}

QString requireText(const QVariant& value) {
    // Only the rules that need a value call this. So NULL is an error for CheckState, Bold and the
    // colours, but an empty text for Text, Caption and FaceName.
    if (value.isNull() || !value.isValid())
        throw platform::invalidUseOfNull();
    return StoredText(value);
}

void setBold(QWidget* control, bool bold) {
    QFont font = control->font();
    font.setBold(bold);
    control->setFont(font);
}

}  // namespace

QString StoredText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    // Fifteen significant digits give the short form of most stored doubles: 0.1 stays "0.1",
    // where 17 digits would show 0.10000000000000001.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

ShownValue ReadStoredValue(ReadRule rule, const QVariant& value, bool numberBox) {
    ShownValue shown;
    switch (rule) {
    case ReadRule::Text:
        // A number box shows only a number: an empty or wordy text is no value it can hold.
        shown.text = numberBox ? QString::number(ToLong(StoredText(value))) : StoredText(value);
        break;
    case ReadRule::CheckState: shown.check = ToInteger(requireText(value)); break;
    case ReadRule::CheckStateOrClear:
        // NULL here means unticked instead of an error, which is all that separates this rule from
        // CheckState.
        shown.check = value.isNull() || !value.isValid() ? 0 : ToInteger(StoredText(value));
        break;
    // Compares text, so a double 1.0 ticks because StoredText makes it "1", while the text "1.0"
    // does not.
    case ReadRule::TickedIfOne: shown.check = StoredText(value) == QStringLiteral("1") ? 1 : 0; break;
    case ReadRule::TickedIfTwo: {
        bool number = false;
        const double copies = StoredText(value).toDouble(&number);
        // Reads the text as a number, so "2", "2.0" and a double 2.0 all tick. Anything else,
        // including a non-number, unticks.
        shown.check = number && copies == 2 ? 1 : 0;
        break;
    }
    case ReadRule::Caption:
    case ReadRule::FaceName: shown.text = StoredText(value); break;
    case ReadRule::Bold: shown.bold = ToBoolean(requireText(value)); break;
    case ReadRule::TextColour:
    case ReadRule::Background:
        shown.colour = ToLong(requireText(value));
        shown.shownColour = colourOf(shown.colour);
        break;
    }
    return shown;
}

bool CanShowStoredValue(const StoredSetting& setting, const QVariant& value) {
    const ReadRule rule = setting.stored.read;
    try {
        // The row's kind decides numberBox here, matching the QSpinBox test that ShowStoredValue
        // makes on a live widget, so both read Text values alike.
        const ShownValue shown = ReadStoredValue(rule, value, setting.control->kind == ControlKind::Number);
        // ReadStoredValue does not limit the check state. A stored "3" converts to 3, and only the
        // range test below turns it down.
        const bool checkRule = rule == ReadRule::CheckState || rule == ReadRule::CheckStateOrClear ||
                               rule == ReadRule::TickedIfOne || rule == ReadRule::TickedIfTwo;
        // A check box has three states and no more.
        return !checkRule || (shown.check >= 0 && shown.check <= 2);
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

void ShowStoredValue(QWidget* control, ReadRule rule, const QVariant& value) {
    const ShownValue shown = ReadStoredValue(rule, value, qobject_cast<QSpinBox*>(control) != nullptr);
    switch (rule) {
    case ReadRule::Text:
    case ReadRule::Caption: SetControlText(control, shown.text); return;
    case ReadRule::CheckState:
    case ReadRule::CheckStateOrClear:
    case ReadRule::TickedIfOne:
    case ReadRule::TickedIfTwo: SetCheckValue(control, shown.check); return;
    case ReadRule::FaceName:
        if (auto* label = qobject_cast<QLabel*>(control))
            ShowFaceName(label, shown.text);
        else
            SetControlText(control, shown.text);
        return;
    case ReadRule::Bold: setBold(control, shown.bold); return;
    case ReadRule::TextColour:
    case ReadRule::Background:
        SetStoredColour(control, colourRole(rule), shown.colour, shown.shownColour);
        return;
    }
}

bool ConvertibleLineValue(ReadRule rule, const QString& text) {
    try {
        switch (rule) {
        case ReadRule::CheckState:
        case ReadRule::CheckStateOrClear: ToInteger(text); return true;
        case ReadRule::Bold: ToBoolean(text); return true;
        case ReadRule::TextColour:
        // A colour line passes only if FromWindowsColour can map it, the same test colourOf makes
        // when reading.
        case ReadRule::Background: return FromWindowsColour(ToLong(text)).has_value();
        default: return true;
        }
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

QVariant WrittenValue(const QWidget* control, WriteRule rule) {
    switch (rule) {
    case WriteRule::Trimmed: return TrimSpaces(ControlText(control));
    case WriteRule::AsShown:
    case WriteRule::Caption: return ControlText(control);
    case WriteRule::TwoDigits: return FormatDigits(ControlText(control), 2);
    case WriteRule::CheckNumber: return CheckValue(control);
    case WriteRule::CheckDigit: return QString::number(CheckValue(control));
    case WriteRule::PinOrTwo: {
        const QString trimmed = TrimSpaces(ControlText(control));
        // A blank or all-space pin field is saved as the number 2; any other text is saved
        // trimmed.
        return trimmed.isEmpty() ? QVariant(2) : QVariant(trimmed);
    }
    case WriteRule::HeaderLines: {
        QString head = ControlText(control).remove(u'\t');
        // chop(2) removes the final two characters, the CR and LF the initial 헤드내용 ends with, so
        // the saved header has no trailing line break.
        if (head.endsWith(u'\n'))
            head.chop(2);
        return head;
    }
    // Ticked (1) saves 2 copies, which TickedIfTwo reads back as ticked. Unticked and the third
    // state both save 1.
    case WriteRule::CopiesOneOrTwo: return CheckValue(control) == 1 ? 2 : 1;
    case WriteRule::BoldWord:
        return control->font().bold() ? QStringLiteral("True") : QStringLiteral("False");
    case WriteRule::TextColour:
    case WriteRule::Background: return StoredColour(control, colourRole(rule));
    }
    return {};
}
