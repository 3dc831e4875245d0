#include "platform/db/jet_structure.h"

#include "platform/db/backend.h"
#include "platform/db/mdb_file.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace platform::db {

namespace {

// The declared type's first word, in upper case, and its first number in parentheses, kept only
// when positive.
struct Declared {
    QString word;  // upper case, without the size
    std::optional<qint64> size;
};

// Example: " varchar(50, 2) " gives word VARCHAR and size 50; "double precision" gives DOUBLE with
// no size; "TEXT(0)" keeps no size, so DaoSizeOf falls back to 255. A "(" with no ")" reads its
// number to the end of the text.
Declared splitDeclared(const QString& declared) {
    const QString d = declared.trimmed().toUpper();
    const qsizetype paren = d.indexOf(u'(');
    Declared result;
    result.word = (paren < 0 ? d : d.left(paren)).simplified().section(u' ', 0, 0);
    if (paren >= 0) {
        const qsizetype end = d.indexOf(u')', paren);
        bool ok = false;
        const qint64 n =
            d.mid(paren + 1, end < 0 ? -1 : end - paren - 1).section(u',', 0, 0).trimmed().toLongLong(&ok);
        if (ok && n > 0)
            result.size = n;
    }
    return result;
}

// The table is built once, on the first call. The word must already be upper case. An unknown word
// gives nothing, so DaoTypeOf falls back to SQLite's affinity rules.
std::optional<int> jetWordType(const QString& word) {
    using namespace dao;
    static const QHash<QString, int> codes = [] {
        const std::pair<int, QStringList> words[] = {
            {dbText, {"TEXT", "VARCHAR", "CHAR", "CHARACTER", "NVARCHAR", "NCHAR", "STRING", "ALPHANUMERIC"}},
            {dbMemo, {"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"}},
            {dbBinary, {"BINARY", "VARBINARY"}},
            {dbLong, {"LONG", "INTEGER", "INT", "INTEGER4", "COUNTER", "AUTOINCREMENT", "IDENTITY"}},
            {dbInteger, {"SHORT", "SMALLINT", "INTEGER2"}},
            {dbByte, {"BYTE", "TINYINT", "INTEGER1"}},
            {dbBoolean, {"BIT", "YESNO", "LOGICAL", "LOGICAL1", "BOOLEAN"}},
            {dbCurrency, {"CURRENCY", "MONEY"}},
            {dbSingle, {"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"}},
            {dbDouble, {"DOUBLE", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER"}},
            {dbDate, {"DATETIME", "DATE", "TIME", "TIMESTAMP"}},
            {dbLongBinary, {"LONGBINARY", "OLEOBJECT", "IMAGE", "GENERAL", "BLOB"}},
            {dbGUID, {"GUID", "UNIQUEIDENTIFIER"}},
            {dbDecimal, {"DECIMAL", "NUMERIC", "DEC"}},
        };
        // A word listed under two codes would keep the later one, because insert replaces.
        QHash<QString, int> map;
        for (const auto& [code, list] : words) {
            for (const QString& w : list)
                map.insert(w, code);
        }
        return map;
    }();
    const auto found = codes.constFind(word);
    if (found == codes.constEnd())
        return std::nullopt;
    return *found;
}

// A declared type that is no Jet word still has SQLite's affinity.
int affinityType(const QString& declared) {
    // The tests run in SQLite's affinity order, so the first match wins: "BIGINT" gives dbLong,
    // "CHARINT" also gives dbLong, "CLOB" gives dbText, "FLOATING" gives dbDouble, and "BOOL" (not
    // the Jet word BOOLEAN) falls through to dbDecimal.
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("INT")))
        return dao::dbLong;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) ||
        d.contains(QLatin1String("TEXT")))
        return dao::dbText;
    // An empty declared type has blob affinity in SQLite, hence dbLongBinary.
    if (d.trimmed().isEmpty() || d.contains(QLatin1String("BLOB")))
        return dao::dbLongBinary;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) ||
        d.contains(QLatin1String("DOUB")))
        return dao::dbDouble;
    // Whatever is left has numeric affinity.
    return dao::dbDecimal;
}

bool isText(int daoType) {
    return daoType == dao::dbText || daoType == dao::dbMemo;
}

