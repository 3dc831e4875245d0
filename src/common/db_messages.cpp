/*
 * Turns a database layer's RuntimeError into a DatabaseFault and, from that, a message for a
 * person. ClassifyDatabaseError checks for a busy error first, then for the layer's own
 * not-a-database number, then goes by engine: SQLite's single native code, or SQL Server's list of
 * numbers. PersonMessage puts Korean advice for the fault before the layer's own description. A
 * fault of None, or any busy error, keeps the description alone.
 */
#include "common/db_messages.h"

#include "platform/db/connection.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

using platform::DatabaseEngine;

constexpr int kNotADatabase = 3343;

// SQLite result codes (the low byte of an extended code names its family).
DatabaseFault sqliteFault(int code, const QString& text) {
    switch (code) {
    case 2067:  // SQLITE_CONSTRAINT_UNIQUE
    case 1555:  // SQLITE_CONSTRAINT_PRIMARYKEY
        return DatabaseFault::UniqueKey;
    default: break;
    }
    // Two exact extended codes are checked before the family. For example, 1555 & 0xff is 19
    // (constraint), and 2067 & 0xff is 19 too. Family 19 has no case here, so any other constraint
    // code gives None.
    switch (code & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return DatabaseFault::Busy;
    case 8:  // SQLITE_READONLY, the folder's too (SQLITE_READONLY_DIRECTORY)
        return DatabaseFault::ReadOnly;
    case 14:  // SQLITE_CANTOPEN
        return DatabaseFault::CannotOpen;
    case 13:  // SQLITE_FULL
        return DatabaseFault::DiskFull;
    case 10:  // SQLITE_IOERR
        return DatabaseFault::DiskIo;
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return DatabaseFault::Corrupt;
    case 1:  // SQLITE_ERROR: a missing table or column has no code of its own
        // The text decides only under family 1, and only for these English phrases; any other
        // error text there falls through to None.
        if (text.contains(QLatin1String("no such table")))
            return DatabaseFault::MissingTable;
        if (text.contains(QLatin1String("no such column")) ||
            text.contains(QLatin1String("has no column named")))
            return DatabaseFault::MissingColumn;
        break;
    default: break;
    }
    return DatabaseFault::None;
}

// SQL Server native error numbers; the driver may give one per diagnostic record.
DatabaseFault sqlServerFault(const QStringList& numbers) {
    static const struct {
        int number;
        DatabaseFault fault;
    } known[] = {
        {1222, DatabaseFault::Busy},        {1205, DatabaseFault::Busy},
        {2627, DatabaseFault::UniqueKey},   {2601, DatabaseFault::UniqueKey},
        {208, DatabaseFault::MissingTable}, {207, DatabaseFault::MissingColumn},
        {1105, DatabaseFault::DiskFull},    {9002, DatabaseFault::DiskFull},
        {3906, DatabaseFault::ReadOnly},    {823, DatabaseFault::Corrupt},
        {824, DatabaseFault::Corrupt},      {5172, DatabaseFault::Corrupt},
    };
    // The numbers are tried in the order given, and the first one found in the table decides. A
    // piece whose toInt fails reads as 0, which no entry has.
    for (const QString& number : numbers)
        for (const auto& entry : known)
            if (number.toInt() == entry.number)
                return entry.fault;
    return DatabaseFault::None;
}

