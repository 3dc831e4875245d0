// Substitute of the KMPS download library: six request strings in, nine space-filled answer buffers out.
#include "fake_vendor.h"

namespace {
// Sizes of the nine answer buffers b7 to b15, in argument order; each is recorded with one byte
// more, since fake::buffer keeps the terminator after the last byte.
constexpr std::size_t kAnswerSizes[] = {10, 10, 40, 20, 20, 30, 50, 20, 20};
}

FAKE_EXPORT int FDIK_POSDownload(const char* a1, const char* a2, const char* a3, const char* a4,
                                 const char* a5, const char* a6, char* b7, char* b8, char* b9, char* b10,
                                 char* b11, char* b12, char* b13, char* b14, char* b15) {
    const char* requests[] = {a1, a2, a3, a4, a5, a6};
    char* answers[] = {b7, b8, b9, b10, b11, b12, b13, b14, b15};
    std::vector<std::string> call;
    for (const char* request : requests)
        call.push_back(fake::text(request));
    for (int i = 0; i < 9; ++i)
        call.push_back(fake::buffer(answers[i], kAnswerSizes[i]));
    // The call is recorded before any answer is written, so it shows the answer buffers as the
    // program passed them.
    fake::state().calls.push_back(call);
    // Answer indices 7 to 15 are the 1-based positions of b7 to b15, after the six requests a1 to
    // a6.
    for (int i = 0; i < 9; ++i)
        fake::answer(7 + i, answers[i], kAnswerSizes[i]);
    return int(fake::state().script.result);
}
