// Substitute of the KCP library: host, port, request in; a 1024-byte answer buffer out. It never
// connects to the host it is given.
#include "fake_vendor.h"

FAKE_EXPORT int KCPDataProcPos(const char* host, int port, const char* request, char* response) {
    // The port is recorded as its decimal text.
    fake::state().calls.push_back(
        {fake::text(host), std::to_string(port), fake::text(request), fake::buffer(response, 1024)});
    fake::answer(4, response, 1024);
    return int(fake::state().script.result);
}
