/*
 * Moves the settings row between the screen, the database and other terminals as a SettingsRow, a
 * map of column values that remembers the order in which columns were first set. rowFromScreen
 * builds a row from the StoredColumns table, the constant columns, the printer codes and the
 * options text. applyRow and showRowOnPage put a row back on the controls, holding it for pages
 * not yet built and listing what could not be shown. loadRow and readRow fetch the stored row,
 * readRow adding the connection's content mark. storeRow replaces the stored row inside one
 * transaction after keeping each replaced version in the history table, and CopiedForPos derives
 * another POS's row from the screen's row.
 */
#include "settings/settings_row.h"

#include "common/text_functions.h"
#include "devices/printer_codes.h"
#include "platform/db/connection.h"
#include "platform/error.h"
#include "settings/extended_options.h"
#include "settings/page_table.h"
#include "settings/setting_values.h"
#include "settings/settings_history.h"
#include "settings/settings_text.h"
#include "settings/settings_window.h"

#include <algorithm>
#include <vector>

namespace {

// Columns the save fills although no control shows them.
struct ConstantColumn {
    const char* column;
    const char* value;
};
// rowFromScreen writes these after the control columns, and ColumnsWithoutControl lists them; the
// empty value is stored as an empty text.
constexpr ConstantColumn kConstantColumns[] = {
    {"MSR2트랙시작코드", ";"},      {"MSR2트랙종료코드", "?"},  {"고객카드리더기포트", "NONE"},
    {"교통카드리더기포트", "NONE"}, {"고객카드시작위치", "1"},  {"고객카드길이", "16"},
    {"고객카드식별문자", ""},       {"키오스크세로타입2", "0"},
};

bool isSecondOfAPair(const StoredSetting& setting) {
    // A setting counts as second when its control name matches the second control of any exclusive
    // pair.
    return std::any_of(ExclusivePairs().begin(), ExclusivePairs().end(), [&](const ExclusivePair& pair) {
        return setting.controlName() == QString::fromUtf8(pair.second);
    });
}

// The columns in the order they are shown: of a pair of boxes that exclude each other the second comes
// last, so it wins when both are stored ticked.
const std::vector<StoredSetting>& columnsInShowingOrder() {
    // Built once on first use; stable_partition keeps the table order within both groups, so only
    // the second boxes move, and they move to the end.
    static const std::vector<StoredSetting> ordered = [] {
        std::vector<StoredSetting> columns(StoredColumns().begin(), StoredColumns().end());
        std::stable_partition(columns.begin(), columns.end(),
                              [](const StoredSetting& setting) { return !isSecondOfAPair(setting); });
        return columns;
    }();
    return ordered;
}

// Shows one column; false when it cannot.
bool showColumn(FrmPOS_식음환경설정& window, const StoredSetting& setting, const SettingsRow& row) {
    // A column the row lacks is reported as not shown, without touching the control.
    if (!row.contains(setting.column()))
        return false;
    try {
        // A missing control, or a value ShowStoredValue rejects, throws; the throw is turned into
        // false so the caller can list the column.
        ShowStoredValue(window.requireControl(setting.controlName()), setting.stored.read,
                        row.value(setting.column()));
        return true;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

// What a terminal keeps for itself: where its devices are plugged in, its local printers, whether it is
// the store's main POS.
constexpr const char* kTerminalColumns[] = {
    "POSID",          "프린터포트",         "프린터파라미터",   "스캐너포트1",    "스캐너파라미터1",
    "스캐너포트2",    "스캐너파라미터2",    "돈통포트",         "단말기연동포트", "진동벨포트",
    "계산서서버포트", "계산서서버파라미터", "영수증드라이버명", "메인포스로사용",
};
// 현금장비 포트 and 파라미터, CID포트 and 파라미터, 라벨프린터명.
const QList<int> kTerminalLines = {2, 3, 26, 28, 62};

// What a fresh screen writes for a setting.
QVariant designValue(const StoredSetting& setting) {
    // A check box gives 1 only when its initial text is exactly "1". CheckNumber writes that as an
    // integer and other rules write it as text, so "1" yields 1 or "1". Other controls give the
    // initial text, trimmed only under Trimmed.
    const QString initial = QString::fromUtf8(setting.control->initial);
    if (setting.control->kind == ControlKind::Check) {
        const int state = initial == QStringLiteral("1") ? 1 : 0;
        return setting.stored.write == WriteRule::CheckNumber ? QVariant(state)
                                                              : QVariant(QString::number(state));
    }
    return setting.stored.write == WriteRule::Trimmed ? TrimSpaces(initial) : initial;
}

const QString kDeleteRow = QStringLiteral("Delete From 환경설정 Where 매장코드 = ? and POSID = ?");

}  // namespace

void SettingsRow::set(const QString& column, const QVariant& value) {
    // A new column is appended to the order. Setting it again replaces the value but keeps its
    // first position, which fixes the column order of the insert.
    if (!values_.contains(column))
        columns_ << column;
    values_.insert(column, value);
}

SettingsKey SettingsRow::key() const {
    // Both parts go through StoredText, so a numeric store code is compared as its text.
    return {StoredText(value(QStringLiteral("매장코드"))), StoredText(value(QStringLiteral("POSID")))};
}

const QStringList& TerminalColumns() {
    static const QStringList columns = [] {
        QStringList names;
        for (const char* column : kTerminalColumns)
            names << QString::fromUtf8(column);
        return names;
    }();
    return columns;
}

const QList<int>& TerminalOptionLines() {
    return kTerminalLines;
}

SettingsRow CopiedForPos(const SettingsRow& screen, const QString& posId,
                         const std::optional<SettingsRow>& target) {
    // Terminal columns come from the target's stored row when there is one, otherwise from the
    // design values, so a POS without a row gets design-time device settings rather than the
    // screen's.
    SettingsRow copy = screen;
    for (const StoredSetting& setting : StoredColumns())
        if (TerminalColumns().contains(setting.column()))
            copy.set(setting.column(), target ? target->value(setting.column()) : designValue(setting));
    QMap<int, QString> lines;
    const QMap<int, QString> targetLines =
        target ? OptionLineValues(target->options()) : QMap<int, QString>();
    // Option line numbers count from 1, hence line - 1 into OptionLines(). A line missing from the
    // target's options becomes an empty text.
    for (const int line : kTerminalLines)
        lines.insert(line,
                     target ? targetLines.value(line) : designValue(OptionLines()[line - 1]).toString());
    copy.set(kOptionsColumn, WithOptionLines(screen.options(), lines));
    // Set last, so the given POS ID overrides the POSID copied from the target above.
    copy.set(QStringLiteral("POSID"), posId);
    return copy;
}

const QStringList& ColumnsWithoutControl() {
    static const QStringList columns = [] {
        QStringList names;
        for (const ConstantColumn& constant : kConstantColumns)
            names << QString::fromUtf8(constant.column);
        // The constant columns come first, then the printer code columns.
        return names + PrinterCodeColumns();
    }();
    return columns;
}

SettingsRow rowFromScreen(const FrmPOS_식음환경설정& window) {
    SettingsRow row;
    // Control columns are set first so that 프린터종류 and 핀 are in the row before FillPrinterCodes
    // reads them; the options text is set last.
    for (const StoredSetting& setting : StoredColumns())
        row.set(setting.column(),
                WrittenValue(window.requireControl(setting.controlName()), setting.stored.write));
    for (const ConstantColumn& constant : kConstantColumns)
        row.set(QString::fromUtf8(constant.column), QString::fromUtf8(constant.value));
    for (const auto& [column, code] : FillPrinterCodes(row.value(QStringLiteral("프린터종류")).toString(),
                                                       StoredText(row.value(QStringLiteral("핀")))))
        row.set(column, code);
    row.set(kOptionsColumn, OptionsText(window));
    return row;
}

QStringList applyRow(FrmPOS_식음환경설정& window, const SettingsRow& row) {
    // When any page is not built yet, the row is held so that showRowOnPage can show it once that
    // page is built.
    if (!std::all_of(SettingsPages().begin(), SettingsPages().end(),
                     [&](const PageDef& page) { return window.isBuilt(page); }))
        window.holdRow(row);
    QStringList unreadable;
    // On a built page the value is shown; on an unbuilt page it is only checked. A missing or
    // failing column goes into the list.
    for (const StoredSetting& setting : columnsInShowingOrder())
        if (!row.contains(setting.column()) ||
            !(window.isBuilt(*setting.page) ? showColumn(window, setting, row)
                                            : CanShowStoredValue(setting, row.value(setting.column()))))
            unreadable << setting.column();
    // A missing options column is listed itself; otherwise the option names that
    // ApplyExtendedOptions reports are added to the list.
    if (row.contains(kOptionsColumn))
        unreadable << ApplyExtendedOptions(window, row.value(kOptionsColumn), UnbuiltPages::Hold);
    else
        unreadable << kOptionsColumn;
    return unreadable;
}

void showRowOnPage(FrmPOS_식음환경설정& window, const SettingsRow& row, const PageDef& page) {
    // Only this page's columns and options are shown, and failures are not reported here.
    for (const StoredSetting& setting : columnsInShowingOrder())
        if (setting.page == &page && row.contains(setting.column()))
            showColumn(window, setting, row);
    if (row.contains(kOptionsColumn))
        ApplyExtendedOptions(window, row.value(kOptionsColumn), UnbuiltPages::Hold, &page);
}

QString UnreadableSettingsMessage(const QStringList& names) {
    return QStringLiteral("다음 설정을 읽을 수 없어 기본값으로 표시했습니다.\r\n\r\n") +
           names.join(QStringLiteral(", ")) +
           QStringLiteral("\r\n\r\n저장하면 이 설정들은 화면에 보이는 값으로 저장됩니다.");
}

std::optional<SettingsRow> loadRow(platform::db::Connection& connection, const SettingsKey& key) {
    const platform::db::Recordset found =
        connection.query(QStringLiteral("Select * From 환경설정 Where 매장코드 = ? and POSID = ?"),
                         {key.storeCode, key.posId});
    if (found.isEmpty())
        return std::nullopt;
    SettingsRow row;
    // Only the first record is read, with every field in recordset order; no record gives nullopt.
    for (int field = 0; field < found.fieldCount(); ++field)
        row.set(found.field(field).name, found.at(0, field));
    return row;
}

ReadRow readRow(platform::db::Connection& connection, const SettingsKey& key) {
    std::optional<SettingsRow> row = loadRow(connection, key);
    // The mark is taken after the query and versionLines starts empty, so storeRow derives the
    // version from the row itself.
    return {key, std::move(row), connection.contentMark(), {}};
}

namespace {

// The version of the row stored under a key now, nullopt when there is none; inside the writing
// transaction, so the mark compared is current.
std::optional<KeptVersion> storedVersion(platform::db::Connection& connection, const SettingsKey& key,
                                         const ReadRow* known) {
    // The earlier read is reused only for the same key and an unchanged content mark; otherwise
    // the stored row is read again. A known absent row gives nullopt without a query.
    if (known && known->key == key && known->mark && known->mark == connection.contentMark()) {
        if (!known->row)
            return std::nullopt;
        if (known->versionLines.isEmpty())
            return VersionOf(*known->row);
        return KeptVersion{known->row->key(), known->versionLines};
    }
    if (const std::optional<SettingsRow> row = loadRow(connection, key))
        return VersionOf(*row);
    return std::nullopt;
}

}  // namespace

void storeRow(platform::db::Connection& connection, const SettingsKey& oldKey, const SettingsRow& row,
              const ReadRow* known) {
    const SettingsKey newKey = row.key();
    QVariantList values;
    for (const QString& column : row.columns())
        values << row.value(column);
    QStringList marks;
    marks.fill(QStringLiteral("?"), row.columns().size());

    // The versions replaced, both deletes and the insert stand or fall together; the key values are
    // bound, so a quote in them names no other row.
    EnsureHistoryTable(connection);
    platform::db::Transaction transaction(connection);
    // When the key changed, for example POSID going from "01" to "02", the rows under both keys
    // are kept as versions and deleted, so the insert never meets an existing row under the new
    // key.
    QList<SettingsKey> replacedKeys{oldKey};
    if (newKey != oldKey)
        replacedKeys << newKey;
    // Read before anything is written: this transaction's own writes do not move the mark.
    QList<std::optional<KeptVersion>> replaced;
    for (const SettingsKey& key : replacedKeys)
        replaced << storedVersion(connection, key, known);
    for (qsizetype i = 0; i < replacedKeys.size(); ++i) {
        // Each replaced row is kept as a version before its delete; a key with no stored row is
        // only deleted.
        if (replaced[i])
            KeepVersion(connection, *replaced[i]);
        connection.execute(kDeleteRow, {replacedKeys[i].storeCode, replacedKeys[i].posId});
    }
    connection.execute(QStringLiteral("Insert Into 환경설정 (") + row.columns().join(QStringLiteral(", ")) +
                           QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) +
                           QStringLiteral(")"),
                       values);
    transaction.commit();
}
