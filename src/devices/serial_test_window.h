#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
enum class Traffic;

namespace platform::serial {
class CommPort;
}

// The serial-port tester an installer uses on site: pick a COM port and line settings, type text, send
// it and watch what the device sends back. It changes no setting. Beside that it is a serial monitor:
// every byte sent and received in hex with the time, sends typed as hex, a line end added to sends,
// the log saved to a file, and the serial devices this system has, kept current while devices come and
// go, so the installer knows what to link as COM<n> in the program folder.
class FrmPOS_씨리얼테스트 : public QDialog {
public:
    // Event code of the communication event for data received; the port raises no other.
    static constexpr int comEvReceive = 2;

    // deviceFolder is where the system's serial devices are (a test gives a folder of its own).
    explicit FrmPOS_씨리얼테스트(QWidget* parent = nullptr,
                                 const QString& deviceFolder = QStringLiteral("/dev"));

    // Closes the port that is open and opens the chosen one with the line settings of 파라미터.
    void 포트_Click();
    // Writes the whole text of 입력창 as it stands (a line break of the box goes out as CR LF), or with
    // 체크HEX the bytes it spells in hex, then the line end of 콤보줄끝. Hex that spells no bytes is
    // refused with a message and nothing is sent. A send that fails or runs out of time shows nothing
    // and is written to the error log.
    void 버튼출력_Click();
    void 버튼클리어_Click();
    void 버튼종료_Click();
    void 컴포트_OnComm(int eventCode);
    // Writes the monitor's log to a file the user picks.
    void 버튼기록저장_Click();
    void 버튼기록지우기_Click();

    // Lists the system's serial devices again (the window does so itself when they change).
    void refreshDeviceList();

    // The port closes with the window.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    QGroupBox* buildSettingsBox();
    QLayout* buildMonitor();
    QLayout* buildSendRow();
    void watchDevices();
    void keepOwnKeys();
    void logTraffic(Traffic traffic, const QByteArray& bytes);
    void logEvent(const QString& what, const QString& detail);
    QByteArray bytesToSend();

    QString deviceFolder_;
    QComboBox* 포트_;
    QLineEdit* 파라미터_;
    QPlainTextEdit* 입력창_;
    QPushButton* 버튼출력_;
    QPushButton* 버튼클리어_;
    QPushButton* 버튼종료_;
    QTreeWidget* 장치목록_;
    QCheckBox* 체크HEX_;
    QComboBox* 콤보줄끝_;
    QPlainTextEdit* 통신기록_;
    QPushButton* 버튼기록저장_;
    QPushButton* 버튼기록지우기_;
    QLabel* 기록안내_;
    platform::serial::CommPort* 컴포트_;
    QFileSystemWatcher* deviceWatcher_;
    QTimer* devicePoll_;
    QObject* ownKeys_ = nullptr;
    QString deviceSignature_;
    QPoint dragStart_;
    bool dragging_ = false;
    bool receiving_ = false;
};
