/*
 * Checks, one step at a time, whether a POS can reach its store database. There are eight SQL
 * Server steps (address, name lookup, ping, TCP, login, database, table, row), or five
 * file-database steps when the kind is ACCESS. Each step is a function over one Context that
 * carries the request, a cancel flag, a deadline and whatever earlier steps found, so the order of
 * the step tables is a requirement. runStep turns a step's StepFailed or RuntimeError into a timed
 * failure, and RunConnectionDiagnosis stops at the first failure and lists the rest as skipped.
 * BackgroundDiagnosis runs that on a pool thread and, when polled, ends an overrunning run itself.
 */
#include "settings/connection_diagnosis.h"

#include "common/ping.h"
#include "common/store_database.h"
#include "platform/db/connection.h"
#include "platform/error.h"
#include "platform/net/tcp_probe.h"
#include "settings/store_connection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <span>

using platform::RuntimeError;
using platform::net::IpAddress;
using platform::net::WaitEnd;

namespace {

// How long the steps that are not the login may wait.
constexpr int kLookupMs = 3000;
// Like kLookupMs, this is a ceiling: each wait is also cut to what remains of the run's deadline.
constexpr int kConnectMs = 3000;
// A status no echo writes: left in the record, it says the ping sent nothing.
constexpr std::int32_t kNotSent = 0x4e53;

const QString kTable = QStringLiteral("환경설정");

// A step that failed, with the reason a person reads.
struct StepFailed {
    // Steps throw this; runStep catches it and makes its text the failed step's reason.
    QString reason;
};

StepFailed cancelled() {
    return {QStringLiteral("취소되었습니다.")};
}

// Shared by the steps of one run, in table order. addressForm or databaseFolder sets host, and
// addressForm sets port. nameResolution sets the address used by the TCP and login steps.
// databaseFolder and databaseFile set file, and login or storeDatabaseFile leaves the connection
// the later queries use.
struct Context {
    const DiagnosisRequest& request;
    const std::atomic<bool>& cancel;
    QDeadlineTimer deadline;
    QString host;
    int port = kSqlServerPort;
    IpAddress address;
    QString file;  // the file database examined
    std::unique_ptr<platform::db::Connection> connection;

    // The result is never negative, so it can cap a wait. With 500 ms left, std::min(3000, 500)
    // gives a 500 ms lookup; once the deadline has expired it gives 0.
    int remainingMs() const { return int(std::max<qint64>(deadline.remainingTime(), 0)); }
};

using StepRun = QString (*)(Context&);
// name is what reports show and what skipped entries are named after. run returns the passing
// step's reason or throws.
struct StepDef {
    const char* name;
    StepRun run;
};

// Only a kind parsed as Access takes the file steps; any other kind, Other included, goes to SQL
// Server.
bool isAccess(const DiagnosisRequest& request) {
    return ParseDatabaseKind(request.kindText) == DatabaseKind::Access;
}

QString trimmedHost(const DiagnosisRequest& request) {
    return request.serverAddress.trimmed();
}

// The port the screen names; empty is the server's usual 1433. Throws StepFailed for one that is none.
int portOf(const DiagnosisRequest& request) {
    const QString text = request.portText.trimmed();
    if (text.isEmpty())
        return kSqlServerPort;
    bool ok = false;
    const int port = text.toInt(&ok);
    // The digit pattern catches what toInt lets through: "+80" converts to 80 but is refused for
    // its plus sign. "0" and "70000" fail the range test.
    if (!ok || port < 1 || port > 65535 || text.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
        throw StepFailed{QStringLiteral("메인서버 포트 '%1'은(는) 포트 번호가 아닙니다: 1~65535의 숫자를 "
                                        "쓰거나 비워 두세요(1433).")
                             .arg(request.portText)};
    return port;
}

bool isDottedQuad(const QStringList& parts) {
    static const QRegularExpression part(QStringLiteral("^[0-9]{1,3}$"));
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](const QString& p) {
               return part.match(p).hasMatch() && p.toInt() <= 255;
           });
}

// ---- SQL Server ----

