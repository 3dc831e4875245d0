#pragma once

#include <QString>

#include <functional>
#include <optional>

// Converting a real Jet (Access) file into the program's own file format: every user table with its
// columns (Jet's types as our type words, text with its length), its primary key and indexes, and every
// row. Core code: returns or throws platform::RuntimeError, never talks to the user.

// Where the original of a converted working file is kept, beside it, untouched.
inline const QString kJetOriginalFile = QStringLiteral("브렐포스식음_jet원본.MDB");

struct JetConvertProgress {
    QString table;        // the table being converted
    int tableNumber = 0;  // 1-based
    int tableCount = 0;
    qint64 tableRows = 0;   // rows of this table done so far
    qint64 tableTotal = 0;  // rows this table holds
    qint64 rowsDone = 0;    // rows of the whole file done so far
    qint64 rowsTotal = 0;
};
using JetConvertProgressFn = std::function<void(const JetConvertProgress&)>;

struct JetConvertResult {
    int tables = 0;
    qint64 rows = 0;
};

// "테이블 3/9 Orders · 행 830/830 (전체 3100/4200)": the one progress text of the window and the command.
QString JetConvertProgressText(const JetConvertProgress& progress);
// The progress a line of that text reports; nothing for any other line.
std::optional<JetConvertProgress> ParseJetConvertProgress(const QString& line);

// Converts the real Jet file source into a new file target, which must not exist. The new file is
// built beside target under a temporary name in one transaction and takes target's name only when
// every row is in; on any failure nothing is left behind and source is never written. Progress is
// reported as each table starts and every few thousand rows.
JetConvertResult ConvertJetFile(const QString& source, const QString& target,
                                const JetConvertProgressFn& progress = {});

struct WorkingFileConversion {
    JetConvertResult result;
    QString keptOriginal;  // full path of the real file, now kept beside the converted one
};

// How a file is converted: ConvertJetFile itself, or the same done by another process.
using JetFileConverter = std::function<JetConvertResult(const QString& source, const QString& target,
                                                        const JetConvertProgressFn&)>;

// The working file of folder, a real Jet file, converted in place: the converted file takes its name
// and the real one is kept as kJetOriginalFile (with -2, -3, ... when that name is taken). All or
// nothing: on failure the working file is as it was.
WorkingFileConversion ConvertWorkingJetFile(const QString& folder, const JetConvertProgressFn& progress = {},
                                            const JetFileConverter& convert = ConvertJetFile);

// The temporary file a conversion into target builds, gone again when the conversion ends; a caller
// that had to stop a converting process removes it (and its journal) with this.
void RemoveUnfinishedConversion(const QString& target);