// Embedded double quotes are doubled: a"b becomes "a""b".
QString quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// The quotes come off only when the first and last characters form a matching pair. For example,
// `"a""b"` gives a"b, while "[x" comes back unchanged. Brackets have no escape, so nothing inside
// them is collapsed.
QString unquoted(const QString& identifier) {
    if (identifier.size() < 2)
        return identifier;
    const QChar open = identifier.front();
    const QChar close = open == u'[' ? QChar(u']') : open;
    if ((open != u'"' && open != u'`' && open != u'[' && open != u'\'') || identifier.back() != close)
        return identifier;
    QString inner = identifier.mid(1, identifier.size() - 2);
    if (open != u'[')
        inner.replace(QString(2, close), QString(close));
    return inner;
}

// Booleans become 1 or 0 and numbers go as their text. Any other value, such as a string or a
// date, goes through toString() as a single-quoted literal with its quotes doubled.
QString sqlLiteral(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return value.toString();
    default: break;
    }
    QString text = value.toString();
    text.replace(u'\'', QLatin1String("''"));
    return u'\'' + text + u'\'';
}

// A column default as SQLite keeps it (the expression's text) read back as a value.
QVariant defaultFromSql(const QVariant& stored) {
    // The tests run in order: NULL, a quoted string, an integer, then a double. Anything else,
    // such as an expression like CURRENT_TIMESTAMP, stays text. So "'it''s'" gives it's, "3" gives
    // qlonglong 3, and "1.5" gives 1.5.
    if (stored.isNull())
        return {};
    const QString text = stored.toString().trimmed();
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    // The size test keeps a lone "'" from being treated as a quoted string.
    if (text.startsWith(u'\'') && text.endsWith(u'\'') && text.size() >= 2)
        return unquoted(text);
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (ok)
        return n;
    const double d = text.toDouble(&ok);
    if (ok)
        return d;
    return text;
}

// The quoted pieces and bare words of a statement, enough to find a constraint's name.
QStringList words(const QString& sql) {
    // Quoted pieces keep their quotes and doubled-quote escapes. Runs of letters, digits,
    // underscores and non-ASCII characters form one word. Every other non-space character stands
    // alone.
    QStringList tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == u'"' || c == u'`' || c == u'[' || c == u'\'') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == close) {
                    if (close != u']' && j + 1 < sql.size() && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // When a quote never closes, j equals the size, so the piece runs to the end of the
            // text.
            tokens.append(sql.mid(i, j + 1 - i));
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == u'_' || c.unicode() > 0x7f) {
            qsizetype j = i;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j].unicode() > 0x7f))
                ++j;
            tokens.append(sql.mid(i, j - i));
            i = j;
        } else {
            if (!c.isSpace())
                tokens.append(QString(c));
            ++i;
        }
    }
    return tokens;
}

// The name in "CONSTRAINT <name> PRIMARY KEY" of a table's definition, if it has one.
QString primaryKeyName(const QString& createSql) {
    // Most statements name no constraint; spare them the tokenizing.
    if (!createSql.contains(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive))
        return {};
    const QStringList t = words(createSql);
    // Only the exact sequence CONSTRAINT, name, PRIMARY matches, so a named UNIQUE or CHECK
    // constraint is passed over. For example, `CONSTRAINT "pk x" PRIMARY KEY (a)` gives pk x.
    for (qsizetype i = 0; i + 2 < t.size(); ++i) {
        if (t[i].compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) == 0 &&
            t[i + 2].compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0)
            return unquoted(t[i + 1]);
    }
    return {};
}

// One field of an index's field list, with its direction.
struct IndexField {
    QString name;
    bool descending = false;
};

// Reads lists in the "+a;-b" form that tables() writes; commas also separate fields. A field with
// no sign is ascending, and empty pieces are dropped. Example: "+Name;-[Date]" gives Name
// ascending and Date descending.
QList<IndexField> parseIndexFields(const QString& list) {
    QList<IndexField> fields;
    for (const QString& part : list.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool descending = false;
        if (name.startsWith(u'+') || name.startsWith(u'-')) {
            descending = name.front() == u'-';
            name = name.mid(1).trimmed();
        }
        if (!name.isEmpty())
            fields.append({unquoted(name), descending});
    }
    return fields;
}

