// A stored settings column reaching its control by the column's read rule: any text, number or NULL a
// driver may hand back for it.
#include "harness.h"

#include "platform/error.h"
#include "settings/page_table.h"
#include "settings/setting_values.h"
#include "settings/windows_colour.h"

#include <QVariant>
#include <algorithm>
#include <cstring>

namespace {

template <typename T>
T bitsOf(QByteArrayView bytes) {
    T value{};
    std::memcpy(&value, bytes.data(), std::min(sizeof(T), size_t(bytes.size())));
    return value;
}

QVariant storedValue(quint8 kind, QByteArrayView payload) {
    switch (kind % 7) {
    case 0: return QVariant();
    case 1: return bitsOf<qint32>(payload);
    case 2: return bitsOf<qint64>(payload);
    case 3: return bitsOf<double>(payload);  // NaN and infinities included
    case 4: return !payload.isEmpty() && payload[0] & 1;
    case 5: return payload.toByteArray();
    default: return fuzz::text(payload, kind / 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const auto rule = ReadRule(input.byte() % (int(ReadRule::Background) + 1));
    const bool numberBox = input.byte() & 1;
    const quint8 kind = input.byte();
    const QVariant value = storedValue(kind, input.rest());
    const QString text = StoredText(value);
    FUZZ_CHECK(!value.isNull() || text.isEmpty());
    try {
        const ShownValue shown = ReadStoredValue(rule, value, numberBox);
        switch (rule) {
        case ReadRule::TickedIfOne:
        case ReadRule::TickedIfTwo: FUZZ_CHECK(shown.check == 0 || shown.check == 1); break;
        case ReadRule::TextColour:
        case ReadRule::Background:
            FUZZ_CHECK(shown.shownColour.isValid());
            if (shown.colour >= 0)
                FUZZ_CHECK(WindowsColour(shown.shownColour) == shown.colour);
            break;
        case ReadRule::Text:
            if (numberBox)
                FUZZ_CHECK(shown.text == QString::number(shown.text.toInt()));
            break;
        default: break;
        }
    } catch (const platform::RuntimeError&) {
        // A value the rule cannot show: the load keeps the control and names the setting.
    }
    return 0;
}
