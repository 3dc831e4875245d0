#pragma once

#include <QString>

// Appends "name  description  YYYY-MM-DD  HH:NN:SS" and CR LF, in CP949, to the day's file
// ERROR_LOG/<YYYYMMDD>-프로시져오류.LOG in the program folder. A log that cannot be written is given up
// silently: the caller is already handling a failure and must go on.
void WriteErrorLog(const QString& procedureName, const QString& description);