// Throws 3264 for an empty list and 3265 for a field the table lacks, compared case-insensitively.
// For fields Name and -Date it returns ("Name", "Date" DESC).
QString indexColumns(const JetTable& table, const QString& indexName, const QString& list) {
    const QList<IndexField> fields = parseIndexFields(list);
    if (fields.isEmpty())
        throw RuntimeError(QStringLiteral("'%1' 인덱스에 필드가 없습니다.").arg(indexName), 3264);
    QStringList columns;
    for (const IndexField& f : fields) {
        // SQLite would take a quoted name that is no column for a text constant and index that.
        const bool known = std::any_of(table.fields.begin(), table.fields.end(), [&](const JetField& field) {
            return field.name.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            throw RuntimeError(
                QStringLiteral("'%1' 인덱스의 '%2' 필드가 테이블에 없습니다.").arg(indexName, f.name), 3265);
        columns.append(quoted(f.name) + (f.descending ? QStringLiteral(" DESC") : QString()));
    }
    return u'(' + columns.join(QLatin1String(", ")) + u')';
}

}  // namespace

// Only a single ALTER COLUMN clause with an optional NULL or NOT NULL matches; anything else gives
// nothing and runs as plain SQL. The type loses its spaces and is upper-cased, so "text (50)"
// becomes TEXT(50). The null rule becomes "NOT NULL", "NULL" or empty.
std::optional<JetAlterColumn> ParseJetAlterColumn(const QString& sql) {
    // A name in one of these forms: bracketed, double-quoted with doubled quotes, backquoted, or a
    // bare run without spaces, quotes, brackets, parentheses, commas or semicolons.
    static const QString ident = QStringLiteral(R"((\[[^\]]+\]|"(?:[^"]|"")+"|`[^`]+`|[^\s\[\]"`(),;]+))");
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+)") + ident + QStringLiteral(R"(\s+ALTER\s+COLUMN\s+)") +
            ident + QStringLiteral(R"(\s+([A-Za-z0-9_]+(?:\s*\([^)]*\))?)\s*(NOT\s+NULL|NULL)?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    QString type = m.captured(3);
    type.remove(QRegularExpression(QStringLiteral("\\s+")));
    return JetAlterColumn{unquoted(m.captured(1)), unquoted(m.captured(2)), type.toUpper(),
                          m.captured(4).simplified().toUpper()};
}

// ---- types ----

QString JetTypeWord(int daoType, qint64 size) {
    using namespace dao;
    // A size of zero or less becomes 255, so dbText with size 0 gives TEXT(255). Any code not
    // listed throws 3259.
    const qint64 n = size > 0 ? size : 255;
    switch (daoType) {
    case dbBoolean: return QStringLiteral("BIT");
    case dbByte: return QStringLiteral("BYTE");
    case dbInteger: return QStringLiteral("SHORT");
    case dbLong: return QStringLiteral("LONG");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("SINGLE");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETIME");
    case dbBinary: return QStringLiteral("BINARY(%1)").arg(n);
    case dbText: return QStringLiteral("TEXT(%1)").arg(n);
    case dbLongBinary: return QStringLiteral("LONGBINARY");
    // Not MEMO: SQLite would give that word numeric affinity and turn a text "0123" into 123.
    case dbMemo: return QStringLiteral("LONGTEXT");
    case dbGUID: return QStringLiteral("GUID");
    case dbDecimal: return QStringLiteral("DECIMAL");
    default: break;
    }
    throw RuntimeError(QStringLiteral("필드 형식 %1은(는) 만들 수 없습니다.").arg(daoType), 3259);
}

// Returns nothing when the first word is no Jet word, even where SQLite's affinity would still
// give a type.
std::optional<int> JetWordTypeOf(const QString& declared) {
    return jetWordType(splitDeclared(declared).word);
}

// The Jet word decides first; otherwise the whole declared text's affinity does. So "VARCHAR(20)"
// gives dbText through its word, and "BIGINT" gives dbLong through its affinity.
int DaoTypeOf(const QString& declared) {
    return jetWordType(splitDeclared(declared).word).value_or(affinityType(declared));
}

// Numeric types have fixed byte sizes. Text and binary take their declared size or 255, so
// "TEXT(40)" gives 40 and "CHAR" gives 255. Memo, long binary and affinity-only decimals like
// these report 0 unless listed.
qint64 DaoSizeOf(const QString& declared) {
    using namespace dao;
    switch (DaoTypeOf(declared)) {
    case dbBoolean:
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong:
    case dbSingle: return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate: return 8;
    case dbGUID:
    case dbDecimal: return 16;
    case dbText:
    case dbBinary: return splitDeclared(declared).size.value_or(255);
    default: return 0;
    }
}

