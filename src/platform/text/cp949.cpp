#include "platform/text/cp949.h"

#include <QList>
#include <QStringConverter>
#include <optional>

namespace platform::text {

namespace {
// ICU's plain "CP949" alias is IBM's table with other substitutes; Windows' own table is windows-949.
constexpr const char* kCodec = "windows-949";

QByteArray encodeOne(char32_t cp) {
    // A lone surrogate is no character; given to the encoder it would stay pending and spoil the next.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return QByteArrayLiteral("?");
    // An encoder's error state sticks (resetState does not clear it under ICU), so a new one is
    // made after each unmappable character.
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder || encoder->hasError())
        encoder.emplace(kCodec);
    const char32_t one[1] = {cp};
    QByteArray bytes = encoder->encode(QStringView(QString::fromUcs4(one, 1)));
    if (encoder->hasError() || bytes.isEmpty())
        return QByteArrayLiteral("?");
    return bytes;
}
}  // namespace

QByteArray toCp949(QStringView text) {
    QByteArray bytes;
    if (text.isValidUtf16()) {
        QStringEncoder encoder(kCodec);
        bytes = encoder.encode(text);
        if (!encoder.hasError())
            return bytes;
    }
    // Some character has no CP949 form: go character by character so each such one is one "?".
    bytes.clear();
    bytes.reserve(text.size() * 2);
    for (char32_t cp : text.toUcs4())
        bytes += encodeOne(cp);
    return bytes;
}

QString fromCp949(QByteArrayView bytes) {
    // A lead byte cut off from its trail byte at the end would vanish in the decoder; it is one "?".
    qsizetype at = 0;
    while (at < bytes.size())
        at += quint8(bytes[at]) >= 0x81 && quint8(bytes[at]) <= 0xFE ? 2 : 1;
    const bool cutLead = at > bytes.size();
    QStringDecoder decoder(kCodec);
    QString text = decoder.decode(cutLead ? bytes.first(bytes.size() - 1) : bytes);
    if (cutLead)
        text += u'?';
    return text;
}

int cp949Width(char32_t codePoint) {
    if (codePoint < 0x80)
        return 1;
    return int(encodeOne(codePoint).size());
}

}  // namespace platform::text
