#pragma once

#include <QDialog>

class ImageButton;
class QLabel;
class QPlainTextEdit;

// The preview of an apply, "스크립트 보기": every statement the apply would run, read-only, to copy or to
// save to a file. Nothing runs from here.
class FrmPOS_스크립트보기 : public QDialog {
public:
    // suggestedFile: where the save's file chooser starts.
    FrmPOS_스크립트보기(QWidget* parent, const QString& script, const QString& suggestedFile);

    QString script() const;

    void 버튼복사_Click();
    void 버튼저장_Click();
    void 버튼닫기_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString suggestedFile_;
    QPlainTextEdit* 스크립트_;
    QLabel* 안내_;
    ImageButton* 버튼복사_;
    ImageButton* 버튼저장_;
    ImageButton* 버튼닫기_;
};
