#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// sqlite3 in a process of its own, as another program at the store would be, holding its transaction
// open on the file until released.
class OtherProgram {
public:
    OtherProgram(const QString& path, const QString& statements) {
        process_.setProgram(QStringLiteral("sqlite3"));
        process_.setArguments({path});
        process_.start();
        if (!process_.waitForStarted(10000)) {
            why_ = QStringLiteral("sqlite3 could not be started: ") + process_.errorString();
            return;
        }
        process_.write((statements + QStringLiteral("\nSELECT 'holding';\n")).toUtf8());
        QDeadlineTimer deadline(30000);
        while (!output_.contains("holding") && !deadline.hasExpired() &&
               process_.state() == QProcess::Running) {
            process_.waitForReadyRead(100);
            output_ += process_.readAllStandardOutput();
        }
        if (!output_.contains("holding"))
            why_ = QStringLiteral("sqlite3 did not take its lock: ") +
                   QString::fromUtf8(process_.readAllStandardError());
    }
    ~OtherProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool holding() const { return why_.isEmpty(); }
    QString why() const { return why_; }
    qint64 pid() const { return process_.processId(); }

    // Rolls its transaction back and lets it end; true when it ended of itself, without an error.
    bool release() {
        process_.write("ROLLBACK;\n");
        process_.closeWriteChannel();
        return process_.waitForFinished(30000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0 && process_.readAllStandardError().isEmpty();
    }

private:
    QProcess process_;
    QByteArray output_;
    QString why_;
};

// Should a statement wait without end, the other program is killed after a minute, which lets the
// statement through and the test fail on it instead of hanging.
class HangGuard {
public:
    explicit HangGuard(qint64 pid)
        : thread_([this, pid] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(60), [this] { return finished_; }))
                  ::kill(pid_t(pid), SIGKILL);
          }) {}
    ~HangGuard() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};
