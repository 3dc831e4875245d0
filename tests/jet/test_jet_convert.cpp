// Real Jet files recognised and converted: every table, column type, key, index and row of the shared
// test files against what mdbtools' own tools report, and what a failed conversion leaves (nothing).

#include "jet_oracle.h"

#include "dbtools/jet_convert.h"
#include "platform/db/mdb_file.h"
#include "platform/error.h"
#include "support/sqlite_fixture.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace platform::db;

namespace {

// A file that cannot be opened reads as empty bytes rather than an error.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE here return only from this helper on failure; QTest still records the
// failure, but the calling test goes on.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden files are listed too, so any file a refused conversion leaves behind changes the listing.
QStringList folderListing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// "yyyy-MM-ddTHH:mm:ss[.zzz]" to whole seconds, as mdb-export rounds a time of day.
QString toSeconds(const QString& iso) {
    // A value without milliseconds is already whole seconds and is returned as it is.
    const qsizetype dot = iso.indexOf(u'.');
    if (dot < 0)
        return iso;
    // The date is the first ten characters and the time everything after the 'T' at index 10.
    const QDate date = QDate::fromString(iso.left(10), Qt::ISODate);
    QTime time = QTime::fromString(iso.mid(11), QStringLiteral("HH:mm:ss.zzz"));
    const int ms = time.msec();
    time = QTime(time.hour(), time.minute(), time.second());
    QDate day = date;
    // Half a second or more rounds up, and at 23:59:59 the day moves on as QTime::addSecs wraps:
    // "2020-12-31T23:59:59.600" gives "2021-01-01T00:00:00".
    if (ms >= 500) {
        if (time == QTime(23, 59, 59))
            day = day.addDays(1);
        time = time.addSecs(1);
    }
    return day.toString(QStringLiteral("yyyy-MM-dd")) + u'T' + time.toString(QStringLiteral("HH:mm:ss"));
}

// The tolerance scales with b, but never falls below the bare relative value: for b = 0.5 it is
// relative itself, for b = 1000 it is 1000 times that.
bool near(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(b));
}

// What differs between a converted value and mdb-export's text of it; empty when they agree. Sets
// compared when the value could be compared (mdb-export cannot show dates before 1900 or after 2700).
QString mismatch(int daoType, const QVariant& ours, const QVariant& theirs, bool& compared) {
    // Compared stays false for NULLs and for the skipped 1900-01-00 date, so those never count
    // toward the types seen.
    compared = false;
    // An invalid theirs is oracleRows' unquoted empty field, that is NULL, and ours must be NULL
    // too.
    if (!theirs.isValid())
        return ours.isNull() ? QString() : QStringLiteral("NULL expected, got '%1'").arg(ours.toString());
    if (ours.isNull())
        return QStringLiteral("'%1' expected, got NULL").arg(theirs.toString());
    const QString t = theirs.toString();
    bool same = false;
    using namespace dao;
    switch (daoType) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    // Whole-number types compare as 64-bit integers of mdb-export's text.
    case dbLong: same = ours.toLongLong() == t.toLongLong(); break;
    case dbCurrency:
    // Currency and decimal values must match exactly once both are doubles.
    case dbDecimal: same = ours.toDouble() == t.toDouble(); break;
    // Single is held to a relative 1e-6 and Double to 1e-14.
    case dbSingle: same = near(ours.toDouble(), t.toDouble(), 1e-6); break;
    case dbDouble: same = near(ours.toDouble(), t.toDouble(), 1e-14); break;
    case dbDate:
        // A date whose text starts "1900-01-00" is taken as agreeing without a comparison.
        if (t.startsWith(QLatin1String("1900-01-00")))
            return {};
        // Our value is rounded to whole seconds by toSeconds before it is set against mdb-export's
        // text.
        same = toSeconds(ours.toString()) == t;
        break;
    case dbBinary:
    // Binary compares as upper-case hex, as oracleRows asks mdb-export for hex with -b hex.
    case dbLongBinary: same = ours.toByteArray().toHex().toUpper() == t.toUtf8().toUpper(); break;
    // Text, memo and every other type must match as exact strings.
    default: same = ours.toString() == t; break;
    }
    compared = true;
    return same ? QString()
                : QStringLiteral("'%1' expected, got '%2'").arg(t.left(80), ours.toString().left(80));
}

