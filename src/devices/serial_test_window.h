#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace platform::serial {
class CommPort;
}

// The serial-port tester an installer uses on site: pick a COM port and line settings, type text, send
// it and watch what the device sends back. It changes no setting. Beside the COM list it shows the
// serial devices this system has, so the installer knows what to link as COM<n> in the program folder.
class FrmPOS_씨리얼테스트 : public QDialog {
public:
    // Event code of the communication event for data received; the port raises no other.
    static constexpr int comEvReceive = 2;

    explicit FrmPOS_씨리얼테스트(QWidget* parent = nullptr);

    // Closes the port that is open and opens the chosen one with the line settings of 파라미터.
    void 포트_Click();
    // Writes the whole text of 입력창 as it stands; a line break of the box goes out as CR LF. A send that
    // fails or runs out of time shows nothing and is written to the error log.
    void 버튼출력_Click();
    void 버튼클리어_Click();
    void 버튼종료_Click();
    void 컴포트_OnComm(int eventCode);

    // The port closes with the window.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillDeviceList();

    QComboBox* 포트_;
    QLineEdit* 파라미터_;
    QPlainTextEdit* 입력창_;
    QPushButton* 버튼출력_;
    QPushButton* 버튼클리어_;
    QPushButton* 버튼종료_;
    QTreeWidget* 장치목록_;
    platform::serial::CommPort* 컴포트_;
    bool receiving_ = false;
};
