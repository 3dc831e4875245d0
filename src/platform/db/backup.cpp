/*
 * Makes a consistent copy of a Jet file held in SQLite. It opens the source through openJet, takes
 * the raw sqlite3 handle from the Qt driver, and feeds it to SQLite's online backup API. The copy
 * is written into a uniquely named temporary file. The steps run in order: check the destination,
 * open the source, open the temporary file, step the backup with retries, finish, close, rename.
 * PartialCopy removes the temporary file on every exit unless keep() ran after the rename.
 */
#include "platform/db/backup.h"

#include "platform/db/backend.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

namespace platform::db {

namespace {

// The connection QSQLITE holds; Debian's driver and this program use the same system library, so the
// handle is one this library can drive.
sqlite3* handleOf(QSqlDatabase& db) {
    // The driver hands its connection wrapped in a QVariant. The type name is checked so a
    // different driver yields null rather than a misread pointer.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

QByteArray fileSystemName(const QString& path) {
#ifdef Q_OS_WIN
    return path.toUtf8();  // SQLite takes UTF-8 names on Windows
#else
    return QFile::encodeName(path);
#endif
}

RuntimeError backupError(const QString& destination, const QString& why) {
    return RuntimeError(QStringLiteral("백업 파일 '%1'을(를) 만들 수 없습니다. %2")
                            .arg(QDir::toNativeSeparators(destination), why));
}

// Closes the partial copy and removes it unless it was finished and renamed.
class PartialCopy {
public:
    explicit PartialCopy(QString path) : path_(std::move(path)) {}
    ~PartialCopy() {
        // The handle is closed before the files are removed, so the removal does not meet an open
        // database.
        close();
        if (!kept_) {
            QFile::remove(path_);
            // SQLite's rollback journal for the temporary file may also exist after an interrupted
            // copy.
            QFile::remove(path_ + QStringLiteral("-journal"));
        }
    }
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;

    const QString& path() const { return path_; }
    // A reference lets sqlite3_open_v2 write the new handle straight into db_, so the destructor
    // closes it even when opening fails.
    sqlite3*& handle() { return db_; }
    int close() {
        const int rc = db_ ? sqlite3_close(db_) : SQLITE_OK;
        db_ = nullptr;
        return rc;
    }
    void keep() { kept_ = true; }

private:
    QString path_;
    sqlite3* db_ = nullptr;
    bool kept_ = false;
};

}  // namespace

void backUpJetFile(const QString& source, const QString& destination) {
    // Checked before any work so an existing file stays untouched; QFile::rename below also
    // refuses to overwrite.
    if (QFileInfo::exists(destination))
        throw backupError(destination, QStringLiteral("같은 이름의 파일이 이미 있습니다."));
    const std::unique_ptr<Backend> opened = openJet(source);
    auto* qt = dynamic_cast<QtBackend*>(opened.get());
    sqlite3* from = qt ? handleOf(qt->db()) : nullptr;
    if (!from)
        throw backupError(destination, QStringLiteral("SQLite 연결을 얻을 수 없습니다."));

    // A random 128-bit id keeps two backups to the same destination from sharing a temporary file,
    // and the same folder keeps the final rename local.
    PartialCopy copy(destination + u'.' + QUuid::createUuid().toString(QUuid::Id128) +
                     QStringLiteral(".tmp"));
    if (sqlite3_open_v2(fileSystemName(copy.path()).constData(), &copy.handle(),
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A null handle after a failed open means SQLite could not allocate its connection object;
        // otherwise its own message is used.
        const QString why = copy.handle() ? QString::fromUtf8(sqlite3_errmsg(copy.handle()))
                                          : QStringLiteral("메모리가 부족합니다.");
        throw backupError(destination, why);
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", from, "main");
    if (!backup)
        throw backupError(destination, QString::fromUtf8(sqlite3_errmsg(copy.handle())));
    // Another program's write holds the file a while; wait for it as long as any statement would.
    const QDeadlineTimer deadline(kLockWaitSeconds * 1000);
    int rc = SQLITE_OK;
    for (;;) {
        // -1 copies every page in one step. Busy or locked results are retried every 50 ms until
        // the deadline has passed.
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || deadline.hasExpired())
            break;
        sqlite3_sleep(50);
    }
    // Finish runs on every path before any throw so the backup object is released; the step's rc
    // is what gets judged.
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw busyError(QSqlError(QString(), QString::fromUtf8(sqlite3_errstr(rc))));
    if (rc != SQLITE_DONE)
        throw backupError(destination, QString::fromUtf8(sqlite3_errmsg(copy.handle())));
    // The copy must be closed and complete before it is renamed into place.
    if (copy.close() != SQLITE_OK)
        throw backupError(destination, QStringLiteral("파일을 닫을 수 없습니다."));
    QFile written(copy.path());
    if (!written.rename(destination))
        throw backupError(destination, written.errorString());
    // Only now will the destructor leave the file, which by this point carries the destination
    // name.
    copy.keep();
}

}  // namespace platform::db
