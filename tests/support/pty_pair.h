#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// A pair of connected pseudo-terminals made by socat: one end linked as COM<n> in a program folder,
// where the program opens it as its serial port, the other end kept by the test as the peer device.
class PtyPair {
public:
    PtyPair(const QString& folder, int comNumber);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // False when socat could not make the pair; why() says what went wrong.
    bool ready() const { return peer_ >= 0; }
    QString why() const { return why_; }

    // Bytes the program sent, waiting up to timeoutMs for `count` of them (or any, when count is 0).
    QByteArray readPeer(int count = 0, int timeoutMs = 3000);
    // Sends bytes to the program as the device would.
    bool writePeer(const QByteArray& bytes);

private:
    QProcess socat_;
    int peer_ = -1;
    QString why_;
};
