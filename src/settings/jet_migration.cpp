#include "settings/jet_migration.h"

#include "common/message_form.h"
#include "common/store_database.h"
#include "dbtools/jet_convert.h"
#include "platform/db/mdb_file.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>

#include <memory>
#include <optional>

namespace {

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
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        dialog_ = std::make_unique<QProgressDialog>();
        dialog_->setWindowTitle(QStringLiteral("Access 파일 변환"));
        dialog_->setCancelButtonText(QStringLiteral("취소"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(500);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumWidth(480);
    }

    JetConvertProgressFn reporter() {
        return [this](const JetConvertProgress& p) {
            if (!dialog_)
                return;
            if (dialog_->wasCanceled())
                throw platform::RuntimeError(QStringLiteral("변환을 취소했습니다."), 3059);
            dialog_->setMaximum(int(qMin<qint64>(p.rowsTotal, INT_MAX)));
            dialog_->setLabelText(JetConvertProgressText(p));
            dialog_->setValue(int(qMin<qint64>(p.rowsDone, INT_MAX)));
        };
    }

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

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
        ConversionProgress progress;
        const WorkingFileConversion done = ConvertWorkingJetFile(folder, progress.reporter());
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
        const JetConvertResult result =
            ConvertJetFile(reference, QDir(folder).filePath(kWorkingFile), progress.reporter());
        ShowMessage(convertedText(result));
        return true;
    } catch (const platform::RuntimeError& error) {
        reportFailed(error);
        return false;
    }
}
