#include "common/store_database.h"
#include "platform/db/connection.h"
#include "platform/db/recording.h"
#include "settings/connection_diagnosis.h"
#include "settings/controls.h"
#include "settings/diagnosis_window.h"
#include "settings/settings_window.h"
#include "support/loopback_server.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QThreadPool>
#include <QtTest>

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

using loopback::closedPort;
using loopback::FakeServer;
using loopback::QuietListener;

// Names under .invalid are answered here in place of the C library's resolver, so that none reaches a
// DNS server whatever the code under test does with it: unknown, except "held.invalid", which answers
// (unknown) only once released. Every other name goes to the C library.
namespace held_lookup {
std::mutex mutex;
std::condition_variable changed;
bool released = false;
int waiting = 0;

void hold() {
    const std::lock_guard lock(mutex);
    released = false;
}
// Lets every held lookup answer and waits until none is left waiting.
bool releaseAll() {
    std::unique_lock lock(mutex);
    released = true;
    changed.notify_all();
    return changed.wait_for(lock, std::chrono::seconds(30), [] { return waiting == 0; });
}
}  // namespace held_lookup

extern "C" int getaddrinfo(const char* name, const char* service, const addrinfo* hints,
                           addrinfo** found) noexcept {
    const std::string_view text = name ? name : "";
    if (text.ends_with(".invalid")) {
        if (text == "held.invalid") {
            std::unique_lock lock(held_lookup::mutex);
            ++held_lookup::waiting;
            held_lookup::changed.wait(lock, [] { return held_lookup::released; });
            --held_lookup::waiting;
            held_lookup::changed.notify_all();
        }
        return EAI_NONAME;
    }
    using Resolver = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto resolver = reinterpret_cast<Resolver>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return resolver(name, service, hints, found);
}

namespace {

const QStringList kServerSteps = {"주소 형식",       "이름 확인",  "핑",
                                  "TCP 연결",        "로그인",     "데이터베이스 브렐포스식음",
                                  "테이블 환경설정", "이 POS의 행"};
const QStringList kFileSteps = {"DB 폴더", "DB 파일", "매장 DB 파일", "테이블 환경설정", "이 POS의 행"};

DiagnosisRequest serverRequest(const QString& address, quint16 port, int loginTimeout = 10) {
    return {address,
            QStringLiteral("MS-SQL"),
            QString::number(port),
            QStringLiteral("0001"),
            QStringLiteral("01"),
            loginTimeout};
}

DiagnosisRequest fileRequest(const QString& storeCode = QStringLiteral("0001")) {
    return {QStringLiteral("127.0.0.1"), QStringLiteral("ACCESS"),
            QStringLiteral("1433"),      storeCode,
            QStringLiteral("01"),        10};
}

QList<DiagnosisStep> run(const DiagnosisRequest& request) {
    std::atomic<bool> cancel{false};
    return RunConnectionDiagnosis(request, cancel);
}

QStringList namesOf(const QList<DiagnosisStep>& steps) {
    QStringList names;
    for (const DiagnosisStep& s : steps)
        names << s.name;
    return names;
}

QString describe(const QList<DiagnosisStep>& steps) {
    QStringList lines;
    for (const DiagnosisStep& s : steps)
        lines << s.name + u": "_qs + StepResultText(s.result) + u" - "_qs + s.reason;
    return lines.join(u'\n');
}

// Every step before `failing` passed, that one failed with a reason holding `reason`, the rest were
// skipped; -1 for a run where all passed.
void expectFailureAt(const QList<DiagnosisStep>& steps, const QStringList& names, int failing,
                     const QString& reason = QString()) {
    QCOMPARE(namesOf(steps), names);
    for (int i = 0; i < steps.size(); ++i) {
        const StepResult expected = failing < 0 || i < failing ? StepResult::Passed
                                    : i == failing             ? StepResult::Failed
                                                               : StepResult::Skipped;
        QVERIFY2(steps[i].result == expected, qPrintable(describe(steps)));
        if (expected != StepResult::Skipped)
            QVERIFY2(!steps[i].reason.isEmpty(), qPrintable(steps[i].name));
    }
    if (failing >= 0 && !reason.isEmpty())
        QVERIFY2(steps[failing].reason.contains(reason), qPrintable(describe(steps)));
}

// Runs the request and sets the cancel flag a moment after step `step` began, while it waits.
QList<DiagnosisStep> runCancelledDuring(const DiagnosisRequest& request, int step) {
    std::atomic<bool> cancel{false};
    std::thread canceller;
    int reported = 0;
    const QList<DiagnosisStep> steps = RunConnectionDiagnosis(request, cancel, [&](const DiagnosisStep&) {
        if (++reported == step)
            canceller = std::thread([&cancel] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                cancel = true;
            });
    });
    if (canceller.joinable())
        canceller.join();
    return steps;
}

