#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// Why the store server cannot be reached: the road the program takes to the settings row, walked one
// step at a time for the screen's (unsaved) server, kind and port, each step with its result, its time
// and a reason a person can act on. Nothing is written anywhere, and nothing here talks to the user.

enum class StepResult { Passed, Failed, Skipped };
// "정상", "실패", "건너뜀".
QString StepResultText(StepResult result);

struct DiagnosisStep {
    QString name;
    StepResult result = StepResult::Skipped;
    qint64 milliseconds = 0;
    QString reason;
};

struct DiagnosisRequest {
    QString serverAddress;  // 점서버IP
    QString kindText;       // 점서버DB종류
    QString portText;       // 점서버포트; empty means 1433
    QString storeCode;      // 매장코드
    QString posId;          // POSID
    // The program's login time-out; the whole run ends within it and one second more.
    int loginTimeoutSeconds = 10;
};

// What a run is limited to, in milliseconds.
qint64 DiagnosisLimitMs(const DiagnosisRequest& request);
// The steps a request runs, in order: the SQL Server road or the file database's.
QStringList DiagnosisStepNames(const DiagnosisRequest& request);
// One line naming what is examined: kind, address, port or folder, store and POS.
QString DiagnosisTarget(const DiagnosisRequest& request);

// Runs the steps in order on the calling thread. The first failing step ends the run and the steps
// after it are returned as skipped; every step is bounded, the run by DiagnosisLimitMs. `report` hears
// each step as it ends. A cancel stops the run at the next step or wait.
QList<DiagnosisStep> RunConnectionDiagnosis(const DiagnosisRequest& request, const std::atomic<bool>& cancel,
                                            const std::function<void(const DiagnosisStep&)>& report = {});

// The result as plain text, for a support call.
QString DiagnosisText(const DiagnosisRequest& request, const QList<DiagnosisStep>& steps);

// A run on a thread of its own, so the screen stays responsive. Whoever shows it asks for the steps
// now and then. Should a step outlast the run's limit (a driver call that cannot be interrupted), the
// run is declared over at the limit: that step failed, the rest skipped, and what the worker still
// says is ignored. Dropping the object cancels the run; the worker then ends on its own.
class BackgroundDiagnosis {
public:
    explicit BackgroundDiagnosis(DiagnosisRequest request);
    ~BackgroundDiagnosis();
    BackgroundDiagnosis(const BackgroundDiagnosis&) = delete;
    BackgroundDiagnosis& operator=(const BackgroundDiagnosis&) = delete;

    // The steps ended so far, in order; all of them once finished().
    QList<DiagnosisStep> steps();
    bool finished();
    void cancel();

private:
    struct Shared {
        QMutex mutex;
        QList<DiagnosisStep> steps;
        bool done = false;
        std::atomic<bool> cancel{false};
    };
    void enforceLimit();

    DiagnosisRequest request_;
    std::shared_ptr<Shared> shared_;
    QElapsedTimer clock_;
    bool overLimit_ = false;
    QList<DiagnosisStep> final_;
};
