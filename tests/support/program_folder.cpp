#include "support/program_folder.h"

#include "platform/ui/environment.h"

using namespace platform::ui;

ProgramFolderFixture::ProgramFolderFixture() : now_(QDateTime::currentDateTime()) {
    setProgramFolder(dir_.path());
    setClock([this] { return now_; });
    setProgramEnder([this](int code) { endCalls.append(code); });
}

ProgramFolderFixture::~ProgramFolderFixture() {
    setProgramFolder({});
    setClock({});
    setProgramEnder({});
}

void ProgramFolderFixture::setNow(const QDateTime& when) {
    now_ = when;
}