QByteArray fingerprint(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void execute(const QString& path, const QString& sql) {
    platform::db::Connection c;
    c.open(JetFileConnectionString(path));
    c.execute(sql);
}

}  // namespace

class TestConnectionDiagnosis : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // A run that was left to end on its own must not outlive the servers and recordings of its case.
        QThreadPool::globalInstance()->waitForDone();
    }

    // The address and port are judged before anything is sent anywhere.
    void badAddressStopsAtTheFirstStep_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << "  "
                               << "1433"
                               << "비어 있습니다";
        QTest::newRow("part above 255") << "127.0.0.300"
                                        << "1433"
                                        << "0~255";
        QTest::newRow("four-part name") << "db.store.example.invalid"
                                        << "1433"
                                        << "IP 주소로 읽지 못합니다";
        QTest::newRow("five parts") << "127.0.0.1.5"
                                    << "1433"
                                    << "IP 주소로 읽지 못합니다";
        QTest::newRow("port in the address") << "127.0.0.1,1433"
                                             << "1433"
                                             << "포트는 메인서버 포트 칸에";
        QTest::newRow("separator") << "127.0.0.1;x=1"
                                   << "1433"
                                   << "; { }";
        QTest::newRow("port no number") << "127.0.0.1"
                                        << "14a3"
                                        << "포트 번호가 아닙니다";
        QTest::newRow("port zero") << "127.0.0.1"
                                   << "0"
                                   << "포트 번호가 아닙니다";
        QTest::newRow("odd characters") << "서버"
                                        << "1433"
                                        << "IP 주소도 컴퓨터 이름도 아닙니다";
    }
    void badAddressStopsAtTheFirstStep() {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, reason);
        DiagnosisRequest request = serverRequest(address, 0);
        request.portText = port;
        expectFailureAt(run(request), kServerSteps, 0, reason);
    }

    // Each way a server on 127.0.0.1 can fail ends the run at the step that names it.
    void serverFailures_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing listening") << "closed" << 3 << "연결을 받는 프로그램이 없습니다";
        QTest::newRow("accepts, never answers") << "silent" << 4 << "2초 안에 로그인에 답하지 않았습니다";
        QTest::newRow("closes at once") << "hangup" << 4 << "로그인하지 못했습니다";
    }
    void serverFailures() {
        QFETCH(QString, server);
        QFETCH(int, failing);
        QFETCH(QString, reason);
        std::optional<FakeServer> fake;
        if (server == u"silent")
            fake.emplace(FakeServer::Mode::Silent);
        else if (server == u"hangup")
            fake.emplace(FakeServer::Mode::HangUp);
        const DiagnosisRequest request =
            serverRequest(QStringLiteral("127.0.0.1"), fake ? fake->port() : closedPort(), 2);
        const QList<DiagnosisStep> steps = run(request);
        expectFailureAt(steps, kServerSteps, failing, reason);
        if (fake)
            QVERIFY(fake->accepted() >= 1);
    }

    // A name is looked up (localhost from the hosts file), and the connection goes to what it names.
    void nameIsResolved() {
        const QList<DiagnosisStep> steps = run(serverRequest(QStringLiteral("localhost"), closedPort()));
        expectFailureAt(steps, kServerSteps, 3, QStringLiteral("127.0.0.1"));
        QVERIFY(steps[1].reason.contains(QStringLiteral("127.0.0.1")));
    }

    // A name the resolver does not know, or cannot take, ends the run at 이름 확인 in the resolver's
    // words; one it does not answer within the run's limit, or while the run is cancelled, too.
    void lookupFailures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown") << "nx.invalid" << false
                                 << "이름 'nx.invalid'을(를) 찾을 수 없습니다(Host not found)";
        QTest::newRow("not a name") << "nx..invalid" << false
                                    << "이름 'nx..invalid'을(를) 찾을 수 없습니다(Invalid hostname)";
        QTest::newRow("no answer in time") << "held.invalid" << false << "초 안에 찾지 못했습니다";
        QTest::newRow("cancelled") << "held.invalid" << true << "취소되었습니다.";
    }
    void lookupFailures() {
        QFETCH(QString, name);
        QFETCH(bool, cancelled);
        QFETCH(QString, reason);
        held_lookup::hold();
        const DiagnosisRequest request = serverRequest(name, closedPort(), 1);
        const QList<DiagnosisStep> steps = cancelled ? runCancelledDuring(request, 1) : run(request);
        // The abandoned lookup answers after the run; what it writes must still be there.
        QVERIFY(held_lookup::releaseAll());
        expectFailureAt(steps, kServerSteps, 1, reason);
    }

    // A port that never answers the handshake ends the run at TCP 연결 within the run's limit, and a
    // cancel ends the wait.
    void unansweredConnection_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no answer") << false << "초 안에 답하지 않습니다: 방화벽이";
        QTest::newRow("cancelled") << true << "취소되었습니다.";
    }
    void unansweredConnection() {
        QFETCH(bool, cancelled);
        QFETCH(QString, reason);
        QuietListener full(AF_INET, QuietListener::Queue::Full);
        const DiagnosisRequest request = serverRequest(QStringLiteral("127.0.0.1"), full.port(), 1);
        const QList<DiagnosisStep> steps = cancelled ? runCancelledDuring(request, 3) : run(request);
        expectFailureAt(steps, kServerSteps, 3, reason);
    }

    // Past the login, on a recording in place of SQL Server: the program's login to the server's own
    // database, then the store database, its table and this terminal's row.
    void serverContents_data() {
        QTest::addColumn<QVariant>("database");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("all there") << QVariant(7) << 1 << 1 << -1 << "";
        QTest::newRow("no database") << QVariant() << 1 << 1 << 5
                                     << "데이터베이스 브렐포스식음이(가) 없습니다";
        QTest::newRow("no table") << QVariant(7) << 0 << 1 << 6 << "환경설정 테이블이 없습니다";
        QTest::newRow("no row") << QVariant(7) << 1 << 0 << 7 << "매장코드 0001, POS 번호 01의 행이 없습니다";
    }
    void serverContents() {
        QFETCH(QVariant, database);
        QFETCH(int, tables);
        QFETCH(int, rows);
        QFETCH(int, failing);
        QFETCH(QString, reason);
        FakeServer listener(FakeServer::Mode::HangUp);
        platform::db::Recording recording;
        const auto one = [](const QVariant& value) {
            return platform::db::Recordset({{QStringLiteral("v")}}, {{value}});
        };
        recording.answer(QStringLiteral("SELECT DB_ID(?)"), one(database));
        recording.answer(QStringLiteral("SELECT COUNT(*) FROM [브렐포스식음].INFORMATION_SCHEMA.TABLES WHERE "
                                        "TABLE_NAME = ?"),
                         one(tables));
        recording.answer(
            QStringLiteral("SELECT COUNT(*) FROM [브렐포스식음].dbo.[환경설정] WHERE 매장코드 = ? AND "
                           "POSID = ?"),
            one(rows));
        expectFailureAt(run(serverRequest(QStringLiteral("127.0.0.1"), listener.port())), kServerSteps,
                        failing, reason);
        QCOMPARE(recording.connectionStrings(),
                 QStringList{QStringLiteral("DRIVER={SQL Server};SERVER=127.0.0.1,%1;DATABASE=master;UID=sa;"
                                            "PWD=tivormule;")
                                 .arg(listener.port())});
        // Only reads: nothing is written on the server.
        for (const QString& sql : recording.sql())
            QVERIFY2(sql.startsWith(QLatin1String("SELECT")), qPrintable(sql));
        if (failing < 0)
            QCOMPARE(recording.statements().last().params,
                     (QVariantList{QStringLiteral("0001"), QStringLiteral("01")}));
    }

    // The file database: the folder the program would use, its file, and what the file holds.
    void fileDatabase_data() {
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("storeCode");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("all there") << "working+row"
                                   << "0001" << -1 << "";
        QTest::newRow("no file at all") << ""
                                        << "0001" << 1 << "원본 파일을";
        QTest::newRow("no store database") << "text"
                                           << "0001" << 2 << "매장 DB 파일이 아닙니다";
        QTest::newRow("no 환경설정") << "other table"
                                     << "0001" << 3 << "환경설정 테이블이 없습니다";
        QTest::newRow("not this terminal") << "working+row"
                                           << "0002" << 4 << "매장코드 0002, POS 번호 01의 행이 없습니다";
        QTest::newRow("no store code") << "working+row"
                                       << "" << 4 << "비어 있습니다";
        QTest::newRow("reference only") << "reference"
                                        << "0001" << 4 << "행이 없습니다";
    }
    void fileDatabase() {
        QFETCH(QString, files);
        QFETCH(QString, storeCode);
        QFETCH(int, failing);
        QFETCH(QString, reason);
        ProgramFolderFixture folder;
        const QString working = folder.filePath(kWorkingFile);
        if (files == u"working+row" || files == u"reference") {
            QVERIFY(folder.addShippedFile(kReferenceFile));
            if (files == u"working+row") {
                QVERIFY(QFile::copy(folder.filePath(kReferenceFile), working));
                execute(working,
                        QStringLiteral("Insert Into 환경설정 (매장코드, POSID) Values ('0001', '01')"));
            }
        } else if (files == u"text") {
            QFile file(working);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("매장코드 = 0001\r\n");
        } else if (files == u"other table") {
            QVERIFY(folder.addShippedFile(kReferenceFile));
            QVERIFY(QFile::copy(folder.filePath(kReferenceFile), working));
            execute(working, QStringLiteral("Drop Table 환경설정"));
        }
        const QByteArray before = fingerprint(working);
        const QStringList listing = QDir(folder.path()).entryList(QDir::Files);
        const QList<DiagnosisStep> steps = run(fileRequest(storeCode));
        expectFailureAt(steps, kFileSteps, failing, reason);
        if (files == u"reference")
            QVERIFY(steps[1].reason.contains(QStringLiteral("원본")));
        // Nothing is written: no working file made from the reference, no byte of the file changed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), listing);
        QCOMPARE(fingerprint(working), before);
    }

    // Another address for the file database is the server's share, looked for where it is mounted.
    void fileDatabaseOnAnUnmountedShare() {
        ProgramFolderFixture folder;
        DiagnosisRequest request = fileRequest();
        request.serverAddress = QStringLiteral("10.99.99.99");
        expectFailureAt(run(request), kFileSteps, 0, QStringLiteral("/mnt/10.99.99.99/DB"));
    }

    // A cancel ends the run at the next step.
    void cancelStopsTheRun() {
        std::atomic<bool> cancel{true};
        const QList<DiagnosisStep> steps = RunConnectionDiagnosis(fileRequest(), cancel);
        expectFailureAt(steps, kFileSteps, 0, QStringLiteral("취소"));
    }

    // The text for a support call names the target and every step with its result, time and reason.
    void resultAsText() {
        const DiagnosisRequest request = serverRequest(QStringLiteral("127.0.0.1"), closedPort());
        const QList<DiagnosisStep> steps = run(request);
        const QStringList lines = DiagnosisText(request, steps).trimmed().split(u'\n');
        QCOMPARE(lines.size(), 2 + kServerSteps.size());
        QVERIFY(lines[1].contains(QStringLiteral("SQL Server 127.0.0.1, 포트 %1, 매장코드 0001, POS 번호 01")
                                      .arg(request.portText)));
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(lines[2 + i], QStringLiteral("%1. %2 - %3 (%4 ms) - %5")
                                       .arg(i + 1)
                                       .arg(steps[i].name, StepResultText(steps[i].result))
                                       .arg(steps[i].milliseconds)
                                       .arg(steps[i].reason));
    }

    // The button on 기본설정 runs the screen's unsaved values, and the window fills its rows while the
    // steps run elsewhere; 복사 puts the plain text on the clipboard.
    void buttonRunsTheScreensValues() {
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kReferenceFile));
        QVERIFY(QFile::copy(folder.filePath(kReferenceFile), folder.filePath(kWorkingFile)));
        execute(folder.filePath(kWorkingFile),
                QStringLiteral("Insert Into 환경설정 (매장코드, POSID) Values ('0042', '07')"));
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        window.page(QStringLiteral("기본설정"));
        SetControlText(window.control(QStringLiteral("점서버IP")), QStringLiteral("127.0.0.1"));
        SetControlText(window.control(QStringLiteral("점서버DB종류")), QStringLiteral("ACCESS"));
        SetControlText(window.control(QStringLiteral("매장코드")), QStringLiteral("0042"));
        SetControlText(window.control(QStringLiteral("POSID")), QStringLiteral("07"));
        QStringList results;
        QString copied;
        dialogs.onModal = [&](QDialog& form) {
            auto& diagnosis = static_cast<FrmPOS_연결진단&>(form);
            [&] { QTRY_VERIFY(!diagnosis.running()); }();
            auto* table = form.findChild<QTableWidget*>(QStringLiteral("표진단"));
            for (int row = 0; row < table->rowCount(); ++row)
                results << table->item(row, 1)->text();
            QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("버튼복사")), Qt::LeftButton);
            copied = QGuiApplication::clipboard()->text();
            return 0;
        };
        auto* button = qobject_cast<QPushButton*>(window.control(QStringLiteral("버튼연결진단")));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("연결 진단"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialogs.forms.size(), 1);
        QCOMPARE(dialogs.forms[0].objectName, QStringLiteral("FrmPOS_연결진단"));
        QCOMPARE(results, QStringList(kFileSteps.size(), QStringLiteral("정상")));
        QVERIFY2(copied.contains(QStringLiteral("5. 이 POS의 행 - 정상")), qPrintable(copied));
        QVERIFY(copied.contains(QStringLiteral("매장코드 0042, POS 번호 07")));
    }

    // While the login waits on a silent server the window shows the steps already done and stays
    // responsive; 닫기 ends the run at once, without waiting for the login.
    void closeEndsARunInProgress() {
        FakeServer silent(FakeServer::Mode::Silent);
        FrmPOS_연결진단 form(serverRequest(QStringLiteral("127.0.0.1"), silent.port(), 3));
        auto* table = form.findChild<QTableWidget*>(QStringLiteral("표진단"));
        QTRY_COMPARE(table->item(3, 1)->text(), QStringLiteral("정상"));
        QVERIFY(form.running());
        QCOMPARE(table->item(4, 1)->text(), QString());
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("버튼닫기")), Qt::LeftButton);
        QVERIFY(!form.running());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        // The abandoned login ends on its own, before its server goes.
        QThreadPool::globalInstance()->waitForDone();
    }

    // A run in the background ends with the same steps as one in the foreground.
    void backgroundRunEndsWithTheSameSteps() {
        FakeServer silent(FakeServer::Mode::Silent);
        const DiagnosisRequest request = serverRequest(QStringLiteral("127.0.0.1"), silent.port(), 1);
        BackgroundDiagnosis diagnosis(request);
        QTRY_VERIFY_WITH_TIMEOUT(diagnosis.finished(), 5000);
        expectFailureAt(diagnosis.steps(), kServerSteps, 4, QStringLiteral("로그인"));
    }
};

QTEST_MAIN(TestConnectionDiagnosis)
#include "test_connection_diagnosis.moc"
