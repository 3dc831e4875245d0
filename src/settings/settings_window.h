#pragma once

#include <QWidget>

class ImageButton;
class QComboBox;
class QLabel;

// The settings window: the program's only permanent window; closing it ends the program.
class FrmPOS_식음환경설정 : public QWidget {
public:
    explicit FrmPOS_식음환경설정(QWidget* parent = nullptr);

    // The start-up: local configuration (asking for it when missing), printers, the store-server
    // connection and the settings row.
    void Form_Load();

    void FillPrinterLists();
    void 라벨종료_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* 라벨버젼_;
    ImageButton* 라벨종료_;
    QComboBox* 점서버DB종류_;
    QComboBox* 영수증드라이버명_;
    QComboBox* 라벨프린터_;
};