QString addressForm(Context& c) {
    // Kept in the context, because the later steps look up, ping and connect to this text.
    c.host = trimmedHost(c.request);
    if (c.host.isEmpty())
        throw StepFailed{
            QStringLiteral("메인서버 IP가 비어 있습니다: SQL Server가 있는 컴퓨터의 IP 주소를 "
                           "입력하세요.")};
    if (const QString refusal = ConnectionValueRefusal(QStringLiteral("점서버IP"), c.host);
        !refusal.isEmpty())
        throw StepFailed{refusal};
    if (c.host.contains(u','))
        throw StepFailed{
            QStringLiteral("메인서버 IP에 포트를 붙이지 마세요: 포트는 메인서버 포트 칸에 씁니다.")};
    c.port = portOf(c.request);
    const QStringList parts = c.host.split(u'.');
    const QString kindNote =
        ParseDatabaseKind(c.request.kindText) == DatabaseKind::Other
            ? QStringLiteral(" (DB 종류 '%1'은(는) ACCESS가 아니므로 SQL Server로 연결합니다)")
                  .arg(c.request.kindText)
            : QString();
    // Five or more parts, or four that are not a valid quad, fail here. Whether ParseIPv4 throws
    // chooses between the not-four-numbers message and the range message.
    if (parts.size() > 4 || (parts.size() == 4 && !isDottedQuad(parts))) {
        // The program pings the text as four numbers before it connects; it fails on anything else.
        try {
            ParseIPv4(c.host);
        } catch (const RuntimeError&) {
            throw StepFailed{
                QStringLiteral("'%1'은(는) 프로그램이 IP 주소로 읽지 못합니다(점으로 나뉜 네 숫자가 "
                               "아님): 서버의 IP 주소(예: 192.168.0.10)를 입력하세요.")
                    .arg(c.host)};
        }
        throw StepFailed{QStringLiteral("'%1'의 각 자리는 0~255여야 합니다.").arg(c.host)};
    }
    if (parts.size() == 4)
        return QStringLiteral("IPv4 주소, 포트 %1").arg(c.port) + kindNote;
    // Fewer than four parts are read as a computer name: letters, digits, dots and hyphens,
    // neither starting nor ending with a dot or hyphen. So "pos-server" passes, and "pos_server"
    // and "-pos" fail.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (!name.match(c.host).hasMatch())
        throw StepFailed{QStringLiteral("'%1'은(는) IP 주소도 컴퓨터 이름도 아닙니다: 서버의 IP 주소를 "
                                        "입력하세요.")
                             .arg(c.host)};
    return QStringLiteral("컴퓨터 이름, 포트 %1").arg(c.port) + kindNote;
}

StepFailed nameNotFound(const Context& c, const QString& why) {
    return {QStringLiteral("이름 '%1'을(를) 찾을 수 없습니다(%2): 이름이 맞는지 확인하거나 IP 주소를 "
                           "입력하세요.")
                .arg(c.host, why)};
}

QString nameResolution(Context& c) {
    // A literal IPv4 address needs no lookup; its parsed value is stored directly.
    if (const std::optional<IpAddress> address = platform::net::parseIPv4Address(c.host)) {
        c.address = *address;
        return QStringLiteral("IP 주소라 이름을 찾을 필요가 없습니다.");
    }
    // The name is converted to its ASCII form for the resolver. An empty result is reported in
    // Qt's own wording, which is translated when the qtbase translations are installed.
    const QByteArray name = QUrl::toAce(c.host);
    if (name.isEmpty())
        throw nameNotFound(c, QCoreApplication::translate("QHostInfoAgent", "Invalid hostname"));
    // The wait is at most three seconds, and less when the run's deadline is nearer. The time-out
    // message shows it with one decimal, so 2500 ms appears as 2.5.
    const int wait = std::min(kLookupMs, c.remainingMs());
    const platform::net::LookupOutcome found =
        platform::net::lookUpWithin([name] { return platform::net::resolveName(name); }, wait, c.cancel);
    if (found.end == WaitEnd::Cancelled)
        throw cancelled();
    if (found.end == WaitEnd::TimedOut)
        throw StepFailed{
            QStringLiteral("이름 '%1'을(를) %2초 안에 찾지 못했습니다: DNS 서버 설정을 확인하거나 "
                           "IP 주소를 입력하세요.")
                .arg(c.host)
                .arg(wait / 1000.0, 0, 'f', 1)};
    std::vector<IpAddress> addresses = found.answer.addresses;
    if (found.answer.error != 0 || addresses.empty())
        throw nameNotFound(c, platform::net::lookupFailureText(found.answer));
    // IPv4 answers are moved ahead of IPv6 ones, keeping the resolver's order within each group.
    // So [v6 A, v4 B, v4 C] becomes [B, C, A], and B is used.
    std::stable_partition(addresses.begin(), addresses.end(), [](const IpAddress& a) { return !a.ipv6; });
    c.address = addresses.front();
    return QStringLiteral("%1 → %2").arg(c.host, platform::net::addressText(c.address));
}

