#pragma once

// Fake servers on 127.0.0.1 for the paths that reach SQL Server: nothing here talks to any other address.

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace loopback {

inline int boundSocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        qFatal("cannot bind 127.0.0.1");
    return fd;
}

inline quint16 portOf(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

// A port on 127.0.0.1 where nothing listens: bound for a moment to learn it, then let go.
inline quint16 closedPort() {
    const int fd = boundSocket();
    const quint16 port = portOf(fd);
    ::close(fd);
    return port;
}

// A TCP listener on 127.0.0.1 that either hangs up on every caller or takes the call and never says a word.
class FakeServer {
public:
    enum class Mode { HangUp, Silent };

    explicit FakeServer(Mode mode) : mode_(mode), listener_(boundSocket()) {
        ::listen(listener_, 8);
        port_ = portOf(listener_);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeServer() {
        stop_ = true;
        thread_.join();
        for (int fd : kept_)
            ::close(fd);
        ::close(listener_);
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    quint16 port() const { return port_; }
    int accepted() const { return accepted_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++accepted_;
            if (mode_ == Mode::HangUp)
                ::close(fd);
            else
                kept_.push_back(fd);
        }
    }

    Mode mode_;
    int listener_;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> kept_;
    std::thread thread_;
};

// A TCP listener on 127.0.0.1 or ::1 that never takes a call: the system completes a caller's
// handshake in its queue. Full, the queue already holds one call and the next caller's handshake goes
// unanswered, as behind a firewall that drops it. Dropped, it leaves a port where nothing listens.
class QuietListener {
public:
    enum class Queue { Open, Full };

    explicit QuietListener(int family = AF_INET, Queue queue = Queue::Open)
        : listener_(::socket(family, SOCK_STREAM, 0)) {
        sockaddr_storage a{};
        socklen_t len = family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        if (family == AF_INET6) {
            reinterpret_cast<sockaddr_in6&>(a).sin6_family = AF_INET6;
            reinterpret_cast<sockaddr_in6&>(a).sin6_addr = in6addr_loopback;
        } else {
            reinterpret_cast<sockaddr_in&>(a).sin_family = AF_INET;
            reinterpret_cast<sockaddr_in&>(a).sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        auto* at = reinterpret_cast<sockaddr*>(&a);
        // A backlog of 0 still queues one call.
        if (listener_ < 0 || ::bind(listener_, at, len) != 0 || ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, at, &len) != 0)
            qFatal("cannot listen on loopback");
        port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(a).sin6_port
                                         : reinterpret_cast<sockaddr_in&>(a).sin_port);
        if (queue == Queue::Full) {
            filler_ = ::socket(family, SOCK_STREAM, 0);
            if (filler_ < 0 || ::connect(filler_, at, len) != 0)
                qFatal("cannot fill the listener's queue");
        }
    }
    ~QuietListener() {
        if (filler_ >= 0)
            ::close(filler_);
        ::close(listener_);
    }
    QuietListener(const QuietListener&) = delete;
    QuietListener& operator=(const QuietListener&) = delete;

    quint16 port() const { return port_; }

private:
    int listener_;
    int filler_ = -1;
    quint16 port_ = 0;
};

}  // namespace loopback
