#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The program folder, the clock and the end of the program: the other things tests replace.
namespace platform::ui {

// The folder of the executable, as on an installed terminal; a test points it at a temporary folder.
QString programFolder();
// An empty path puts the real folder back.
void setProgramFolder(const QString& path);

// The system clock, local time.
QDateTime now();
// An empty function puts the system clock back.
void setClock(std::function<QDateTime()> clock);

// Qt's own dialogs and context menus (font and colour choosers, copy and paste) in Korean, like the
// rest of the program. Harmless when the translations are not installed.
void UseKoreanStandardTexts();

// Ends the program with the given exit code. The real one leaves the event loop and exits the process;
// a test installs a function that records the call instead.
void endProgram(int exitCode = 0);
void setProgramEnder(std::function<void(int)> ender);

}  // namespace platform::ui
