#include "dbtools/fill_nulls.h"

#include "common/trap.h"
#include "platform/db/connection.h"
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

}  // namespace

bool IsUntouchedByCleanUp(const QString& table) {
    return table == QLatin1String("POSID") || table == QStringLiteral("사원정산") ||
           table == QStringLiteral("개폐점");
}

QString FillNullStatement(const QString& table, const QString& column, int adoType) {
    QString value;
    if (isNumberType(adoType))
        value = QStringLiteral("0");
    else if (table == kProductTable)
        value = productValue(column);
    else
        value = QStringLiteral("''");
    return QStringLiteral("Update ") + table + QStringLiteral(" set [") + column + QStringLiteral("] = ") +
           value + QStringLiteral(" Where [") + column + QStringLiteral("] IS NULL");
}

void FillNullColumns(platform::db::Connection& store, const QString& table) {
    Trap([&] {
        // Read only for its columns and their types.
        const platform::db::Recordset columns = store.query(QStringLiteral("Select * From ") + table);
        const bool fileDatabase = store.kind() == platform::db::Kind::Jet;
        for (const platform::db::Field& field : columns.fields()) {
            const QString sql = FillNullStatement(table, field.name, field.type);
            // Jet will not put the empty text into a column of another type and leaves the NULL; the
            // file database would store it as it is, a text in a number or yes/no column.
            if (fileDatabase && !isTextType(field.type) && sql.contains(QLatin1String("] = ''")))
                continue;
            store.execute(sql);
        }
    });
}
