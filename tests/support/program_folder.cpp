/*
 * Points the program's folder, clock and program-ending hook at this fixture for its life, and
 * sets each back to empty when the fixture is destroyed.
 */
#include "support/program_folder.h"

#include "platform/ui/environment.h"

#include <QDir>
#include <QFile>

using namespace platform::ui;

ProgramFolderFixture::ProgramFolderFixture() : now_(QDateTime::currentDateTime()) {
    setProgramFolder(dir_.path());
    // The clock captures this, so it reads now_ afresh each time and follows every later setNow.
    setClock([this] { return now_; });
    setProgramEnder([this](int code) { endCalls.append(code); });
}

ProgramFolderFixture::~ProgramFolderFixture() {
    setProgramFolder({});
    setClock({});
    setProgramEnder({});
}

bool ProgramFolderFixture::addShippedFile(const QString& name) const {
    return QFile::copy(QDir(QStringLiteral(BRELUD_PROGRAM_DIR)).filePath(name), dir_.filePath(name));
}

void ProgramFolderFixture::setNow(const QDateTime& when) {
    now_ = when;
}
