#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

// A print scheduler of the test's own: cupsd started as the test's child with its own configuration
// folder, listening only on a Unix socket in that folder, with one queue whose device is a file, taking raw
// jobs. Nothing of the machine's own print system is used or changed. The program reaches it through
// CUPS_SERVER, which the fixture sets before anything asks the print system.
class PrivateCups {
public:
    static constexpr const char* kQueue = "brelud_raw";

    PrivateCups() {
        if (!dir_.isValid() || !QFileInfo::exists(QString::fromLatin1(kCupsd))) {
            why_ = QStringLiteral("cupsd is not installed (%1): scripts/setup installs it")
                       .arg(QLatin1String(kCupsd));
            return;
        }
        if (!QFileInfo::exists(QString::fromLatin1(kPassThrough))) {
            why_ = QStringLiteral("CUPS's filter %1 is not installed: scripts/setup installs cups")
                       .arg(QLatin1String(kPassThrough));
            return;
        }
        const QString root = dir_.path();
        // The scheduler runs its jobs as another user, who must reach the output folder.
        ::chmod(QFile::encodeName(root).constData(), 0755);
        for (const char* sub : {"state", "cache", "spool", "tmp", "log", "out"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        ::chmod(QFile::encodeName(root + QStringLiteral("/out")).constData(), 0777);
        ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral(
                  "Listen %1\nLogLevel debug\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
                  "</Policy>\n")
                  .arg(socket()));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                             "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nFileDevice Yes\n")
                  .arg(root));
        write(QStringLiteral("printers.conf"),
              QStringLiteral("<Printer %1>\nInfo BreludPOS test queue\nDeviceURI file://%2\nState Idle\n"
                             "Accepting Yes\nShared No\n</Printer>\n")
                  .arg(QLatin1String(kQueue), outputPath()));
        // The scheduler starts no process for a raw job on a file device, so nothing would reach the
        // file: the queue's description names CUPS's own pass-through filter, which copies the job
        // unchanged (and would only undo a compression the job does not have).
        QDir(root).mkpath(QStringLiteral("ppd"));
        write(QStringLiteral("ppd/%1.ppd").arg(QLatin1String(kQueue)), QString::fromLatin1(kPassThroughPpd));
        qputenv("CUPS_SERVER", QFile::encodeName(socket()));
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(QString::fromLatin1(kCupsd),
                     {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                      QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!cupsd_.waitForStarted(5000)) {
            why_ = QStringLiteral("cupsd could not be started: ") + cupsd_.errorString();
            return;
        }
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(socket()) && !deadline.hasExpired() && cupsd_.state() == QProcess::Running)
            QThread::msleep(20);
        if (!QFileInfo::exists(socket()))
            why_ =
                QStringLiteral("cupsd made no socket: ") + QString::fromLocal8Bit(cupsd_.readAll()) + log();
    }
    ~PrivateCups() {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(5000))
            cupsd_.kill();
        qunsetenv("CUPS_SERVER");
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool ready() const { return why_.isEmpty(); }
    QString why() const { return why_; }
    QString queue() const { return QString::fromLatin1(kQueue); }
    QString socket() const { return dir_.path() + QStringLiteral("/cups.sock"); }
    QString outputPath() const { return dir_.path() + QStringLiteral("/out/receipt.prn"); }

    // What the queue's device holds after its last job (each job starts the file afresh), waiting up to
    // timeoutMs for it to be `expected`.
    QByteArray output(const QByteArray& expected, int timeoutMs = 15000) const {
        QDeadlineTimer deadline(timeoutMs);
        QByteArray bytes;
        do {
            QFile file(outputPath());
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            if (bytes == expected)
                break;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        return bytes;
    }
    // The scheduler's log, to say why a job did not arrive.
    QString log() const {
        QFile file(dir_.path() + QStringLiteral("/log/error_log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(4000)) : QString();
    }

private:
    static constexpr const char* kCupsd = "/usr/sbin/cupsd";
    static constexpr const char* kPassThrough = "/usr/lib/cups/filter/gziptoany";
    static constexpr const char* kPassThroughPpd =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"BRELUD.PPD\"\n*Manufacturer: \"BreludPOS\"\n"
        "*Product: \"(Receipt)\"\n*ModelName: \"Receipt printer\"\n*ShortNickName: \"Receipt printer\"\n"
        "*NickName: \"Receipt printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
        "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
        "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
        "*cupsFilter: \"application/vnd.cups-raw 0 gziptoany\"\n"
        "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Roll\n*PageSize Roll/Roll: \"\"\n*CloseUI: *PageSize\n"
        "*OpenUI *PageRegion: PickOne\n*DefaultPageRegion: Roll\n*PageRegion Roll/Roll: \"\"\n"
        "*CloseUI: *PageRegion\n*DefaultImageableArea: Roll\n*ImageableArea Roll/Roll: \"0 0 204 1000\"\n"
        "*DefaultPaperDimension: Roll\n*PaperDimension Roll/Roll: \"204 1000\"\n";

    void write(const QString& name, const QString& text) {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    QTemporaryDir dir_;
    QProcess cupsd_;
    QString why_;
};
