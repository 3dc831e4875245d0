/*
 * Turns a settings row into the readable text format and back. SettingsLines writes the known
 * columns in StoredColumns order, then the numbered options lines taken from the options text,
 * then, if asked, the remaining columns, each as key, caption and escaped value; SettingsText puts
 * the header and "# " lines above them. ParseSettingsText reverses this, sorting each line into
 * columns, options lines or unknown keys, and MergedOverScreen lays a parsed file over the
 * screen's row. DifferingSettings compares two rows setting by setting, and OptionLineValues and
 * WithOptionLines read and rewrite the CRLF-separated options text by line number.
 */
#include "settings/settings_text.h"

#include "common/text_functions.h"
#include "platform/error.h"
#include "settings/page_table.h"
#include "settings/setting_values.h"
#include "settings/settings_window.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace {

const QString kLinePrefix = QStringLiteral("기타옵션 ");
const QString kCrLf = QStringLiteral("\r\n");

// Appends the value with its backslashes, tabs and line ends written as \\, \t, \r and \n.
void appendEscaped(QString& text, const QVariant& value) {
    // NULL becomes \N; a stored text "\N" is written as "\\N" because its backslash is doubled, so
    // the two stay apart.
    if (value.isNull() || !value.isValid()) {
        text += QStringLiteral("\\N");
        return;
    }
    const QString plain = StoredText(value);
    // from marks the start of the run not yet copied; runs are appended as slices, e.g. "a<TAB>b"
    // gives "a", then "\t", then "b".
    qsizetype from = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char* code = nullptr;
        switch (plain[i].unicode()) {
        case '\\': code = "\\\\"; break;
        case '\t': code = "\\t"; break;
        case '\r': code = "\\r"; break;
        case '\n': code = "\\n"; break;
        // An ordinary character stays in the pending run instead of being appended alone.
        default: continue;
        }
        text += QStringView(plain).sliced(from, i - from);
        text += QLatin1StringView(code);
        from = i + 1;
    }
    text += QStringView(plain).sliced(from);
}

// nullopt for a "\" before a letter the format does not use, or at the end.
std::optional<QVariant> unescaped(const QString& text) {
    // Only the exact text \N is NULL; "\N" inside a longer value is rejected by the switch below.
    if (text == QStringLiteral("\\N"))
        return QVariant();
    QString value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            value += text[i];
            continue;
        }
        // A lone backslash at the end cannot be read, and the caller reports it.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\': value += u'\\'; break;
        case 't': value += u'\t'; break;
        case 'r': value += u'\r'; break;
        case 'n': value += u'\n'; break;
        default: return std::nullopt;
        }
    }
    return QVariant(value);
}

QString ownCaption(const ControlDef& control) {
    return control.label ? TrimSpaces(QString::fromUtf8(control.label)) : QString::fromUtf8(control.name);
}

// What the screen calls a control: its caption, after that of the line it joins ("영수증 프린터 종류 ·
// 포트"), or its name where it has no caption.
QString captionOf(const PageDef& page, const ControlDef& control) {
    // A joined control takes the caption of the nearest control before it that is not joined; if
    // that one has no label, only its own caption is used.
    if (control.place != Place::Join)
        return ownCaption(control);
    const ControlDef* lead = nullptr;
    for (const ControlDef& row : page.controls) {
        // Compared by address, so control must be an element of page.controls itself.
        if (&row == &control)
            break;
        if (row.place != Place::Join)
            lead = &row;
    }
    return lead && lead->label ? ownCaption(*lead) + QStringLiteral(" · ") + ownCaption(control)
                               : ownCaption(control);
}

QString lineCaption(const StoredSetting& line) {
    const QString key = QString::fromUtf8(line.stored.key);
    // The caption is the key's text before "=", trimmed; a key without "=" gives indexOf -1, and
    // left(-1) keeps the whole key.
    return TrimSpaces(key.left(key.indexOf(u'=')));
}

