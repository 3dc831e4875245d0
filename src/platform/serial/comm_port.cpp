/*
 * Drives one serial device through QSerialPort. A port number picks the device path, and a
 * settings text is checked by ParseLineSettings when it is set and again at open; a closed port
 * only stores them. Writes wait until every byte has left Qt's buffer, and Qt's readyRead becomes
 * dataReceived. Failures throw RuntimeError with a Korean message and a numeric code.
 */
#include "platform/serial/comm_port.h"

#include "platform/error.h"
#include "platform/ui/environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QSignalBlocker>
#include <QStringList>

namespace platform::serial {

namespace {

// How long a write may take to leave the program before it counts as failed.
constexpr int kWriteTimeoutMs = 10000;

// Every rejected settings text gets this one message, which quotes the text as given, and code
// 380.
RuntimeError invalidSettings(const QString& text) {
    return RuntimeError(QStringLiteral("통신 설정 '%1'은(는) 사용할 수 없습니다. (예: 9600,n,8,1)").arg(text),
                        380);
}

}  // namespace

LineSettings ParseLineSettings(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        throw invalidSettings(text);
    bool ok = false;
    LineSettings line{};
    line.speed = parts[0].trimmed().toInt(&ok);
    if (!ok || line.speed <= 0)
        throw invalidSettings(text);
    const QString parity = parts[1].trimmed().toLower();
    if (parity == u"n")
        line.parity = QSerialPort::NoParity;
    else if (parity == u"e")
        line.parity = QSerialPort::EvenParity;
    else if (parity == u"o")
        line.parity = QSerialPort::OddParity;
    else if (parity == u"m")
        line.parity = QSerialPort::MarkParity;
    else if (parity == u"s")
        line.parity = QSerialPort::SpaceParity;
    else
        throw invalidSettings(text);
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        throw invalidSettings(text);
    line.dataBits = QSerialPort::DataBits(bits);
    const QString stop = parts[3].trimmed();
    if (stop == u"1")
        line.stopBits = QSerialPort::OneStop;
    else if (stop == u"1.5")
        line.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == u"2")
        line.stopBits = QSerialPort::TwoStop;
    else
        throw invalidSettings(text);
    return line;
}