// A non-text field never allows zero length and defaults to 0. A text field takes the given rule
// and defaults to an empty string.
JetField newJetField(const QString& name, int daoType, qint64 size, bool allowZeroLength) {
    JetField field{name, daoType, size, false, QVariant(0)};
    if (isText(daoType)) {
        field.allowZeroLength = allowZeroLength;
        field.defaultValue = QString(QLatin1String(""));
    }
    return field;
}

// An ALTER COLUMN goes to the connection's own column change and reports 0 rows; anything else
// returns execute's count.
int runJetStatement(Connection& connection, const QString& sql) {
    if (const std::optional<JetAlterColumn> alter = ParseJetAlterColumn(sql)) {
        connection.alterJetColumn(alter->table, alter->column, alter->type, alter->nullRule);
        return 0;
    }
    return connection.execute(sql);
}

// ---- JetDatabase ----

JetDatabase::JetDatabase() = default;
JetDatabase::~JetDatabase() = default;

// close() runs first, so nothing from a previous file survives. A real Jet file is read whole here
// into cached_, and no backend is opened for it.
void JetDatabase::open(const QString& folder, const QString& fileName, const QString&) {
    close();
    const QString source = folder + u'\\' + fileName;
    const QString local = localJetPath(source);
    if (IsRealJetFile(local)) {
        const RealJetFile file(local);
        QList<JetTable> tables;
        for (const RealJetTable& t : file.tables())
            tables.append(t.structure());
        cached_ = tables;
        realJet_ = true;
        return;
    }
    backend_ = openJet(source);
}

// cachedVersion_ is left as it is; tables() also requires cached_, which is reset here, so a stale
// version cannot match a new file.
void JetDatabase::close() {
    realJet_ = false;
    backend_.reset();
    cached_.reset();
    cachedColumns_.reset();
}

// Every write and every SQLite read passes through here. It throws 3027 for a real Jet file and
// objectClosed() when nothing is open.
Backend& JetDatabase::opened() {
    if (realJet_)
        throw RuntimeError(
            QStringLiteral("Access(Jet) 형식의 파일은 읽기만 합니다. 바꾸려면 먼저 변환하세요."), 3027);
    if (!backend_)
        throw objectClosed();
    return *backend_;
}

