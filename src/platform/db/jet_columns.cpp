// JetDatabase::columns(): a file's tables and their columns for the schema compare, in one read of the
// schema table through SQLite's own interface.
//
// SQLite's pragma_table_info answers every column through a virtual table that prepares a statement per
// table and copies each value twice; at 12000 columns that cost twice SQLite's own loading of the
// schema. The CREATE statements the schema table holds already say everything the compare needs, so they
// are read here: the column name, its declared type as SQLite keeps it, and NOT NULL. A statement whose
// form this reader does not know for certain (a generated column, WITHOUT ROWID, a quoted type, a virtual
// table...) is answered by pragma_table_info instead, so a table never reads differently from SQLite.

#include "platform/db/jet_structure.h"
#include "platform/db/sqlite_native.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>

namespace platform::db {

namespace {

// ---- reading a CREATE TABLE statement as SQLite's tokenizer does ----

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isIdStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c & 0x80);
}

bool isIdChar(char c) {
    return isIdStart(c) || (c >= '0' && c <= '9') || c == '$';
}

struct Token {
    enum Kind { End, Word, Quoted, Open, Close, Comma, Other, Bad } kind = End;
    const char* begin = nullptr;
    const char* end = nullptr;

    QByteArrayView text() const { return {begin, end - begin}; }
    // A bare word that is the keyword, given in upper case; most words fail on their length.
    template <std::size_t N>
    bool is(const char (&keyword)[N]) const {
        if (kind != Word || end - begin != qsizetype(N - 1))
            return false;
        for (std::size_t i = 0; i < N - 1; ++i) {
            if ((begin[i] & ~0x20) != keyword[i])
                return false;
        }
        return true;
    }
};

class Tokens {
public:
    Tokens(const char* begin, const char* end) : p_(begin), end_(end) {}

    Token next() {
        skipBlanks();
        Token t;
        t.begin = p_;
        if (p_ >= end_) {
            t.end = p_;
            return t;
        }
        const char c = *p_;
        if (c == '"' || c == '\'' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const char* q = p_ + 1;
            for (;;) {
                q = static_cast<const char*>(std::memchr(q, close, std::size_t(end_ - q)));
                if (!q)
                    return bad(t);
                // A doubled quote is one quote inside; brackets have no such escape.
                if (close != ']' && q + 1 < end_ && q[1] == close) {
                    q += 2;
                    continue;
                }
                break;
            }
            p_ = q + 1;
            t.kind = Token::Quoted;
        } else if (isIdStart(c)) {
            while (p_ < end_ && isIdChar(*p_))
                ++p_;
            t.kind = Token::Word;
        } else if ((c >= '0' && c <= '9') || c == '.') {
            // A number, with what a number may hold (".5", "1e-3", "0x1F").
            ++p_;
            while (p_ < end_ && (isIdChar(*p_) || *p_ == '.' ||
                                 ((*p_ == '+' || *p_ == '-') && (p_[-1] == 'e' || p_[-1] == 'E'))))
                ++p_;
            t.kind = Token::Other;
        } else {
            ++p_;
            t.kind = c == '('   ? Token::Open
                     : c == ')' ? Token::Close
                     : c == ',' ? Token::Comma
                                : Token::Other;
        }
        t.end = p_;
        return t;
    }

    // The token after a "(" that was just read, past its ")": a size, a default, a check.
    bool skipGroup() {
        for (int depth = 1; depth > 0;) {
            const Token t = next();
            if (t.kind == Token::End || t.kind == Token::Bad)
                return false;
            depth += t.kind == Token::Open ? 1 : t.kind == Token::Close ? -1 : 0;
        }
        return true;
    }

    const char* position() const { return p_; }

private:
    void skipBlanks() {
        for (;;) {
            while (p_ < end_ && isSpace(*p_))
                ++p_;
            if (end_ - p_ >= 2 && p_[0] == '-' && p_[1] == '-') {
                while (p_ < end_ && *p_ != '\n')
                    ++p_;
            } else if (end_ - p_ >= 2 && p_[0] == '/' && p_[1] == '*') {
                const char* close = p_ + 2;
                while (close + 1 < end_ && !(close[0] == '*' && close[1] == '/'))
                    ++close;
                p_ = close + 1 < end_ ? close + 2 : end_;
            } else {
                return;
            }
        }
    }
    Token bad(Token t) {
        p_ = end_;
        t.kind = Token::Bad;
        t.end = end_;
        return t;
    }

