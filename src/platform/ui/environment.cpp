#include "platform/ui/environment.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

namespace platform::ui {

namespace {
QString folderOverride;
std::function<QDateTime()> clockOverride;
std::function<void(int)> enderOverride;
}  // namespace

QString programFolder() {
    if (!folderOverride.isEmpty())
        return folderOverride;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& path) {
    folderOverride = path;
}

QDateTime now() {
    return clockOverride ? clockOverride() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) {
    clockOverride = std::move(clock);
}

void UseKoreanStandardTexts() {
    static QTranslator translator;
    if (translator.load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

void endProgram(int exitCode) {
    if (enderOverride) {
        enderOverride(exitCode);
        return;
    }
    // Like the Windows build's End: nothing after it runs, no window stays. Every file the program
    // writes is closed by then, so there is nothing to flush but the standard streams.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void setProgramEnder(std::function<void(int)> ender) {
    enderOverride = std::move(ender);
}

}  // namespace platform::ui
