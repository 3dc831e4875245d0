// 환경설정.CFG as any program or person may have left it, and the values the save writes into it.
#include "harness.h"

#include "common/text_functions.h"
#include "platform/error.h"
#include "settings/local_config.h"

namespace {

QList<QString*> valuesOf(LocalConfigData& data) {
    return {&data.businessCode, &data.storeCode, &data.posId, &data.serverAddress, &data.databaseKind};
}

// What the writer makes of the values must read back as the same values, or be refused.
void roundTrip(LocalConfigData values, DatabaseKindKey key) {
    QByteArray bytes;
    try {
        bytes = LocalConfigBytes(values, key);
    } catch (const platform::RuntimeError&) {
        return;
    }
    LocalConfigData back = ParseLocalConfig(bytes);
    const QList<QString*> written = valuesOf(values);
    const QList<QString*> read = valuesOf(back);
    for (qsizetype i = 0; i < written.size(); ++i)
        FUZZ_CHECK(*read[i] == TrimSpaces(*written[i]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 mode = input.byte();
    if (mode % 2 == 0) {
        // A file's bytes.
        LocalConfigData values = ParseLocalConfig(input.rest());
        for (const QString* value : valuesOf(values)) {
            FUZZ_CHECK(!value->contains(u'\r') && !value->contains(u'\n'));
            FUZZ_CHECK(*value == TrimSpaces(*value));
        }
        roundTrip(values, mode & 2 ? DatabaseKindKey::Screen : DatabaseKindKey::BasicDialog);
        return 0;
    }
    // Values from the screen, split at NUL bytes.
    const QList<QByteArray> parts = input.rest().toByteArray().split('\0');
    LocalConfigData values;
    const QList<QString*> targets = valuesOf(values);
    for (qsizetype i = 0; i < targets.size() && i < parts.size(); ++i)
        *targets[i] = fuzz::text(parts[i], mode >> 1);
    roundTrip(values, mode & 2 ? DatabaseKindKey::Screen : DatabaseKindKey::BasicDialog);
    return 0;
}
