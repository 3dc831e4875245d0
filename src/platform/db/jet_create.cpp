#include "platform/db/jet_create.h"

#include "platform/error.h"

#include <QFile>

#include <sqlite3.h>

namespace platform::db {

void CreateJetFile(const QString& path) {
    if (QFile::exists(path))
        throw RuntimeError(QStringLiteral("'%1' 파일이 이미 있습니다.").arg(path), 3204);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // An empty SQLite file is not written until it holds something; ours open only with a header. A
    // table made and dropped again leaves the header and an empty schema.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN; CREATE TABLE brelud_new(x); DROP TABLE brelud_new; COMMIT;", nullptr,
                          nullptr, nullptr);
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        throw RuntimeError(QStringLiteral("'%1' 파일을 만들 수 없습니다. %2").arg(path, message), 3044);
    }
}

}  // namespace platform::db
