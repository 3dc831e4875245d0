#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// The serial-port control the device windows use: a port number, a settings text such as "9600,n,8,1",
// open and close, write, the bytes waiting, read, and an event when data arrives. Failures throw
// platform::RuntimeError with the description the user reads.
namespace platform::serial {

// A settings text such as "9600,n,8,1" read into the port's terms: speed, parity (n, e, o, m or s,
// either case), data bits (5 to 8) and stop bits (1, 1.5 or 2), separated by commas. Throws
// platform::RuntimeError for a text the port cannot take.
struct LineSettings {
    qint32 speed;
    QSerialPort::Parity parity;
    QSerialPort::DataBits dataBits;
    QSerialPort::StopBits stopBits;
};
LineSettings ParseLineSettings(const QString& text);

class CommPort : public QObject {
    Q_OBJECT
public:
    explicit CommPort(QObject* parent = nullptr);
    ~CommPort() override;

    // Port n is the device COM<n> in the program folder when that link exists (an installer links it to
    // the real device), else /dev/ttyS<n-1>. A link to a device that is gone is still COM<n>, and opening
    // it fails with the link and its target named.
    static QString devicePath(int number);

    void setCommPort(int number);
    int commPort() const { return number_; }

    // Speed, parity (n, e, o, m or s, either case), data bits (5 to 8) and stop bits (1, 1.5 or 2),
    // separated by commas. A text the port cannot take throws and leaves the old settings.
    void setSettings(const QString& text);
    QString settings() const { return settings_; }

    // Opening a missing or busy port throws; the port stays closed.
    void setPortOpen(bool open);
    bool portOpen() const;

    // Writes the bytes and returns when the port has taken all of them, so a close right after loses
    // nothing.
    void output(const QByteArray& bytes);

    int inBufferCount() const;
    // How many bytes input() takes; 0 takes all that are waiting.
    void setInputLen(int length) { inputLength_ = length; }
    QByteArray input();
    void clearInBuffer();
    // Empties the receive buffer as clearInBuffer does and returns what it emptied, the bytes the system
    // still held included, so that a monitor can show them. Raises no receive event.
    QByteArray drainInBuffer();

signals:
    // Data has arrived (the receive event).
    void dataReceived();

private:
    QSerialPort* port_;
    int number_ = 1;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int inputLength_ = 0;
};

}  // namespace platform::serial
