#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>

// The payment networks' own libraries, loaded from the program folder by base name: fdikpos43.dll on
// Windows, libfdikpos43.so or fdikpos43.so elsewhere. Their functions use __stdcall on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
#define BRELUD_VENDOR_CALL __stdcall
#else
#define BRELUD_VENDOR_CALL
#endif

namespace platform::vendor {

class Library {
public:
    // Throws platform::RuntimeError naming the library when it cannot be found or loaded.
    explicit Library(const QString& baseName);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Throws platform::RuntimeError naming the function and the library when it is not exported.
    template <typename Function>
    Function function(const char* name) {
        return reinterpret_cast<Function>(resolve(name));
    }

private:
    QFunctionPointer resolve(const char* name);

    QString name_;
    QLibrary library_;
};

// A text argument: its CP949 bytes, zero-terminated (data() of the result points at them).
QByteArray AnsiString(const QString& text);
// An output buffer of `size` bytes filled by the caller: spaces or zeros, plus the terminating zero.
QByteArray SpaceBuffer(int size);
QByteArray ZeroBuffer(int size);
// An output buffer back in Unicode: its `size` bytes, NULs kept (the caller decides how to clean them).
QString FromBuffer(const QByteArray& buffer, int size);

// Only the low 16 bits of a library result count, as a signed number.
inline qint16 Low16(qint64 value) {
    return qint16(quint16(value & 0xFFFF));
}

}  // namespace platform::vendor
