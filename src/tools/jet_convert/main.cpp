// breludpos-jet-convert SOURCE.MDB TARGET.MDB: a real Jet (Access) file converted into the program's own
// file format, for scripted migrations. The program's one command line.

#include "dbtools/jet_convert.h"
#include "platform/error.h"

#include <QCoreApplication>
#include <QStringList>

#include <unistd.h>
#include <cstdio>

namespace {

constexpr int kConverted = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2 || arguments.first().startsWith(u'-')) {
        printError(
            QStringLiteral("사용법: breludpos-jet-convert 원본.MDB 새파일.MDB\n"
                           "Access(Jet 3/4, ACE) 파일을 이 프로그램의 형식으로 새 파일에 변환합니다. "
                           "원본은 바뀌지 않고, 새 파일이 이미 있으면 변환하지 않습니다."));
        return kUsage;
    }
    // On a terminal the line is rewritten in place; in a log each report is a line of its own.
    const bool terminal = isatty(fileno(stderr)) != 0;
    const auto progress = [terminal](const JetConvertProgress& p) {
        const QByteArray line = JetConvertProgressText(p).toLocal8Bit();
        std::fprintf(stderr, terminal ? "\r%s\033[K" : "%s\n", line.constData());
    };
    try {
        const JetConvertResult result = ConvertJetFile(arguments[0], arguments[1], progress);
        if (terminal)
            std::fputc('\n', stderr);
        std::printf("%s\n", QStringLiteral("변환 완료: 테이블 %1개, 행 %2개 -> %3")
                                .arg(result.tables)
                                .arg(result.rows)
                                .arg(arguments[1])
                                .toLocal8Bit()
                                .constData());
        return kConverted;
    } catch (const platform::RuntimeError& error) {
        if (terminal)
            std::fputc('\n', stderr);
        printError(QStringLiteral("변환 실패: ") + error.description());
        return kFailed;
    }
}
