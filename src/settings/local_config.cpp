#include "settings/local_config.h"

#include "platform/error.h"
#include "platform/text/cp949.h"
#include "platform/ui/environment.h"

#include <QDir>
#include <QFile>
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

LocalConfigData ParseLocalConfig(QByteArrayView bytes) {
    QString text = platform::text::fromCp949(bytes);
    // CR LF, LF or CR ends a line.
    QStringList lines =
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').split(u'\n');
    // A final line end does not start a sixth, empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    LocalConfigData values;
    QString* const targets[] = {&values.businessCode, &values.storeCode, &values.posId, &values.serverAddress,
                                &values.databaseKind};
    for (qsizetype i = 0; i < 5; ++i)
        *targets[i] = i < lines.size() ? valueOf(lines.at(i)) : QString();
    return values;
}

void ReadLocalConfig() {
    QFile file(LocalConfigPath());
    if (!file.open(QIODevice::ReadOnly))
        throw platform::RuntimeError(QStringLiteral("파일을 찾을 수 없습니다. (%1)").arg(file.fileName()),
                                     53);
    LocalConfig = ParseLocalConfig(file.readAll());
}

QByteArray LocalConfigBytes(const LocalConfigData& values, DatabaseKindKey kindKey) {
    const QString kindName =
        kindKey == DatabaseKindKey::Screen ? QStringLiteral("DB종류") : QStringLiteral("DB 종류");
    const std::pair<QString, const QString*> lines[] = {
        {QStringLiteral("사업자코드"), &values.businessCode},
        {QStringLiteral("매장코드"), &values.storeCode},
        {QStringLiteral("POSID"), &values.posId},
        {QStringLiteral("서버IP"), &values.serverAddress},
        {kindName, &values.databaseKind},
    };
    QByteArray bytes;
    for (const auto& [key, value] : lines) {
        const QString trimmed = TrimSpaces(*value);
        // The file is read line by line, in CP949: a line break would hand the next line's place to the
        // rest of this value, and a character CP949 lacks would come back as another value.
        if (trimmed.contains(u'\r') || trimmed.contains(u'\n'))
            throw platform::RuntimeError(
                QStringLiteral("%1 값에 줄바꿈이 있어 환경설정.CFG에 쓸 수 없습니다.").arg(key), 5);
        const QByteArray line = platform::text::toCp949(key + QStringLiteral(" = ") + trimmed);
        if (platform::text::fromCp949(line) != key + QStringLiteral(" = ") + trimmed)
            throw platform::RuntimeError(
                QStringLiteral("%1 값 '%2'에 환경설정.CFG에 쓸 수 없는 문자가 있습니다.").arg(key, trimmed),
                5);
        bytes += line + "\r\n";
    }
    return bytes;
}

void WriteLocalConfigFile(const LocalConfigData& values, DatabaseKindKey kindKey) {
    const QByteArray bytes = LocalConfigBytes(values, kindKey);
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
