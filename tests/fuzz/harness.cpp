/*
 * Turns fuzzer bytes into text in one of three ways, chosen by `how` modulo 3: UTF-8, raw
 * little-endian UTF-16 units, or CP949.
 */
#include "harness.h"

#include "platform/text/cp949.h"

namespace fuzz {

QString text(QByteArrayView bytes, quint8 how) {
    switch (how % 3) {
    case 0: return QString::fromUtf8(bytes);
    case 1: {
        // An odd trailing byte is dropped: five bytes give two units.
        QString units(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < units.size(); ++i)
            units[i] = QChar(char16_t(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8));
        return units;
    }
    default: return platform::text::fromCp949(bytes);
    }
}

}  // namespace fuzz