// None gives the empty text, but PersonMessage returns before it would ask for it.
QString advice(DatabaseFault fault) {
    switch (fault) {
    case DatabaseFault::Busy:
        return QStringLiteral(
            "데이터베이스를 다른 프로그램이 사용하고 있습니다.\r\n"
            "포스 프로그램 등 이 데이터베이스를 쓰는 프로그램을 닫거나 잠시 후 다시 시도하세요.");
    case DatabaseFault::ReadOnly:
        return QStringLiteral(
            "데이터베이스 파일이나 그 폴더가 읽기 전용이라 저장할 수 없습니다.\r\n"
            "파일의 읽기 전용 속성과 폴더의 쓰기 권한을 확인한 뒤 다시 시도하세요.");
    case DatabaseFault::CannotOpen:
        return QStringLiteral(
            "데이터베이스 파일을 열거나 쓸 수 없습니다.\r\n"
            "파일이 있는지, 그 폴더(공유 폴더)에 쓰기 권한이 있는지 확인하세요.");
    case DatabaseFault::DiskFull:
        return QStringLiteral(
            "디스크 공간이 부족해 저장할 수 없습니다.\r\n"
            "필요 없는 파일을 지워 공간을 만든 뒤 다시 시도하세요. "
            "SQL Server라면 서버의 데이터베이스 공간을 늘려야 합니다.");
    case DatabaseFault::DiskIo:
        return QStringLiteral(
            "디스크에 읽거나 쓰는 중 오류가 났습니다.\r\n"
            "디스크 공간과 네트워크 연결(공유 폴더)을 확인한 뒤 다시 시도하세요.");
    case DatabaseFault::UniqueKey:
        return QStringLiteral(
            "같은 키의 자료가 이미 있어 저장할 수 없습니다.\r\n"
            "매장코드와 POS 번호처럼 자료를 구분하는 값이 다른 자료와 겹치지 않는지 확인하세요.");
    case DatabaseFault::MissingTable:
        return QStringLiteral(
            "데이터베이스에 필요한 테이블이 없습니다.\r\n"
            "DB 비교 버튼으로 최신 DB와 비교해 빠진 테이블을 만든 뒤 다시 시도하세요.");
    case DatabaseFault::MissingColumn:
        return QStringLiteral(
            "데이터베이스 테이블에 필요한 필드가 없습니다.\r\n"
            "DB 비교 버튼으로 최신 DB와 비교해 빠진 필드를 만든 뒤 다시 시도하세요.");
    case DatabaseFault::Corrupt:
        return QStringLiteral(
            "데이터베이스 파일이 손상되었거나 데이터베이스 파일이 아닙니다.\r\n"
            "백업해 둔 파일(브렐포스식음_날짜-시각.MDB)로 바꾸거나 관리자에게 복구를 맡기세요.");
    case DatabaseFault::None: break;
    }
    return QString();
}

}  // namespace

DatabaseFault ClassifyDatabaseError(const platform::RuntimeError& error) {
    // Busy is checked before the engine, so a busy error is Busy whatever its native code or
    // engine.
    if (platform::db::isBusy(error))
        return DatabaseFault::Busy;
    // The layer's own word for a file that is no database (Jet's number for it).
    if (error.engine() == DatabaseEngine::None && error.number() == kNotADatabase)
        return DatabaseFault::Corrupt;
    switch (error.engine()) {
    case DatabaseEngine::Sqlite: {
        bool numeric = false;
        // nativeCodes must be one whole number. An empty text or a text like "5 6" fails toInt and
        // gives None rather than a guess.
        const int code = error.nativeCodes().toInt(&numeric);
        return numeric ? sqliteFault(code, error.description()) : DatabaseFault::None;
    }
    case DatabaseEngine::SqlServer:
        // Every run of non-digits separates two numbers, and empty pieces are dropped. For
        // example, "2627; 3621" becomes "2627" and "3621".
        return sqlServerFault(
            error.nativeCodes().split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts));
    case DatabaseEngine::None: break;
    }
    return DatabaseFault::None;
}

QString PersonMessage(const platform::RuntimeError& error) {
    const DatabaseFault fault = ClassifyDatabaseError(error);
    // The busy error is already worded for a person by the database layer.
    if (fault == DatabaseFault::None || platform::db::isBusy(error))
        return error.description();
    // The advice comes first, then a blank line and the engine's description, so the original
    // words stay after the explanation.
    return advice(fault) + QStringLiteral("\r\n\r\n데이터베이스 메시지: ") + error.description();
}
