// Substitute for the SMATRO library; it answers from its script and reaches no host.
#include "fake_vendor.h"

FAKE_EXPORT int SMT_S_ConnSndRcv(const char* host, int port, const char* message, short messageLength,
                                 char* receive) {
    fake::state().calls.push_back({fake::text(host), std::to_string(port), fake::text(message),
                                   std::to_string(messageLength), fake::buffer(receive, 1025)});
    fake::answer(5, receive, 1025);
    return int(fake::state().script.result);
}
