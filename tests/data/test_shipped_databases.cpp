#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// File names only; programFile resolves them against the program folder each time a test opens
// one.
const QString referenceFile = QStringLiteral("브렐포스식음원본.MDB");
const QString catalogueFile = QStringLiteral("DB객체.MDB");

// How the settings save writes a column, and so what the column must accept and give back.
enum class Kind {
    Text,    // a text, at most `width` characters
    Memo,    // a multi-line text of any length
    Flag,    // the number 0 or 1
    Copies,  // the number 1 or 2
    Pin,     // the number 2, or the trimmed text of the pin box
    Colour,  // a Windows RGB value, a signed 32-bit integer
};

// One entry of settingsColumns. The name is UTF-8 and goes through QString::fromUtf8 wherever it
// is used.
struct Column {
    const char* name;
    Kind kind;
    // Left at 0 for the non-Text kinds. The type check ignores it there and textOf is never called
    // for them. Every Text entry is at least 1, which textOf relies on.
    int width = 0;  // Text: the longest value the screen can produce
};

// Every column of 환경설정 the load reads or the save writes, in the save's order.
const Column settingsColumns[] = {
    {"매장코드", Kind::Text, 4},
    {"POSID", Kind::Text, 2},
    {"매장명", Kind::Text, 20},
    {"매장전화", Kind::Text, 24},
    {"포스타입", Kind::Text, 3},
    {"신용카드승인유형", Kind::Text, 9},
    {"기본준비금액", Kind::Text, 7},
    {"전자저울시작코드01", Kind::Text, 10},
    {"전자저울시작코드02", Kind::Text, 10},
    {"전자저울시작코드03", Kind::Text, 10},
    {"전자저울금액위치01", Kind::Text, 10},
    {"전자저울금액위치02", Kind::Text, 10},
    {"전자저울금액위치03", Kind::Text, 10},
    {"점서버IP", Kind::Text, 40},
    {"점서버DB종류", Kind::Text, 6},
    {"본점서버IP", Kind::Text, 40},
    {"본점서버DB이름", Kind::Text, 20},
    {"고객서버IP", Kind::Text, 40},
    {"고객서버DB이름", Kind::Text, 20},
    {"백업서버IP", Kind::Text, 40},
    {"프린터종류", Kind::Text, 9},
    {"프린터포트", Kind::Text, 5},
    {"프린터파라미터", Kind::Text, 20},
    {"스캐너포트1", Kind::Text, 5},
    {"스캐너파라미터1", Kind::Text, 20},
    {"스캐너포트2", Kind::Text, 5},
    {"스캐너파라미터2", Kind::Text, 20},
    {"계량저울로사용", Kind::Text, 1},
    {"모바일계산서IP", Kind::Text, 20},
    {"모바일계산서종류", Kind::Text, 9},
    {"모바일계산서포트", Kind::Text, 5},
    {"MSR2트랙시작코드", Kind::Text, 1},
    {"MSR2트랙종료코드", Kind::Text, 1},
    {"고객카드리더기포트", Kind::Text, 4},
    {"교통카드리더기포트", Kind::Text, 4},
    {"돈통포트", Kind::Text, 8},
    {"핀", Kind::Pin},
    {"가로확대제어코드", Kind::Text, 15},
    {"가로확대해제코드", Kind::Text, 15},
    {"세로확대제어코드", Kind::Text, 15},
    {"세로확대해제코드", Kind::Text, 15},
    {"가로세로확대제어", Kind::Text, 15},
    {"가로세로확대해제", Kind::Text, 15},
    {"영수증컷팅코드", Kind::Text, 15},
    {"돈통열기코드", Kind::Text, 15},
    {"고객카드시작위치", Kind::Text, 1},
    {"고객카드길이", Kind::Text, 2},
    {"고객카드식별문자", Kind::Text, 1},
    {"현금고객포인트기준", Kind::Text, 10},
    {"신용카드고객포인트기준", Kind::Text, 10},
    {"현금영수증고객포인트기준", Kind::Text, 10},
    {"현금고객포인트점수", Kind::Text, 10},
    {"신용카드고객포인트점수", Kind::Text, 10},
    {"현금영수증고객포인트점수", Kind::Text, 10},
    {"상단내용", Kind::Memo},
    {"헤드내용", Kind::Memo},
    {"하단내용", Kind::Memo},
    {"상단확대", Kind::Flag},
    {"로고인쇄", Kind::Flag},
    {"부가세표시", Kind::Flag},
    {"고객포인트표시", Kind::Flag},
    {"고객코드표시", Kind::Flag},
    {"합계금액확대", Kind::Flag},
    {"영수증번호바코드로표시", Kind::Flag},
    {"영수증번호인쇄안함", Kind::Flag},
    {"좌측여백", Kind::Text, 1},
    {"하단마진", Kind::Text, 1},
    {"영수증드라이버로명판인쇄", Kind::Text, 1},
    {"영수증드라이버명", Kind::Text, 200},
    {"영수증하단배너인쇄", Kind::Text, 1},
    {"영수증하단배너명", Kind::Text, 200},
    {"영수증인쇄장수", Kind::Copies},
    {"단말기번호", Kind::Text, 20},
    {"밴사종류", Kind::Text, 7},
    {"가맹점명", Kind::Text, 20},
    {"가맹점대표", Kind::Text, 20},
    {"가맹점주소", Kind::Text, 60},
    {"사업자번호", Kind::Text, 12},
    {"단말기연동승인", Kind::Flag},
    {"단말기연동포트", Kind::Text, 5},
    {"승인데몬연동", Kind::Flag},
    {"현금영수증단말기번호", Kind::Text, 20},
    {"현금영수증밴사종류", Kind::Text, 7},
    {"원단위절사", Kind::Flag},
    {"주문서에객수표시", Kind::Flag},
    {"터치메뉴에단가표시", Kind::Flag},
    {"주문서에헤드라인표시", Kind::Flag},
    {"주문완료시계산서자동출력", Kind::Flag},
    {"테이블이동시주방에알림", Kind::Flag},
    {"주문서자동컷팅", Kind::Flag},
    {"주문자선택", Kind::Flag},
    {"주문테이블에메뉴표시", Kind::Flag},
    {"카드결제시돈통열지않음", Kind::Flag},
    {"동일주방출력품목모으기", Kind::Flag},
    {"동일품목합산", Kind::Flag},
    {"정산지자동출력안함", Kind::Flag},
    {"대기번호시작", Kind::Text, 10},
    {"대기번호종료", Kind::Text, 10},
    {"주방프린터글자크기", Kind::Text, 12},
    {"듀얼모니터", Kind::Flag},
    {"동영상주소", Kind::Text, 200},
    {"듀얼모니터딜레이타임", Kind::Text, 10},
    {"세트주문시기본메뉴주방출력", Kind::Text, 1},
    {"기본층", Kind::Text, 10},
    {"반품사용", Kind::Text, 1},
    {"고객포인트사용기준금액", Kind::Text, 10},
    {"전자영수증사용", Kind::Text, 1},
    {"메뉴확대", Kind::Text, 1},
    {"계산완료시영수증자동인쇄", Kind::Text, 1},
    {"주문만가능", Kind::Text, 1},
    {"영수증딜레이타임", Kind::Text, 10},
    {"영수증2장인쇄", Kind::Text, 1},
    {"호출번호발행", Kind::Text, 1},
    {"호출번호시작", Kind::Text, 10},
    {"호출번호종료", Kind::Text, 10},
    {"푸드코트명표시", Kind::Text, 1},
    {"진동벨포트", Kind::Text, 5},
    {"메인포스로사용", Kind::Text, 1},
    {"모바일좌석점유동기화", Kind::Text, 1},
    {"메뉴버튼크게", Kind::Text, 1},
    {"키오스크종류", Kind::Text, 12},
    {"주방프린터하단마진", Kind::Text, 1},
    {"키오스크메뉴단가표시", Kind::Text, 1},
    {"키오스크후불제주문", Kind::Text, 1},
    {"키오스크동영상주소", Kind::Text, 200},
    {"키오스크현금계산가능", Kind::Text, 1},
    {"키오스크상품명위치", Kind::Text, 4},
    {"키오스크상품명폰트", Kind::Text, 31},
    {"키오스크상품명폰트크기", Kind::Text, 5},
    {"키오스크상품명폰트굵게", Kind::Text, 5},
    {"키오스크상품명폰트색깔", Kind::Colour},
    {"키오스크단가위치", Kind::Text, 4},
    {"키오스크단가폰트", Kind::Text, 31},
    {"키오스크단가폰트크기", Kind::Text, 5},
    {"키오스크단가폰트굵게", Kind::Text, 5},
    {"키오스크단가폰트색깔", Kind::Colour},
    {"키오스크대분류위치", Kind::Text, 4},
    {"키오스크대분류폰트", Kind::Text, 31},
    {"키오스크대분류폰트크기", Kind::Text, 5},
    {"키오스크대분류폰트굵게", Kind::Text, 5},
    {"키오스크대분류폰트색깔", Kind::Colour},
    {"대분류명칭", Kind::Text, 20},
    {"메뉴선택명칭", Kind::Text, 20},
    {"카드리더기위치", Kind::Text, 4},
    {"카운터계산사용", Kind::Text, 1},
    {"키오스크세로타입2", Kind::Text, 1},
    {"키오스크초기화면타이머", Kind::Text, 10},
    {"메뉴별커팅", Kind::Text, 1},
    {"RF리더기사용", Kind::Text, 1},
    {"자신층출력서버", Kind::Text, 1},
    {"계산서서버IP", Kind::Text, 20},
    {"계산서서버포트", Kind::Text, 5},
    {"계산서서버파라미터", Kind::Text, 20},
    {"출력서버사용", Kind::Text, 1},
    {"사원별정산안함", Kind::Text, 1},
    {"층별테이블락", Kind::Text, 1},
    {"스템프방문회수로처리", Kind::Text, 1},
    {"신용승인자동요청", Kind::Text, 1},
    {"기타옵션", Kind::Memo},
};
// Ties the table's length to the 159 that settingsTableHasEveryColumn expects, so adding or
// removing an entry means changing both counts.
static_assert(std::size(settingsColumns) == 159, "142 read columns and 17 only written");

