#pragma once

#include "settings/settings_row.h"

#include <QMap>
#include <QString>
#include <QStringList>

class FrmPOS_식음환경설정;

// The settings as a text a person can read and a diff tool can compare: a first line naming the
// format, comment lines starting with "#", then one setting per line, "key TAB caption TAB value". The
// key is the column, or "기타옵션 <n>" for line n of the options text; the caption is what the screen
// calls it; the value is the stored text with "\" as "\\", TAB as "\t", CR as "\r", LF as "\n", and
// NULL as "\N". Export files and the saved versions of the history are this text, in UTF-8.

inline const QString kSettingsTextHeader = QStringLiteral("# 브렐포스 환경설정 1");

// The row as text. With derived columns, the columns no control shows (printer codes, constants) come
// last; without them only settings are written.
enum class DerivedColumns { Include, Leave };
QString SettingsText(const SettingsRow& row, const QString& comment, DerivedColumns derived);
// The same in two parts: the row's setting lines, and the text they make under a comment.
QString SettingsLines(const SettingsRow& row, DerivedColumns derived);
QString SettingsText(const QString& comment, const QString& lines);

// A settings text read back: the columns it holds, the options lines it holds, and the keys this
// program does not know.
struct SettingsFile {
    SettingsRow columns;
    QMap<int, QString> optionLines;
    QStringList unknownKeys;
    QStringList comments;  // the "#" lines after the first, without their "# "
};
// Throws platform::RuntimeError naming the line when the text is not a settings text.
SettingsFile ParseSettingsText(const QString& text);

// The screen's row with what the file holds put over it: columns it lacks and options lines it lacks
// keep the screen's values.
SettingsRow MergedOverScreen(const FrmPOS_식음환경설정& window, const SettingsFile& file);

// One setting that differs between two rows, as a person reads it.
struct SettingDifference {
    QString page;     // the tab caption of the page the setting is on
    QString caption;  // what the screen calls it
    QString first;    // its value in the first row
    QString second;   // and in the second
};
QList<SettingDifference> DifferingSettings(const SettingsRow& first, const SettingsRow& second);

// The options text's lines by number, each value as the reader takes it (after the first "=", trimmed).
QMap<int, QString> OptionLineValues(const QString& optionsText);
// The options text with the given lines' values replaced, keys as the format writes them.
QString WithOptionLines(const QString& optionsText, const QMap<int, QString>& values);
