#include "settings/local_config.h"

#include "platform/error.h"
#include "platform/text/cp949.h"
#include "platform/ui/environment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

LocalConfigData LocalConfig;

QString LocalConfigPath() {
    return QDir(platform::ui::programFolder()).filePath(QStringLiteral("환경설정.CFG"));
}

namespace {
QString valueOf(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    return TrimSpaces(equals < 0 ? line : line.mid(equals + 1));
}
}  // namespace

void ReadLocalConfig() {
    QFile file(LocalConfigPath());
    if (!file.open(QIODevice::ReadOnly))
        throw platform::RuntimeError(QStringLiteral("파일을 찾을 수 없습니다. (%1)").arg(file.fileName()),
                                     53);
    const QString text = platform::text::fromCp949(file.readAll());
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line end does not start a sixth, empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString* const targets[] = {&LocalConfig.businessCode, &LocalConfig.storeCode, &LocalConfig.posId,
                                &LocalConfig.serverAddress, &LocalConfig.databaseKind};
    for (qsizetype i = 0; i < 5; ++i)
        *targets[i] = i < lines.size() ? valueOf(lines.at(i)) : QString();
}

void WriteLocalConfigFile(const LocalConfigData& values, DatabaseKindKey kindKey) {
    const QString kindName =
        kindKey == DatabaseKindKey::Screen ? QStringLiteral("DB종류") : QStringLiteral("DB 종류");
    const QString text = QStringLiteral("사업자코드 = ") + TrimSpaces(values.businessCode) +
                         QStringLiteral("\r\n") + QStringLiteral("매장코드 = ") +
                         TrimSpaces(values.storeCode) + QStringLiteral("\r\n") + QStringLiteral("POSID = ") +
                         TrimSpaces(values.posId) + QStringLiteral("\r\n") + QStringLiteral("서버IP = ") +
                         TrimSpaces(values.serverAddress) + QStringLiteral("\r\n") + kindName +
                         QStringLiteral(" = ") + TrimSpaces(values.databaseKind) + QStringLiteral("\r\n");
    const QByteArray bytes = platform::text::toCp949(text);
    // A file that already says this is left alone: rewriting it costs a flush to disk at every save.
    QFile current(LocalConfigPath());
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return;

    QSaveFile file(LocalConfigPath());
    if (!file.open(QIODevice::WriteOnly))
        throw platform::RuntimeError(
            QStringLiteral("%1 파일을 쓸 수 없습니다. (%2)").arg(file.fileName(), file.errorString()), 75);
    // A short write means a full disk: commit() could still succeed with a truncated file.
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw platform::RuntimeError(
            QStringLiteral("%1 파일을 쓸 수 없습니다. (%2)").arg(file.fileName(), reason), 61);
    }
    if (!file.commit())
        throw platform::RuntimeError(
            QStringLiteral("%1 파일을 쓸 수 없습니다. (%2)").arg(file.fileName(), file.errorString()), 75);
}

LocalConfigBackup::LocalConfigBackup() {
    QFile file(LocalConfigPath());
    if (file.open(QIODevice::ReadOnly))
        bytes_ = file.readAll();
}

void LocalConfigBackup::restore() const noexcept {
    if (!bytes_) {
        QFile::remove(LocalConfigPath());
        return;
    }
    QSaveFile file(LocalConfigPath());
    if (file.open(QIODevice::WriteOnly) && file.write(*bytes_) == bytes_->size())
        file.commit();
    else
        file.cancelWriting();
}
