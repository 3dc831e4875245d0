/*
 * Normalises line ends, puts a UTF-8 byte order mark in front and writes through QSaveFile. A
 * failure at open, write or commit throws error 75 with the native path and the file's own reason.
 */
#include "common/text_file.h"

#include "platform/error.h"

#include <QByteArray>
#include <QDir>
#include <QSaveFile>

void WriteWindowsTextFile(const QString& path, const QString& text) {
    QString windowsText = text;
    // CR LF is first folded to LF so the next pass cannot turn it into CR CR LF; "a\r\nb\n"
    // becomes "a\nb\n" and then "a\r\nb\r\n".
    windowsText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    windowsText.replace(u'\n', QLatin1String("\r\n"));
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + windowsText.toUtf8();
    const auto failed = [&](const QString& why) {
        return platform::RuntimeError(
            QStringLiteral("'%1' 파일에 저장할 수 없습니다. (%2)").arg(QDir::toNativeSeparators(path), why),
            75);
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    // On a full disk commit() can succeed with a short file: every byte must have been taken.
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        // The reason is read first; cancelWriting then keeps the file being replaced as it was.
        file.cancelWriting();
        throw failed(why);
    }
    if (!file.commit())
        throw failed(file.errorString());
}
