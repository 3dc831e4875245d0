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

}  // namespace loopback
