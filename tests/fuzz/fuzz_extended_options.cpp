// The 85-line 기타옵션 text of a stored settings row, read line by line by each line's rule.
#include "harness.h"

#include "common/text_functions.h"
#include "platform/error.h"
#include "settings/extended_options.h"
#include "settings/page_table.h"
#include "settings/setting_values.h"

namespace {

// Rules whose line check promises that the value can be shown.
bool checkedByTheLine(ReadRule rule) {
    switch (rule) {
    case ReadRule::CheckState:
    case ReadRule::CheckStateOrClear:
    case ReadRule::Bold:
    case ReadRule::TextColour:
    case ReadRule::Background: return true;
    default: return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 how = input.byte();
    const QString text = fuzz::text(input.rest(), how);
    const std::optional<QStringList> values = ExtendedOptionValues(text);
    // The text splits into values exactly when it holds a CRLF; without one there is nothing to
    // read.
    FUZZ_CHECK(values.has_value() == text.contains(QStringLiteral("\r\n")));
    if (!values)
        return 0;
    // Each option line carries a 1-based line number into the split values.
    for (const StoredSetting& line : OptionLines()) {
        const int number = line.stored.line;
        FUZZ_CHECK(!OptionLineName(number).isEmpty());
        // A text with fewer lines than the number leaves that option unread, and it is not an
        // error.
        if (number > values->size())
            continue;
        const QString& value = values->at(number - 1);
        // Each value arrives already trimmed of spaces.
        FUZZ_CHECK(value == TrimSpaces(value));
        // A value the line's rule refuses is never passed to the reader.
        if (!ConvertibleLineValue(line.stored.read, value))
            continue;
        const bool numberBox = line.control->kind == ControlKind::Number;
        try {
            // The number flag tells the reader whether the control is a number box.
            const ShownValue shown = ReadStoredValue(line.stored.read, value, numberBox);
            // The colour rules must give a valid colour for any value the check let through.
            if (line.stored.read == ReadRule::TextColour || line.stored.read == ReadRule::Background)
                FUZZ_CHECK(shown.shownColour.isValid());
        } catch (const platform::RuntimeError&) {
            // A throw after the check accepted the value is allowed only for rules outside
            // checkedByTheLine.
            FUZZ_CHECK(!checkedByTheLine(line.stored.read));
        }
    }
    return 0;
}
