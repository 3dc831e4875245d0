/*
 * Runs socat to join two raw ptys, linked as COM<n> and peer<n> in the folder, and opens the peer
 * end without blocking so the test can read and write it. Any setup failure leaves peer_ at -1
 * with the reason in why_. The destructor closes the peer and terminates socat, killing it if it
 * has not ended within three seconds.
 */
#include "support/pty_pair.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair(const QString& folder, int comNumber) {
    const QString link = QDir(folder).filePath(QStringLiteral("COM%1").arg(comNumber));
    const QString peer = QDir(folder).filePath(QStringLiteral("peer%1").arg(comNumber));
    socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + link,
                                           QStringLiteral("pty,raw,echo=0,link=") + peer});
    if (!socat_.waitForStarted(5000)) {
        why_ = QStringLiteral("socat could not be started: ") + socat_.errorString();
        return;
    }
    QDeadlineTimer deadline(5000);
    // socat makes the links some time after it starts, so this checks every 10 ms for up to five
    // seconds.
    while (!(QFileInfo::exists(link) && QFileInfo::exists(peer)) && !deadline.hasExpired())
        QThread::msleep(10);
    if (!QFileInfo::exists(peer)) {
        why_ = QStringLiteral("socat made no ptys");
        return;
    }
    // O_NONBLOCK lets read and write return at once, so the loops below keep their deadlines;
    // O_NOCTTY keeps the pty from becoming the controlling terminal.
    peer_ = ::open(QFile::encodeName(peer).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (peer_ < 0) {
        why_ = QStringLiteral("the peer pty could not be opened");
        return;
    }
    termios raw{};
    if (::tcgetattr(peer_, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(peer_, TCSANOW, &raw);
    }
}

PtyPair::~PtyPair() {
    if (peer_ >= 0)
        ::close(peer_);
    socat_.terminate();
    if (!socat_.waitForFinished(3000))
        socat_.kill();
}

QByteArray PtyPair::readPeer(int count, int timeoutMs) {
    QByteArray bytes;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        pollfd waiting{peer_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(peer_, buffer, sizeof buffer);
            if (n > 0)
                bytes.append(buffer, n);
        }
        // With count 3, the loop stops as soon as three bytes are in. With count 0, it stops only
        // once bytes have arrived and then 50 ms pass with nothing more.
        if (!bytes.isEmpty() && (count == 0 || bytes.size() >= count)) {
            // Whatever follows right behind belongs to the same write.
            pollfd more{peer_, POLLIN, 0};
            if (count != 0 || ::poll(&more, 1, 50) <= 0)
                break;
        }
    }
    return bytes;
}

bool PtyPair::writePeer(const QByteArray& bytes) {
    qsizetype written = 0;
    QDeadlineTimer deadline(3000);
    while (written < bytes.size() && !deadline.hasExpired()) {
        const ssize_t n = ::write(peer_, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0)
            written += n;
        else
            QThread::msleep(5);
    }
    return written == bytes.size();
}
