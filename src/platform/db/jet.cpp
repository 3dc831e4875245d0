// A Jet database file is a SQLite file here, its columns declared with Jet's type words.

#include "platform/db/backend.h"
#include "platform/db/jet_structure.h"
#include "platform/db/mdb_file.h"
#include "platform/db/sqlite_native.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace platform::db {

namespace {

struct JetType {
    int code;
    qint64 maxLength;
};

// The ado code of a declared type in Jet's words, or nothing for a word Jet does not have. The words
// themselves are known in one place, the structure layer's DAO table.
std::optional<JetType> jetType(const QString& declared) {
    using namespace ado;
    const std::optional<int> daoType = JetWordTypeOf(declared);
    if (!daoType)
        return std::nullopt;
    switch (*daoType) {
    case dao::dbText: return JetType{adVarWChar, DaoSizeOf(declared)};
    case dao::dbMemo: return JetType{adLongVarWChar, kJetMemoLength};
    case dao::dbBinary: return JetType{adVarBinary, DaoSizeOf(declared)};
    case dao::dbLong: return JetType{adInteger, -1};
    case dao::dbInteger: return JetType{adSmallInt, -1};
    case dao::dbByte: return JetType{adUnsignedTinyInt, -1};
    case dao::dbBoolean: return JetType{adBoolean, -1};
    case dao::dbCurrency: return JetType{adCurrency, -1};
    case dao::dbSingle: return JetType{adSingle, -1};
    case dao::dbDouble: return JetType{adDouble, -1};
    case dao::dbDate: return JetType{adDate, -1};
    case dao::dbLongBinary: return JetType{adLongVarBinary, -1};
    case dao::dbGUID: return JetType{adGUID, -1};
    case dao::dbDecimal: return JetType{adNumeric, -1};
    default: return std::nullopt;
    }
}

// A declared type that is no Jet word still has SQLite's affinity.
JetType affinityType(const QString& declared) {
    using namespace ado;
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("INT")))
        return {adInteger, -1};
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) ||
        d.contains(QLatin1String("TEXT")))
        return {adVarWChar, 255};
    if (d.isEmpty() || d.contains(QLatin1String("BLOB")))
        return {adLongVarBinary, -1};
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) ||
        d.contains(QLatin1String("DOUB")))
        return {adDouble, -1};
    return {adNumeric, -1};
}

// For a result column with no declared type: the storage class of its first value.
JetType storageType(int sqliteType) {
    switch (sqliteType) {
    case 1: return {ado::adInteger, -1};        // SQLITE_INTEGER
    case 2: return {ado::adDouble, -1};         // SQLITE_FLOAT
    case 4: return {ado::adLongVarBinary, -1};  // SQLITE_BLOB
    default: return {ado::adVarWChar, -1};
    }
}

QString quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

RuntimeError notFound(const QString& path) {
    return RuntimeError(QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(path), 3024);
}

RuntimeError notDatabase(const QString& path) {
    return RuntimeError(QStringLiteral("'%1' 파일은 인식할 수 없는 데이터베이스 형식입니다.").arg(path),
                        3343);
}

// ---- reading a CREATE TABLE statement, for the column rebuild ----

struct Token {
    QString text;
    bool bare = false;  // an unquoted word
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c.unicode() > 0x7f;
}

// Where a quoted piece starting at i ends (one past its closing character).
qsizetype skipQuoted(const QString& s, qsizetype i) {
    const QChar open = s[i];
    const QChar close = open == u'[' ? QChar(u']') : open;
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] == close) {
            if (close != u']' && j + 1 < s.size() && s[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return j;
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'' || c == u'`' || c == u'[';
}

QList<Token> tokenize(const QString& s) {
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
            const qsizetype end = s.indexOf(u'\n', i);
            i = end < 0 ? s.size() : end + 1;
        } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? s.size() : end + 2;
        } else if (isQuote(c)) {
            const qsizetype end = skipQuoted(s, i);
            tokens.append({s.mid(i, end - i), false});
            i = end;
        } else if (c == u'(') {
            // A parenthesised group stays one token: a type's size, a default, a check.
            qsizetype depth = 0;
            qsizetype j = i;
            while (j < s.size()) {
                if (isQuote(s[j])) {
                    j = skipQuoted(s, j);
                    continue;
                }
                if (s[j] == u'(')
                    ++depth;
                else if (s[j] == u')' && --depth == 0)
                    break;
                ++j;
            }
            tokens.append({s.mid(i, j + 1 - i), false});
            i = j + 1;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < s.size() && isWordChar(s[j]))
                ++j;
            tokens.append({s.mid(i, j - i), true});
            i = j;
        } else {
            tokens.append({QString(c), false});
            ++i;
        }
    }
    return tokens;
}

