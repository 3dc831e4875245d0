// Substitute for the SPC IC virtual terminal's library; it answers from its script and reaches no host.
#include "fake_vendor.h"

FAKE_EXPORT int SpcnVirtualPosS(const char* host, int port, const char* request, char* response) {
    fake::state().calls.push_back(
        {fake::text(host), std::to_string(port), fake::buffer(request, 1024), fake::buffer(response, 1024)});
    fake::answer(4, response, 1024);
    return int(fake::state().script.result);
}
