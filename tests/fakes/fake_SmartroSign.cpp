// Substitute for the SMATRO library; it answers from its script and reaches no host.
#include "fake_vendor.h"

#include <algorithm>

FAKE_EXPORT int SMT_S_ConnSndRcv(const char* host, int port, const char* message, short messageLength,
                                 char* receive) {
    // The message as a library that trusts the length reads it. Never past the terminator: a length
    // longer than the text shows as the NUL in the recorded bytes, a shorter one as the bytes it cuts.
    const std::size_t given = message ? std::strlen(message) + 1 : 0;
    const std::size_t counted = std::min(given, std::size_t(std::max<int>(messageLength, 0)));
    fake::state().calls.push_back({fake::text(host), std::to_string(port),
                                   message ? std::string(message, counted) : std::string(),
                                   std::to_string(messageLength), fake::buffer(receive, 1025)});
    fake::answer(5, receive, 1025);
    return int(fake::state().script.result);
}
