#pragma once

#include "common/text_functions.h"

#include <QString>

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

// Reads the five lines of the file into LocalConfig by position; a value is the text after the first
// "=" of its line, trimmed of spaces (the whole line when it has no "="). Missing lines leave their
// values empty. Throws platform::RuntimeError when the file cannot be read.
void ReadLocalConfig();

// Which key the fifth line carries: the settings screen writes "DB종류", the basic-settings dialog
// "DB 종류". Readers never look at keys, so both read alike.
enum class DatabaseKindKey { Screen, BasicDialog };

// Creates or replaces the file with the five values, each trimmed of spaces, in CP949 with CR LF line
// ends. The old file stays whole until the new one is completely written. Throws platform::RuntimeError
// on failure.
void WriteLocalConfigFile(const LocalConfigData& values, DatabaseKindKey kindKey);
