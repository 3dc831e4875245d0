// The schema upgrade's "ALTER TABLE … ALTER COLUMN" statements and the CREATE TABLE statement the
// column rebuild rewrites.
#include "harness.h"

#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <QRegularExpression>

using namespace platform::db;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 mode = input.byte();
    if (mode % 2 == 0) {
        const QString sql = fuzz::text(input.rest(), mode / 2);
        const std::optional<JetAlterColumn> alter = ParseJetAlterColumn(sql);
        if (!alter)
            return 0;
        FUZZ_CHECK(!alter->table.isEmpty() && !alter->column.isEmpty());
        FUZZ_CHECK(alter->nullRule.isEmpty() || alter->nullRule == u"NULL" || alter->nullRule == u"NOT NULL");
        // The type goes into the rebuilt CREATE statement as it stands: one word and at most one bracket
        // that cannot close the column's definition early.
        static const QRegularExpression typeShape(QStringLiteral(R"(^[A-Z0-9_]+(\([^)\s]*\))?$)"));
        FUZZ_CHECK(typeShape.match(alter->type).hasMatch());
        return 0;
    }
    // The table's statement, the column and the new type, separated by NUL bytes.
    const QList<QByteArray> parts = input.rest().toByteArray().split('\0');
    const QString createSql = fuzz::text(parts.value(0), mode / 2);
    const QString column = fuzz::text(parts.value(1), mode / 2);
    const QString type = fuzz::text(parts.value(2), mode / 2);
    const QString nullRule = mode & 2 ? QStringLiteral("NOT NULL") : QString();
    try {
        const QString columns = RedefinedJetColumns(QStringLiteral("t"), createSql, column, type, nullRule);
        FUZZ_CHECK(columns.contains(type.trimmed()));
    } catch (const platform::RuntimeError&) {
    }
    return 0;
}
