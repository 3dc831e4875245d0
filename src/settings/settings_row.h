#pragma once

#include "platform/db/connection.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <optional>

class FrmPOS_식음환경설정;
struct PageDef;

// This terminal's row of the table 환경설정 as a value: column → stored value (NULL as an invalid
// QVariant), the 85-line extended options text in its column 기타옵션 among them. The screen side moves it
// to and from the controls; the store side to and from the database and knows nothing of widgets.

inline const QString kOptionsColumn = QStringLiteral("기타옵션");

// A row's key: one row per store code and POS number.
struct SettingsKey {
    QString storeCode;
    QString posId;
    bool operator==(const SettingsKey&) const = default;
};

class SettingsRow {
public:
    // Sets a column, keeping the order columns were first set in.
    void set(const QString& column, const QVariant& value);
    bool contains(const QString& column) const { return values_.contains(column); }
    // An invalid QVariant for NULL and for a column the row does not have.
    QVariant value(const QString& column) const { return values_.value(column); }
    const QStringList& columns() const { return columns_; }

    QString options() const { return value(kOptionsColumn).toString(); }
    SettingsKey key() const;

private:
    QStringList columns_;
    QHash<QString, QVariant> values_;
};

// The columns the save fills although no control shows them: the printer codes and the constants.
const QStringList& ColumnsWithoutControl();

// The row the save writes from the screen: every column a control shows by its write rule, the columns
// written without a control, the printer codes of the model and the extended options text.
SettingsRow rowFromScreen(const FrmPOS_식음환경설정& window);
// Shows a stored row in the controls; pages not built yet show it when they are built. A column the row
// lacks or a value its read rule cannot show keeps its control as it was and the rest is shown all the
// same; returns the names of those settings.
QStringList applyRow(FrmPOS_식음환경설정& window, const SettingsRow& row);
// Shows the row's settings of one page, the page just built.
void showRowOnPage(FrmPOS_식음환경설정& window, const SettingsRow& row, const PageDef& page);
// What a person reads when applyRow could not show some settings.
QString UnreadableSettingsMessage(const QStringList& names);

// The screen's row made over for another POS of the store: its POS number, and the settings that belong
// to the terminal rather than the store (ports, their line settings, local printer names, the main-POS
// flag) as that POS has them, or as a fresh screen has them for a POS without a row.
SettingsRow CopiedForPos(const SettingsRow& screen, const QString& posId,
                         const std::optional<SettingsRow>& target);
// The columns and options lines CopiedForPos leaves to the terminal.
const QStringList& TerminalColumns();
const QList<int>& TerminalOptionLines();

// The stored row of a key; nullopt when there is none. Throws platform::RuntimeError.
std::optional<SettingsRow> loadRow(platform::db::Connection& connection, const SettingsKey& key);

// A key's row as read (nullopt: there was none), with the database's mark at the read. Its setting
// lines as the history would keep them (settings_history.h) may be made ahead of a save, when the
// screen is idle.
struct ReadRow {
    SettingsKey key;
    std::optional<SettingsRow> row;
    std::optional<platform::db::ContentMark> mark;
    QString versionLines;  // empty until made
};
ReadRow readRow(platform::db::Connection& connection, const SettingsKey& key);

// Replaces the row of oldKey, and any row already stored under the row's own key, by the row, keeping
// each replaced row as a version in the history table, in one transaction: a failure leaves both tables
// as they were. A replaced row is read again unless `known` holds it and the database is unchanged since
// it was read. Throws platform::RuntimeError.
void storeRow(platform::db::Connection& connection, const SettingsKey& oldKey, const SettingsRow& row,
              const ReadRow* known = nullptr);
