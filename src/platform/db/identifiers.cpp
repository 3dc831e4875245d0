/*
 * Writes table and column names into statement text for SQL Server and for Jet files, which are
 * SQLite underneath. A name goes in bare only when isOrdinaryShape accepts it and the server's
 * keyword check rejects it. Otherwise wrapped encloses it and doubles any closing character
 * inside, so the name cannot end early. SQL Server's reserved words come from a fixed list;
 * SQLite's come from the linked library itself.
 */
#include "platform/db/identifiers.h"

#include <QSet>
#include <QStringList>

#include <sqlite3.h>

namespace platform::db {

namespace {

// QChar's letter and digit tests cover Unicode, not just ASCII, so a name in another script can
// still count as ordinary and go in bare.
bool isOrdinaryShape(const QString& name) {
    if (name.isEmpty())
        return false;
    const QChar first = name.front();
    if (!first.isLetter() && first != u'_')
        return false;
    for (const QChar c : name)
        if (!c.isLetter() && !c.isDigit() && c != u'_')
            return false;
    return true;
}

// Transact-SQL's reserved keywords: bare, any of them ends the name's place in the statement.
bool isSqlServerKeyword(const QString& name) {
    // The set is built on the first call and shared by every later call.
    static const QSet<QString> words = [] {
        const QStringList list =
            QStringLiteral(
                "ADD ALL ALTER AND ANY AS ASC AUTHORIZATION BACKUP BEGIN BETWEEN BREAK BROWSE BULK BY "
                "CASCADE CASE CHECK CHECKPOINT CLOSE CLUSTERED COALESCE COLLATE COLUMN COMMIT COMPUTE "
                "CONSTRAINT CONTAINS CONTAINSTABLE CONTINUE CONVERT CREATE CROSS CURRENT CURRENT_DATE "
                "CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATABASE DBCC DEALLOCATE DECLARE "
                "DEFAULT DELETE DENY DESC DISK DISTINCT DISTRIBUTED DOUBLE DROP DUMP ELSE END ERRLVL "
                "ESCAPE EXCEPT EXEC EXECUTE EXISTS EXIT EXTERNAL FETCH FILE FILLFACTOR FOR FOREIGN "
                "FREETEXT FREETEXTTABLE FROM FULL FUNCTION GOTO GRANT GROUP HAVING HOLDLOCK IDENTITY "
                "IDENTITY_INSERT IDENTITYCOL IF IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY KILL "
                "LEFT LIKE LINENO LOAD MERGE NATIONAL NOCHECK NONCLUSTERED NOT NULL NULLIF OF OFF "
                "OFFSETS ON OPEN OPENDATASOURCE OPENQUERY OPENROWSET OPENXML OPTION OR ORDER OUTER "
                "OVER PERCENT PIVOT PLAN PRECISION PRIMARY PRINT PROC PROCEDURE PUBLIC RAISERROR READ "
                "READTEXT RECONFIGURE REFERENCES REPLICATION RESTORE RESTRICT RETURN REVERT REVOKE "
                "RIGHT ROLLBACK ROWCOUNT ROWGUIDCOL RULE SAVE SCHEMA SECURITYAUDIT SELECT "
                "SEMANTICKEYPHRASETABLE SEMANTICSIMILARITYDETAILSTABLE SEMANTICSIMILARITYTABLE "
                "SESSION_USER SET SETUSER SHUTDOWN SOME STATISTICS SYSTEM_USER TABLE TABLESAMPLE "
                "TEXTSIZE THEN TO TOP TRAN TRANSACTION TRIGGER TRUNCATE TRY_CONVERT TSEQUAL UNION "
                "UNIQUE UNPIVOT UPDATE UPDATETEXT USE USER VALUES VARYING VIEW WAITFOR WHEN WHERE "
                "WHILE WITH WITHIN WRITETEXT")
                .split(u' ');
        return QSet<QString>(list.begin(), list.end());
    }();
    // Comparing the upper-cased name makes the check ignore case, so "order" and "Order" are both
    // treated as reserved.
    return words.contains(name.toUpper());
}

// SQLite's own list, from the library that reads the files.
bool isSqliteKeyword(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    // sqlite3_keyword_check takes a length in bytes, so the UTF-8 size is passed rather than the
    // character count. A nonzero result means the name is a keyword.
    return sqlite3_keyword_check(utf8.constData(), int(utf8.size())) != 0;
}

QString wrapped(const QString& name, QChar open, QChar close) {
    QString inner = name;
    // For example, wrapped("a]b", '[', ']') yields "[a]]b]", with the inner bracket doubled.
    inner.replace(close, QString(2, close));
    return open + inner + close;
}

}  // namespace

QString sqlServerName(const QString& name) {
    // For example, "Order" is reserved and becomes "[Order]", while "Item_1" stays bare.
    return isOrdinaryShape(name) && !isSqlServerKeyword(name) ? name : sqlServerBracketed(name);
}

QString sqlServerBracketed(const QString& name) {
    return wrapped(name, u'[', u']');
}

QString jetName(const QString& name) {
    return isOrdinaryShape(name) && !isSqliteKeyword(name) ? name : wrapped(name, u'"', u'"');
}

QString jetBracketed(const QString& name) {
    // For example, "x]y" becomes "\"x]y\"", and "My Table" becomes "[My Table]" with nothing
    // doubled.
    if (name.contains(u']'))
        return wrapped(name, u'"', u'"');
    return u'[' + name + u']';
}

}  // namespace platform::db
