#pragma once

// The real Jet files of the shared test data, and what mdbtools' own tools (mdb-tables, mdb-schema,
// mdb-export) say they hold: the reference the program's reading and conversion are checked against.

#include "platform/db/jet_structure.h"

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

// The shared test data beside the checkout (../shared/testdata/jet); empty when it is not there.
inline QString jetTestData() {
    const QDir dir(QStringLiteral(BRELUD_JET_TESTDATA));
    return dir.exists() ? dir.absolutePath() : QString();
}

inline QStringList jetTestFiles() {
    const QString folder = jetTestData();
    if (folder.isEmpty())
        return {};
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
        files.append(QDir(folder).filePath(name));
    return files;
}

// Skips the test when the data or mdbtools' tools are missing, saying which.
#define REQUIRE_JET_TESTDATA()                                                               \
    do {                                                                                     \
        if (jetTestData().isEmpty())                                                         \
            QSKIP("no real Jet test files: " BRELUD_JET_TESTDATA " is missing");             \
        if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())          \
            QSKIP("mdbtools' tools (mdb-tables, mdb-schema, mdb-export) are not installed"); \
    } while (false)

// Standard output of one of mdbtools' tools; fails the test when it does not run.
inline QByteArray mdbTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(tool), qPrintable(arguments.join(u' ')),
               process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

inline QStringList oracleTables(const QString& file) {
    return QString::fromUtf8(mdbTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}))
        .split(u'\n', Qt::SkipEmptyParts);
}

struct OracleColumn {
    QString name;
    int daoType = 0;
    qint64 size = 0;  // characters of text; 0 otherwise
    bool required = false;
    QString sizes;  // what follows the type in brackets, blanks removed: "55", "18,0"
};

// Access's type names as mdb-schema writes them, to DAO codes.
inline int oracleDaoType(const QString& name) {
    using namespace platform::db::dao;
    static const QHash<QString, int> types{
        {QStringLiteral("Boolean"), dbBoolean},     {QStringLiteral("Byte"), dbByte},
        {QStringLiteral("Integer"), dbInteger},     {QStringLiteral("Long Integer"), dbLong},
        {QStringLiteral("Currency"), dbCurrency},   {QStringLiteral("Single"), dbSingle},
        {QStringLiteral("Double"), dbDouble},       {QStringLiteral("DateTime"), dbDate},
        {QStringLiteral("Binary"), dbBinary},       {QStringLiteral("Text"), dbText},
        {QStringLiteral("OLE"), dbLongBinary},      {QStringLiteral("Memo/Hyperlink"), dbMemo},
        {QStringLiteral("Replication ID"), dbGUID}, {QStringLiteral("Numeric"), dbDecimal},
    };
    return types.value(name, -1);
}

// The columns of every table, from `mdb-schema FILE access`.
inline QHash<QString, QList<OracleColumn>> oracleColumns(const QString& file) {
    QHash<QString, QList<OracleColumn>> tables;
    const QString schema =
        QString::fromUtf8(mdbTool(QStringLiteral("mdb-schema"), {file, QStringLiteral("access")}));
    static const QRegularExpression table(QStringLiteral(R"(^CREATE TABLE \[(.*)\]$)"));
    static const QRegularExpression column(
        QStringLiteral(R"(^\t\[(.*)\]\t+([A-Za-z/ ]+?)(?: \(((\d+)(?:, \d+)?)\))?( NOT NULL)?,? ?$)"));
    QString current;
    for (const QString& line : schema.split(u'\n')) {
        if (const auto m = table.match(line); m.hasMatch()) {
            current = m.captured(1);
            tables.insert(current, {});
        } else if (const auto c = column.match(line); c.hasMatch() && !current.isEmpty()) {
            const int type = oracleDaoType(c.captured(2));
            tables[current].append({c.captured(1), type,
                                    type == platform::db::dao::dbText ? c.captured(4).toLongLong() : 0,
                                    !c.captured(5).isEmpty(), c.captured(3).remove(u' ')});
        }
    }
    return tables;
}

// The rows of `mdb-export` in CSV: a field the tool quotes is text (maybe empty), an empty unquoted
// field is NULL (an invalid QVariant).
inline QList<QVariantList> oracleRows(const QString& file, const QString& table) {
    const QByteArray csv = mdbTool(QStringLiteral("mdb-export"),
                                   {QStringLiteral("-b"), QStringLiteral("hex"), QStringLiteral("-T"),
                                    QStringLiteral("%Y-%m-%dT%H:%M:%S"), QStringLiteral("-D"),
                                    QStringLiteral("%Y-%m-%dT%H:%M:%S"), file, table});
    const QString text = QString::fromUtf8(csv);
    QList<QVariantList> rows;
    QVariantList row;
    QString field;
    bool quoted = false;
    bool inQuotes = false;
    const auto endField = [&] {
        row.append(quoted || !field.isEmpty() ? QVariant(field) : QVariant());
        field.clear();
        quoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            inQuotes = quoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\n') {
            endField();
            rows.append(row);
            row.clear();
        } else {
            field += c;
        }
    }
    rows.removeFirst();  // the header
    return rows;
}
