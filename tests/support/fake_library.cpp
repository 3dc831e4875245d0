/*
 * Installs a built substitute library into a program folder and drives it through its exported
 * fake_* functions, resolving the needed symbol on every call. ok() must be true before any other
 * method is used, and the substitute's recorded state is reset once after loading.
 */
#include "support/fake_library.h"

#include <QDir>
#include <QFile>

FakeLibrary::FakeLibrary(const QString& programFolder, const QString& baseName) {
    const QString file = QStringLiteral("lib") + baseName + QStringLiteral(".so");
    const QString target = QDir(programFolder).filePath(file);
    // A failed copy, including one onto a file that already exists, leaves ok_ false.
    if (!QFile::copy(QDir(QStringLiteral(BRELUD_FAKES_DIR)).filePath(file), target)) {
        why_ = QStringLiteral("the substitute %1 is not built").arg(file);
        return;
    }
    library_.setFileName(target);
    ok_ = library_.load();
    if (!ok_)
        why_ = library_.errorString();
    else
        reset();
}

void FakeLibrary::reset() {
    reinterpret_cast<void (*)()>(library_.resolve("fake_reset"))();
}

void FakeLibrary::setResult(qint64 value) {
    reinterpret_cast<void (*)(long long)>(library_.resolve("fake_set_result"))(value);
}

void FakeLibrary::setOutput(int argument, const QByteArray& bytes) {
    reinterpret_cast<void (*)(int, const char*, int)>(library_.resolve("fake_set_output"))(
        argument, bytes.constData(), int(bytes.size()));
}

int FakeLibrary::calls() {
    return reinterpret_cast<int (*)()>(library_.resolve("fake_calls"))();
}

QByteArray FakeLibrary::argument(int call, int argument) {
    auto read = reinterpret_cast<int (*)(int, int, char*, int)>(library_.resolve("fake_argument"));
    // Two-step read: a null buffer asks only for the size, and a negative size gives an empty
    // array; the second call then fills a buffer of exactly that size.
    const int size = read(call, argument, nullptr, 0);
    if (size < 0)
        return {};
    QByteArray bytes(size, '\0');
    read(call, argument, bytes.data(), size);
    return bytes;
}