    const char* p_;
    const char* end_;
};

// A quoted name as SQLite reads it: the quotes off, a doubled quote inside made one.
QString nameOf(const Token& t) {
    if (t.kind != Token::Quoted)
        return QString::fromUtf8(t.text());
    const QByteArrayView inner = t.text().sliced(1, t.text().size() - 2);
    const char quote = *t.begin;
    if (quote == '[' || !inner.contains(quote))
        return QString::fromUtf8(inner);
    QByteArray once = inner.toByteArray();
    once.replace(QByteArray(2, quote), QByteArray(1, quote));
    return QString::fromUtf8(once);
}

// The words that begin a column constraint and end a declared type. SQLite reserves them; every other
// bare word (also a keyword SQLite lets be a name, such as KEY or GENERATED) may be part of a type.
bool endsType(const Token& t) {
    return t.is("NOT") || t.is("NULL") || t.is("DEFAULT") || t.is("PRIMARY") || t.is("CONSTRAINT") ||
           t.is("UNIQUE") || t.is("CHECK") || t.is("COLLATE") || t.is("AS") || t.is("REFERENCES") ||
           t.is("DEFERRABLE");
}

bool startsTableConstraint(const Token& t) {
    return t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("UNIQUE") || t.is("CHECK") || t.is("FOREIGN");
}

struct ParsedColumn {
    QString name;
    QByteArrayView type;
    bool notNull = false;
};

// The columns of a "CREATE TABLE name (...)" statement as pragma_table_info would list them, or nothing
// when the statement has anything this reader leaves to SQLite: a generated column (which the pragma
// leaves out) or a long type ending in "always", a table option (WITHOUT ROWID makes key columns NOT
// NULL), a quoted type word (SQLite cuts the type at its closing quote), a column after the table's
// constraints, or text it cannot read.
std::optional<QList<ParsedColumn>> parseCreateTable(QByteArrayView sql) {
    static constexpr QByteArrayView head("CREATE TABLE ");
    if (!sql.startsWith(head))
        return std::nullopt;
    Tokens tokens(sql.data() + head.size(), sql.data() + sql.size());
    // The table's name, perhaps with its schema.
    Token t = tokens.next();
    if (t.kind != Token::Word && t.kind != Token::Quoted)
        return std::nullopt;
    t = tokens.next();
    if (t.kind == Token::Other && t.text() == ".") {
        t = tokens.next();
        if (t.kind != Token::Word && t.kind != Token::Quoted)
            return std::nullopt;
        t = tokens.next();
    }
    if (t.kind != Token::Open)
        return std::nullopt;

    QList<ParsedColumn> columns;
    bool constraints = false;
    for (;;) {
        // One item of the list: a column definition or a table constraint.
        t = tokens.next();
        if (t.kind != Token::Word && t.kind != Token::Quoted)
            return std::nullopt;
        if (t.kind == Token::Word && startsTableConstraint(t)) {
            constraints = true;
        } else if (constraints) {
            return std::nullopt;
        }
        ParsedColumn column;
        if (!constraints)
            column.name = nameOf(t);
        t = tokens.next();
        if (!constraints) {
            const char* typeBegin = nullptr;
            const char* typeEnd = nullptr;
            while (t.kind == Token::Word && !endsType(t)) {
                if (!typeBegin)
                    typeBegin = t.begin;
                typeEnd = t.end;
                t = tokens.next();
            }
            // A quoted word there belongs to the type, which SQLite then cuts at the quote.
            if (t.kind == Token::Quoted)
                return std::nullopt;
            if (t.kind == Token::Open) {
                if (!typeBegin || !tokens.skipGroup())
                    return std::nullopt;
                typeEnd = tokens.position();
                t = tokens.next();
            }
            if (typeBegin)
                column.type = QByteArrayView(typeBegin, typeEnd - typeBegin);
            // SQLite cuts "always" (and a "generated" before it) off the end of a long type, taking it for
            // a generated column's words.
            if (column.type.size() >= 16 &&
                column.type.last(6).compare(QByteArrayView("always"), Qt::CaseInsensitive) == 0)
                return std::nullopt;
        }
        // The rest of the item, up to its comma or the list's end.
        bool afterNot = false;
        while (t.kind != Token::Comma && t.kind != Token::Close) {
            if (t.kind == Token::End || t.kind == Token::Bad || t.is("AS"))
                return std::nullopt;
            if (t.kind == Token::Open && !tokens.skipGroup())
                return std::nullopt;
            if (afterNot && t.is("NULL"))
                column.notNull = true;
            afterNot = t.is("NOT");
            t = tokens.next();
        }
        if (!constraints)
            columns.append(column);
        if (t.kind == Token::Close)
            break;
    }
    // Nothing may follow but the end: WITHOUT ROWID and STRICT are left to SQLite.
    const Token rest = tokens.next();
    if (rest.kind != Token::End &&
        !(rest.kind == Token::Other && rest.text() == ";" && tokens.next().kind == Token::End))
        return std::nullopt;
    return columns;
}

}  // namespace

