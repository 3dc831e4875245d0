/*
 * Loads CUPS at run time through QLibrary and fills a CupsLibrary with one pointer for each
 * function that BRELUD_CUPS_FUNCTIONS names. Cups() keeps the single loaded result in a
 * function-local static for the rest of the run.
 */
#include "devices/cups_library.h"

#include "platform/error.h"

#include <QLibrary>
#include <QStringList>

using platform::RuntimeError;

CupsLibrary LoadCupsLibrary(const QString& name, int version) {
    QLibrary library(name, version);
    if (!library.load())
        throw RuntimeError(QStringLiteral("CUPS 라이브러리(lib%1.so.%2)를 불러올 수 없어 프린터로 보낼 수 "
                                          "없습니다. CUPS(libcups2)가 설치되어 있는지 확인하세요. (%3)")
                               .arg(name)
                               .arg(version)
                               .arg(library.errorString()),
                           48);
    CupsLibrary cups;
    // Every function is tried before anything fails, so the error names all the missing functions
    // at once, not only the first.
    QStringList missing;
#define BRELUD_CUPS_RESOLVE(function)                                                      \
    cups.function = reinterpret_cast<decltype(cups.function)>(library.resolve(#function)); \
    if (!cups.function)                                                                    \
        missing << QStringLiteral(#function);
    BRELUD_CUPS_FUNCTIONS(BRELUD_CUPS_RESOLVE)
#undef BRELUD_CUPS_RESOLVE
    if (!missing.isEmpty()) {
        // The file name is read while the library is still loaded. The library is then unloaded,
        // since no pointer into it is returned.
        const QString file = library.fileName();
        library.unload();
        throw RuntimeError(QStringLiteral("CUPS 라이브러리(%1)에 %2 함수가 없어 프린터로 보낼 수 없습니다.")
                               .arg(file, missing.join(QStringLiteral(", "))),
                           453);
    }
    // The library stays loaded for the run: QLibrary unloads only when asked.
    return cups;
}

const CupsLibrary& Cups() {
    // A throwing initialiser leaves the static uninitialised, so the next call loads again.
    static const CupsLibrary cups = LoadCupsLibrary(QStringLiteral("cups"), 2);
    return cups;
}
