// Serial settings texts ("9600,n,8,1"), the bell port's text and the pager number typed for the
// charger.
#include "harness.h"

#include "devices/vibration_bell.h"
#include "platform/error.h"
#include "platform/serial/comm_port.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // The first byte picks how the rest becomes text (UTF-8, raw UTF-16 units or CP949), so every
    // parser meets each encoding the program reads.
    const quint8 how = input.byte();
    const QString text = fuzz::text(input.rest(), how);
    try {
        // Refusal by RuntimeError is allowed; anything parsed must have a positive speed and data
        // bits from 5 to 8.
        const platform::serial::LineSettings line = platform::serial::ParseLineSettings(text);
        FUZZ_CHECK(line.speed > 0);
        FUZZ_CHECK(line.dataBits >= QSerialPort::Data5 && line.dataBits <= QSerialPort::Data8);
    } catch (const platform::RuntimeError&) {
    }
    try {
        // Only that it returns or throws RuntimeError is checked; a crash or Qt warning is a
        // finding.
        BellPortNumber(text);
    } catch (const platform::RuntimeError&) {
    }
    try {
        const QByteArray command = BuildBellCommand(text);
        // A built command is nine bytes: 0x01 and '0', three digits, then "00", 0x03, 0x04.
        FUZZ_CHECK(command.size() == 9);
        FUZZ_CHECK(command.startsWith("\x01"
                                      "0") &&
                   command.endsWith("00\x03\x04"));
        for (qsizetype i = 2; i < 5; ++i)
            FUZZ_CHECK(command[i] >= '0' && command[i] <= '9');
    } catch (const platform::RuntimeError&) {
    }
    return 0;
}