QString ping(Context& c) {
    // The program's own ping, as it decides: a record that still holds the marker was never written,
    // which the program (passing zeros) counts as reachable.
    EchoReply reply{};
    // The marker goes in before the call, so an untouched record can be told apart from a real
    // status.
    reply.status = kNotSent;
    const qint32 result = PingHost(c.host, reply);
    // Minus the marker is how the untouched record comes back. The step passes, because the
    // program would still try the connection.
    if (result == -kNotSent)
        return QStringLiteral(
            "핑을 보내지 않았습니다(이름 주소이거나 핑 권한이 없음): 프로그램도 이때는 "
            "연결을 시도합니다.");
    if (result >= 0)
        return QStringLiteral("응답 %1 ms").arg(result);
    // Any other negative result fails with its status. Widening to qint64 before negating keeps
    // the minimum qint32 from overflowing.
    throw StepFailed{
        QStringLiteral("핑에 응답이 없습니다(상태 %1): 프로그램은 핑에 답하지 않는 서버에는 연결하지 "
                       "않습니다. 서버가 켜져 있는지, 같은 네트워크인지, 방화벽이 핑(ICMP 에코)을 "
                       "허용하는지 확인하세요.")
            .arg(-qint64(result))};
}

QString portNote(int port) {
    return port == kSqlServerPort
               ? QString()
               : QStringLiteral(" (이 설정 프로그램 자신은 %1 포트로 연결합니다)").arg(kSqlServerPort);
}

QString tcpConnect(Context& c) {
    // Uses the address nameResolution chose. The cast to quint16 is exact, since portOf allows
    // only 1 to 65535.
    const int wait = std::min(kConnectMs, c.remainingMs());
    const platform::net::ConnectOutcome outcome =
        platform::net::probeTcpConnect(c.address, quint16(c.port), wait, c.cancel);
    if (outcome.end == WaitEnd::Cancelled)
        throw cancelled();
    if (outcome.end == WaitEnd::Done && outcome.error == 0)
        return QStringLiteral("포트 %1이(가) 연결을 받습니다.").arg(c.port) + portNote(c.port);
    // A refusal means the host answered but nothing listens on the port. Other errors that end the
    // wait fall through to the last message, as does any other kind of end.
    if (outcome.end == WaitEnd::Done && platform::net::isRefusal(outcome.error))
        throw StepFailed{
            QStringLiteral("%1 포트 %2에서 연결을 받는 프로그램이 없습니다: 서버에서 SQL Server가 "
                           "실행 중인지, TCP/IP 연결이 켜져 있는지, 포트가 %2인지 확인하세요.")
                .arg(platform::net::addressText(c.address))
                .arg(c.port) +
            portNote(c.port)};
    if (outcome.end == WaitEnd::TimedOut)
        throw StepFailed{
            QStringLiteral("포트 %1이(가) %2초 안에 답하지 않습니다: 방화벽이 이 포트를 막고 있는지 "
                           "확인하세요.")
                .arg(c.port)
                .arg(wait / 1000.0, 0, 'f', 1)};
    throw StepFailed{QStringLiteral("포트 %1에 연결하지 못했습니다(%2).")
                         .arg(c.port)
                         .arg(platform::net::connectFailureText(outcome.error))};
}