// "PRIMARY (a, b desc)", "UNIQUE (c)", "INDEX (d)" of each table, lower case, from the converted file.
QSet<QString> convertedIndexes(const QString& path, const QString& table) {
    // Entries take the same shape as oracleIndexes' so the two sets compare directly.
    QSet<QString> result;
    QStringList key;
    // Columns with pk above 0, ordered by pk, give the primary key's columns in key order.
    for (const QVariantList& c :
         RunSqlite(path, {QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE pk > 0 ORDER BY pk")
                              .arg(QString(table).replace(u'\'', QLatin1String("''")))}))
        key.append(c[0].toString().toLower());
    if (!key.isEmpty())
        result.insert(QStringLiteral("PRIMARY (%1)").arg(key.join(QLatin1String(", "))));
    // Single quotes are doubled so the table name stays one SQL string literal.
    const QString escaped = QString(table).replace(u'\'', QLatin1String("''"));
    const QList<QVariantList> indexes = RunSqlite(
        path, {QStringLiteral("SELECT l.name, l.\"unique\", l.origin FROM pragma_index_list('%1') l")
                   .arg(escaped)});
    for (const QVariantList& index : indexes) {
        // The index SQLite made for the primary key is left out, being already the PRIMARY entry.
        if (index[2].toString() == QLatin1String("pk"))
            continue;
        QStringList columns;
        for (const QVariantList& c : RunSqlite(
                 path, {QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo('%1') WHERE key = 1 "
                                       "ORDER BY seqno")
                            .arg(index[0].toString().replace(u'\'', QLatin1String("''")))}))
            columns.append(c[0].toString().toLower() + (c[1].toInt() ? QStringLiteral(" desc") : QString()));
        // A unique index becomes "UNIQUE (…)", any other "INDEX (…)".
        result.insert(QStringLiteral("%1 (%2)").arg(
            index[1].toInt() ? QStringLiteral("UNIQUE") : QStringLiteral("INDEX"),
            columns.join(QLatin1String(", "))));
    }
    return result;
}

// The same, as `mdb-schema FILE postgres` writes a table's keys and indexes.
QHash<QString, QSet<QString>> oracleIndexes(const QString& file) {
    // Table names are kept as mdb-schema writes them; the test looks them up by the table's
    // lower-case name.
    QHash<QString, QSet<QString>> result;
    const QString schema =
        QString::fromUtf8(mdbTool(QStringLiteral("mdb-schema"), {file, QStringLiteral("postgres")}));
    static const QRegularExpression index(
        QStringLiteral(R"re(^CREATE (UNIQUE )?INDEX "[^"]*" ON "([^"]*)" \((.*)\);$)re"));
    static const QRegularExpression key(
        QStringLiteral(R"re(^ALTER TABLE "([^"]*)" ADD CONSTRAINT "[^"]*" PRIMARY KEY \((.*)\);$)re"));
    // Quotes are removed and the list lower-cased, so `"B" DESC` becomes "b desc", as
    // convertedIndexes writes it.
    const auto columns = [](QString list) { return list.remove(u'"').toLower(); };
    for (const QString& line : schema.split(u'\n')) {
        // A CREATE INDEX line is UNIQUE only when it says so; an ALTER TABLE … PRIMARY KEY line
        // gives the PRIMARY entry.
        if (const auto m = index.match(line); m.hasMatch())
            result[m.captured(2)].insert(QStringLiteral("%1 (%2)").arg(
                m.captured(1).isEmpty() ? QStringLiteral("INDEX") : QStringLiteral("UNIQUE"),
                columns(m.captured(3))));
        else if (const auto k = key.match(line); k.hasMatch())
            result[k.captured(1)].insert(QStringLiteral("PRIMARY (%1)").arg(columns(k.captured(2))));
    }
    return result;
}

}  // namespace