QString unquoted(const QString& token) {
    if (token.isEmpty() || !isQuote(token[0]))
        return token;
    const QChar close = token[0] == u'[' ? QChar(u']') : token[0];
    QString inner = token.mid(1, token.size() - 2);
    if (close != u']')
        inner.replace(QString(2, close), QString(close));
    return inner;
}

bool isKeyword(const Token& t, std::initializer_list<const char*> words) {
    if (!t.bare)
        return false;
    for (const char* w : words) {
        if (t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

struct TableDefinition {
    QString head;  // up to and including "("
    QStringList items;
    QString tail;  // from the closing ")"
};

std::optional<TableDefinition> splitDefinition(const QString& sql) {
    qsizetype i = 0;
    qsizetype open = -1;
    qsizetype depth = 0;
    TableDefinition def;
    qsizetype itemStart = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (isQuote(c)) {
            i = skipQuoted(sql, i);
            continue;
        }
        if (c == u'(') {
            if (++depth == 1 && open < 0) {
                open = i;
                itemStart = i + 1;
            }
        } else if (c == u')') {
            if (--depth == 0 && open >= 0) {
                def.items.append(sql.mid(itemStart, i - itemStart).trimmed());
                def.head = sql.left(open + 1);
                def.tail = sql.mid(i);
                return def;
            }
        } else if (c == u',' && depth == 1 && open >= 0) {
            def.items.append(sql.mid(itemStart, i - itemStart).trimmed());
            itemStart = i + 1;
        }
        ++i;
    }
    return std::nullopt;
}

// The column definition with a new type and, when given, a new null rule; the column's other
// constraints (key, default, collation) stay.
QString redefineColumn(const QList<Token>& tokens, const QString& type, const QString& nullRule) {
    static const std::initializer_list<const char*> constraintWords = {
        "CONSTRAINT", "PRIMARY", "NOT",        "NULL",      "UNIQUE", "CHECK",
        "DEFAULT",    "COLLATE", "REFERENCES", "GENERATED", "AS"};
    qsizetype k = 1;
    while (k < tokens.size() && tokens[k].bare && !isKeyword(tokens[k], constraintWords))
        ++k;
    if (k > 1 && k < tokens.size() && tokens[k].text.startsWith(u'('))
        ++k;
    QStringList kept;
    for (qsizetype j = k; j < tokens.size(); ++j) {
        if (!nullRule.isEmpty()) {
            const bool afterDefault = j > k && isKeyword(tokens[j - 1], {"DEFAULT"});
            if (isKeyword(tokens[j], {"NOT"}) && j + 1 < tokens.size() &&
                isKeyword(tokens[j + 1], {"NULL"})) {
                ++j;
                continue;
            }
            if (isKeyword(tokens[j], {"NULL"}) && !afterDefault)
                continue;
        }
        kept.append(tokens[j].text);
    }
    QString item = tokens[0].text + u' ' + type;
    if (!kept.isEmpty())
        item += u' ' + kept.join(u' ');
    if (!nullRule.isEmpty())
        item += u' ' + nullRule;
    return item;
}

class JetBackend final : public QtBackend {
public:
    JetBackend() : QtBackend(QStringLiteral("QSQLITE")) {}

    Kind kind() const override { return Kind::Jet; }

    // SQLite has no limit on how long a statement runs; the lock wait is bounded at open.
    void setCommandTimeout(int) override {}

    int execute(const QString& sql, const QVariantList& params) override {
        // Qt's driver names every "?" and SQLite then looks each name up: a settings row's 159 values
        // cost more to bind than to store.
        if (const std::optional<int> changed = executeEachNative(sqliteHandle(*this), sql, {params}))
            return *changed;
        QSqlQuery q = run(sql, params);
        return std::max(q.numRowsAffected(), 0);
    }

    int executeEach(const QString& sql, const QList<QVariantList>& rows) override {
        // Qt's driver spends more on binding a value than SQLite on storing it.
        if (const std::optional<int> changed = executeEachNative(sqliteHandle(*this), sql, rows))
            return *changed;
        return Backend::executeEach(sql, rows);
    }

    Recordset query(const QString& sql, const QVariantList& params) override {
        QSqlQuery q = run(sql, params);
        const QSqlRecord record = q.record();
        const QList<QByteArrayView> declared = DeclaredTypes(q).value_or(QList<QByteArrayView>());
        QList<Field> fields;
        fields.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField f = record.field(i);
            const QByteArrayView word = i < declared.size() ? declared[i] : QByteArrayView();
            const JetType t = word.isEmpty() ? storageType(f.typeID()) : typeOfWord(word);
            fields.append({f.name(), t.code, t.maxLength});
        }
        return readRows(q, std::move(fields));
    }

    Recordset tables() override {
        QList<QVariantList> rows;
        QSqlQuery q =
            run(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view')"));
        auto row = [](const QString& name, const QString& type) {
            return QVariantList{QVariant(), QVariant(), name, type};
        };
        rows.append(row(QStringLiteral("sqlite_master"), QStringLiteral("SYSTEM TABLE")));
        while (q.next()) {
            const QString name = q.value(1).toString();
            QString type = QStringLiteral("TABLE");
            if (q.value(0).toString() == QLatin1String("view"))
                type = QStringLiteral("VIEW");
            else if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                type = QStringLiteral("SYSTEM TABLE");
            rows.append(row(name, type));
        }
        // The provider's order: by type, then by name without regard to case.
        std::stable_sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
            const int byType = a[3].toString().compare(b[3].toString());
            if (byType != 0)
                return byType < 0;
            return a[2].toString().compare(b[2].toString(), Qt::CaseInsensitive) < 0;
        });
        return Recordset(tableRowsetFields(), rows);
    }

    // SQLite's own match of a name, which ignores the case of ASCII letters only, as its statements do;
    // listing every table to find one costs a save a twentieth of its time.
    bool hasTable(const QString& name) override {
        if (name.compare(QLatin1String("sqlite_master"), Qt::CaseInsensitive) == 0)
            return true;
        QSqlQuery q = run(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND "
                                         "name = ? COLLATE NOCASE"),
                          {name});
        return q.next();
    }

    Recordset columns(const QString& catalog, const QString& schema, const QString& table) override {
        QList<QVariantList> rows;
        if (!catalog.isEmpty() || !schema.isEmpty())  // a Jet file has neither
            return Recordset(columnRowsetFields(), rows);
        const Recordset all = tables();
        for (const QVariantList& t : all.rows()) {
            const QString name = t[2].toString();
            if (!table.isEmpty() && name.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            QSqlQuery q =
                run(QStringLiteral("SELECT cid, name, type, \"notnull\", pk FROM pragma_table_info(?) "
                                   "ORDER BY cid"),
                    {name});
            while (q.next()) {
                const QString declaredType = q.value(2).toString();
                const JetType type = jetType(declaredType).value_or(affinityType(declaredType));
                const bool nullable = q.value(3).toInt() == 0 && q.value(4).toInt() == 0;
                rows.append({QVariant(), QVariant(), name, q.value(1).toString(), q.value(0).toInt() + 1,
                             type.code, type.maxLength < 0 ? QVariant() : QVariant(type.maxLength),
                             nullable});
            }
        }
        return Recordset(columnRowsetFields(), rows);
    }

    // Not the driver's BEGIN, which is deferred: a deferred transaction takes the write lock at its first
    // write and can then fail half-way on a lock it could have asked for first.
    void begin() override {
        run(QStringLiteral("BEGIN IMMEDIATE"));
        inTransaction_ = true;
    }
    void commit() override {
        run(QStringLiteral("COMMIT"));
        inTransaction_ = false;
    }
    void rollback() override {
        inTransaction_ = false;
        run(QStringLiteral("ROLLBACK"));
    }

    void alterColumn(const QString& table, const QString& column, const QString& type,
                     const QString& nullRule) override;

    std::optional<quint64> dataVersion() override { return platform::db::dataVersion(sqliteHandle(*this)); }

    QSqlQuery run(const QString& sql, const QVariantList& params = {}) {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw sqliteError(q.lastError());
        for (const QVariant& p : params)
            q.addBindValue(boundValue(p));
        if (!q.exec())
            throw sqliteError(q.lastError());
        return q;
    }

private:
    void rebuildColumn(const QString& table, const QString& column, const QString& type,
                       const QString& nullRule);

    // A file declares its columns with a handful of words; each is parsed once.
    JetType typeOfWord(QByteArrayView word) {
        const QByteArray key = word.toByteArray();
        auto known = wordTypes_.constFind(key);
        if (known == wordTypes_.constEnd()) {
            const QString declared = QString::fromUtf8(key);
            known = wordTypes_.insert(key, jetType(declared).value_or(affinityType(declared)));
        }
        return *known;
    }

    QHash<QByteArray, JetType> wordTypes_;
    bool inTransaction_ = false;
};