QString login(Context& c) {
    // The login gets the program's time-out, cut to what is left of the run's limit.
    const int seconds = std::max(1, std::min(c.request.loginTimeoutSeconds, c.remainingMs() / 1000));
    auto connection = std::make_unique<platform::db::Connection>();
    connection->setConnectionTimeout(seconds);
    connection->setCommandTimeout(1);
    QElapsedTimer clock;
    clock.start();
    try {
        // The server's own database, so that a missing store database is told apart from a refused login.
        connection->open(SqlServerConnectionString(platform::net::addressText(c.address),
                                                   QStringLiteral("master"), kSqlServerUser,
                                                   kSqlServerPassword, c.port));
    } catch (const RuntimeError& error) {
        const QString words = error.description();
        // SQL Server's login-failure number, or its English text, marks a refused login.
        if (words.contains(QLatin1String("18456")) || words.contains(QLatin1String("Login failed")))
            throw StepFailed{
                QStringLiteral("%1 로그인이 거부되었습니다: 서버의 %1 암호가 프로그램의 것과 같은지, "
                               "SQL Server 인증(혼합 모드)이 켜져 있는지 확인하세요. (%2)")
                    .arg(kSqlServerUser, words)};
        // A failure within 250 ms of the whole time-out counts as no answer: with 4 seconds, that
        // is any failure after 3750 ms.
        if (clock.elapsed() >= seconds * 1000 - 250)
            throw StepFailed{
                QStringLiteral("서버가 %1초 안에 로그인에 답하지 않았습니다: 그 포트의 프로그램이 "
                               "SQL Server가 아니거나 서버가 멈춰 있습니다.")
                    .arg(seconds)};
        throw StepFailed{
            QStringLiteral("SQL Server에 로그인하지 못했습니다: 그 포트의 프로그램이 SQL Server인지 "
                           "확인하세요. (%1)")
                .arg(words)};
    }
    c.connection = std::move(connection);
    return QStringLiteral("%1(으)로 로그인했습니다.").arg(kSqlServerUser);
}

// The first value of a query's first row; a failure of the query is the step's failure.
QVariant firstValue(Context& c, const QString& sql, const QVariantList& params, const QString& what) {
    try {
        const platform::db::Recordset rows = c.connection->query(sql, params);
        // An empty result, or one with no fields, gives an invalid QVariant, which the callers
        // treat as not found.
        return rows.isEmpty() || rows.fieldCount() == 0 ? QVariant() : rows.at(0, 0);
    } catch (const RuntimeError& error) {
        throw StepFailed{QStringLiteral("%1을(를) 읽지 못했습니다. (%2)").arg(what, error.description())};
    }
}

QString databaseExists(Context& c) {
    const QVariant id = firstValue(c, QStringLiteral("SELECT DB_ID(?)"), {kStoreDatabaseName},
                                   QStringLiteral("데이터베이스 목록"));
    // DB_ID gives NULL for a missing database, and no row at all counts the same.
    if (!id.isValid() || id.isNull())
        throw StepFailed{
            QStringLiteral("서버에 데이터베이스 %1이(가) 없습니다: 매장 DB를 복원하거나 만드세요.")
                .arg(kStoreDatabaseName)};
    return QStringLiteral("있습니다.");
}

QString serverTableExists(Context& c) {
    // A three-part name reads the store database's table list while the connection stays on
    // master. The database name is put into the SQL text; the table name is bound as a parameter.
    const QVariant count =
        firstValue(c,
                   QStringLiteral("SELECT COUNT(*) FROM [%1].INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?")
                       .arg(kStoreDatabaseName),
                   {kTable}, QStringLiteral("테이블 목록"));
    if (count.toInt() < 1)
        throw StepFailed{
            QStringLiteral("데이터베이스 %1에 %2 테이블이 없습니다: DB 객체 비교 유틸리티로 원본 DB와 "
                           "맞추세요.")
                .arg(kStoreDatabaseName, kTable)};
    return QStringLiteral("있습니다.");
}

QString missingKey(const Context& c) {
    if (c.request.storeCode.trimmed().isEmpty() || c.request.posId.trimmed().isEmpty())
        return QStringLiteral("화면의 매장코드나 POS 번호가 비어 있습니다: 둘 다 입력하세요.");
    return {};
}

QString noRow(const Context& c) {
    return QStringLiteral(
               "매장코드 %1, POS 번호 %2의 행이 없습니다: 매장코드와 POS 번호가 맞는지 확인하세요. "
               "이 화면에서 저장하면 만들어집니다.")
        .arg(c.request.storeCode.trimmed(), c.request.posId.trimmed());
}

QString rowExists(Context& c, const QString& table) {
    if (const QString missing = missingKey(c); !missing.isEmpty())
        throw StepFailed{missing};
    // table goes into the SQL text as given, and the two keys as bound, trimmed values. The server
    // route passes a bracketed three-part name, the file route the bare table name.
    const QVariant count =
        firstValue(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 매장코드 = ? AND POSID = ?").arg(table),
                   {c.request.storeCode.trimmed(), c.request.posId.trimmed()}, QStringLiteral("이 POS의 행"));
    if (count.toInt() < 1)
        throw StepFailed{noRow(c)};
    return QStringLiteral("매장코드 %1, POS 번호 %2의 행이 있습니다.")
        .arg(c.request.storeCode.trimmed(), c.request.posId.trimmed());
}

