// The compare's reader of CREATE TABLE statements, against SQLite itself: whatever statement SQLite
// takes, the reader either leaves it to SQLite or lists exactly the columns SQLite lists, with the same
// names, declared types and NOT NULL.
#include "harness.h"

#include "platform/db/jet_structure.h"

#include <sqlite3.h>

using namespace platform::db;

namespace {

sqlite3* db = nullptr;

QString textAt(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // The rest of a CREATE TABLE statement of a table t, after one of the ways of naming it: nothing but
    // that one table is ever made (no second statement, no query run by CREATE ... AS).
    static const char* const heads[] = {"CREATE TABLE t (", "create table if not exists main.\"t\"(",
                                        "CREATE TABLE [t]\n  (\n"};
    QByteArray sql = heads[input.byte() % 3] + input.rest().toByteArray();
    if (sql.contains('\0'))
        return 0;
    sqlite3_exec(db, "DROP TABLE IF EXISTS t", nullptr, nullptr, nullptr);
    sqlite3_stmt* create = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &create, &tail) != SQLITE_OK || !create)
        return 0;
    const bool made = *tail == '\0' && sqlite3_step(create) == SQLITE_DONE;
    sqlite3_finalize(create);
    if (!made)
        return 0;

    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 't'", -1, &q,
                       nullptr);
    const bool found = sqlite3_step(q) == SQLITE_ROW;
    const QByteArray stored = found ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                                                 sqlite3_column_bytes(q, 0))
                                    : QByteArray();
    sqlite3_finalize(q);
    if (!found)
        return 0;
    const std::optional<QList<JetDeclaredColumn>> parsed = ParseJetCreateTable(stored);
    if (!parsed)
        return 0;

    QList<JetDeclaredColumn> expected;
    sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\" FROM pragma_table_info('t') ORDER BY cid", -1, &q,
                       nullptr);
    while (sqlite3_step(q) == SQLITE_ROW)
        expected.append({textAt(q, 0), textAt(q, 1), sqlite3_column_int(q, 2) != 0});
    sqlite3_finalize(q);

    FUZZ_CHECK(parsed->size() == expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(parsed->at(i).name == expected[i].name);
        FUZZ_CHECK(parsed->at(i).type == expected[i].type);
        FUZZ_CHECK(parsed->at(i).notNull == expected[i].notNull);
    }
    return 0;
}
