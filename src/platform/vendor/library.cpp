#include "platform/vendor/library.h"

#include "platform/error.h"
#include "platform/text/cp949.h"
#include "platform/ui/environment.h"

#include <QDir>

namespace platform::vendor {

Library::Library(const QString& baseName) : name_(baseName) {
    // The program folder only, as the installed terminal keeps them beside the program.
    library_.setFileName(QDir(platform::ui::programFolder()).filePath(baseName));
    if (!library_.load())
        throw RuntimeError(
            QStringLiteral("%1 라이브러리를 불러올 수 없습니다. (%2)").arg(baseName, library_.errorString()),
            48);
}

Library::~Library() {
    // The networks' libraries keep their own state between calls; they stay loaded for the run.
}

QFunctionPointer Library::resolve(const char* name) {
    const QFunctionPointer function = library_.resolve(name);
    if (!function)
        throw RuntimeError(QStringLiteral("%1 라이브러리에서 %2 함수를 찾을 수 없습니다.")
                               .arg(name_, QString::fromLatin1(name)),
                           453);
    return function;
}

QByteArray AnsiString(const QString& text) {
    return platform::text::toCp949(text);
}

QByteArray SpaceBuffer(int size) {
    return QByteArray(size, ' ');
}

QByteArray ZeroBuffer(int size) {
    return QByteArray(size, '\0');
}

QString FromBuffer(const QByteArray& buffer, int size) {
    return platform::text::fromCp949(QByteArrayView(buffer).first(qMin<qsizetype>(size, buffer.size())));
}

}  // namespace platform::vendor
