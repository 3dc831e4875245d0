#include "settings/extended_options.h"

#include "common/text_functions.h"
#include "platform/error.h"
#include "settings/controls.h"
#include "settings/page_table.h"
#include "settings/setting_values.h"
#include "settings/settings_window.h"

namespace {

// Everything after the first "=", or the whole line when it has none; keys are never looked at.
QString valueOf(const QString& element) {
    const qsizetype equals = element.indexOf(u'=');
    return TrimSpaces(equals < 0 ? element : element.mid(equals + 1));
}

// RF-tag buffets need a time, so an empty one falls back to the screen's initial time.
void keepBuffetTime(const FrmPOS_식음환경설정& window) {
    const QString name = QStringLiteral("뷔페가능시간");
    QWidget* buffet = window.control(name);
    if (buffet && ControlText(buffet).isEmpty())
        SetControlText(buffet, QString::fromUtf8(FindControl(name)->initial));
}

// Shows a line on a built page, checks it on one not built yet; false when it cannot be shown.
bool showLine(FrmPOS_식음환경설정& window, const StoredSetting& line, const QString& value, bool built) {
    if (!built)
        return CanShowStoredValue(line, value);
    try {
        ShowStoredValue(window.requireControl(line.controlName()), line.stored.read, value);
        return true;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

}  // namespace

QString OptionsText(const FrmPOS_식음환경설정& window) {
    QString text;
    text.reserve(4 * 1024);
    for (const StoredSetting& line : OptionLines()) {
        text += QString::fromUtf8(line.stored.key);
        text += StoredText(WrittenValue(window.requireControl(line.controlName()), line.stored.write));
        text += QLatin1StringView("\r\n");
    }
    return text;
}

void BuildExtendedOptions(FrmPOS_식음환경설정& window) {
    window.ExtendedOptionsText = OptionsText(window);
}

std::optional<QStringList> ExtendedOptionValues(const QVariant& storedText) {
    const QString text = storedText.isNull() ? QString() : storedText.toString();
    QStringList elements = text.split(QStringLiteral("\r\n"));
    if (elements.size() < 2)
        return std::nullopt;
    // Every line ends with CR LF, so what follows the last one is no line: read as one, it would clear
    // the text box of the line after a short text.
    if (elements.last().isEmpty())
        elements.removeLast();
    for (QString& element : elements)
        element = valueOf(element);
    return elements;
}

QStringList ApplyExtendedOptions(FrmPOS_식음환경설정& window, const QVariant& storedText,
                                 UnbuiltPages unbuilt, const PageDef* onlyPage) {
    const std::optional<QStringList> values = ExtendedOptionValues(storedText);
    if (!values)
        return {};
    QStringList unreadable;
    for (const StoredSetting& line : OptionLines()) {
        if (onlyPage && line.page != onlyPage)
            continue;
        const bool built = unbuilt == UnbuiltPages::Build || window.isBuilt(*line.page);
        const int number = line.stored.line;
        if (number <= values->size() && ConvertibleLineValue(line.stored.read, values->at(number - 1)) &&
            !showLine(window, line, values->at(number - 1), built))
            unreadable << OptionLineName(number);
        if (built && line.controlName() == QStringLiteral("뷔페가능시간"))
            keepBuffetTime(window);
    }
    return unreadable;
}

QString OptionLineName(int line) {
    for (const StoredSetting& setting : OptionLines())
        if (setting.stored.line == line) {
            QString key = QString::fromUtf8(setting.stored.key);
            key = TrimSpaces(key.left(key.indexOf(u'=')));
            return QStringLiteral("기타옵션 %1행 (%2)").arg(line).arg(key);
        }
    return QStringLiteral("기타옵션 %1행").arg(line);
}
