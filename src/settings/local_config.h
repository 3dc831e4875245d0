#pragma once

#include "common/text_functions.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The five facts of 환경설정.CFG: which store and POS this terminal is, and where its store server is.
struct LocalConfigData {
    QString businessCode;
    QString storeCode;
    QString posId;
    QString serverAddress;
    QString databaseKind;
};

// Read once at start-up and held for the whole run; the save re-reads it after a change of kind.
extern LocalConfigData LocalConfig;

// The file's path: the program folder followed by 환경설정.CFG.
QString LocalConfigPath();

// The five values of the file's bytes (CP949), by line position; a value is the text after the first
// "=" of its line, trimmed of spaces (the whole line when it has no "="). Missing lines give empty values.
LocalConfigData ParseLocalConfig(QByteArrayView bytes);

// Reads the file into LocalConfig as ParseLocalConfig does. Throws platform::RuntimeError when the file
// cannot be read.
void ReadLocalConfig();

// Which key the fifth line carries: the settings screen writes "DB종류", the basic-settings dialog
// "DB 종류". Readers never look at keys, so both read alike.
enum class DatabaseKindKey { Screen, BasicDialog };

// The file's bytes for the five values, each trimmed of spaces, in CP949 with CR LF line ends. Throws
// platform::RuntimeError, naming the value, for one the file cannot give back as it was: a line break in
// it, or a character CP949 lacks.
QByteArray LocalConfigBytes(const LocalConfigData& values, DatabaseKindKey kindKey);

// Creates or replaces the file with LocalConfigBytes. The old file stays whole until the new one is
// completely written; a file that already holds exactly that is not written again. Throws
// platform::RuntimeError on failure.
void WriteLocalConfigFile(const LocalConfigData& values, DatabaseKindKey kindKey);

// The file as it stood when made, put back by restore() when a save cannot finish what it began with
// the file, so the file never names a store code or server the stored row does not match.
class LocalConfigBackup {
public:
    LocalConfigBackup();
    // Never fails: a file that cannot be put back keeps what was written.
    void restore() const noexcept;

private:
    std::optional<QByteArray> bytes_;
};
