/*
 * Asks the installer whether to convert a real Jet (Access) file, runs the conversion behind a
 * progress bar, and shows how it ended. The converter is a separate command from the program
 * folder when one is there, otherwise the in-process ConvertJetFile. Cancelling makes the progress
 * callback throw platform::RuntimeError, which leaves the converter and is caught by the two Offer
 * functions, so a cancel is reported like any failed conversion. Only platform::RuntimeError is
 * caught; any other exception passes on to the caller.
 */
#include "settings/jet_migration.h"

#include "common/message_form.h"
#include "common/store_database.h"
#include "dbtools/jet_convert.h"
#include "platform/db/mdb_file.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>

namespace {

// True only on Yes; the question names the path, the Jet format actually found in the file, and
// what the outcome would be.
bool askToConvert(const QString& path, const QString& outcome) {
    using namespace platform::ui;
    const QString text =
        QDir::toNativeSeparators(path) + QStringLiteral("은(는) Access 형식의 파일입니다. 변환할까요?") +
        QStringLiteral("\r\n\r\n(") + platform::db::JetFormatName(platform::db::RealJetFormatOf(path)) +
        QStringLiteral(") ") + outcome;
    return messageBox(nullptr, MessageIcon::Question, MessageButtons::YesNo, QStringLiteral("MESSAGE"),
                      text) == MessageAnswer::Yes;
}

// The progress bar of a conversion: shown only when it runs longer than half a second, its cancel
// ending the conversion with nothing changed. Without a screen (a console process) there is none.
class ConversionProgress {
public:
    ConversionProgress() {
        // A console process has no QApplication, so dialog_ stays null and the reporter does
        // nothing.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        dialog_ = std::make_unique<QProgressDialog>();
        dialog_->setWindowTitle(QStringLiteral("Access 파일 변환"));
        dialog_->setCancelButtonText(QStringLiteral("취소"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(500);
        // Without these, reaching the maximum would hide or reset the bar while the conversion
        // still runs.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumWidth(480);
    }

    JetConvertProgressFn reporter() {
        // The lambda captures this, so the reporter must not be called after this
        // ConversionProgress is destroyed.
        return [this](const JetConvertProgress& p) {
            if (!dialog_)
                return;
            // Cancel is checked before each update; error 3059 stops the conversion from inside
            // the callback.
            if (dialog_->wasCanceled())
                throw platform::RuntimeError(QStringLiteral("변환을 취소했습니다."), 3059);
            // Row counts are 64-bit but QProgressDialog takes int, so both are capped at INT_MAX.
            dialog_->setMaximum(int(qMin<qint64>(p.rowsTotal, INT_MAX)));
            dialog_->setLabelText(JetConvertProgressText(p));
            dialog_->setValue(int(qMin<qint64>(p.rowsDone, INT_MAX)));
            // The bar shows itself by a timer and answers 취소 through events; until it shows, the
            // screens behind it take no clicks.
            QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                                 : QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

// libmdb can loop for ever or crash on a damaged file. When the program folder holds the converter
// command, the conversion runs there, in a process of its own: a crash is a failed conversion, and 취소
// stops even a loop. Its progress lines feed the bar, which is also asked every 50 ms whether to stop.
class ConverterProcess {
public:
    // Present only when the file in the program folder is executable; converter() builds a
    // ConverterProcess only then, which is why operator() dereferences command() without checking.
    static std::optional<QString> command() {
        const QString path =
            QDir(platform::ui::programFolder()).filePath(QStringLiteral("breludpos-jet-convert"));
        return QFileInfo(path).isExecutable() ? std::optional<QString>(path) : std::nullopt;
    }

    JetConvertResult operator()(const QString& source, const QString& target,
                                const JetConvertProgressFn& progress) {
        QProcess process;
        process.start(*command(), {source, target});
        if (!process.waitForStarted())
            throw platform::RuntimeError(QStringLiteral("변환 프로그램을 시작할 수 없습니다. ") +
                                         process.errorString());
        bool running = true;
        while (running) {
            // Waits at most 50 ms per turn, then passes on the latest parsed progress, so a cancel
            // is noticed even when the process prints nothing.
            running = !process.waitForFinished(50);
            readLines(process.readAllStandardError());
            if (!progress)
                continue;
            try {
                progress(latest_);
            } catch (...) {
                process.kill();
                process.waitForFinished();
                RemoveUnfinishedConversion(target);
                throw;
            }
        }
        // A crash, as opposed to a nonzero exit code, is reported as error 3343.
        if (process.exitStatus() != QProcess::NormalExit) {
            RemoveUnfinishedConversion(target);
            throw platform::RuntimeError(
                QStringLiteral("변환 프로그램이 비정상으로 끝났습니다. 파일이 손상되었을 수 있습니다."),
                3343);
        }
        // A final line with no newline is still in pending_; this flushes it so it can become
        // lastLine_.
        readLines("\n");
        if (process.exitCode() != 0)
            throw platform::RuntimeError(lastLine_.startsWith(kFailed) ? lastLine_.mid(kFailed.size())
                                                                       : lastLine_);
        static const QRegularExpression done(QStringLiteral("테이블 (\\d+)개, 행 (\\d+)개"));
        const QRegularExpressionMatch m = done.match(QString::fromUtf8(process.readAllStandardOutput()));
        // When stdout does not match, the empty captures give 0 tables and 0 rows.
        return {m.captured(1).toInt(), m.captured(2).toLongLong()};
    }

private:
    inline static const QString kFailed = QStringLiteral("변환 실패: ");

    // A trailing piece without a newline stays in pending_ for the next call: "a\nb" handles "a"
    // and keeps "b". Every non-empty line becomes lastLine_; only lines that parse as progress
    // update latest_.
    void readLines(const QByteArray& bytes) {
        pending_ += bytes;
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
            pending_.remove(0, end + 1);
            if (line.isEmpty())
                continue;
            lastLine_ = line;
            if (const std::optional<JetConvertProgress> p = ParseJetConvertProgress(line))
                latest_ = *p;
        }
    }

    QByteArray pending_;
    QString lastLine_;
    JetConvertProgress latest_;
};

JetFileConverter converter() {
    if (ConverterProcess::command())
        return ConverterProcess();
    return ConvertJetFile;
}

void reportDeclined(const QString& path) {
    ShowMessage(
        QStringLiteral("\r\n") + QDir::toNativeSeparators(path) +
        QStringLiteral("을(를) 변환하지 않았습니다. Access 형식의 파일은 변환해야 쓸 수 있어 점서버 DB에 "
                       "연결하지 않습니다. 파일은 바뀌지 않았습니다."));
}

void reportFailed(const platform::RuntimeError& error) {
    ShowMessage(QStringLiteral("\r\n변환하지 못했습니다. 파일은 바뀌지 않았습니다.\r\n") +
                error.description());
}

QString convertedText(const JetConvertResult& result) {
    return QStringLiteral("\r\n변환했습니다: 테이블 %1개, 행 %2개.").arg(result.tables).arg(result.rows);
}

}  // namespace

bool OfferWorkingFileConversion(const QString& folder) {
    const QString working = QDir(folder).filePath(kWorkingFile);
    if (!askToConvert(
            working, QStringLiteral("변환한 파일이 이 이름으로 쓰이고, 원래 파일은 %1(으)로 그대로 남습니다.")
                         .arg(kJetOriginalFile))) {
        reportDeclined(working);
        return false;
    }
    try {
        // Declared inside try, so the bar is already destroyed when the failure message is shown
        // in the catch.
        ConversionProgress progress;
        // The converter does the copying; ConvertWorkingJetFile returns its counts and where the
        // original file was kept.
        const WorkingFileConversion done = ConvertWorkingJetFile(folder, progress.reporter(), converter());
        ShowMessage(convertedText(done.result) + QStringLiteral("\r\n원래 파일: ") +
                    QDir::toNativeSeparators(done.keptOriginal));
        return true;
    } catch (const platform::RuntimeError& error) {
        reportFailed(error);
        return false;
    }
}

bool OfferReferenceConversion(const QString& folder) {
    const QString reference = QDir(folder).filePath(kReferenceFile);
    if (!askToConvert(reference, QStringLiteral("변환한 파일이 %1이(가) 되고, %2은(는) 그대로 남습니다.")
                                     .arg(kWorkingFile, kReferenceFile))) {
        reportDeclined(reference);
        return false;
    }
    try {
        ConversionProgress progress;
        // The reference file is only read; the result is written to the working file's path in the
        // same folder.
        const JetConvertResult result =
            converter()(reference, QDir(folder).filePath(kWorkingFile), progress.reporter());
        ShowMessage(convertedText(result));
        return true;
    } catch (const platform::RuntimeError& error) {
        reportFailed(error);
        return false;
    }
}
