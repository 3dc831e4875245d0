// The classic text-to-number and text-to-Boolean conversions every stored number goes through.
#include "harness.h"

#include "common/conversions.h"
#include "platform/error.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Turns a platform::RuntimeError into an empty result, so a conversion that refuses its text is an
// outcome the checks can test; any other exception still ends the run.
template <typename F>
auto attempt(F convert) -> std::optional<decltype(convert())> {
    try {
        return convert();
    } catch (const platform::RuntimeError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // Width is 0 to 5, the digit count handed to FormatDigits below.
    const int width = input.byte() % 6;
    const quint8 how = input.byte();
    const QString text = fuzz::text(input.rest(), how);
    // "&H"/"&O" patterns are read as bit patterns of their own width, not as the value.
    const bool pattern = text.trimmed().startsWith(u'&');

    const std::optional<double> real = attempt([&] { return ToDouble(text); });
    if (real)
        FUZZ_CHECK(std::isfinite(*real));

    const std::optional<qint32> whole = attempt([&] { return ToLong(text); });
    // Outside "&" patterns, the 32-bit result must be the double rounded: "2.4" reads as 2.4 and
    // 2, and |2 - 2.4| = 0.4 ≤ 0.5.
    if (whole && real && !pattern)
        FUZZ_CHECK(std::fabs(double(*whole) - *real) <= 0.5);
    if (whole)
        FUZZ_CHECK(real.has_value());

    const std::optional<qint16> small = attempt([&] { return ToInteger(text); });
    if (small && real && !pattern)
        FUZZ_CHECK(std::fabs(double(*small) - *real) <= 0.5);

    const std::optional<float> single = attempt([&] { return ToSingle(text); });
    if (single)
        FUZZ_CHECK(std::isfinite(*single));
    // A double within the float range must also convert to a single.
    if (real && std::fabs(*real) <= double(std::numeric_limits<float>::max()))
        FUZZ_CHECK(single.has_value());

    // Only checks that ToBoolean throws nothing but RuntimeError.
    attempt([&] { return ToBoolean(text); });

    const QString formatted = FormatDigits(text, width);
    // Text that is not a number comes back unchanged; a number below 1e15 in size formats to its
    // rounded value, so "2.6" must format to text that reads as 3.
    if (!real)
        FUZZ_CHECK(formatted == text);
    else if (std::fabs(*real) < 1e15)
        FUZZ_CHECK(ToDouble(formatted) == std::round(*real));
    return 0;
}
