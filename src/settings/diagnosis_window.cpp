/*
 * Runs the connection diagnosis in a modal dialog and shows it as a four-column table. Run fills
 * one row per step name, starts a BackgroundDiagnosis and a 50 ms timer; each tick, showSteps
 * draws the steps that have ended since the last tick. Once the run is finished, showSteps drops
 * it, turns the buttons back on and writes a summary. steps_ holds the steps shown so far, and the
 * copy button's text is built from it. The free functions build the request from the settings
 * screen's controls and open the dialog over that screen.
 */
#include "settings/diagnosis_window.h"

#include "common/placement.h"
#include "common/trap.h"
#include "common/window_look.h"
#include "platform/ui/dialogs.h"
#include "settings/controls.h"
#include "settings/settings_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize kFormSize(720, 420);
constexpr int kPollMs = 50;

// Skipped, and any value the switch does not return for, falls through to grey.
QColor colourOf(StepResult result) {
    switch (result) {
    case StepResult::Passed: return window_look::kPassed;
    case StepResult::Failed: return window_look::kFailed;
    case StepResult::Skipped: break;
    }
    return QColor(0x80, 0x86, 0x90);
}

}  // namespace

FrmPOS_연결진단::FrmPOS_연결진단(DiagnosisRequest request, QWidget* parent)
    : QDialog(parent),
      request_(std::move(request)),
      표진단_(new QTableWidget(0, 4, this)),
      라벨상태_(new QLabel(this)),
      버튼다시진단_(window_look::DialogButton("버튼다시진단", "다시 진단", this)),
      버튼복사_(window_look::DialogButton("버튼복사", "복사", this)) {
    setObjectName(QStringLiteral("FrmPOS_연결진단"));
    setWindowTitle(QStringLiteral("연결 진단"));
    setModal(true);
    setFont(window_look::WindowFont());
    setFixedSize(kFormSize);

    auto* target = new QLabel(QStringLiteral("대상: ") + DiagnosisTarget(request_), this);
    target->setObjectName(QStringLiteral("라벨대상"));
    target->setWordWrap(true);
    표진단_->setObjectName(QStringLiteral("표진단"));
    표진단_->setHorizontalHeaderLabels(
        {QStringLiteral("단계"), QStringLiteral("결과"), QStringLiteral("시간(ms)"), QStringLiteral("이유")});
    표진단_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    표진단_->setSelectionBehavior(QAbstractItemView::SelectRows);
    표진단_->verticalHeader()->hide();
    // A reason is read whole: long ones wrap within their row.
    표진단_->setWordWrap(true);
    QHeaderView* header = 표진단_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The reason column takes the room left after the other three fit their contents.
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    라벨상태_->setObjectName(QStringLiteral("라벨상태"));
    라벨상태_->setWordWrap(true);
    auto* 버튼닫기 = window_look::DialogButton("버튼닫기", "닫기", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(버튼다시진단_);
    buttons->addWidget(버튼복사_);
    buttons->addStretch(1);
    buttons->addWidget(버튼닫기);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addWidget(표진단_, 1);
    layout->addWidget(라벨상태_);
    layout->addLayout(buttons);

    connect(버튼다시진단_, &QPushButton::clicked, this, [this] { Run(); });
    connect(버튼복사_, &QPushButton::clicked, this, [this] { 버튼복사_Click(); });
    connect(버튼닫기, &QPushButton::clicked, this, [this] { 버튼닫기_Click(); });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { showSteps(); });

    if (parent)
        CenterOver(parent, this);
    // The run starts as soon as the dialog is built, before it is shown.
    Run();
}

FrmPOS_연결진단::~FrmPOS_연결진단() = default;

