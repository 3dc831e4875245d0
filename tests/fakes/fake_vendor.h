#pragma once

// Inside a substitute vendor library: records what the program passed and answers from a script the
// test sets through the exported fake_* functions. Written only from the argument lists the program
// defines; nothing here talks to any network.

#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace fake {

struct Script {
    long long result = 0;
    // Bytes written into output argument i (1-based) before returning; none leaves the buffer as passed.
    std::vector<std::string> outputs;
    std::vector<bool> hasOutput;
};

struct State {
    Script script;
    // Per call, the bytes of each argument as it arrived (strings up to their terminator, buffers whole
    // with their terminator).
    std::vector<std::vector<std::string>> calls;
};

inline State& state() {
    static State s;
    return s;
}

inline std::string text(const char* argument) {
    return argument ? std::string(argument) : std::string();
}
inline std::string buffer(const char* argument, std::size_t size) {
    return argument ? std::string(argument, size + 1) : std::string();
}

// Writes the scripted bytes of output argument `index` into the caller's buffer of `size` bytes.
inline void answer(int index, char* argument, std::size_t size) {
    Script& script = state().script;
    if (!argument || index < 1 || std::size_t(index) > script.outputs.size() || !script.hasOutput[index - 1])
        return;
    const std::string& bytes = script.outputs[index - 1];
    std::memcpy(argument, bytes.data(), bytes.size() < size ? bytes.size() : size);
}

}  // namespace fake

FAKE_EXPORT void fake_reset() {
    fake::state() = fake::State{};
}
FAKE_EXPORT void fake_set_result(long long value) {
    fake::state().script.result = value;
}
FAKE_EXPORT void fake_set_output(int argument, const char* bytes, int length) {
    fake::Script& script = fake::state().script;
    if (argument < 1)
        return;
    if (script.outputs.size() < std::size_t(argument)) {
        script.outputs.resize(argument);
        script.hasOutput.resize(argument, false);
    }
    script.outputs[argument - 1].assign(bytes, std::size_t(length));
    script.hasOutput[argument - 1] = true;
}
FAKE_EXPORT int fake_calls() {
    return int(fake::state().calls.size());
}
// Copies argument `argument` (1-based) of call `call` (0-based); returns its full length.
FAKE_EXPORT int fake_argument(int call, int argument, char* out, int capacity) {
    const auto& calls = fake::state().calls;
    if (call < 0 || std::size_t(call) >= calls.size() || argument < 1 ||
        std::size_t(argument) > calls[call].size())
        return -1;
    const std::string& bytes = calls[call][argument - 1];
    if (out && capacity > 0)
        std::memcpy(out, bytes.data(),
                    bytes.size() < std::size_t(capacity) ? bytes.size() : std::size_t(capacity));
    return int(bytes.size());
}