QList<JetTable> JetDatabase::tables() {
    if (realJet_)
        return *cached_;
    Backend& db = opened();
    // A compare reads the same file's tables more than once; any change of its tables, from here or
    // from another connection, changes the schema version.
    const qint64 version = db.query(QStringLiteral("PRAGMA schema_version"), {}).at(0, 0).toLongLong();
    // A real Jet file never reaches this point, because its tables return at the top.
    if (cachedVersion_ == version && cached_)
        return *cached_;
    // Two reads for the whole file rather than a few per table: a compare reads files of hundreds of
    // tables, and every statement costs its own preparation.
    const Recordset columns =
        db.query(QStringLiteral("SELECT m.name, p.name, p.type, p.\"notnull\", p.dflt_value, p.pk "
                                "FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                                "WHERE m.type = 'table' AND lower(substr(m.name, 1, 7)) <> 'sqlite_' "
                                "ORDER BY m.rowid, p.cid"),
                 {});
    const Recordset indexFields = db.query(
        QStringLiteral("SELECT m.tbl_name, m.name, l.\"unique\", l.origin, x.name, x.\"desc\" "
                       "FROM sqlite_master m JOIN pragma_index_list(m.tbl_name) l ON l.name = m.name "
                       "JOIN pragma_index_xinfo(m.name) x "
                       "WHERE m.type = 'index' AND x.key = 1 ORDER BY m.rowid, x.seqno"),
        {});

    // The statements, for the key's name; not in the column read, where each column would carry its
    // table's whole statement.
    const Recordset statements =
        db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"), {});
    QHash<QString, QString> statementOf;
    for (const QVariantList& t : statements.rows())
        statementOf.insert(t[0].toString(), t[1].toString());

    struct Keys {
        QString sql;
        QList<std::pair<int, QString>> keyColumns;  // pk position, column
        QList<IndexField> primaryFields;            // from the key's own index, which knows directions
        bool keyIndex = false;
    };
    QList<JetTable> result;
    QList<Keys> keys;
    // A file has few distinct declared types; reading each once saves most of the time per column.
    QHash<QString, std::pair<int, qint64>> typeOf;
    QHash<QString, qsizetype> placeOf;  // table name, letter case ignored as SQLite names are
    for (const QVariantList& c : columns.rows()) {
        const QString name = c[0].toString();
        // The column rows arrive ordered by table, so a change of name starts the next table.
        // result and keys grow together and share positions.
        if (result.isEmpty() || result.constLast().name != name) {
            placeOf.insert(name.toCaseFolded(), result.size());
            result.append(JetTable{name, {}, {}});
            keys.append(Keys{statementOf.value(name), {}, {}, false});
        }
        const QString declared = c[2].toString();
        auto known = typeOf.constFind(declared);
        if (known == typeOf.constEnd())
            known = typeOf.insert(declared, {DaoTypeOf(declared), DaoSizeOf(declared)});
        const auto [type, size] = *known;
        // notnull 0 means NULL is allowed. Only text fields carry allowZeroLength, so a TEXT NOT
        // NULL column gets false.
        const bool nullable = c[3].toInt() == 0;
        result.last().fields.append(
            {c[1].toString(), type, size, isText(type) && nullable, defaultFromSql(c[4])});
        // pk is the column's 1-based place in the primary key; 0 means the column is not part of
        // the key.
        if (c[5].toInt() > 0)
            keys.last().keyColumns.append({c[5].toInt(), c[1].toString()});
    }

    QList<QList<JetIndex>> others(result.size());
    // The inner loop advances i over every row of one index. An index whose table is absent from
    // the column read, such as one on a sqlite_ table, is passed over.
    for (int i = 0; i < indexFields.rowCount();) {
        const QVariantList& first = indexFields.rows().at(i);
        const QString tableName = first[0].toString();
        const QString indexName = first[1].toString();
        QList<IndexField> fields;
        for (; i < indexFields.rowCount() && indexFields.rows().at(i)[1].toString() == indexName; ++i) {
            const QVariantList& f = indexFields.rows().at(i);
            fields.append({f[4].toString(), f[5].toInt() != 0});
        }
        const auto place = placeOf.constFind(tableName.toCaseFolded());
        if (place == placeOf.constEnd())
            continue;
        // The key's automatic index knows each column's direction, so its fields replace the pk
        // column list for that table.
        if (first[3].toString() == QLatin1String("pk")) {
            keys[*place].primaryFields = fields;
            keys[*place].keyIndex = true;
            continue;
        }
        // Indexes made by JetCreateTableStatements are named "table.index", so the prefix comes
        // off: "Orders.ByDate" on Orders shows as ByDate.
        const QString prefix = tableName + u'.';
        const QString shown =
            indexName.startsWith(prefix, Qt::CaseInsensitive) ? indexName.mid(prefix.size()) : indexName;
        QStringList list;
        for (const IndexField& f : fields)
            list.append((f.descending ? u'-' : u'+') + f.name);
        others[*place].append({shown, list.join(u';'), false, first[2].toInt() != 0});
    }

    for (qsizetype t = 0; t < result.size(); ++t) {
        Keys& k = keys[t];
        if (!k.keyIndex) {
            // A rowid key (INTEGER PRIMARY KEY) has no index of its own.
            std::sort(k.keyColumns.begin(), k.keyColumns.end());
            for (const auto& [position, column] : k.keyColumns)
                k.primaryFields.append({column, false});
        }
        if (!k.primaryFields.isEmpty()) {
            QString keyName = primaryKeyName(k.sql);
            if (keyName.isEmpty())
                keyName = QStringLiteral("PrimaryKey");
            QStringList list;
            for (const IndexField& f : k.primaryFields)
                list.append((f.descending ? u'-' : u'+') + f.name);
            // The key index comes first, marked both primary and unique, followed by the table's
            // other indexes.
            result[t].indexes.append({keyName, list.join(u';'), true, true});
        }
        result[t].indexes.append(others[t]);
    }
    cached_ = result;
    cachedVersion_ = version;
    return result;
}

