// Substitute for the STAR VAN signing library.
#include "fake_vendor.h"

FAKE_EXPORT int svk_POS_SIGN(const char* request, unsigned char* signData, short signLength, char* response) {
    // Element 0 of the sign data is always there; more only as far as the length says.
    const std::size_t signBytes = signLength > 0 ? std::size_t(signLength) : 1;
    fake::state().calls.push_back(
        {fake::buffer(request, 1024),
         signData ? std::string(reinterpret_cast<const char*>(signData), signBytes) : std::string(),
         std::to_string(signLength), fake::buffer(response, 1024)});
    fake::answer(4, response, 1024);
    return int(fake::state().script.result);
}
