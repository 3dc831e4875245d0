#pragma once

#include "settings/connection_diagnosis.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class FrmPOS_식음환경설정;
class QLabel;
class QPushButton;
class QTableWidget;

// 연결 진단: runs the connection diagnosis for a request as soon as it opens, on a thread of its own,
// and shows each step as it ends. 닫기 ends a run in progress; 복사 puts the result on the clipboard.
class FrmPOS_연결진단 : public QDialog {
public:
    FrmPOS_연결진단(DiagnosisRequest request, QWidget* parent = nullptr);
    ~FrmPOS_연결진단() override;

    // Starts a run (again), clearing the rows.
    void Run();
    bool running() const { return run_ != nullptr; }
    QString resultText() const;

protected:
    void reject() override;

private:
    void showSteps();
    void setRow(int row, const DiagnosisStep& step);
    void 버튼복사_Click();
    void 버튼닫기_Click();

    DiagnosisRequest request_;
    std::unique_ptr<BackgroundDiagnosis> run_;
    QList<DiagnosisStep> steps_;
    QTimer poll_;
    QTableWidget* 표진단_;
    QLabel* 라벨상태_;
    QPushButton* 버튼다시진단_;
    QPushButton* 버튼복사_;
};

// The request the settings screen's current values make: server, kind, port, store code and POS.
DiagnosisRequest DiagnosisRequestFromScreen(const FrmPOS_식음환경설정& settings);
// 버튼연결진단: opens the diagnosis over the settings screen, modally.
void 버튼연결진단_Click(FrmPOS_식음환경설정* settings);
