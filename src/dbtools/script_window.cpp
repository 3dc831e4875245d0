/*
 * A modal, read-only view of script text with copy, save and close buttons. The label 안내_ first
 * says that nothing runs from here, then shows the outcome of the last copy or save. Saving asks
 * for a path through the platform file chooser and writes inside Trap. A cancelled chooser changes
 * nothing.
 */
#include "dbtools/script_window.h"

#include "common/text_file.h"
#include "common/trap.h"
#include "common/window_look.h"
#include "dbtools/window_style.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace dbtools_style;

namespace {

const QString kNothingRuns = QStringLiteral("미리보기입니다. 실행은 '수 정' 버튼이 합니다.");

}  // namespace

FrmPOS_스크립트보기::FrmPOS_스크립트보기(QWidget* parent, const QString& script, const QString& suggestedFile)
    : QDialog(parent),
      suggestedFile_(suggestedFile),
      스크립트_(new QPlainTextEdit(this)),
      안내_(new ElidedLabel(kNothingRuns, this)),
      버튼복사_(commandButton(QStringLiteral("버튼복사"), QStringLiteral("복 사"), kBlue, this)),
      버튼저장_(commandButton(QStringLiteral("버튼저장"), QStringLiteral("파일로 저장"), kBlue, this, 104)),
      버튼닫기_(commandButton(QStringLiteral("버튼닫기"), QStringLiteral("닫 기"), kDarkRed, this)) {
    setObjectName(QStringLiteral("FrmPOS_스크립트보기"));
    setWindowTitle(QStringLiteral("스크립트 보기"));
    setModal(true);
    setFont(window_look::WindowFont());

    스크립트_->setObjectName(QStringLiteral("스크립트"));
    스크립트_->setReadOnly(true);
    // Long statements stay one line each, as they run.
    스크립트_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The system's fixed-width font at 9 points keeps the columns of the statements lined up.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    스크립트_->setFont(fixed);
    스크립트_->setPlainText(script);

    안내_->setObjectName(QStringLiteral("안내"));
    안내_->setStyleSheet(QStringLiteral("QLabel { color: #1d2940; }"));
    // A long saved path gives way in its middle rather than widen the window.
    안내_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(안내_, 1);
    buttons->addWidget(버튼복사_);
    buttons->addWidget(버튼저장_);
    buttons->addWidget(버튼닫기_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(10);
    layout->addWidget(스크립트_, 1);
    layout->addLayout(buttons);

    connect(버튼복사_, &ImageButton::clicked, this, [this] { 버튼복사_Click(); });
    connect(버튼저장_, &ImageButton::clicked, this, [this] { 버튼저장_Click(); });
    connect(버튼닫기_, &ImageButton::clicked, this, [this] { 버튼닫기_Click(); });
    resize(720, 480);
}

// Copy and save both read the edit's current text rather than a separately stored copy.
QString FrmPOS_스크립트보기::script() const {
    return 스크립트_->toPlainText();
}

void FrmPOS_스크립트보기::버튼복사_Click() {
    QGuiApplication::clipboard()->setText(script());
    안내_->setText(QStringLiteral("클립보드에 복사했습니다."));
}

void FrmPOS_스크립트보기::버튼저장_Click() {
    const std::optional<QString> path =
        platform::ui::dialogs().chooseSaveFile(this, QStringLiteral("스크립트 저장"), suggestedFile_,
                                               QStringLiteral("SQL 스크립트 (*.sql);;텍스트 파일 (*.txt)"));
    if (!path)
        return;
    // Trap reports a failed write itself; the label changes only when the write succeeded.
    if (Trap([&] { WriteWindowsTextFile(*path, script()); }))
        안내_->setText(QStringLiteral("저장했습니다: ") + QDir::toNativeSeparators(*path));
}

void FrmPOS_스크립트보기::버튼닫기_Click() {
    // Closing always ends the dialog as Accepted; there is nothing to reject.
    done(QDialog::Accepted);
}

void FrmPOS_스크립트보기::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole window is filled with the panel color first, then a 4-pixel accent strip is drawn
    // along the top edge.
    painter.fillRect(rect(), kPanel);
    painter.fillRect(QRect(0, 0, width(), 4), kAccent);
}