const StoredSetting* columnSetting(const QString& column) {
    // Built on the first call; the map holds pointers into StoredColumns().
    static const QHash<QString, const StoredSetting*> byColumn = [] {
        QHash<QString, const StoredSetting*> settings;
        for (const StoredSetting& setting : StoredColumns())
            settings.insert(setting.column(), &setting);
        return settings;
    }();
    return byColumn.value(column);
}

const StoredSetting* lineSetting(int line) {
    const std::span<const StoredSetting> lines = OptionLines();
    // Line numbers start at 1; 0 or a number past the last known line gives nullptr.
    return line >= 1 && line <= int(lines.size()) ? &lines[line - 1] : nullptr;
}

// Each setting ends with LF alone; escaping keeps tabs and line ends out of the value, so a reader
// can split on them.
void appendSettingLine(QString& text, const QString& key, const QString& caption, const QVariant& value) {
    text += key;
    text += u'\t';
    text += caption;
    text += u'\t';
    appendEscaped(text, value);
    text += u'\n';
}

platform::RuntimeError notSettings(int lineNumber, const QString& why) {
    return platform::RuntimeError(
        QStringLiteral("환경설정 파일이 아닙니다. %1번째 줄: %2").arg(lineNumber).arg(why), 380);
}

// The options line number of a key "기타옵션 <n>"; 0 for any other key.
int lineOfKey(const QString& key) {
    // A number that is not a known options line also gives 0, so ParseSettingsText lists such a
    // key as unknown.
    if (!key.startsWith(kLinePrefix))
        return 0;
    bool number = false;
    const int line = key.mid(kLinePrefix.size()).toInt(&number);
    return number && lineSetting(line) ? line : 0;
}

}  // namespace

QString SettingsLines(const SettingsRow& row, DerivedColumns derived) {
    QString text;
    // A row's lines run to some 6,000 characters: grown once instead of a dozen times.
    text.reserve(8 * 1024);
    // Known columns come in StoredColumns order, whatever order the row set them in, and only
    // those the row has.
    for (const StoredSetting& setting : StoredColumns())
        if (row.contains(setting.column()))
            appendSettingLine(text, setting.column(), captionOf(*setting.page, *setting.control),
                              row.value(setting.column()));
    // Only lines that both appear in the text and are known options lines are written.
    if (row.contains(kOptionsColumn)) {
        const QMap<int, QString> values = OptionLineValues(row.options());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (const StoredSetting* line = lineSetting(it.key()))
                appendSettingLine(text, kLinePrefix + QString::number(it.key()), lineCaption(*line),
                                  it.value());
    }
    // Caption "-" marks a column that no control shows.
    if (derived == DerivedColumns::Include)
        for (const QString& column : row.columns())
            if (!columnSetting(column) && column != kOptionsColumn)
                appendSettingLine(text, column, QStringLiteral("-"), row.value(column));
    return text;
}

QString SettingsText(const QString& comment, const QString& lines) {
    QString text = kSettingsTextHeader + u'\n';
    // Empty comment lines are dropped.
    for (const QString& line : comment.split(u'\n', Qt::SkipEmptyParts))
        text += QStringLiteral("# ") + line + u'\n';
    return text + lines;
}

QString SettingsText(const SettingsRow& row, const QString& comment, DerivedColumns derived) {
    return SettingsText(comment, SettingsLines(row, derived));
}

SettingsFile ParseSettingsText(const QString& text) {
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // A leading byte order mark is removed before the header is compared.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    if (lines.isEmpty() || lines.first() != kSettingsTextHeader)
        throw notSettings(1, QStringLiteral("첫 줄이 \"%1\"이(가) 아닙니다.").arg(kSettingsTextHeader));
    SettingsFile file;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            file.comments << TrimSpaces(line.mid(1));
            continue;
        }
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3)
            throw notSettings(int(i) + 1, QStringLiteral("키, 이름, 값이 탭으로 나뉘어 있지 않습니다."));
        const std::optional<QVariant> value = unescaped(fields[2]);
        if (!value)
            throw notSettings(int(i) + 1, QStringLiteral("값의 \\ 표기를 읽을 수 없습니다."));
        // An options line key is tried first, then a known column or the options column, then a
        // column the save fills itself; anything else is listed as unknown.
        if (const int number = lineOfKey(fields[0]))
            file.optionLines.insert(number, StoredText(*value));
        else if (columnSetting(fields[0]) || fields[0] == QStringLiteral("기타옵션"))
            file.columns.set(fields[0], *value);
        else if (ColumnsWithoutControl().contains(fields[0]))
            file.columns.set(fields[0], *value);  // written by the save itself: kept, never shown
        else
            file.unknownKeys << fields[0];
    }
    return file;
}