// The eight printer control-code columns. A row inserted with only its key must give back an
// empty, non-NULL text in each, and the shipped schema can meet that only through a column
// default.
const QStringList printerCodeColumns = {
    QStringLiteral("가로확대제어코드"), QStringLiteral("가로확대해제코드"), QStringLiteral("세로확대제어코드"),
    QStringLiteral("세로확대해제코드"), QStringLiteral("가로세로확대제어"), QStringLiteral("가로세로확대해제"),
    QStringLiteral("영수증컷팅코드"),   QStringLiteral("돈통열기코드"),
};

// BRELUD_PROGRAM_DIR must expand to a string literal for QStringLiteral, so it is fixed at compile
// time. The path is not checked here; Connection does that.
QString programFile(const QString& name) {
    return QDir(QStringLiteral(BRELUD_PROGRAM_DIR)).filePath(name);
}

// One QSQLITE connection for the life of the object.
class Connection {
public:
    // Each object takes a fresh name from the shared counter, so two Connections alive at once, as
    // in catalogueNamesFitTheReference, never share a QSqlDatabase entry.
    Connection(const QString& path, bool readOnly) : name_(QStringLiteral("shipped%1").arg(++count_)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        // Read-only opening keeps the inspecting tests from changing the shipped files.
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The existence check comes first because SQLite creates a missing file when it opens one
        // for writing. A wrong path must fail here rather than leave an empty database behind.
        open_ = QFile::exists(path) && db.open();
        if (!open_)
            error_ = path + u": "_s + db.lastError().text();
    }
    // Closes first and holds no QSqlDatabase copy across removeDatabase, so the name is removed
    // without a connection still in use. The tests declare their QSqlQuery objects after the
    // Connection, so those are destroyed first.
    ~Connection() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    // Copying is deleted because every copy's destructor would close and remove the same named
    // connection.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return open_; }
    QString error() const { return error_; }
    // Passing false means an unopened connection is not opened here as a side effect.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