class TestJetConvert : public QObject {
    Q_OBJECT

private slots:
    void recognisesRealFilesByTheirHeader() {
        REQUIRE_JET_TESTDATA();
        QTemporaryDir dir;
        const QString ours = dir.filePath(QStringLiteral("ours.MDB"));
        // A SQLite file under an .MDB name must not pass for Jet.
        RunSqlite(ours, {QStringLiteral("CREATE TABLE t (a LONG)")});
        write(dir.filePath(QStringLiteral("empty.MDB")), {});
        // The words sit at offset 0, not where the header's format name lies, so this must be
        // refused.
        write(dir.filePath(QStringLiteral("text.MDB")), "Standard Jet DB, but only words\r\n");
        QByteArray ace =
            bytesOf(QDir(jetTestData()).filePath(QStringLiteral("DateTestDatabase.mdb"))).left(4096);
        // The 16-byte format name at offset 4 of a real Jet header becomes the ACE name and the
        // byte at 0x14 becomes 3, on the file's first 4096 bytes.
        ace.replace(4, 16, QByteArray("Standard ACE DB\0", 16));
        ace[0x14] = 3;
        write(dir.filePath(QStringLiteral("ace.accdb")), ace);

        struct Case {
            QString path;
            JetFileFormat format;
        };
        QList<Case> cases{{ours, JetFileFormat::NotJet},
                          {dir.filePath(QStringLiteral("empty.MDB")), JetFileFormat::NotJet},
                          {dir.filePath(QStringLiteral("text.MDB")), JetFileFormat::NotJet},
                          {dir.filePath(QStringLiteral("missing.MDB")), JetFileFormat::NotJet},
                          {dir.filePath(QStringLiteral("ace.accdb")), JetFileFormat::Ace}};
        // Each real file's expected format comes from mdb-ver: JET3, JET4, and anything else
        // counts as Ace.
        for (const QString& file : jetTestFiles()) {
            const QByteArray version = mdbTool(QStringLiteral("mdb-ver"), {file}).trimmed();
            cases.append({file, version == "JET3"   ? JetFileFormat::Jet3
                                : version == "JET4" ? JetFileFormat::Jet4
                                                    : JetFileFormat::Ace});
        }
        // A missing file must also give NotJet rather than throw.
        for (const Case& c : cases)
            QVERIFY2(RealJetFormatOf(c.path) == c.format, qPrintable(c.path));
    }

    // Every table, column type and size, text null rule, key, index and row of each test file, and each
    // value compared with mdb-export's text of it.
    void convertsEveryFileAsMdbtoolsReadsIt() {
        REQUIRE_JET_TESTDATA();
        QSet<int> typesCompared;
        QTemporaryDir dir;
        for (const QString& file : jetTestFiles()) {
            // Each file converts to its own base name with .MDB in the temporary folder.
            const QString target = dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".MDB"));
            const JetConvertResult result = ConvertJetFile(file, target);
            // The converted file must no longer read as Jet.
            QVERIFY(RealJetFormatOf(target) == JetFileFormat::NotJet);

