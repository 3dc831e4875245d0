#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>

// The test's side of a substitute vendor library: copies the built substitute into a program folder
// (where the program loads it) and scripts and reads it through its fake_* functions. Both sides share
// the one loaded copy.
class FakeLibrary {
public:
    // baseName as the program loads it ("fdikpos43"); false from ok() when it could not be installed.
    FakeLibrary(const QString& programFolder, const QString& baseName);
    bool ok() const { return ok_; }
    QString why() const { return why_; }

    void reset();
    void setResult(qint64 value);
    void setOutput(int argument, const QByteArray& bytes);
    int calls();
    // Argument (1-based) of a call (0-based) as the program passed it.
    QByteArray argument(int call, int argument);

private:
    QLibrary library_;
    bool ok_ = false;
    QString why_;
};
