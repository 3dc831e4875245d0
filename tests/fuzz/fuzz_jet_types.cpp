// Jet type words as a reference file declares them ("TEXT(50)", "LONG", anything else), and back.
#include "harness.h"

#include "platform/db/jet_structure.h"
#include "platform/error.h"

using namespace platform::db;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 mode = input.byte();
    if (mode % 2 == 0) {
        const QString declared = fuzz::text(input.rest(), mode / 2);
        const int type = DaoTypeOf(declared);
        const qint64 fieldSize = DaoSizeOf(declared);
        FUZZ_CHECK(fieldSize >= 0);
        if (const std::optional<int> word = JetWordTypeOf(declared)) {
            FUZZ_CHECK(*word == type);
            // The word written back for the type reads as the same type and size.
            const QString written = JetTypeWord(type, fieldSize);
            FUZZ_CHECK(DaoTypeOf(written) == type);
            FUZZ_CHECK(DaoSizeOf(written) == fieldSize);
        }
        return 0;
    }
    const int type = input.byte() % 32;
    qint64 fieldSize = 0;
    for (int i = 0; i < 8; ++i)
        fieldSize = qint64(quint64(fieldSize) << 8 | input.byte());
    try {
        const QString written = JetTypeWord(type, fieldSize);
        FUZZ_CHECK(JetWordTypeOf(written) == type);
        if (type == dao::dbText || type == dao::dbBinary)
            FUZZ_CHECK(DaoSizeOf(written) == (fieldSize > 0 ? fieldSize : 255));
    } catch (const platform::RuntimeError&) {
    }
    return 0;
}
