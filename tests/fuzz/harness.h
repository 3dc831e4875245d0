#pragma once

// Shared by the libFuzzer harnesses: turning the fuzzer's bytes into the kinds of text the program
// meets, and checks that end the run as a finding.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// A Qt warning from a parser means it misused Qt (a missing arg(), an index out of range): a finding.
inline void failOnQtWarnings() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        std::fprintf(stderr, "Qt message: %s\n", qPrintable(message));
        std::abort();
    });
}

// Text the way it reaches the program, chosen by `how`: typed (UTF-8), as memory holds it (UTF-16 units
// as they come, lone surrogates included) or as files and vendor libraries give it (CP949).
QString text(QByteArrayView bytes, quint8 how);

// The input read front to back: bytes for choices, then the rest.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    quint8 byte() { return at_ < size_ ? data_[at_++] : 0; }
    quint16 word() {
        const quint8 low = byte();
        return quint16(low | byte() << 8);
    }
    QByteArrayView rest() const {
        return QByteArrayView(reinterpret_cast<const char*>(data_) + at_, qsizetype(size_ - at_));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? void() : fuzz::fail(#condition, __FILE__, __LINE__))