QString serverRowExists(Context& c) {
    return rowExists(c, QStringLiteral("[%1].dbo.[%2]").arg(kStoreDatabaseName, kTable));
}

// ---- the file database ----

QString databaseFolder(Context& c) {
    c.host = trimmedHost(c.request);
    const QString folder = JetDatabaseFolder(c.host);
    const bool local = c.host.isEmpty() || c.host == kLocalServer;
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(kWorkingFile));
    if (const QString refusal = ConnectionValueRefusal(QStringLiteral("데이터베이스 파일 경로"), path);
        !refusal.isEmpty())
        throw StepFailed{refusal};
    if (!QFileInfo(folder).isDir()) {
        if (local)
            throw StepFailed{
                QStringLiteral("프로그램 폴더 %1이(가) 없습니다.").arg(QDir::toNativeSeparators(folder))};
        throw StepFailed{
            QStringLiteral("서버 %1의 DB 공유가 %2에 연결되어 있지 않습니다: 공유를 연결(마운트)하거나 "
                           "메인서버 IP를 127.0.0.1로 하세요.")
                .arg(c.host, QDir::toNativeSeparators(folder))};
    }
    // Holds the folder until databaseFile replaces it with the file that will be opened.
    c.file = folder;
    if (local)
        return QStringLiteral("프로그램 폴더 %1").arg(QDir::toNativeSeparators(folder));
    return QStringLiteral(
               "서버 공유 %1 (저장할 때는 DB 종류가 ACCESS이면 메인서버 IP가 127.0.0.1이어야 합니다)")
        .arg(QDir::toNativeSeparators(folder));
}

QString databaseFile(Context& c) {
    const QString working = QDir(c.file).filePath(kWorkingFile);
    const QString reference = QDir(c.file).filePath(kReferenceFile);
    // The working file is preferred; without it, the reference file is the one opened and checked.
    if (QFileInfo(working).isFile()) {
        c.file = working;
        return QDir::toNativeSeparators(working);
    }
    if (QFileInfo(reference).isFile()) {
        c.file = reference;
        return QStringLiteral("%1이(가) 없어 연결할 때 원본 %2에서 만들어집니다: 원본을 검사합니다.")
            .arg(kWorkingFile, QDir::toNativeSeparators(reference));
    }
    throw StepFailed{
        QStringLiteral("%1도 원본 %2도 없습니다: 원본 파일을 %3에 복사하세요.")
            .arg(kWorkingFile, kReferenceFile, QDir::toNativeSeparators(QFileInfo(working).path()))};
}

QString storeDatabaseFile(Context& c) {
    auto connection = std::make_unique<platform::db::Connection>();
    connection->setConnectionTimeout(5);
    try {
        connection->open(JetFileConnectionString(QDir::toNativeSeparators(c.file)));
    } catch (const RuntimeError& error) {
        // A busy file is told apart from one that is not a store database at all.
        if (platform::db::isBusy(error))
            throw StepFailed{
                QStringLiteral("다른 프로그램이 파일을 잠그고 있습니다: POS 프로그램을 닫고 다시 "
                               "진단하세요. (%1)")
                    .arg(error.description())};
        throw StepFailed{
            QStringLiteral("%1은(는) 매장 DB 파일이 아닙니다(손상되었거나 다른 파일): 원본에서 다시 "
                           "만드세요. (%2)")
                .arg(QFileInfo(c.file).fileName(), error.description())};
    }
    c.connection = std::move(connection);
    return QStringLiteral("매장 DB 파일로 열립니다.");
}

QString fileTableExists(Context& c) {
    try {
        const platform::db::Recordset tables = c.connection->tables();
        // Column 2 holds the table name, compared ignoring case, and column 3 the type, which must
        // be exactly TABLE. A short row yields empty values and never matches.
        for (const QVariantList& row : tables.rows())
            if (row.value(2).toString().compare(kTable, Qt::CaseInsensitive) == 0 &&
                row.value(3).toString() == QLatin1String("TABLE"))
                return QStringLiteral("있습니다.");
    } catch (const RuntimeError& error) {
        throw StepFailed{QStringLiteral("테이블 목록을 읽지 못했습니다. (%1)").arg(error.description())};
    }
    throw StepFailed{QStringLiteral("%1에 %2 테이블이 없습니다: DB 객체 비교 유틸리티로 원본 DB와 맞추세요.")
                         .arg(QFileInfo(c.file).fileName(), kTable)};
}

