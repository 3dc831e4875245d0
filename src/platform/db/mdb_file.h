#pragma once

// Real Jet and ACE files, as Access and the Windows programs wrote them, read through mdbtools' C
// library (libmdb). They are only ever read: the program's own files stay SQLite files with Jet's type
// words (jet_structure.h), and a real file is converted into one (dbtools/jet_convert.h).

#include "platform/db/jet_structure.h"
#include "platform/error.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform::db {

// What a file's first page says it is. Our own files (SQLite) and anything else read NotJet.
enum class JetFileFormat { NotJet, Jet3, Jet4, Ace };
JetFileFormat RealJetFormatOf(const QString& path);
inline bool IsRealJetFile(const QString& path) {
    return RealJetFormatOf(path) != JetFileFormat::NotJet;
}
// "Access 97 (Jet 3)", "Access 2000-2003 (Jet 4)", "Access 2007 이상 (ACE)".
QString JetFormatName(JetFileFormat format);

// The error of a real Jet file met where the program needs its own file: the caller may offer to
// convert it (the message says so).
constexpr int kRealJetFileError = 3447;
RuntimeError realJetFileError(const QString& path);

// A column of a real file beside what the program's structure model keeps of it.
struct RealJetColumn {
    JetField field;           // type, characters of text, Required as the null rule of text, default
    bool required = false;    // Jet's Required, for every type
    bool autoNumber = false;  // a Long Integer that Jet numbers itself
    int precision = 0;        // of a Decimal column
    int scale = 0;
};

struct RealJetTable {
    QString name;
    QList<RealJetColumn> columns;
    QList<JetIndex> indexes;  // the primary key first when there is one; relationships left out
    qint64 rowCount = 0;      // as the table's definition counts them

    // The table as the structure model holds it.
    JetTable structure() const;
};

// One real file, open for reading. Every failure throws platform::RuntimeError with a message that
// names the file; a value libmdb cannot read stops the read rather than leaving a hole.
class RealJetFile {
public:
    explicit RealJetFile(const QString& path);
    ~RealJetFile();
    RealJetFile(const RealJetFile&) = delete;
    RealJetFile& operator=(const RealJetFile&) = delete;

    JetFileFormat format() const { return format_; }
    const QString& path() const { return path_; }

    // The user tables in the order the file's catalogue lists them (Access's own MSys tables left out).
    const QList<RealJetTable>& tables() const { return tables_; }

    // Reads every row of a table, values in column order: NULL as an invalid QVariant; yes/no as bool;
    // Byte, Integer and Long Integer as int; Single and Double as double; Currency and Decimal as exact
    // decimal text; dates as ISO text ("1994-11-16T00:00:00", milliseconds only when there are some);
    // text and memo as QString; binary and OLE objects as QByteArray; replication IDs as "{...}" text.
    // Returns the rows read; throws when they are not the rows the table's definition counts.
    qint64 readRows(const RealJetTable& table, const std::function<void(const QVariantList&)>& onRow);

private:
    struct State;
    QString path_;
    JetFileFormat format_ = JetFileFormat::NotJet;
    std::unique_ptr<State> state_;
    QList<RealJetTable> tables_;
};

}  // namespace platform::db
