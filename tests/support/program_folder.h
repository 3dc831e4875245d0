#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder and a fixed clock for the life of a test; the real ones come back after.
class ProgramFolderFixture {
public:
    ProgramFolderFixture();
    ~ProgramFolderFixture();
    ProgramFolderFixture(const ProgramFolderFixture&) = delete;
    ProgramFolderFixture& operator=(const ProgramFolderFixture&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Copies a file the build ships (the reference database, the catalogue) into this program folder.
    bool addShippedFile(const QString& name) const;

    // Sets the time the program reads from its clock.
    void setNow(const QDateTime& when);

    // Calls of endProgram since the fixture was made, with their exit codes.
    QList<int> endCalls;

private:
    QTemporaryDir dir_;
    QDateTime now_;
};