QString fileRowExists(Context& c) {
    return rowExists(c, kTable);
}

// clang-format off
const StepDef kServerSteps[] = {
    {"주소 형식", addressForm},
    {"이름 확인", nameResolution},
    {"핑", ping},
    {"TCP 연결", tcpConnect},
    {"로그인", login},
    {"데이터베이스 브렐포스식음", databaseExists},
    {"테이블 환경설정", serverTableExists},
    {"이 POS의 행", serverRowExists},
};
// These run in this order, like the server steps, each using what earlier ones left in Context.
// The names are what reports show.
const StepDef kFileSteps[] = {
    {"DB 폴더", databaseFolder},
    {"DB 파일", databaseFile},
    {"매장 DB 파일", storeDatabaseFile},
    {"테이블 환경설정", fileTableExists},
    {"이 POS의 행", fileRowExists},
};
// clang-format on

std::span<const StepDef> stepsOf(const DiagnosisRequest& request) {
    if (isAccess(request))
        return kFileSteps;
    return kServerSteps;
}

DiagnosisStep runStep(const StepDef& def, Context& c) {
    DiagnosisStep step{QString::fromUtf8(def.name), StepResult::Passed, 0, {}};
    QElapsedTimer clock;
    clock.start();
    try {
        // The cancel flag and the deadline are checked before each step, so a late step fails
        // without running; its time still counts.
        if (c.cancel)
            throw cancelled();
        if (c.deadline.hasExpired())
            throw StepFailed{QStringLiteral("진단 제한 시간이 지났습니다.")};
        step.reason = def.run(c);
    } catch (const StepFailed& failed) {
        step.result = StepResult::Failed;
        step.reason = failed.reason;
    } catch (const RuntimeError& error) {
        step.result = StepResult::Failed;
        step.reason = error.description();
    }
    step.milliseconds = clock.elapsed();
    return step;
}

QStringList namesOf(std::span<const StepDef> defs) {
    QStringList names;
    for (const StepDef& def : defs)
        names << QString::fromUtf8(def.name);
    return names;
}

// The steps after the first failure, as skipped.
QList<DiagnosisStep> completed(const DiagnosisRequest& request, QList<DiagnosisStep> steps) {
    // steps must be the leading entries of this same list of names. With eight server steps and a
    // failure at the third, five skipped entries are added.
    const QStringList names = DiagnosisStepNames(request);
    for (qsizetype i = steps.size(); i < names.size(); ++i)
        steps.append({names[i], StepResult::Skipped, 0, QStringLiteral("앞 단계가 실패했습니다.")});
    return steps;
}

}  // namespace

QString StepResultText(StepResult result) {
    switch (result) {
    case StepResult::Passed: return QStringLiteral("정상");
    case StepResult::Failed: return QStringLiteral("실패");
    case StepResult::Skipped: break;
    }
    return QStringLiteral("건너뜀");
}

qint64 DiagnosisLimitMs(const DiagnosisRequest& request) {
    // The whole run gets one second more than the login time-out: 15 seconds gives 16000 ms.
    return (qint64(request.loginTimeoutSeconds) + 1) * 1000;
}

QStringList DiagnosisStepNames(const DiagnosisRequest& request) {
    return namesOf(stepsOf(request));
}

QString DiagnosisTarget(const DiagnosisRequest& request) {
    const QString key =
        QStringLiteral("매장코드 %1, POS 번호 %2").arg(request.storeCode.trimmed(), request.posId.trimmed());
    const QString host = request.serverAddress.trimmed();
    if (isAccess(request))
        return QStringLiteral("ACCESS(파일 DB) %1, %2").arg(host.isEmpty() ? kLocalServer : host, key);
    // An empty port shows as kSqlServerPort; any other text is shown as typed, valid or not.
    const QString port =
        request.portText.trimmed().isEmpty() ? QString::number(kSqlServerPort) : request.portText.trimmed();
    return QStringLiteral("SQL Server %1, 포트 %2, %3").arg(host, port, key);
}

