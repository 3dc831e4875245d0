// A substitute with one function, for the tests of the library loader itself.
#include "fake_vendor.h"

FAKE_EXPORT int Probe(const char* request, char* answer) {
    fake::state().calls.push_back({fake::text(request), fake::buffer(answer, 8)});
    fake::answer(2, answer, 8);
    return int(fake::state().script.result);
}
