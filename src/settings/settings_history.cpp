/*
 * Keeps earlier versions of a POS's settings in the 환경설정이력 table and reads them back for display.
 * EnsureHistoryTable creates the table with type words matching the connection's database kind.
 * KeepVersion stores a KeptVersion that VersionOf takes from the row about to be replaced, then
 * prunes old entries. KeepVersion needs the table to exist and does not create it. LoadHistory
 * lists a key's entries newest first and returns an empty list when the table is missing.
 */
#include "settings/settings_history.h"

#include "platform/db/connection.h"
#include "platform/ui/environment.h"
#include "settings/settings_text.h"

#include <QSysInfo>

QString HistoryTableStatement(platform::db::Kind kind) {
    // The file database keeps Jet's type words; a memo is LONGTEXT so that it keeps text affinity.
    const bool jet = kind == platform::db::Kind::Jet;
    return QStringLiteral(
               "Create Table 환경설정이력 (매장코드 %1(4) NOT NULL, POSID %1(2) NOT NULL, "
               "이력번호 %2 NOT NULL, 저장일시 DATETIME, 호스트명 %1(64), 설정내용 %3, "
               "Constraint PK_환경설정이력 Primary Key (매장코드, POSID, 이력번호))")
        .arg(jet ? QStringLiteral("TEXT") : QStringLiteral("NVARCHAR"),
             jet ? QStringLiteral("LONG") : QStringLiteral("INT"),
             jet ? QStringLiteral("LONGTEXT") : QStringLiteral("NVARCHAR(MAX)"));
}

void EnsureHistoryTable(platform::db::Connection& connection) {
    if (!connection.hasTable(kHistoryTable))
        connection.execute(HistoryTableStatement(connection.kind()));
}

KeptVersion VersionOf(const SettingsRow& row) {
    return {row.key(), SettingsLines(row, DerivedColumns::Include)};
}

void KeepVersion(platform::db::Connection& connection, const KeptVersion& replaced) {
    const SettingsKey& key = replaced.key;
    // Numbers run per store and POS. Max gives NULL when the key has no entries, which toInt reads
    // as 0, so the first entry is 1.
    const int number =
        connection
            .query(QStringLiteral("Select Max(이력번호) From 환경설정이력 Where 매장코드 = ? and POSID = ?"),
                   {key.storeCode, key.posId})
            .at(0, 0)
            .toInt() +
        1;
    const QDateTime now = platform::ui::now();
    const QString host = QSysInfo::machineHostName();
    const QString comment =
        QStringLiteral("매장코드 %1 · POSID %2 · %3 · %4")
            .arg(key.storeCode, key.posId, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), host);
    connection.execute(
        QStringLiteral("Insert Into 환경설정이력 (매장코드, POSID, 이력번호, 저장일시, 호스트명, 설정내용) "
                       "Values (?, ?, ?, ?, ?, ?)"),
        {key.storeCode, key.posId, number, now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), host,
         SettingsText(comment, replaced.lines)});
    // Keeps only the newest kHistoryKept numbers. If kHistoryKept were 20, saving entry 25 would
    // delete 1 to 5 and leave 6 to 25.
    connection.execute(
        QStringLiteral("Delete From 환경설정이력 Where 매장코드 = ? and POSID = ? and 이력번호 <= ?"),
        {key.storeCode, key.posId, number - kHistoryKept});
}

QList<HistoryEntry> LoadHistory(platform::db::Connection& connection, const SettingsKey& key) {
    if (!connection.hasTable(kHistoryTable))
        return {};
    const platform::db::Recordset rows =
        connection.query(QStringLiteral("Select 이력번호, 저장일시, 호스트명, 설정내용 From 환경설정이력 "
                                        "Where 매장코드 = ? and POSID = ? Order By 이력번호 Desc"),
                         {key.storeCode, key.posId});
    QList<HistoryEntry> entries;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant at = rows.at(row, 1);
        // Both branches give "yyyy-MM-dd HH:mm:ss", whether the driver returns a QDateTime or the
        // stored text.
        const QString savedAt = at.typeId() == QMetaType::QDateTime
                                    ? at.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                    : at.toString().replace(u'T', u' ');
        entries.append(
            {rows.at(row, 0).toInt(), savedAt, rows.at(row, 2).toString(), rows.at(row, 3).toString()});
    }
    return entries;
}
