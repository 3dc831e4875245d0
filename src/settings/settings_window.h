#pragma once

#include <QWidget>

class ImageButton;
class QLabel;

// The settings window: the program's only permanent window; closing it ends the program.
class FrmPOS_식음환경설정 : public QWidget {
public:
    explicit FrmPOS_식음환경설정(QWidget* parent = nullptr);

    void 라벨종료_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* 라벨버젼_;
    ImageButton* 라벨종료_;
};
