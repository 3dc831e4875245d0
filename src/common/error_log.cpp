#include "common/error_log.h"

#include "platform/text/cp949.h"
#include "platform/ui/environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void WriteErrorLog(const QString& procedureName, const QString& description) {
    try {
        const QDir folder(platform::ui::programFolder());
        const QString logFolder = folder.filePath(QStringLiteral("ERROR_LOG"));
        if (!QFileInfo(logFolder).isDir() && !folder.mkdir(QStringLiteral("ERROR_LOG")))
            return;

        // One reading of the clock, so a line written at midnight lands in the file of its own date.
        const QDateTime when = platform::ui::now();
        QFile file(
            QDir(logFolder).filePath(when.toString(u"yyyyMMdd") + QStringLiteral("-프로시져오류.LOG")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;

        const QString separator = QStringLiteral("  ");
        const QString line = procedureName + separator + description + separator +
                             when.toString(u"yyyy-MM-dd") + separator + when.toString(u"HH:mm:ss");
        const QByteArray bytes = platform::text::toCp949(line) + "\r\n";
        const qint64 before = file.size();
        // Unbuffered, so a full disk shows in this count; a torn line would glue onto the next one.
        if (file.write(bytes) != bytes.size() && !file.isSequential())
            file.resize(before);
    } catch (...) {
        // Out of memory while logging: there is nothing better to do than go on.
    }
}
