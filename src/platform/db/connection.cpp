/*
 * Provides an ADO-style database layer. Connection parses the connection string and picks a
 * Backend: a Jet file, or SQL Server, with a live recording preferred. It then forwards each call
 * while tracking whether a transaction is open. Backends return Recordsets whose rows are read in
 * full; readValue converts each driver value to the type its ADO field type promises, or leaves it
 * as read. Transaction begins on construction and rolls back on destruction unless commit()
 * succeeded. Failures surface as RuntimeError carrying ADO error numbers or driver codes.
 */
#include "platform/db/connection.h"

#include "platform/db/backend.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

namespace platform::db {

namespace {

// The Korean texts of the ADO errors a caller can meet through this layer.
RuntimeError noCurrentRecord() {
    return RuntimeError(QStringLiteral("BOF나 EOF 중 하나가 True이거나 현재 레코드가 삭제되었습니다. "
                                       "요청한 작업에는 현재 레코드가 필요합니다."),
                        3021);
}
RuntimeError openError() {
    return RuntimeError(QStringLiteral("개체가 열려 있으면 작업이 허용되지 않습니다."), 3705);
}
RuntimeError badArgument() {
    return RuntimeError(QStringLiteral("인수가 잘못된 형식이거나, 허용 범위를 벗어났거나, 서로 충돌합니다."),
                        3001);
}

// Bool counts as an integer, so a true read into a numeric field becomes 1.
bool isIntegerType(int typeId) {
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

// Text is trimmed before parsing: " 12.5 " gives 12.5, "abc" gives nothing. Types other than
// numbers and strings give nothing.
std::optional<double> asNumber(const QVariant& v) {
    const int id = v.typeId();
    if (isIntegerType(id) || id == QMetaType::Double || id == QMetaType::Float)
        return v.toDouble();
    if (id == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// Returns raw unchanged unless it is a whole number within low to high. For example, 40000 read
// for adSmallInt keeps its original type.
QVariant asInteger(const QVariant& raw, qint64 low, qint64 high) {
    const int id = raw.typeId();
    std::optional<qint64> n;
    bool ok = false;
    if (isIntegerType(id) && id != QMetaType::ULongLong) {
        n = raw.toLongLong();
    } else if (id == QMetaType::ULongLong) {
        const qulonglong u = raw.toULongLong();
        // An unsigned value above the qint64 maximum leaves n empty. The real-number fallback then
        // rejects it as too large.
        if (u <= qulonglong(std::numeric_limits<qint64>::max()))
            n = qint64(u);
    } else if (id == QMetaType::QString) {
        const qint64 v = raw.toString().trimmed().toLongLong(&ok);
        if (ok)
            n = v;
    }
    if (!n) {
        // A whole number held as a real (or as real text) is still that number; a fraction is not.
        const auto d = asNumber(raw);
        // The 9.0e15 bound stays below 2^53, where doubles still hold every integer exactly. So
        // "3.0" becomes 3, while "3.5" stays as read.
        if (d && std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) < 9.0e15)
            n = qint64(*d);
    }
    if (!n || *n < low || *n > high)
        return raw;
    // adSmallInt, adUnsignedTinyInt and adInteger come back as int; only adBigInt comes back as
    // qint64.
    if (high <= std::numeric_limits<int>::max())
        return int(*n);
    return *n;
}

QVariant asDateTime(const QVariant& raw) {
    switch (raw.typeId()) {
    case QMetaType::QDateTime: return raw;
    case QMetaType::QDate: return QDateTime(raw.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString s = raw.toString().trimmed();
        // ISO text is tried first, then the three slash forms in order, stopping at the first that
        // parses; text matching none stays as read.
        QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
        for (const char* format : {"yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd HH:mm", "yyyy/MM/dd"}) {
            if (d.isValid())
                break;
            d = QDateTime::fromString(s, QLatin1String(format));
        }
        return d.isValid() ? QVariant(d) : raw;
    }
    default: {
        // Jet keeps a date as days since 30 December 1899, the time of day as the fraction.
        const auto days = asNumber(raw);
        if (!days || !std::isfinite(*days) || std::fabs(*days) > 3.0e6)
            return raw;
        // Whole days are counted from the base and the fraction becomes milliseconds: 1.5 is one
        // day and twelve hours after it. The 3.0e6-day bound keeps the product well inside qint64.
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(std::llround(*days * 86400000.0)));
    }
    }
}

}  // namespace

// ---- Recordset ----

Recordset::Recordset(QList<Field> fields, QList<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {
    // Short rows are padded with invalid values and long ones are cut, so every row has exactly
    // one cell per field.
    for (QVariantList& row : rows_)
        row.resize(fields_.size());
}

const Field& Recordset::field(int index) const {
    if (index < 0 || index >= fields_.size())
        throw itemNotFound();
    return fields_[index];
}

// Names are matched without letter case and the first match wins among duplicates; -1 means no
// such field.
int Recordset::fieldIndex(const QString& name) const {
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int Recordset::requireField(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw itemNotFound();
    return index;
}

// The row is checked first, so a bad row reports no current record even when the field is also
// bad.
QVariant Recordset::at(int row, int field) const {
    if (row < 0 || row >= rows_.size())
        throw noCurrentRecord();
    if (field < 0 || field >= fields_.size())
        throw itemNotFound();
    return rows_[row][field];
}

QVariant Recordset::at(int row, const QString& fieldName) const {
    return at(row, requireField(fieldName));
}

void Recordset::moveNext() {
    // Advancing when eof() already holds throws instead of moving further past the end.
    if (eof())
        throw noCurrentRecord();
    ++position_;
}

QVariant Recordset::value(int field) const {
    return at(int(position_), field);
}

QVariant Recordset::value(const QString& fieldName) const {
    // The name is resolved before the row, so an unknown name reports item not found even at the
    // end.
    const int index = requireField(fieldName);
    return at(int(position_), index);
}

// ---- shared pieces of the kinds ----

int Backend::executeEach(const QString& sql, const QList<QVariantList>& rows) {
    // Rows run one by one with the counts summed; an empty list runs nothing and returns 0.
    int changed = 0;
    for (const QVariantList& params : rows)
        changed += execute(sql, params);
    return changed;
}

void Backend::alterColumn(const QString&, const QString&, const QString&, const QString&) {
    // The base refuses, so only a kind that overrides this can change a column.
    throw RuntimeError(QStringLiteral("열 변경은 Jet 데이터베이스 파일에서만 할 수 있습니다."));
}

QtDatabase::QtDatabase(const QString& driver) {
    // The atomic counter gives distinct names even across threads. That matters because
    // addDatabase replaces any connection already under the same name.
    static std::atomic<quint64> counter{0};
    name_ = QStringLiteral("platform.db.%1").arg(++counter);
    db_ = QSqlDatabase::addDatabase(driver, name_);
}

QtDatabase::~QtDatabase() {
    db_.close();
    // Qt warns on removeDatabase while a QSqlDatabase copy still refers to the connection, so the
    // member is emptied first.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void QtBackend::begin() {
    // A refused transaction call becomes an error tagged with the engine behind the driver.
    if (!db().transaction())
        throw driverError(db().lastError(), engineOf(db().driver()));
}

void QtBackend::commit() {
    if (!db().commit())
        throw driverError(db().lastError(), engineOf(db().driver()));
}

void QtBackend::rollback() {
    if (!db().rollback())
        throw driverError(db().lastError(), engineOf(db().driver()));
}

// Splits "key=value;..." text. A value may be wrapped in {}, "" or '' so that it can hold ";".
// Example: "Pwd='it''s';X=1" gives Pwd = it's and X = 1, and "Ext={a;b}" gives the value "{a;b}"
// with the braces kept.
QList<Attribute> parseConnectionString(const QString& text) {
    QList<Attribute> attributes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        // Text without "=" before the next ";" is skipped: "abc;Key=v" yields only Key.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without "=" carries nothing.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        Attribute a;
        // Keys are trimmed; an empty key is dropped at the end of the loop.
        a.key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i].isSpace())
            ++i;
        const QChar open = i < n ? text[i] : QChar();
        if (open == u'{' || open == u'"' || open == u'\'') {
            const QChar close = open == u'{' ? QChar(u'}') : open;
            qsizetype j = i + 1;
            QString value;
            // An unclosed quote takes the value to the end of the text.
            while (j < n) {
                if (text[j] == close) {
                    if (j + 1 < n && text[j + 1] == close) {  // a doubled closer stands for itself
                        value += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += text[j++];
            }
            a.value = open == u'{' ? QStringLiteral("{%1}").arg(value) : value;
            i = j + 1;
            // Anything after the closing quote up to the next ";" is discarded.
            const qsizetype next = text.indexOf(u';', i);
            i = next < 0 ? n : next + 1;
        } else {
            // An unquoted value runs to the next ";" and is trimmed.
            const qsizetype end = semi < 0 ? n : semi;
            a.value = text.mid(i, end - i).trimmed();
            i = end + 1;
        }
        if (!a.key.isEmpty())
            attributes.append(a);
    }
    return attributes;
}

QString attributeValue(const QList<Attribute>& attributes, const QString& key) {
    // The first matching key wins; an absent key gives a null string, which callers test with
    // isEmpty.
    for (const Attribute& a : attributes) {
        if (a.key.compare(key, Qt::CaseInsensitive) == 0)
            return a.value;
    }
    return {};
}

namespace {

QString driverText(const QSqlError& error) {
    // The database's own text is preferred over the driver's.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.driverText().trimmed() : text;
}

}  // namespace

RuntimeError driverError(const QSqlError& error, DatabaseEngine engine) {
    QString text = driverText(error);
    if (text.isEmpty())
        text = QStringLiteral("데이터베이스 오류가 발생했습니다.");
    bool numeric = false;
    // A non-numeric native code yields number 0, but the raw code is still passed to fromEngine.
    const int number = error.nativeErrorCode().toInt(&numeric);
    RuntimeError failure(text, numeric ? number : 0);
    failure.fromEngine(engine, error.nativeErrorCode());
    return failure;
}

DatabaseEngine engineOf(const QSqlDriver* driver) {
    if (!driver)
        return DatabaseEngine::None;
    switch (driver->dbmsType()) {
    case QSqlDriver::SQLite: return DatabaseEngine::Sqlite;
    case QSqlDriver::MSSqlServer: return DatabaseEngine::SqlServer;
    default: return DatabaseEngine::None;
    }
}

RuntimeError busyError(const QSqlError& error) {
    // The kDatabaseBusyError number is what isBusy tests, and the driver's words are appended only
    // when there are some.
    QString text =
        QStringLiteral("데이터베이스를 다른 프로그램이 사용하고 있습니다. 잠시 후 다시 시도하세요.");
    const QString detail = driverText(error);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    return RuntimeError(text, kDatabaseBusyError);
}

bool isBusy(const RuntimeError& error) {
    return error.number() == kDatabaseBusyError;
}

QVariant boundValue(const QVariant& value) {
    // In Qt 6, a QVariant holding a null QString is not itself null. It is replaced with an empty
    // string so the driver binds text rather than NULL.
    if (!value.isNull() && value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

Recordset readRows(QSqlQuery& query, QList<Field> fields) {
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row.append(query.isNull(i) ? QVariant() : readValue(query.value(i), fields[i].type));
        rows.append(row);
    }
    // A failure partway through raises an error instead of returning the rows read so far.
    if (query.lastError().isValid())
        throw driverError(query.lastError(), engineOf(query.driver()));
    return Recordset(std::move(fields), std::move(rows));
}

QVariant readValue(const QVariant& raw, int adoType) {
    // Each case below returns raw unchanged when it cannot convert, so an odd value reaches the
    // caller rather than being lost.
    if (!raw.isValid() || raw.isNull())
        return {};
    using namespace ado;
    switch (adoType) {
    case adBoolean: {
        if (raw.typeId() == QMetaType::Bool)
            return raw;
        if (raw.typeId() == QMetaType::QString) {
            // Text "true" or "false" in any letter case is accepted; other text must be numeric,
            // where nonzero means true. "yes" stays as read.
            const QString t = raw.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        const auto d = asNumber(raw);
        return d ? QVariant(*d != 0.0) : raw;
    }
    case adSmallInt: return asInteger(raw, -32768, 32767);
    case adUnsignedTinyInt: return asInteger(raw, 0, 255);
    case adInteger: return asInteger(raw, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    case adBigInt:
        return asInteger(raw, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case adSingle: {
        const auto d = asNumber(raw);
        // The value is narrowed to float, so digits beyond single precision are lost.
        return d ? QVariant(float(*d)) : raw;
    }
    case adDouble:
    case adCurrency:
    case adNumeric: {
        const auto d = asNumber(raw);
        return d ? QVariant(*d) : raw;
    }
    case adDate:
    case adDBDate:
    case adDBTimeStamp: return asDateTime(raw);
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
    case adLongVarChar:
    case adLongVarWChar:
    case adGUID:
        // Byte arrays in text fields are passed through as bytes instead of being decoded.
        if (raw.typeId() == QMetaType::QByteArray)
            return raw;
        return raw.toString();
    default: return raw;
    }
}

QList<Field> tableRowsetFields() {
    // Backend::hasTable finds the TABLE_NAME column of this layout by name.
    return {{QStringLiteral("TABLE_CATALOG")},
            {QStringLiteral("TABLE_SCHEMA")},
            {QStringLiteral("TABLE_NAME")},
            {QStringLiteral("TABLE_TYPE")}};
}

QList<Field> columnRowsetFields() {
    return {{QStringLiteral("TABLE_CATALOG")},
            {QStringLiteral("TABLE_SCHEMA")},
            {QStringLiteral("TABLE_NAME")},
            {QStringLiteral("COLUMN_NAME")},
            {QStringLiteral("ORDINAL_POSITION"), ado::adUnsignedInt},
            {QStringLiteral("DATA_TYPE"), ado::adUnsignedSmallInt},
            {QStringLiteral("CHARACTER_MAXIMUM_LENGTH"), ado::adUnsignedInt},
            {QStringLiteral("IS_NULLABLE"), ado::adBoolean}};
}

// ---- Connection ----

Connection::Connection() = default;

Connection::~Connection() = default;

void Connection::setConnectionTimeout(int seconds) {
    // Zero is accepted; only negative values raise the 3001 argument error.
    if (seconds < 0)
        throw badArgument();
    connectionTimeout_ = seconds;
}

void Connection::setCommandTimeout(int seconds) {
    if (seconds < 0)
        throw badArgument();
    commandTimeout_ = seconds;
    // The value is stored for the next open and also handed to a backend that is already open.
    if (backend_)
        backend_->setCommandTimeout(seconds);
}

void Connection::open(const QString& connectionString) {
    // A second open without close() is refused with the 3705 error.
    if (backend_)
        throw openError();
    const QList<Attribute> attributes = parseConnectionString(connectionString);
    const QString provider = attributeValue(attributes, QStringLiteral("Provider"));
    const QString driver = attributeValue(attributes, QStringLiteral("Driver"));
    // Cleared before any backend is chosen, so a failed open cannot leave a stale transaction
    // flag.
    inTransaction_ = false;
    // A provider starting with MSDASQL falls through to the Driver branch; any other provider must
    // name Jet or ACE OLE DB, and the connection opens Data Source as a Jet file.
    if (!provider.isEmpty() && !provider.startsWith(QLatin1String("MSDASQL"), Qt::CaseInsensitive)) {
        if (!provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive) &&
            !provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive)) {
            throw RuntimeError(
                QStringLiteral("'%1' 공급자를 찾을 수 없습니다. 제대로 설치되지 않은 것 같습니다.")
                    .arg(provider),
                3706);
        }
        const QString source = attributeValue(attributes, QStringLiteral("Data Source"));
        if (source.isEmpty())
            throw RuntimeError(QStringLiteral("연결 문자열에 데이터베이스 파일(Data Source)이 없습니다."));
        backend_ = openJet(source);
    } else if (!driver.isEmpty()) {
        // A live recording takes the place of the server, so recorded sessions never reach
        // openSqlServer.
        std::unique_ptr<Backend> server = openRecording(connectionString);
        if (!server)
            server = openSqlServer(connectionString, connectionTimeout_, commandTimeout_);
        // SQL Server waits for a lock without end unless told otherwise, and a command time-out of 0
        // cannot bound it; shortening that time-out instead would cut off long statements.
        server->setUpSession(QStringLiteral("SET LOCK_TIMEOUT %1").arg(kLockWaitSeconds * 1000));
        // The backend is kept only after the session statement succeeds; if it throws, server is
        // destroyed and the connection stays closed.
        backend_ = std::move(server);
    } else {
        throw RuntimeError(QStringLiteral("연결 문자열에 공급자(Provider)나 드라이버(DRIVER)가 없습니다."));
    }
    // A backend's versions count from its own start, so a mark names the open it came from.
    static std::atomic<quint64> opens{0};
    // Set only after a successful open, and different for each open of any connection.
    openNumber_ = ++opens;
}

void Connection::close() {
    // The transaction flag is simply cleared; no commit or rollback is sent before the backend is
    // destroyed.
    backend_.reset();
    inTransaction_ = false;
}

bool Connection::isOpen() const {
    return backend_ != nullptr;
}

Kind Connection::kind() const {
    return backend_ ? backend_->kind() : Kind::None;
}

bool Connection::hasTable(const QString& name) {
    return opened().hasTable(name);
}

bool Backend::hasTable(const QString& name) {
    const Recordset all = tables();
    const int column = all.fieldIndex(QStringLiteral("TABLE_NAME"));
    return std::any_of(all.rows().begin(), all.rows().end(), [&](const QVariantList& row) {
        // Table names are matched without letter case.
        return row[column].toString().compare(name, Qt::CaseInsensitive) == 0;
    });
}

std::optional<ContentMark> Connection::contentMark() {
    const std::optional<quint64> version = opened().dataVersion();
    if (!version)
        return std::nullopt;
    // Pairing the version with the open number keeps marks from two opens apart even when their
    // version counts coincide.
    return ContentMark{openNumber_, *version};
}

Backend& Connection::opened() {
    // Every forwarding method goes through here, so a closed connection raises objectClosed before
    // any other check.
    if (!backend_)
        throw objectClosed();
    return *backend_;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    return opened().execute(sql, params);
}

int Connection::executeEach(const QString& sql, const QList<QVariantList>& rows) {
    return opened().executeEach(sql, rows);
}

Recordset Connection::query(const QString& sql, const QVariantList& params) {
    return opened().query(sql, params);
}

Recordset Connection::tables() {
    return opened().tables();
}

Recordset Connection::columns(const QString& catalog, const QString& schema, const QString& table) {
    return opened().columns(catalog, schema, table);
}

void Connection::beginTransaction() {
    Backend& backend = opened();
    // Transactions do not nest; a second begin is refused before the backend is called.
    if (inTransaction_)
        throw RuntimeError(QStringLiteral("트랜잭션이 이미 시작되었습니다."));
    backend.begin();
    // The flag is set only after the backend's begin succeeds.
    inTransaction_ = true;
}

void Connection::commit() {
    Backend& backend = opened();
    if (!inTransaction_)
        throw RuntimeError(QStringLiteral("커밋하거나 롤백할 트랜잭션이 없습니다."));
    backend.commit();
    // The flag is cleared only after the backend's commit succeeds, so after a failed commit
    // rollback() is still allowed.
    inTransaction_ = false;
}

void Connection::rollback() {
    Backend& backend = opened();
    if (!inTransaction_)
        throw RuntimeError(QStringLiteral("커밋하거나 롤백할 트랜잭션이 없습니다."));
    backend.rollback();
    inTransaction_ = false;
}

void Connection::alterJetColumn(const QString& table, const QString& column, const QString& type,
                                const QString& nullRule) {
    opened().alterColumn(table, column, type, nullRule);
}

// ---- Transaction ----

Transaction::Transaction(Connection& connection) : connection_(connection) {
    // Throws when the connection is closed or already in a transaction, so no Transaction exists
    // without a begin of its own.
    connection_.beginTransaction();
}

Transaction::~Transaction() {
    // Nothing is done after a successful commit(), or when the connection is no longer in a
    // transaction because it was closed or ended elsewhere.
    if (done_ || !connection_.inTransaction())
        return;
    try {
        // Errors are swallowed because a destructor must not throw while the stack may already be
        // unwinding.
        connection_.rollback();
    } catch (const RuntimeError&) {
        // Nothing is left to undo when the connection itself is gone.
    }
}

void Transaction::commit() {
    connection_.commit();
    // Set only after the commit succeeds; if the commit throws, the destructor still tries to roll
    // back.
    done_ = true;
}

}  // namespace platform::db