            const QStringList tables = oracleTables(file);
            QStringList converted;
            // Tables in sqlite_master's rowid order must equal mdb-tables' list, order included.
            for (const QVariantList& t : RunSqlite(
                     target,
                     {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")}))
                converted.append(t[0].toString());
            QCOMPARE(converted, tables);
            QCOMPARE(result.tables, int(tables.size()));

            const QHash<QString, QList<OracleColumn>> columns = oracleColumns(file);
            const QHash<QString, QSet<QString>> indexes = oracleIndexes(file);
            qint64 rowsInFile = 0;
            for (const QString& table : tables) {
                const QString where = file + u' ' + table;
                const QString escaped = QString(table).replace(u'\'', QLatin1String("''"));
                const QList<QVariantList> declared = RunSqlite(
                    target, {QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info('%1')")
                                 .arg(escaped)});
                const QList<OracleColumn>& expected = columns.value(table);
                // Columns are compared in order: name, DAO type, text size, DECIMAL precision and
                // scale, and NOT NULL for text and memo.
                QCOMPARE(declared.size(), expected.size());
                for (qsizetype c = 0; c < expected.size(); ++c) {
                    const QString type = declared[c][1].toString();
                    QCOMPARE(declared[c][0].toString(), expected[c].name);
                    QVERIFY2(DaoTypeOf(type) == expected[c].daoType, qPrintable(where + u' ' + type));
                    if (expected[c].daoType == dao::dbText)
                        QCOMPARE(DaoSizeOf(type), expected[c].size);
                    if (expected[c].daoType == dao::dbDecimal)
                        QCOMPARE(type, QStringLiteral("DECIMAL(%1)").arg(expected[c].sizes));
                    if (expected[c].daoType == dao::dbText || expected[c].daoType == dao::dbMemo)
                        QCOMPARE(declared[c][2].toBool(), expected[c].required);
                }
                // Indexes are looked up by the lower-case table name, and a table without any must
                // have none converted.
                QCOMPARE(convertedIndexes(target, table), indexes.value(table.toLower()));

                QList<QVariantList> theirs = oracleRows(file, table);
                // A key Jet numbered is the rowid of the converted table, which orders it by that key.
                for (qsizetype c = 0; c < declared.size(); ++c) {
                    // The sort is stable and repeated for each INTEGER column, so the last one
                    // decides the order and earlier ones break its ties.
                    if (declared[c][1].toString() == QLatin1String("INTEGER"))
                        std::stable_sort(theirs.begin(), theirs.end(),
                                         [c](const QVariantList& a, const QVariantList& b) {
                                             // A NULL field reads as 0 through toLongLong, so it
                                             // sorts first.
                                             return a[c].toLongLong() < b[c].toLongLong();
                                         });
                }
                const QList<QVariantList> ours =
                    RunSqlite(target, {QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid")
                                           .arg(QString(table).replace(u'"', QLatin1String("\"\"")))});
                QVERIFY2(ours.size() == theirs.size(), qPrintable(where));
                rowsInFile += ours.size();
                for (qsizetype r = 0; r < ours.size(); ++r) {
                    // Each exported row must have one field per column, so a CSV misread fails
                    // here and not as a value mismatch.
                    QCOMPARE(theirs[r].size(), expected.size());
                    for (qsizetype c = 0; c < expected.size(); ++c) {
                        bool compared = false;
                        const QString wrong =
                            mismatch(expected[c].daoType, ours[r][c], theirs[r][c], compared);
                        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 row %2 %3: %4")
                                                                 .arg(where)
                                                                 .arg(r)
                                                                 .arg(expected[c].name, wrong)));
                        // Only non-NULL values that were really compared count toward the types
                        // seen.
                        if (compared && theirs[r][c].isValid())
                            typesCompared.insert(expected[c].daoType);
                    }
                }
            }
            // The reported row count must equal the rows found in all of the file's tables.
            QCOMPARE(result.rows, rowsInFile);
        }
        using namespace dao;
        // Each listed type must have been compared at least once over all files, so test data
        // lacking one fails rather than passes silently.
        for (int type : {dbBoolean, dbInteger, dbLong, dbCurrency, dbSingle, dbDouble, dbDate, dbText, dbMemo,
                         dbLongBinary, dbDecimal})
            QVERIFY2(typesCompared.contains(type),
                     qPrintable(QStringLiteral("no value of type %1 compared").arg(type)));
    }

    // mdb-export cannot show these; the rows' own texts say which years they hold.
    void keepsDatesOutsideTheUsualYears() {
        REQUIRE_JET_TESTDATA();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("dates.MDB"));
        // Only the converted values are read here; mdb-export is not asked.
        ConvertJetFile(QDir(jetTestData()).filePath(QStringLiteral("DateTestDatabase.mdb")), target);
        QStringList rows;
        // Rows 2 to 4 label their years in LongTextCol; the first four characters of each date
        // column must show them, zero-padded as in "0632".
        for (const QVariantList& r : RunSqlite(
                 target, {QStringLiteral("SELECT LongTextCol, DateTimeCol, DateCol, TimeCol FROM DateTest "
                                         "WHERE IDCol IN (2, 3, 4) ORDER BY IDCol")}))
            rows.append(r[0].toString() + u'|' + r[1].toString().left(4) + u'|' + r[2].toString().left(4) +
                        u'|' + r[3].toString().left(4));
        QCOMPARE(rows, (QStringList{QStringLiteral("Year 9999|9999|9999|9999"),
                                    QStringLiteral("Pre-1900 years|1898|1899|1900"),
                                    QStringLiteral("Pre-1000 years|0632|0633|0634")}));
    }

    // A Jet 3 file from Korean Windows keeps its text in code page 949, which its header names (at 0x3C,
    // under the header's fixed RC4 mask). Made from Northwind: the header's 1252 turned into 949 and one
    // shipper's name written in CP949.
    void readsJet3TextInTheCodePageOfItsHeader() {
        REQUIRE_JET_TESTDATA();
        QTemporaryDir dir;
        QByteArray bytes = bytesOf(QDir(jetTestData()).filePath(QStringLiteral("nwind.mdb")));
        // The shipper's name is found through the phone number stored right after it.
        const qsizetype row = bytes.indexOf("Speedy Express(503) 555-9831");
        QVERIFY(row > 0);
        // Fourteen bytes replace the fourteen of "Speedy Express", so the row's length and every
        // offset stay the same.
        bytes.replace(row, 14, QByteArray::fromHex("B0A1B3AAB4D9B6F3B8B6B9D9BBE7"));  // 가나다라마바사
        // XOR with old ^ new turns the masked byte into the mask over the new value without
        // knowing the mask, low byte then high byte.
        bytes[0x3C] = char(bytes[0x3C] ^ (0xE4 ^ 0xB5));  // 1252 = 0x04E4 -> 949 = 0x03B5
        bytes[0x3D] = char(bytes[0x3D] ^ (0x04 ^ 0x03));
        const QString source = dir.filePath(QStringLiteral("korean.mdb"));
        write(source, bytes);
        const QString target = dir.filePath(QStringLiteral("korean.MDB"));
        ConvertJetFile(source, target);
        QStringList shippers;
        for (const QVariantList& r :
             RunSqlite(target, {QStringLiteral("SELECT CompanyName FROM Shippers ORDER BY ShipperID")}))
            shippers.append(r[0].toString());
        // Only the first shipper changes; the others must still read as before.
        QCOMPARE(shippers, (QStringList{QStringLiteral("가나다라마바사"), QStringLiteral("United Package"),
                                        QStringLiteral("Federal Shipping")}));
    }

    // The primary key that Jet numbered keeps numbering rows added after the conversion.
    void anAutoNumberKeyKeepsNumbering() {
        REQUIRE_JET_TESTDATA();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("nwind.MDB"));
        ConvertJetFile(QDir(jetTestData()).filePath(QStringLiteral("nwind.mdb")), target);
        // The row is inserted without a ShipperID, and the query returns the largest existing one
        // beside the new one.
        const QList<QVariantList> rows = RunSqlite(
            target,
            {QStringLiteral("INSERT INTO Shippers (CompanyName) VALUES ('Brelud')"),
             QStringLiteral("SELECT max(ShipperID), (SELECT ShipperID FROM Shippers WHERE CompanyName = "
                            "'Brelud') FROM Shippers WHERE CompanyName <> 'Brelud'")});
        // The new row's ShipperID must be one above the largest before it.
        QCOMPARE(rows.first().at(1).toInt(), rows.first().at(0).toInt() + 1);
    }

    void refusesWhatItCannotConvertAndLeavesNothing() {
        REQUIRE_JET_TESTDATA();
        QTemporaryDir dir;
        const QString nwind = QDir(jetTestData()).filePath(QStringLiteral("nwind.mdb"));
        const QString cut = dir.filePath(QStringLiteral("cut.mdb"));
        // A real file cut short after 1,000,512 bytes must be refused as cut.
        write(cut, bytesOf(nwind).left(1000000 + 512));
        const QString ours = dir.filePath(QStringLiteral("ours.MDB"));
        // A SQLite file under an .MDB name is not Jet and must be refused.
        RunSqlite(ours, {QStringLiteral("CREATE TABLE t (a LONG)")});
        const QString existing = dir.filePath(QStringLiteral("existing.MDB"));
        // A target that already exists must be refused and left with its bytes.
        write(existing, "keep me");

        struct Case {
            QString source;
            QString target;
            QString says;
        };
        const QList<Case> cases{
            {cut, dir.filePath(QStringLiteral("a.MDB")), QStringLiteral("잘려")},
            {ours, dir.filePath(QStringLiteral("b.MDB")),
             QStringLiteral("Access(Jet) 데이터베이스가 아닙니다")},
            {dir.filePath(QStringLiteral("none.mdb")), dir.filePath(QStringLiteral("c.MDB")),
             QStringLiteral("찾을 수 없습니다")},
            {nwind, existing, QStringLiteral("이미 있습니다")},
        };
        for (const Case& c : cases) {
            // The folder's listing before each case must equal the one after, so a refused
            // conversion leaves no target or stray file behind.
            const QStringList before = folderListing(dir.path());
            try {
                ConvertJetFile(c.source, c.target);
                QFAIL(qPrintable(c.source + QStringLiteral(" converted")));
            } catch (const platform::RuntimeError& error) {
                // Each refusal must name its cause in its description.
                QVERIFY2(error.description().contains(c.says), qPrintable(error.description()));
            }
            QCOMPARE(folderListing(dir.path()), before);
        }
        // The existing target must still hold its own bytes.
        QCOMPARE(bytesOf(existing), QByteArray("keep me"));
    }

    void reportsTablesAndRows() {
        REQUIRE_JET_TESTDATA();
        QTemporaryDir dir;
        QList<JetConvertProgress> reports;
        ConvertJetFile(QDir(jetTestData()).filePath(QStringLiteral("nwind.mdb")),
                       dir.filePath(QStringLiteral("n.MDB")),
                       [&](const JetConvertProgress& p) { reports.append(p); });
        QVERIFY(!reports.isEmpty());
        const JetConvertProgress& last = reports.last();
        // The last report must show every count at its total.
        QCOMPARE(last.tableNumber, last.tableCount);
        QCOMPARE(last.rowsDone, last.rowsTotal);
        QCOMPARE(last.tableRows, last.tableTotal);
        QCOMPARE(reports.first().tableNumber, 1);
        // For nwind the last report is table 9 of 9, Umsätze, with 830 of 830 rows and 4032 of
        // 4032 in all.
        QCOMPARE(JetConvertProgressText(last),
                 QStringLiteral("테이블 9/9 Umsätze · 행 830/830 (전체 4032/4032)"));
        // The program reads the command's lines back: every report, a name with blanks too.
        for (const JetConvertProgress& p : reports) {
            // Each report's text must parse back to a report that gives the same text and the same
            // rowsDone.
            const std::optional<JetConvertProgress> read = ParseJetConvertProgress(JetConvertProgressText(p));
            QVERIFY(read);
            QCOMPARE(JetConvertProgressText(*read), JetConvertProgressText(p));
            QCOMPARE(read->rowsDone, p.rowsDone);
        }
        // The completion line must not be read as a progress report.
        QVERIFY(!ParseJetConvertProgress(QStringLiteral("변환 완료: 테이블 9개, 행 4032개 -> n.MDB")));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestJetConvert)
#include "test_jet_convert.moc"
