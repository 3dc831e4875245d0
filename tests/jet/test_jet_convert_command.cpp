// breludpos-jet-convert as a script runs it: its exit codes, its progress lines and what it leaves.

#include "jet_oracle.h"

#include "platform/db/mdb_file.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The outcome of one child run. exitCode stays -1 and both texts stay empty when the run times out
// or does not exit normally, so any exit-code comparison then fails.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the converter from the build's program folder and waits up to 120000 ms. Output is read
// only after the process has ended, and is decoded as UTF-8.
Run convert(const QStringList& arguments) {
    QProcess process;
    process.start(QDir(QStringLiteral(BRELUD_PROGRAM_DIR)).filePath(QStringLiteral("breludpos-jet-convert")),
                  arguments);
    // A timeout or a crash gives the default Run, with nothing read from the pipes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

class TestJetConvertCommand : public QObject {
    Q_OBJECT

private slots:
    void convertsWithProgressLinesAndExitCodeZero() {
        REQUIRE_JET_TESTDATA();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("store.MDB"));
        // The arguments are source then target, and the target does not yet exist in a fresh
        // temporary folder.
        const Run run = convert({QDir(jetTestData()).filePath(QStringLiteral("nwind.mdb")), target});
        QCOMPARE(run.exitCode, 0);
        // The one stdout line gives totals, 9 tables and 4032 rows for nwind.mdb, followed by the
        // target path. trimmed() drops the line ending.
        QCOMPARE(run.out.trimmed(), QStringLiteral("변환 완료: 테이블 9개, 행 4032개 -> ") + target);
        // Not a terminal: a line of its own per report, the first table's start first, the end last.
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        // The overall counter starts at 0 and ends at 4032, the same total stdout reports. The
        // last table's 830 of 830 shows the final report is sent after its last row.
        QCOMPARE(lines.first(), QStringLiteral("테이블 1/9 Order Details · 행 0/2155 (전체 0/4032)"));
        QCOMPARE(lines.last(), QStringLiteral("테이블 9/9 Umsätze · 행 830/830 (전체 4032/4032)"));
        // The target is in the program's own format, not Jet, and is not empty.
        QVERIFY(!platform::db::IsRealJetFile(target));
        QVERIFY(QFileInfo(target).size() > 0);
    }

    void failsWithAReasonAndLeavesNothing_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        // An empty source stands for calling with no arguments at all. Only this usage error exits
        // with 2; the others exit with 1.
        QTest::newRow("no arguments") << QString() << false << 2 << QStringLiteral("사용법");
        QTest::newRow("an existing target")
            << QStringLiteral("nwind.mdb") << true << 1 << QStringLiteral("이미 있습니다");
        QTest::newRow("a cut file") << QStringLiteral("cut") << false << 1 << QStringLiteral("잘려 있습니다");
        QTest::newRow("a missing file")
            << QStringLiteral("none.mdb") << false << 1 << QStringLiteral("찾을 수 없습니다");
    }

    void failsWithAReasonAndLeavesNothing() {
        REQUIRE_JET_TESTDATA();
        QFETCH(QString, source);
        QFETCH(bool, targetExists);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("store.MDB"));
        // The existing target holds known bytes, so the test can prove the converter refuses to
        // overwrite it.
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        QString path = QDir(jetTestData()).filePath(source);
        // "cut" is a marker rather than a file name. The source becomes a copy of nwind.mdb less
        // its last 1000 bytes.
        if (source == QLatin1String("cut")) {
            QFile whole(QDir(jetTestData()).filePath(QStringLiteral("nwind.mdb")));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            path = dir.filePath(QStringLiteral("cut.mdb"));
            QFile cut(path);
            QVERIFY(cut.open(QIODevice::WriteOnly));
            cut.write(whole.read(whole.size() - 1000));
        }
        // The listing is taken after any prepared files exist, so the comparison below catches any
        // partial target or temporary file the converter leaves.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        const Run run = convert(source.isEmpty() ? QStringList() : QStringList{path, target});
        QCOMPARE(run.exitCode, exitCode);
        // On failure the whole of stderr is printed, so the reason can be seen.
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("keep me"));
        }
    }
};

QTEST_GUILESS_MAIN(TestJetConvertCommand)
#include "test_jet_convert_command.moc"
