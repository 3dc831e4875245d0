#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The basic-settings dialog: asks for the five facts of 환경설정.CFG when the file is missing at
// start-up, and writes the file.
class FrmPOS_기본설정 : public QDialog {
public:
    explicit FrmPOS_기본설정(QWidget* parent = nullptr);

    void 버튼저장_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* 사업자코드_;
    QLineEdit* 매장코드_;
    QLineEdit* 포스번호_;
    QLineEdit* 서버주소_;
    QComboBox* 점서버DB종류_;
    QPushButton* 버튼저장_;
};