    // Runs a statement; a failure is reported through lastError.
    QSqlQuery run(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(db());
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        // The query is returned even when exec fails; its next() then gives false, which callers
        // use to report lastError.
        if (!query.exec())
            lastError = sql + u": "_s + query.lastError().text();
        return query;
    }
    // Set on each failure and never cleared. A test that finds it empty after a statement has
    // therefore also shown that every earlier statement on this Connection succeeded.
    QString lastError;

private:
    // Shared by all Connections and only ever incremented, so names run shipped1, shipped2 and so
    // on across the whole test run.
    static inline int count_ = 0;
    QString name_;
    bool open_ = false;
    QString error_;
};

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    int keyPosition = 0;  // 1-based place in the primary key, 0 outside it
};

QString quoted(const QString& name) { return u'"' + name + u'"'; }

// The table_info columns are: name at index 1, declared type at 2, notnull at 3 and primary-key
// position at 5. An unknown table yields no rows, so the list comes back empty instead of failing.
QList<ColumnInfo> columnsOf(Connection& c, const QString& table) {
    QList<ColumnInfo> columns;
    QSqlQuery query = c.run(u"PRAGMA table_info("_s + quoted(table) + u")"_s);
    while (query.next())
        columns.append({query.value(1).toString(), query.value(2).toString(), query.value(3).toInt() != 0,
                        query.value(5).toInt()});
    return columns;
}

// Re-reads the whole table_info on each call. A missing column gives a default ColumnInfo with an
// empty type and notNull false, so a check on either fails rather than crashes.
ColumnInfo columnOf(Connection& c, const QString& table, const QString& name) {
    for (const ColumnInfo& column : columnsOf(c, table))
        if (column.name == name)
            return column;
    return {};
}