// Matches case-insensitively against the cached list and throws 3265 when no table has the name.
JetTable JetDatabase::table(const QString& name) {
    for (const JetTable& t : tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw RuntimeError(QStringLiteral("이 컬렉션에 '%1' 항목이 없습니다.").arg(name), 3265);
}

namespace {

// The first failure is the one to report.
void rollbackQuietly(Backend& db) {
    try {
        db.rollback();
    } catch (const RuntimeError&) {
    }
}

// A text field that disallows zero length gets NOT NULL. A default is written only when it is
// valid and non-null. Example: TEXT size 50 with default "" gives "Name" TEXT(50) NOT NULL DEFAULT
// ''.
QString columnDefinition(const JetField& field) {
    QString sql = quoted(field.name) + u' ' + JetTypeWord(field.type, field.size);
    if (isText(field.type) && !field.allowZeroLength)
        sql += QStringLiteral(" NOT NULL");
    if (field.defaultValue.isValid() && !field.defaultValue.isNull())
        sql += QStringLiteral(" DEFAULT ") + sqlLiteral(field.defaultValue);
    return sql;
}

}  // namespace

// Returns the CREATE TABLE statement first, then one CREATE INDEX per non-primary index, named
// "table.index" so tables() can strip the prefix again. The primary index becomes a named table
// constraint. Throws 3125 for a blank name, 3264 for no fields, and 3283 for a second primary
// index.
QStringList JetCreateTableStatements(const JetTable& table) {
    if (table.name.trimmed().isEmpty())
        throw RuntimeError(QStringLiteral("테이블 이름이 없습니다."), 3125);
    if (table.fields.isEmpty())
        throw RuntimeError(QStringLiteral("'%1' 테이블에 필드가 정의되지 않았습니다.").arg(table.name), 3264);
    QStringList items;
    for (const JetField& f : table.fields)
        items.append(columnDefinition(f));
    QStringList indexes;
    bool hasPrimary = false;
    for (const JetIndex& i : table.indexes) {
        if (i.primary) {
            if (hasPrimary)
                throw RuntimeError(QStringLiteral("'%1' 테이블에 기본 인덱스가 둘 있습니다.").arg(table.name),
                                   3283);
            hasPrimary = true;
            items.append(QStringLiteral("CONSTRAINT ") + quoted(i.name) + QStringLiteral(" PRIMARY KEY ") +
                         indexColumns(table, i.name, i.fields));
        } else {
            indexes.append(QStringLiteral("CREATE %1INDEX %2 ON %3 %4")
                               .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(),
                                    quoted(table.name + u'.' + i.name), quoted(table.name),
                                    indexColumns(table, i.name, i.fields)));
        }
    }
    return QStringList{QStringLiteral("CREATE TABLE ") + quoted(table.name) + QStringLiteral(" (") +
                       items.join(QLatin1String(", ")) + u')'} +
           indexes;
}

QStringList JetAppendFieldStatements(const QString& table, const JetField& field) {
    QStringList statements{QStringLiteral("ALTER TABLE ") + quoted(table) + QStringLiteral(" ADD COLUMN ") +
                           columnDefinition(field)};
    // SQLite shows the default in the rows already there; Jet left them empty.
    const bool required = isText(field.type) && !field.allowZeroLength;
    // The clearing is skipped for a NOT NULL text column, whose rows could not hold NULL, and for
    // booleans, which keep their default in existing rows.
    if (!required && field.type != dao::dbBoolean && field.defaultValue.isValid())
        statements.append(QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") +
                          quoted(field.name) + QStringLiteral(" = NULL"));
    return statements;
}

namespace {

// A RuntimeError rolls back every statement already run and is rethrown unchanged; other exception
// types pass through without a rollback.
void runAllOrNothing(Backend& db, const QStringList& statements) {
    db.begin();
    try {
        for (const QString& sql : statements)
            db.execute(sql, {});
        db.commit();
    } catch (const RuntimeError&) {
        rollbackQuietly(db);
        throw;
    }
}

}  // namespace

// opened() refuses a real Jet file before any statement is built.
void JetDatabase::createTable(const JetTable& table) {
    Backend& db = opened();
    runAllOrNothing(db, JetCreateTableStatements(table));
}

void JetDatabase::appendField(const QString& table, const JetField& field) {
    Backend& db = opened();
    runAllOrNothing(db, JetAppendFieldStatements(table, field));
}

// Same routing as runJetStatement, but through the backend's alterColumn and only after opened()
// has allowed the change.
int JetDatabase::execute(const QString& sql) {
    Backend& db = opened();
    if (const std::optional<JetAlterColumn> alter = ParseJetAlterColumn(sql)) {
        db.alterColumn(alter->table, alter->column, alter->type, alter->nullRule);
        return 0;
    }
    return db.execute(sql, {});
}

}  // namespace platform::db