CommPort::CommPort(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {
    connect(port_, &QSerialPort::readyRead, this, &CommPort::dataReceived);
}

CommPort::~CommPort() = default;

QString CommPort::devicePath(int number) {
    const QString link = QDir(platform::ui::programFolder()).filePath(QStringLiteral("COM%1").arg(number));
    // A link whose device is gone (a USB adapter unplugged) is still the installer's choice: opening it
    // must say so, not quietly take another port.
    const QFileInfo info(link);
    // exists() follows the link and is false for a link whose target is gone, so isSymLink keeps
    // such a link.
    if (info.exists() || info.isSymLink())
        return link;
    // Port numbers start at 1 and the system's devices at 0, so port 1 without a link is
    // /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

void CommPort::setCommPort(int number) {
    if (port_->isOpen())
        throw RuntimeError(QStringLiteral("포트가 이미 열려 있습니다."), 8005);
    if (number < 1 || number > 255)
        throw RuntimeError(QStringLiteral("포트 번호 %1은(는) 사용할 수 없습니다.").arg(number), 380);
    number_ = number;
}

void CommPort::setSettings(const QString& text) {
    const LineSettings line = ParseLineSettings(text);
    // Parsing comes first, so a bad text throws before anything changes; a closed port takes the
    // settings when it opens.
    if (port_->isOpen()) {
        port_->setBaudRate(line.speed);
        port_->setParity(line.parity);
        port_->setDataBits(line.dataBits);
        port_->setStopBits(line.stopBits);
    }
    settings_ = text;
}

void CommPort::setPortOpen(bool open) {
    if (!open) {
        if (port_->isOpen())
            port_->close();
        return;
    }
    if (port_->isOpen())
        throw RuntimeError(QStringLiteral("포트가 이미 열려 있습니다."), 8005);
    const LineSettings line = ParseLineSettings(settings_);
    const QString path = devicePath(number_);
    const QFileInfo info(path);
    // A dangling COM<n> link fails here, and the message names the link and its missing target.
    if (info.isSymLink() && !info.exists())
        throw RuntimeError(
            QStringLiteral("COM%1 포트를 열 수 없습니다. COM%1 연결(%2)이 가리키는 장치 '%3'이(가) 없습니다.")
                .arg(number_)
                .arg(path, info.symLinkTarget()),
            8002);
    // Qt locks and opens the device a COM<n> link points to.
    port_->setPortName(info.isSymLink() ? info.canonicalFilePath() : path);
    // A permission failure gets 8005, the code used for a port already open; any other failure
    // gets 8002.
    if (!port_->open(QIODevice::ReadWrite)) {
        const QString reason = port_->errorString();
        throw RuntimeError(
            QStringLiteral("COM%1 포트를 열 수 없습니다. (%2: %3)").arg(number_).arg(path, reason),
            port_->error() == QSerialPort::PermissionError ? 8005 : 8002);
    }
    if (!port_->setBaudRate(line.speed) || !port_->setParity(line.parity) ||
        !port_->setDataBits(line.dataBits) || !port_->setStopBits(line.stopBits)) {
        const QString reason = port_->errorString();
        // Closing before the throw keeps the rule that a failed open leaves the port closed.
        port_->close();
        throw RuntimeError(QStringLiteral("COM%1 포트를 '%2'(으)로 설정할 수 없습니다. (%3)")
                               .arg(number_)
                               .arg(settings_, reason),
                           380);
    }
}

bool CommPort::portOpen() const {
    return port_->isOpen();
}

void CommPort::output(const QByteArray& bytes) {
    if (!port_->isOpen())
        throw RuntimeError(QStringLiteral("포트가 열려 있지 않습니다."), 8018);
    // A write that Qt takes only in part counts as failed.
    if (port_->write(bytes) != bytes.size())
        throw RuntimeError(
            QStringLiteral("COM%1 포트에 쓸 수 없습니다. (%2)").arg(number_).arg(port_->errorString()), 8010);
    // Qt only buffers the bytes; a close now would drop them.
    QElapsedTimer clock;
    clock.start();
    while (port_->bytesToWrite() > 0) {
        // The ten seconds cover all the waits together: after 9600 ms only 400 remain for the next
        // wait.
        const int left = kWriteTimeoutMs - int(clock.elapsed());
        if (left <= 0 || !port_->waitForBytesWritten(left))
            throw RuntimeError(
                QStringLiteral("COM%1 포트로 보내지 못했습니다. (%2)").arg(number_).arg(port_->errorString()),
                8010);
    }
}

int CommPort::inBufferCount() const {
    return port_->isOpen() ? int(port_->bytesAvailable()) : 0;
}

QByteArray CommPort::input() {
    if (!port_->isOpen())
        throw RuntimeError(QStringLiteral("포트가 열려 있지 않습니다."), 8018);
    // With a length set, at most that many bytes are taken and the rest stay for the next call.
    return inputLength_ > 0 ? port_->read(inputLength_) : port_->readAll();
}

void CommPort::clearInBuffer() {
    if (port_->isOpen()) {
        // Drops what the system holds, then empties and discards what Qt has already read.
        port_->clear(QSerialPort::Input);
        port_->readAll();
    }
}

QByteArray CommPort::drainInBuffer() {
    if (!port_->isOpen())
        return {};
    QByteArray drained = port_->readAll();
    {
        // Reading what the system holds would announce it as newly arrived.
        const QSignalBlocker quiet(port_);
        // A zero wait only checks, so the loop ends as soon as nothing more is ready.
        while (port_->waitForReadyRead(0))
            drained += port_->readAll();
        // Finding nothing more counts as a time-out; it is no error of the port.
        port_->clearError();
    }
    port_->clear(QSerialPort::Input);
    drained += port_->readAll();
    return drained;
}

}  // namespace platform::serial