// Leaves out SQLite's internal tables. ESCAPE makes the underscore literal; a bare _ in LIKE
// matches any one character and would also drop a user table whose name merely starts with
// "sqlite".
QStringList tablesOf(Connection& c) {
    QStringList tables;
    QSqlQuery query = c.run(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (query.next())
        tables << query.value(0).toString();
    return tables;
}

// The QMap sorts by key position, so the list follows key order, not column order; for 환경설정 that
// is 매장코드 then POSID. A table without a primary key gives an empty list.
QStringList keyOf(Connection& c, const QString& table) {
    QMap<int, QString> byPosition;
    for (const ColumnInfo& column : columnsOf(c, table))
        if (column.keyPosition > 0)
            byPosition.insert(column.keyPosition, column.name);
    return byPosition.values();
}

// TEXT(n) gives n, any other declared type 0.
int textWidth(const QString& type) {
    // The anchors make the whole type string match, and the match is case-sensitive. "TEXT(40)"
    // gives 40, while "text(40)", "TEXT" and "DECIMAL(5,2)" give 0.
    static const QRegularExpression text(QStringLiteral("^TEXT\\((\\d+)\\)$"));
    const QRegularExpressionMatch match = text.match(type);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A type passes only as one of the listed words exactly, or as TEXT(n) with n from 1 to 255. So
// TEXT(0), TEXT(256), bare TEXT, INTEGER and DECIMAL(5,2) all fail.
bool isJetTypeWord(const QString& type) {
    static const QSet<QString> words = {
        QStringLiteral("LONG"),   QStringLiteral("SHORT"),    QStringLiteral("BYTE"),
        QStringLiteral("BIT"),    QStringLiteral("CURRENCY"), QStringLiteral("SINGLE"),
        QStringLiteral("DOUBLE"), QStringLiteral("DATETIME"), QStringLiteral("LONGTEXT"),
        QStringLiteral("LONGBINARY"), QStringLiteral("GUID"),
    };
    const int width = textWidth(type);
    return words.contains(type) || (width >= 1 && width <= 255);
}

// The copy a test may change; the shipped file stays as built.
std::unique_ptr<QTemporaryDir> copyOf(const QString& file, QString* copyPath) {
    // The QTemporaryDir deletes the folder and the copy when the pointer is dropped, so callers
    // keep it for the whole test. On a failed copy the folder goes at once, and nullptr makes the
    // caller stop.
    auto dir = std::make_unique<QTemporaryDir>();
    *copyPath = dir->filePath(file);
    if (!QFile::copy(programFile(file), *copyPath))
        return nullptr;
    // Write permission is set explicitly because the copy can carry the shipped file's read-only
    // permissions, and the tests insert into it.
    QFile(*copyPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return dir;
}

// Chosen per data row in savedRowReadsBackUnchanged to fill every Text column other than the key.
enum class Style { Digits, Hangul };

// A text of exactly `width` characters: zero-padded digits show a column that turns "07" into 7.
QString textOf(int width, Style style) {
    // Every Text entry has width at least 1, so the zero count is never negative. For example,
    // width 4 gives "0001".
    if (style == Style::Digits)
        return QString(width - 1, u'0') + u'1';
    // The 13 syllables repeat until the width is reached, and the result is then cut. Width 15
    // builds 26 characters and keeps the first 15.
    const QString syllables = QStringLiteral("가맹점주소서울특별시종로구");
    QString text;
    while (text.size() < width)
        text += syllables;
    return text.left(width);
}

// 85 option lines as the settings save builds them, CR LF after each.
QString extendedOptionsText() {
    QString text;
    for (int line = 1; line <= 85; ++line) {
        const QString blanks = line >= 83 ? QStringLiteral("  ") : QStringLiteral(" ");
        const QString value = line % 3 == 0 ? QStringLiteral("굴림체") : QString::number(line % 2);
        text += QStringLiteral("옵션 %1 =").arg(line) + blanks + value + QStringLiteral("\r\n");
    }
    return text;
}

// The receipt header as the screen starts with it, final CR LF dropped as the save does.
QString receiptHeaderText() {
    // Each rule is one space followed by 40 hyphens, 41 characters in all. join puts CR LF only
    // between the five lines.
    const QString rule = u' ' + QString(40, u'-');
    return QStringList{QStringLiteral(" 영수증은 반품시 반드시 필요하오니"), QStringLiteral(" 잘 보관 하시기 바랍니다."), rule,
                       QStringLiteral("  품     명       단  가   수량    금  액"), rule}
        .join(QStringLiteral("\r\n"));
}

}  // namespace

// Lets QTest::addColumn and QFETCH carry Kind and Style values in data rows.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Style)

class TestShippedDatabases : public QObject {
    Q_OBJECT

private slots:
    void filesAreBuiltAndSound_data();
    void filesAreBuiltAndSound();

    void settingsTableHasEveryColumn();
    void settingsKeyIsStoreCodeAndPosId();
    void settingsTableShipsEmpty();
    void settingsColumnTypeFitsWhatIsWritten_data();
    void settingsColumnTypeFitsWhatIsWritten();
    void savedRowReadsBackUnchanged_data();
    void savedRowReadsBackUnchanged();
    void printerCodesStartEmptyNotNull();

    void declaredTypesAreJetWords_data();
    void declaredTypesAreJetWords();
    void referenceMixesJetTypes();
    void storeTablesHavePrimaryKeys_data();
    void storeTablesHavePrimaryKeys();
    void productFlagColumnsAreTexts();

    void catalogueHasItsColumns();
    void catalogueIndexPkIsUniqueOnTableAndField();
    void catalogueNamesFitTheReference();
    void catalogueKeepsScanOrderAndSeeksByPk();
};

void TestShippedDatabases::filesAreBuiltAndSound_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("reference") << referenceFile;
    QTest::newRow("catalogue") << catalogueFile;
}

// integrity_check returns the single row "ok" for a sound file, or rows describing the problems,
// so only the first value is compared.
void TestShippedDatabases::filesAreBuiltAndSound() {
    QFETCH(QString, file);
    Connection c(programFile(file), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    QSqlQuery check = c.run(QStringLiteral("PRAGMA integrity_check"));
    QVERIFY2(check.next(), qPrintable(c.lastError));
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    // A file that opens but holds no tables would still pass the integrity check, so emptiness is
    // checked separately.
    QVERIFY(!tablesOf(c).isEmpty());
    // the scratch file of the build never reaches the program folder
    QCOMPARE(QDir(QStringLiteral(BRELUD_PROGRAM_DIR)).entryList({QStringLiteral("*.building")}), QStringList());
}

void TestShippedDatabases::settingsTableHasEveryColumn() {
    Connection c(programFile(referenceFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    QStringList actual;
    for (const ColumnInfo& column : columnsOf(c, QStringLiteral("환경설정")))
        actual << column.name;
    QStringList expected;
    for (const Column& column : settingsColumns)
        expected << QString::fromUtf8(column.name);
    // Catches a name repeated in settingsColumns itself, which the static_assert count cannot see.
    QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), expected.size());

    QStringList missing, extra;
    for (const QString& name : expected)
        if (!actual.contains(name))
            missing << name;
    for (const QString& name : actual)
        if (!expected.contains(name))
            extra << name;
    // Joining into one string makes a failure print every missing or extra name at once instead of
    // stopping at the first.
    QCOMPARE(missing.join(u", "_s), QString());
    QCOMPARE(extra.join(u", "_s), QString());
    QCOMPARE(actual.size(), 159);
}

void TestShippedDatabases::settingsKeyIsStoreCodeAndPosId() {
    Connection c(programFile(referenceFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    const QString table = QStringLiteral("환경설정");
    QCOMPARE(keyOf(c, table), (QStringList{QStringLiteral("매장코드"), QStringLiteral("POSID")}));
    // SQLite lets a primary-key column that is not an integer key hold NULL unless NOT NULL is
    // declared, so the key alone does not imply the rule.
    QVERIFY(columnOf(c, table, QStringLiteral("매장코드")).notNull);
    QVERIFY(columnOf(c, table, QStringLiteral("POSID")).notNull);
}

// printerCodesStartEmptyNotNull selects without a WHERE clause and depends on this emptiness to
// find its own row first.
void TestShippedDatabases::settingsTableShipsEmpty() {
    Connection c(programFile(referenceFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    QSqlQuery count = c.run(QStringLiteral("SELECT COUNT(*) FROM 환경설정"));
    QVERIFY2(count.next(), qPrintable(c.lastError));
    QCOMPARE(count.value(0).toInt(), 0);
}

void TestShippedDatabases::settingsColumnTypeFitsWhatIsWritten_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("width");
    // One data row per column, named by the column, so a failure names the column that broke.
    for (const Column& column : settingsColumns)
        QTest::newRow(column.name) << QString::fromUtf8(column.name) << column.kind << column.width;
}

void TestShippedDatabases::settingsColumnTypeFitsWhatIsWritten() {
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, width);
    Connection c(programFile(referenceFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    const QString type = columnOf(c, QStringLiteral("환경설정"), name).type;
    switch (kind) {
    case Kind::Text:
        // A non-TEXT type gives width 0. Since every Text entry is at least 1, a Text column
        // declared any other way always fails here.
        QVERIFY2(textWidth(type) >= width, qPrintable(type + u" cannot hold "_s + QString::number(width)));
        break;
    case Kind::Memo:
        QCOMPARE(type, QStringLiteral("LONGTEXT"));
        break;
    case Kind::Flag:
    case Kind::Copies:
    case Kind::Pin:
        // Any of the three integer words passes. Pin is listed here although it can also be
        // written as text; savedRowReadsBackUnchanged writes it both ways.
        QVERIFY2((QStringList{QStringLiteral("BYTE"), QStringLiteral("SHORT"), QStringLiteral("LONG")}.contains(type)),
                 qPrintable(type));
        break;
    case Kind::Colour:
        QCOMPARE(type, QStringLiteral("LONG"));  // needs all 32 bits and a sign
        break;
    }
}

void TestShippedDatabases::savedRowReadsBackUnchanged_data() {
    QTest::addColumn<QString>("storeCode");
    QTest::addColumn<QString>("posId");
    QTest::addColumn<Style>("style");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QVariant>("pin");
    QTest::addColumn<QVariant>("colour");
    QTest::addColumn<QString>("receiptText");
    // Texts as long as the screen allows, numbers at their limits, pin and colour in both forms.
    QTest::newRow("digits, ticked") << QStringLiteral("0001") << QStringLiteral("01") << Style::Digits << 1 << 2
                                    << QVariant(QStringLiteral("5")) << QVariant(16777215) << receiptHeaderText();
    // This receipt text contains an empty line, so two CR LF pairs in a row must survive the round
    // trip.
    QTest::newRow("hangul, clear") << QStringLiteral("1234") << QStringLiteral("99") << Style::Hangul << 0 << 1
                                   << QVariant(2) << QVariant(QStringLiteral("-2147483630"))
                                   << QStringLiteral("상호: 브렐 분식\r\n주소: 서울 종로구\r\n\r\n감사합니다");
    // A memo that looks like a number must come back as the text it was.
    QTest::newRow("numeric-looking memo") << QStringLiteral("0002") << QStringLiteral("02") << Style::Digits << 1 << 1
                                          << QVariant(5) << QVariant(0) << QStringLiteral("0123");
}

void TestShippedDatabases::savedRowReadsBackUnchanged() {
    QFETCH(QString, storeCode);
    QFETCH(QString, posId);
    QFETCH(Style, style);
    QFETCH(int, flag);
    QFETCH(int, copies);
    QFETCH(QVariant, pin);
    QFETCH(QVariant, colour);
    QFETCH(QString, receiptText);

    QString path;
    // Works on a copy so the insert never touches the shipped file. dir is declared before c, so c
    // is destroyed, and the file closed, before the folder is deleted.
    const auto dir = copyOf(referenceFile, &path);
    QVERIFY(dir);
    Connection c(path, false);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));

    QStringList names, marks;
    QVariantList values;
    QList<bool> textColumns;
    for (const Column& column : settingsColumns) {
        const QString name = QString::fromUtf8(column.name);
        QVariant value;
        switch (column.kind) {
        case Kind::Text:
            // The key columns take the data row's own values so the read-back can find the row by
            // them. Every other Text column gets filler of exactly its width.
            value = name == u"매장코드"_s ? storeCode : name == u"POSID"_s ? posId : textOf(column.width, style);
            break;
        case Kind::Memo:
            // 기타옵션 gets the 85-line options text; the other memos get the data row's receipt text.
            value = name == u"기타옵션"_s ? extendedOptionsText() : receiptText;
            break;
        case Kind::Flag: value = flag; break;
        case Kind::Copies: value = copies; break;
        case Kind::Pin: value = pin; break;
        case Kind::Colour: value = colour; break;
        }
        names << name;
        // Marks which columns must come back as QString. TEXT(n) and LONGTEXT both contain TEXT,
        // which in SQLite gives text affinity, so "0001" and "0123" stay texts. Numbers are
        // compared only by their printed value.
        textColumns << (column.kind == Kind::Text || column.kind == Kind::Memo);
        marks << QStringLiteral("?");
        values << value;
    }
    // All 159 columns go into one INSERT with positional binds. names, marks and values share the
    // settingsColumns order.
    c.run(u"INSERT INTO 환경설정 ("_s + names.join(u',') + u") VALUES ("_s + marks.join(u',') + u")"_s, values);
    QVERIFY2(c.lastError.isEmpty(), qPrintable(c.lastError));

    QSqlQuery query = c.run(QStringLiteral("SELECT * FROM 환경설정 WHERE 매장코드 = ? AND POSID = ?"),
                            {storeCode, posId});
    QVERIFY2(query.next(), qPrintable(c.lastError));
    const QSqlRecord row = query.record();
    // row.value(name) finds each column by its name, so the column order of SELECT * does not
    // matter.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QVariant read = row.value(names[i]);
        // a text must come back as that text, not as a number that prints alike
        QVERIFY2(!textColumns[i] || read.typeId() == QMetaType::QString,
                 qPrintable(names[i] + u" came back as "_s + QString::fromLatin1(read.typeName())));
        // Comparing printed values lets an int 2 match a stored 2, and the text "-2147483630"
        // match a LONG column. Both sides are cut to 60 characters so that long memos stay
        // readable in failure messages.
        QVERIFY2(read.toString() == values[i].toString(),
                 qPrintable(names[i] + u": "_s + read.toString().left(60) + u" != "_s + values[i].toString().left(60)));
    }
    // The primary key on 매장코드 and POSID allows only the one row just inserted.
    QVERIFY(!query.next());
}

void TestShippedDatabases::printerCodesStartEmptyNotNull() {
    QString path;
    const auto dir = copyOf(referenceFile, &path);
    QVERIFY(dir);
    Connection c(path, false);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    // Only the two key columns are given, so every other column takes its declared default, or
    // NULL when it has none.
    c.run(QStringLiteral("INSERT INTO 환경설정 (매장코드, POSID) VALUES ('0001', '01')"));
    QVERIFY2(c.lastError.isEmpty(), qPrintable(c.lastError));
    // No WHERE clause is needed because the table ships empty, so the first row is the one just
    // inserted.
    QSqlQuery query = c.run(u"SELECT "_s + printerCodeColumns.join(u',') + u" FROM 환경설정"_s);
    QVERIFY2(query.next(), qPrintable(c.lastError));
    for (int i = 0; i < printerCodeColumns.size(); ++i) {
        // The NULL check comes first because a NULL would also print as an empty string in the
        // comparison below.
        QVERIFY2(!query.value(i).isNull(), qPrintable(printerCodeColumns[i]));
        QCOMPARE(query.value(i).toString(), QString());
    }
}

void TestShippedDatabases::declaredTypesAreJetWords_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    // Opens each shipped file while building the data. A file that fails to open gives no tables
    // and therefore no rows, leaving filesAreBuiltAndSound to report it.
    for (const QString& file : {referenceFile, catalogueFile}) {
        Connection c(programFile(file), true);
        for (const QString& table : tablesOf(c))
            QTest::newRow(qPrintable(file + u' ' + table)) << file << table;
    }
}

void TestShippedDatabases::declaredTypesAreJetWords() {
    QFETCH(QString, file);
    QFETCH(QString, table);
    Connection c(programFile(file), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    const QList<ColumnInfo> columns = columnsOf(c, table);
    // Without this check, a table with no reported columns would pass the loop without checking
    // anything.
    QVERIFY(!columns.isEmpty());
    for (const ColumnInfo& column : columns)
        QVERIFY2(isJetTypeWord(column.type), qPrintable(column.name + u": "_s + column.type));
}

void TestShippedDatabases::referenceMixesJetTypes() {
    Connection c(programFile(referenceFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    QSet<QString> types;
    // The QSet keeps each distinct declared type once, so the count below measures distinct
    // TEXT(n) widths, not columns.
    for (const QString& table : tablesOf(c))
        for (const ColumnInfo& column : columnsOf(c, table))
            types << column.type;
    for (const char* word : {"LONGTEXT", "LONG", "SHORT", "BYTE", "BIT", "CURRENCY", "DOUBLE", "DATETIME"})
        QVERIFY2(types.contains(QString::fromLatin1(word)), word);
    int textLengths = 0;
    for (const QString& type : types)
        textLengths += textWidth(type) > 0;
    QVERIFY2(textLengths >= 5, qPrintable(QString::number(textLengths)));
}

void TestShippedDatabases::storeTablesHavePrimaryKeys_data() {
    QTest::addColumn<QString>("table");
    // the tables other parts of the program name, then whatever else the file holds
    QStringList tables = {QStringLiteral("환경설정"), QStringLiteral("상품코드"), QStringLiteral("POSID"),
                          QStringLiteral("사원정산"), QStringLiteral("개폐점"),   QStringLiteral("대분류"),
                          QStringLiteral("사원"),     QStringLiteral("테이블정보"), QStringLiteral("매출헤더"),
                          QStringLiteral("매출내역")};
    // Tables already named are skipped so no data row name repeats. A named table the file lacks
    // still gets a row, and the test then reports it missing.
    Connection c(programFile(referenceFile), true);
    for (const QString& table : tablesOf(c))
        if (!tables.contains(table))
            tables << table;
    for (const QString& table : tables)
        QTest::newRow(qPrintable(table)) << table;
}

void TestShippedDatabases::storeTablesHavePrimaryKeys() {
    QFETCH(QString, table);
    Connection c(programFile(referenceFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    QVERIFY2(tablesOf(c).contains(table), "table missing");
    const QStringList key = keyOf(c, table);
    QVERIFY(!key.isEmpty());
    for (const QString& name : key)
        QVERIFY2(columnOf(c, table, name).notNull, qPrintable(name + u" may be NULL"_s));
    // At least one column must lie outside the key, so a table made only of its key fails.
    QVERIFY(columnsOf(c, table).size() > key.size());
}

void TestShippedDatabases::productFlagColumnsAreTexts() {
    Connection c(programFile(referenceFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    for (const char* name : {"포인트적용여부", "중량저울상품", "테이블화면에표시", "일괄DC제외상품", "재고적용여부"}) {
        // A missing column gives an empty type and width 0, so it fails in the same way as a
        // non-TEXT one.
        const QString type = columnOf(c, QStringLiteral("상품코드"), QString::fromUtf8(name)).type;
        QVERIFY2(textWidth(type) >= 1, qPrintable(QString::fromUtf8(name) + u": "_s + type));
    }
}

void TestShippedDatabases::catalogueHasItsColumns() {
    Connection c(programFile(catalogueFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    QMap<QString, QString> actual;
    for (const ColumnInfo& column : columnsOf(c, QStringLiteral("테이블내역")))
        actual.insert(column.name, textWidth(column.type) > 0 ? QStringLiteral("TEXT") : column.type);
    const QMap<QString, QString> expected = {
        {QStringLiteral("구분"), QStringLiteral("TEXT")},     {QStringLiteral("테이블명"), QStringLiteral("TEXT")},
        {QStringLiteral("필드명"), QStringLiteral("TEXT")},   {QStringLiteral("타입"), QStringLiteral("TEXT")},
        {QStringLiteral("길이"), QStringLiteral("LONG")},     {QStringLiteral("널허용"), QStringLiteral("BIT")},
        {QStringLiteral("테이블여부"), QStringLiteral("TEXT")},
    };
    // The QMap comparison ignores column order but requires the same names with no extra column.
    QCOMPARE(actual, expected);
    QCOMPARE(tablesOf(c), QStringList{QStringLiteral("테이블내역")});
}

void TestShippedDatabases::catalogueIndexPkIsUniqueOnTableAndField() {
    Connection c(programFile(catalogueFile), true);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    QSqlQuery list = c.run(QStringLiteral("PRAGMA index_list(\"테이블내역\")"));
    QStringList names;
    bool unique = false;
    // index_list gives the index name at index 1 and the unique flag at 2. Keeping only the last
    // flag is enough because the name check below requires exactly one index.
    while (list.next()) {
        names << list.value(1).toString();
        unique = list.value(2).toInt() != 0;
    }
    QCOMPARE(names.join(u", "_s), u"PK"_s);  // one index, found by its name
    QVERIFY(unique);
    // index_info gives the indexed column's name at index 2, in key order.
    QSqlQuery info = c.run(QStringLiteral("PRAGMA index_info(\"PK\")"));
    QStringList fields;
    while (info.next())
        fields << info.value(2).toString();
    QCOMPARE(fields, (QStringList{QStringLiteral("테이블명"), QStringLiteral("필드명")}));
}

void TestShippedDatabases::catalogueNamesFitTheReference() {
    Connection reference(programFile(referenceFile), true);
    Connection catalogue(programFile(catalogueFile), true);
    QVERIFY2(reference.isOpen(), qPrintable(reference.error()));
    QVERIFY2(catalogue.isOpen(), qPrintable(catalogue.error()));
    qsizetype longestTable = 0, longestField = 0;
    for (const QString& table : tablesOf(reference)) {
        // Lengths are counted in UTF-16 units, which means one per Hangul syllable. They are the
        // longest table name and the longest column name anywhere in the reference.
        longestTable = qMax(longestTable, table.size());
        for (const ColumnInfo& column : columnsOf(reference, table))
            longestField = qMax(longestField, column.name.size());
    }
    const QString table = QStringLiteral("테이블내역");
    QVERIFY(textWidth(columnOf(catalogue, table, QStringLiteral("테이블명")).type) >= longestTable);
    QVERIFY(textWidth(columnOf(catalogue, table, QStringLiteral("필드명")).type) >= longestField);
    // 타입 must hold the longest type word the catalogue stores; "dbLongBinary" is 12 characters.
    QVERIFY(textWidth(columnOf(catalogue, table, QStringLiteral("타입")).type) >= QStringLiteral("dbLongBinary").size());
    // 구분 and 테이블여부 need room for two-character values such as 신규 and 없음.
    QVERIFY(textWidth(columnOf(catalogue, table, QStringLiteral("구분")).type) >= 2);
    QVERIFY(textWidth(columnOf(catalogue, table, QStringLiteral("테이블여부")).type) >= 2);
}

void TestShippedDatabases::catalogueKeepsScanOrderAndSeeksByPk() {
    QString path;
    const auto dir = copyOf(catalogueFile, &path);
    QVERIFY(dir);
    Connection c(path, false);
    QVERIFY2(c.isOpen(), qPrintable(c.error()));
    // Each row is written the way a scan would write one reference column. 구분 and 테이블여부 are fixed,
    // and the other five values are bound.
    const QString insert = QStringLiteral(
        "INSERT INTO 테이블내역 (구분, 테이블명, 필드명, 타입, 길이, 널허용, 테이블여부) VALUES ('신규', ?, ?, ?, ?, ?, '없음')");
    const QList<QStringList> scanned = {
        {QStringLiteral("상품코드"), QStringLiteral("매장코드"), QStringLiteral("dbText"), QStringLiteral("4")},
        {QStringLiteral("상품코드"), QStringLiteral("상품명"), QStringLiteral("dbText"), QStringLiteral("50")},
        {QStringLiteral("상품코드"), QStringLiteral("판매단가"), QStringLiteral("dbCurrency"), QStringLiteral("8")},
        {QStringLiteral("POSID"), QStringLiteral("매장코드"), QStringLiteral("dbText"), QStringLiteral("4")},
    };
    for (const QStringList& row : scanned) {
        // 길이 is bound as an int and 널허용 as true; the read-back below compares 길이 as its printed
        // text.
        c.run(insert, {row[0], row[1], row[2], row[3].toInt(), true});
        QVERIFY2(c.lastError.isEmpty(), qPrintable(c.lastError));
    }

    // the grid shows the rows as the scan added them: table by table, columns in reference order
    QSqlQuery all = c.run(QStringLiteral("Select * From 테이블내역"));
    QList<QStringList> listed;
    while (all.next())
        listed.append({all.value(QStringLiteral("테이블명")).toString(), all.value(QStringLiteral("필드명")).toString(),
                       all.value(QStringLiteral("타입")).toString(), all.value(QStringLiteral("길이")).toString()});
    QCOMPARE(listed, scanned);

    // a seek by table and field uses PK, and PK admits one row per pair
    QSqlQuery plan = c.run(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT * FROM 테이블내역 WHERE 테이블명 = '상품코드' AND 필드명 = '상품명'"));
    QVERIFY2(plan.next(), qPrintable(c.lastError));
    QVERIFY2(plan.value(3).toString().contains(QStringLiteral("INDEX PK")), qPrintable(plan.value(3).toString()));
    // A second row for the pair 상품코드 and 상품명 must be refused by the unique PK. lastError was empty
    // just before, so any error now comes from this insert.
    c.run(insert, {QStringLiteral("상품코드"), QStringLiteral("상품명"), QStringLiteral("dbText"), 20, false});
    QVERIFY(!c.lastError.isEmpty());
}

// No GUI application object is created; these tests use only files and SQL.
QTEST_GUILESS_MAIN(TestShippedDatabases)
#include "test_shipped_databases.moc"