SettingsRow MergedOverScreen(const FrmPOS_식음환경설정& window, const SettingsFile& file) {
    // Starting from the whole screen row lets every setting the file lacks keep the screen's
    // value.
    SettingsRow row = rowFromScreen(window);
    // Only columns with a control are taken; printer codes and constants from the file give way to
    // the screen's.
    for (const QString& column : file.columns.columns())
        if (columnSetting(column))
            row.set(column, file.columns.value(column));
    if (file.columns.contains(kOptionsColumn))
        row.set(kOptionsColumn, file.columns.value(kOptionsColumn));
    // Single lines are applied after the whole options text, so a file's line overrides the same
    // line in its options text.
    if (!file.optionLines.isEmpty())
        row.set(kOptionsColumn, WithOptionLines(row.options(), file.optionLines));
    return row;
}

QList<SettingDifference> DifferingSettings(const SettingsRow& first, const SettingsRow& second) {
    QList<SettingDifference> differ;
    for (const StoredSetting& setting : StoredColumns()) {
        const QString column = setting.column();
        // A setting missing from either row is skipped rather than reported.
        if (!first.contains(column) || !second.contains(column))
            continue;
        const QString a = StoredText(first.value(column));
        const QString b = StoredText(second.value(column));
        if (a != b)
            differ.append({QString::fromUtf8(setting.page->tabCaption),
                           captionOf(*setting.page, *setting.control), a, b});
    }
    if (first.contains(kOptionsColumn) && second.contains(kOptionsColumn)) {
        const QMap<int, QString> a = OptionLineValues(first.options());
        const QMap<int, QString> b = OptionLineValues(second.options());
        for (const StoredSetting& line : OptionLines()) {
            const int number = line.stored.line;
            if (a.contains(number) && b.contains(number) && a[number] != b[number])
                differ.append(
                    {QString::fromUtf8(line.page->tabCaption), lineCaption(line), a[number], b[number]});
        }
    }
    return differ;
}

QMap<int, QString> OptionLineValues(const QString& optionsText) {
    QStringList elements = optionsText.split(kCrLf);
    // A text with no CRLF at all, empty or one line, yields no lines.
    if (elements.size() < 2)
        return {};
    // A trailing CRLF leaves an empty last element, which is not a line.
    if (elements.last().isEmpty())
        elements.removeLast();
    QMap<int, QString> values;
    // Lines past the count of known options lines are ignored.
    for (qsizetype i = 0; i < elements.size() && i < qsizetype(OptionLines().size()); ++i) {
        const qsizetype equals = elements[i].indexOf(u'=');
        // The value is what follows the first "=", trimmed, e.g. "X= 5 " gives "5"; a line without
        // "=" is taken whole.
        values.insert(int(i) + 1, TrimSpaces(equals < 0 ? elements[i] : elements[i].mid(equals + 1)));
    }
    return values;
}

QString WithOptionLines(const QString& optionsText, const QMap<int, QString>& values) {
    QStringList elements = optionsText.split(kCrLf);
    // Dropped so that the join below ends with exactly one CRLF.
    if (!elements.isEmpty() && elements.last().isEmpty())
        elements.removeLast();
    for (const StoredSetting& line : OptionLines()) {
        const int number = line.stored.line;
        if (elements.size() < number)
            elements.resize(number);
        if (values.contains(number))
            elements[number - 1] = QString::fromUtf8(line.stored.key) + values[number];
    }
    return elements.join(kCrLf) + kCrLf;
}
