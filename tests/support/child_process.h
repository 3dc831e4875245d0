#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <type_traits>

// Runs body in a forked child and brings back the plain-data report it fills, so that what the child
// changes about itself (a network namespace, dropped privileges) stays in the child. False when the
// child could not be started or did not report in full.
template <typename Report, typename Body>
bool RunInChild(Body body, Report& report) {
    static_assert(std::is_trivially_copyable_v<Report>);
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::close(channel[0]);
        Report mine{};
        body(mine);
        const bool sent = ::write(channel[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::size_t got = 0;
    auto* into = reinterpret_cast<char*>(&report);
    while (got < sizeof report) {
        const ssize_t n = ::read(channel[0], into + got, sizeof report - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got == sizeof report && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