QList<DiagnosisStep> RunConnectionDiagnosis(const DiagnosisRequest& request, const std::atomic<bool>& cancel,
                                            const std::function<void(const DiagnosisStep&)>& report) {
    Context c{request, cancel, QDeadlineTimer(DiagnosisLimitMs(request)), {}, kSqlServerPort, {}, {}, {}};
    QList<DiagnosisStep> steps;
    for (const StepDef& def : stepsOf(request)) {
        const DiagnosisStep step = runStep(def, c);
        steps.append(step);
        if (report)
            report(step);
        if (step.result == StepResult::Failed)
            break;
    }
    // The connection goes on this thread, where Qt's SQL layer made it.
    c.connection.reset();
    const qsizetype ran = steps.size();
    // The skipped entries are reported too, so a listener receives one entry per name.
    steps = completed(request, steps);
    if (report)
        for (qsizetype i = ran; i < steps.size(); ++i)
            report(steps[i]);
    return steps;
}

QString DiagnosisText(const DiagnosisRequest& request, const QList<DiagnosisStep>& steps) {
    QStringList lines;
    lines << QStringLiteral("연결 진단 %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate));
    lines << QStringLiteral("대상: ") + DiagnosisTarget(request);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const DiagnosisStep& s = steps[i];
        lines << QStringLiteral("%1. %2 - %3 (%4 ms) - %5")
                     .arg(i + 1)
                     .arg(s.name, StepResultText(s.result))
                     .arg(s.milliseconds)
                     .arg(s.reason);
    }
    return lines.join(u'\n') + u'\n';
}

BackgroundDiagnosis::BackgroundDiagnosis(DiagnosisRequest request)
    : request_(std::move(request)), shared_(std::make_shared<Shared>()) {
    // clock_ starts before the worker, so the polling side measures the run against the same
    // limit.
    clock_.start();
    // A thread of the global pool, reserved so that a run never queues behind an abandoned one; the
    // application waits for the pool's threads when it ends.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->reserveThread();
    // The lambda owns copies of the request and of the shared_ptr, so the worker can outlive this
    // object and still write to Shared.
    pool->startOnReservedThread([shared = shared_, request = request_] {
        const QList<DiagnosisStep> steps =
            RunConnectionDiagnosis(request, shared->cancel, [&](const DiagnosisStep& step) {
                QMutexLocker lock(&shared->mutex);
                shared->steps.append(step);
            });
        QMutexLocker lock(&shared->mutex);
        // The returned list holds the same entries report appended. done is set under the same
        // lock, so a reader never sees done with a partial list.
        shared->steps = steps;
        shared->done = true;
    });
}

BackgroundDiagnosis::~BackgroundDiagnosis() {
    // This only raises the flag. The worker is not waited for and stops at its next check of the
    // flag.
    cancel();
}

void BackgroundDiagnosis::cancel() {
    shared_->cancel = true;
}

void BackgroundDiagnosis::enforceLimit() {
    // Runs from the polling calls. Nothing happens until the limit has passed, and after that only
    // the first time.
    if (overLimit_ || clock_.elapsed() <= DiagnosisLimitMs(request_))
        return;
    QList<DiagnosisStep> steps;
    {
        QMutexLocker lock(&shared_->mutex);
        if (shared_->done)
            return;
        steps = shared_->steps;
    }
    const QStringList names = DiagnosisStepNames(request_);
    if (steps.size() < names.size()) {
        qint64 before = 0;
        for (const DiagnosisStep& step : steps)
            before += step.milliseconds;
        // The step under way is failed with the time since start minus the finished steps. With a
        // 16000 ms limit, polled at 16200 ms after steps of 300 and 900 ms, it gets 15000 ms.
        steps.append({names[steps.size()], StepResult::Failed, clock_.elapsed() - before,
                      QStringLiteral("진단 제한 시간(%1초) 안에 끝나지 않았습니다: 서버나 네트워크가 답하지 "
                                     "않습니다.")
                          .arg(DiagnosisLimitMs(request_) / 1000)});
    }
    // The list is frozen here; later updates from the worker are no longer read.
    final_ = completed(request_, steps);
    overLimit_ = true;
    cancel();
}

QList<DiagnosisStep> BackgroundDiagnosis::steps() {
    // The limit is checked first, so an overrun appears as a failed step even while the worker is
    // still blocked.
    enforceLimit();
    if (overLimit_)
        return final_;
    QMutexLocker lock(&shared_->mutex);
    return shared_->steps;
}

bool BackgroundDiagnosis::finished() {
    enforceLimit();
    if (overLimit_)
        return true;
    QMutexLocker lock(&shared_->mutex);
    return shared_->done;
}