void FrmPOS_연결진단::Run() {
    const QStringList names = DiagnosisStepNames(request_);
    // Every row first gets items through setRow, so item() below never returns null. Then the
    // result, time and reason cells are blanked, leaving pending steps with only their name.
    표진단_->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row)
        setRow(row, {names[row], StepResult::Skipped, 0, QString()});
    for (int row = 0; row < names.size(); ++row)
        for (int column = 1; column < 4; ++column)
            표진단_->item(row, column)->setText(QString());
    steps_.clear();
    라벨상태_->setText(QStringLiteral("진단 중입니다…"));
    // Both buttons stay off until showSteps sees the run finished, so a new run cannot start over
    // one in progress.
    버튼다시진단_->setEnabled(false);
    버튼복사_->setEnabled(false);
    // Replacing run_ drops any earlier run object.
    run_ = std::make_unique<BackgroundDiagnosis>(request_);
    poll_.start();
}

void FrmPOS_연결진단::setRow(int row, const DiagnosisStep& step) {
    const QStringList texts = {step.name, StepResultText(step.result), QString::number(step.milliseconds),
                               step.reason};
    for (int column = 0; column < 4; ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        if (column == 1) {
            item->setForeground(colourOf(step.result));
            QFont bold = font();
            bold.setBold(true);
            item->setFont(bold);
        }
        if (column == 2)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(texts[column]);
        // setItem replaces the cell's earlier item, which the table deletes.
        표진단_->setItem(row, column, item);
    }
    표진단_->resizeRowToContents(row);
}

void FrmPOS_연결진단::showSteps() {
    if (!run_)
        return;
    // finished() is read before steps(), so once it reports true the list read next holds every
    // step.
    const bool done = run_->finished();
    const QList<DiagnosisStep> steps = run_->steps();
    // Only rows not yet drawn are set: with 2 shown and 4 returned, rows 2 and 3.
    for (qsizetype i = steps_.size(); i < steps.size(); ++i)
        setRow(int(i), steps[i]);
    steps_ = steps;
    if (!done)
        return;
    poll_.stop();
    run_.reset();
    버튼다시진단_->setEnabled(true);
    버튼복사_->setEnabled(true);
    // The summary names the first failed step and its reason; with none failed it says all steps
    // passed.
    const auto failed = std::find_if(steps_.begin(), steps_.end(),
                                     [](const DiagnosisStep& s) { return s.result == StepResult::Failed; });
    라벨상태_->setText(
        failed == steps_.end()
            ? QStringLiteral("모든 단계가 정상입니다.")
            : QStringLiteral("'%1' 단계에서 실패했습니다: %2").arg(failed->name, failed->reason));
}

QString FrmPOS_연결진단::resultText() const {
    return DiagnosisText(request_, steps_);
}

void FrmPOS_연결진단::버튼복사_Click() {
    QApplication::clipboard()->setText(resultText());
    // Any earlier " (복사…" suffix is cut off first, so repeated clicks leave a single suffix.
    라벨상태_->setText(라벨상태_->text().section(QStringLiteral(" (복사"), 0, 0) +
                       QStringLiteral(" (복사했습니다)"));
}

void FrmPOS_연결진단::버튼닫기_Click() {
    reject();
}

void FrmPOS_연결진단::reject() {
    // The worker may sit in a driver call; it is told to stop and left to end on its own.
    poll_.stop();
    // Destroying the BackgroundDiagnosis cancels its run. showSteps returns early on a null run_,
    // so a late tick does nothing.
    run_.reset();
    QDialog::reject();
}

// Only these five controls are read; the login time-out keeps the request's default of 10 seconds.
DiagnosisRequest DiagnosisRequestFromScreen(const FrmPOS_식음환경설정& settings) {
    const auto text = [&](const char* name) {
        return ControlText(settings.control(QString::fromUtf8(name)));
    };
    DiagnosisRequest request;
    request.serverAddress = text("점서버IP");
    request.kindText = text("점서버DB종류");
    request.portText = text("점서버포트");
    request.storeCode = text("매장코드");
    request.posId = text("POSID");
    return request;
}

void 버튼연결진단_Click(FrmPOS_식음환경설정* settings) {
    // The form lives on the stack for the length of the modal show; Trap handles whatever is
    // thrown while it is built or shown.
    Trap([&] {
        FrmPOS_연결진단 form(DiagnosisRequestFromScreen(*settings), settings);
        platform::ui::showModal(form);
    });
}