std::optional<QList<JetDeclaredColumn>> ParseJetCreateTable(QByteArrayView sql) {
    const std::optional<QList<ParsedColumn>> parsed = parseCreateTable(sql);
    if (!parsed)
        return std::nullopt;
    static const char* const sqliteWords[] = {"ANY", "BLOB", "INT", "INTEGER", "REAL", "TEXT"};
    QList<JetDeclaredColumn> columns;
    for (const ParsedColumn& c : *parsed) {
        QString type = QString::fromUtf8(c.type);
        for (const char* word : sqliteWords) {
            if (type.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                type = QLatin1String(word);
        }
        columns.append({c.name, type, c.notNull});
    }
    return columns;
}

namespace {

bool isText(int daoType) {
    return daoType == dao::dbText || daoType == dao::dbMemo;
}

// DAO's type and size of a declared type; a file has few distinct ones, so each is worked out once.
class Types {
public:
    std::pair<int, qint64> of(QByteArrayView declared) {
        auto known = types_.constFind(QByteArray::fromRawData(declared.data(), declared.size()));
        if (known == types_.constEnd()) {
            const QString text = QString::fromUtf8(declared);
            known = types_.insert(declared.toByteArray(), {DaoTypeOf(text), DaoSizeOf(text)});
        }
        return *known;
    }

private:
    QHash<QByteArray, std::pair<int, qint64>> types_;
};

JetColumn columnOf(QString name, QByteArrayView declared, bool notNull, Types& types) {
    const auto [type, size] = types.of(declared);
    return {std::move(name), type, size, isText(type) && !notNull};
}

}  // namespace

QList<JetColumnList> JetDatabase::columns() {
    if (realJet_) {
        QList<JetColumnList> real;
        for (const JetTable& t : *cached_) {
            real.append({t.name, {}});
            for (const JetField& f : t.fields)
                real.last().columns.append({f.name, f.type, f.size, f.allowZeroLength});
        }
        return real;
    }
    sqlite3* db = sqliteHandle(opened());
    qint64 version = 0;
    {
        NativeStatement q(db, "PRAGMA schema_version");
        if (q.next())
            version = q.integer(0);
    }
    if (cachedColumns_ && cachedColumnsVersion_ == version)
        return *cachedColumns_;

    NativeStatement schema(db,
                           "SELECT name, sql FROM sqlite_master "
                           "WHERE type = 'table' AND lower(substr(name, 1, 7)) <> 'sqlite_' ORDER BY rowid");
    std::optional<NativeStatement> pragma;  // for the statements left to SQLite
    Types types;
    QList<JetColumnList> result;
    while (schema.next()) {
        JetColumnList& table = result.emplace_back();
        table.table = QString::fromUtf8(schema.bytes(0));
        if (const auto parsed = parseCreateTable(schema.bytes(1))) {
            table.columns.reserve(parsed->size());
            for (const ParsedColumn& c : *parsed)
                table.columns.append(columnOf(c.name, c.type, c.notNull, types));
            continue;
        }
        if (!pragma)
            pragma.emplace(db, "SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid");
        pragma->bindText(1, schema.bytes(0));
        while (pragma->next())
            table.columns.append(columnOf(QString::fromUtf8(pragma->bytes(0)), pragma->bytes(1),
                                          pragma->integer(2) != 0, types));
    }
    cachedColumns_ = result;
    cachedColumnsVersion_ = version;
    return result;
}

}  // namespace platform::db