void JetBackend::alterColumn(const QString& table, const QString& column, const QString& type,
                             const QString& nullRuleText) {
    const QString nullRule = nullRuleText.simplified().toUpper();
    if (!nullRule.isEmpty() && nullRule != QLatin1String("NULL") && nullRule != QLatin1String("NOT NULL"))
        throw RuntimeError(QStringLiteral("'%1'은(는) 올바른 NULL 규칙이 아닙니다.").arg(nullRuleText));
    if (type.trimmed().isEmpty())
        throw RuntimeError(QStringLiteral("'%1' 필드의 새 형식이 없습니다.").arg(column));
    if (inTransaction_) {
        rebuildColumn(table, column, type, nullRule);
        return;
    }
    // The write lock first, before the definition is read: the rebuild then cannot meet another
    // program's lock half-way, nor a definition changed since it was read.
    begin();
    try {
        rebuildColumn(table, column, type, nullRule);
        commit();
    } catch (const RuntimeError&) {
        try {
            rollback();
        } catch (const RuntimeError&) {
            // The first failure is the one to report.
        }
        throw;
    }
}

void JetBackend::rebuildColumn(const QString& table, const QString& column, const QString& type,
                               const QString& nullRule) {
    QString name;
    QString createSql;
    {
        QSqlQuery q = run(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
        while (q.next()) {
            if (q.value(0).toString().compare(table, Qt::CaseInsensitive) == 0) {
                name = q.value(0).toString();
                createSql = q.value(1).toString();
                break;
            }
        }
    }
    if (name.isEmpty())
        throw RuntimeError(QStringLiteral("'%1' 테이블을 찾을 수 없습니다.").arg(table), 3078);
    const QString columns = RedefinedJetColumns(name, createSql, column, type, nullRule);

    const QString temporary = QStringLiteral("brelud_rebuild_") + QUuid::createUuid().toString(QUuid::Id128);
    QStringList dependents;  // indexes and triggers go with the old table and are made again
    {
        QSqlQuery q = run(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN "
                                         "('index', 'trigger') AND sql IS NOT NULL"),
                          {name});
        while (q.next())
            dependents.append(q.value(0).toString());
    }

    // Without the legacy rename, SQLite would check views that name the table while it is away.
    QSqlQuery legacy = run(QStringLiteral("PRAGMA legacy_alter_table"));
    const bool wasLegacy = legacy.next() && legacy.value(0).toInt() != 0;
    legacy = QSqlQuery();
    run(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    run(QStringLiteral("SAVEPOINT brelud_alter_column"));
    try {
        run(QStringLiteral("CREATE TABLE ") + quoted(temporary) + QStringLiteral(" (") + columns);
        run(QStringLiteral("INSERT INTO ") + quoted(temporary) + QStringLiteral(" SELECT * FROM ") +
            quoted(name));
        run(QStringLiteral("DROP TABLE ") + quoted(name));
        run(QStringLiteral("ALTER TABLE ") + quoted(temporary) + QStringLiteral(" RENAME TO ") +
            quoted(name));
        for (const QString& sql : dependents)
            run(sql);
        run(QStringLiteral("RELEASE brelud_alter_column"));
    } catch (const RuntimeError&) {
        try {
            run(QStringLiteral("ROLLBACK TO brelud_alter_column"));
            run(QStringLiteral("RELEASE brelud_alter_column"));
            if (!wasLegacy)
                run(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        } catch (const RuntimeError&) {
            // The first failure is the one to report.
        }
        throw;
    }
    if (!wasLegacy)
        run(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
}

}  // namespace

QString RedefinedJetColumns(const QString& tableName, const QString& createSql, const QString& column,
                            const QString& type, const QString& nullRule) {
    std::optional<TableDefinition> def = splitDefinition(createSql);
    if (!def)
        throw RuntimeError(QStringLiteral("'%1' 테이블의 정의를 읽을 수 없습니다.").arg(tableName));
    bool found = false;
    for (QString& item : def->items) {
        const QList<Token> tokens = tokenize(item);
        if (tokens.isEmpty() ||
            isKeyword(tokens[0], {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"}) ||
            unquoted(tokens[0].text).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        item = redefineColumn(tokens, type.trimmed(), nullRule);
        found = true;
        break;
    }
    if (!found)
        throw RuntimeError(QStringLiteral("'%1' 테이블에 '%2' 필드가 없습니다.").arg(tableName, column),
                           3265);
    return def->items.join(QLatin1String(", ")) + def->tail;
}

QString localJetPath(const QString& source) {
#ifdef Q_OS_WIN
    return source;
#else
    // The Windows build names its files with "\".
    return QString(source).replace(u'\\', u'/');
#endif
}

std::unique_ptr<Backend> openJet(const QString& source) {
    const QString path = localJetPath(source);
    // SQLite would create a missing file and open anything; Jet does neither. Look before opening,
    // and only read.
    const QFileInfo info(path);
    if (!info.exists())
        throw notFound(path);
    if (!info.isFile())
        throw notDatabase(path);
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw RuntimeError(QStringLiteral("'%1' 파일을 열 수 없습니다. %2").arg(path, file.errorString()),
                               3051);
        // An empty file would be an empty SQLite database; for Jet it is no database at all.
        if (file.read(16) != QByteArray("SQLite format 3\0", 16))
            throw IsRealJetFile(path) ? realJetFileError(path) : notDatabase(path);
    }

    configureSqlite();
    auto backend = std::make_unique<JetBackend>();
    QSqlDatabase& db = backend->db();
    if (!db.isValid())
        throw RuntimeError(QStringLiteral("SQLite 드라이버(QSQLITE)를 불러올 수 없습니다."));
    // mode=rw: should the file vanish after the look, SQLite fails instead of creating it.
    QString absolute = info.absoluteFilePath();
    if (!absolute.startsWith(u'/'))
        absolute.prepend(u'/');
    db.setDatabaseName(QStringLiteral("file:") +
                       QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/:")) +
                       QStringLiteral("?mode=rw"));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitSeconds * 1000));
    if (!db.open())
        throw driverError(db.lastError(), DatabaseEngine::Sqlite);
    // A good header does not prove the rest; reading the schema does, unless another program's lock
    // kept it from being read.
    try {
        backend->run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const RuntimeError& e) {
        if (isBusy(e))
            throw;
        throw notDatabase(path);
    }
    return backend;
}

}  // namespace platform::db
