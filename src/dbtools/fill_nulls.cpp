#include "dbtools/fill_nulls.h"

#include "common/trap.h"
#include "dbtools/compare.h"
#include "platform/db/connection.h"
#include "platform/db/identifiers.h"
#include "platform/error.h"

namespace {

const QString kProductTable = QStringLiteral("상품코드");

bool isTextType(int adoType) {
    using namespace platform::db::ado;
    switch (adoType) {
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar: return true;
    default: return false;
    }
}

bool isNumberType(int adoType) {
    using namespace platform::db::ado;
    switch (adoType) {
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDate:
    case adBSTR: return true;
    default: return false;
    }
}

// The text value of a column of 상품코드: its flags have their own neutral values.
QString productValue(const QString& column) {
    if (column == QStringLiteral("포인트적용여부"))
        return QStringLiteral("'1'");
    static const QStringList offFlags{QStringLiteral("중량저울상품"), QStringLiteral("테이블화면에표시"),
                                      QStringLiteral("일괄DC제외상품"), QStringLiteral("재고적용여부")};
    if (offFlags.contains(column))
        return QStringLiteral("'0'");
    return QStringLiteral("''");
}

// The neutral value of a column, as SQL text.
QString fillValue(const QString& table, const QString& column, int adoType) {
    if (isNumberType(adoType))
        return QStringLiteral("0");
    if (table == kProductTable)
        return productValue(column);
    return QStringLiteral("''");
}

}  // namespace

bool IsUntouchedByCleanUp(const QString& table) {
    return table == QLatin1String("POSID") || table == QStringLiteral("사원정산") ||
           table == QStringLiteral("개폐점");
}

QString FillNullStatement(const QString& table, const QString& column, int adoType, platform::db::Kind kind) {
    const QString value = fillValue(table, column, adoType);
    const bool jet = kind == platform::db::Kind::Jet;
    const QString t = jet ? platform::db::jetName(table) : platform::db::sqlServerName(table);
    const QString c = jet ? platform::db::jetBracketed(column) : platform::db::sqlServerBracketed(column);
    return QStringLiteral("Update ") + t + QStringLiteral(" set ") + c + QStringLiteral(" = ") + value +
           QStringLiteral(" Where ") + c + QStringLiteral(" IS NULL");
}

void FillNullColumns(platform::db::Connection& store, const QString& table) {
    Trap([&] {
        const platform::db::Kind kind = store.kind();
        const bool fileDatabase = kind == platform::db::Kind::Jet;
        // The structure alone: reading the rows to learn the types pulled whole sales tables into memory.
        const platform::db::Recordset columns =
            fileDatabase ? store.columns({}, {}, table) : store.columns({}, kStoreSchemaName, table);
        if (columns.isEmpty())
            throw fileDatabase
                ? platform::RuntimeError(
                      QStringLiteral("입력 테이블 또는 쿼리 '%1'을(를) 찾을 수 없습니다.").arg(table), 3078)
                : platform::RuntimeError(QStringLiteral("개체 이름 '%1'이(가) 유효하지 않습니다.").arg(table),
                                         208);
        for (int i = 0; i < columns.rowCount(); ++i) {
            const QString column = columns.at(i, QStringLiteral("COLUMN_NAME")).toString();
            const int type = columns.at(i, QStringLiteral("DATA_TYPE")).toInt();
            // Jet will not put the empty text into a column of another type and leaves the NULL; the
            // file database would store it as it is, a text in a number or yes/no column.
            if (fileDatabase && !isTextType(type) && fillValue(table, column, type) == QLatin1String("''"))
                continue;
            store.execute(FillNullStatement(table, column, type, kind));
        }
    });
}
