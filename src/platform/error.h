#pragma once

#include <QString>
#include <exception>

namespace platform {

// The database engine whose driver raised an error.
enum class DatabaseEngine { None, Sqlite, SqlServer };

// A run-time failure carries the description the user reads, as the Windows build's error object did.
// Procedures with an error trap catch it at their boundary; the others let it reach their caller.
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(QString description, int number = 0)
        : description_(std::move(description)), number_(number), what_(description_.toUtf8()) {}

    const QString& description() const noexcept { return description_; }
    int number() const noexcept { return number_; }
    const char* what() const noexcept override { return what_.constData(); }

    // For an error a database driver raised: the engine and the driver's own codes as it gave them
    // (SQLite's extended result code, SQL Server's native error numbers), so that what a person reads
    // can be chosen by code rather than by the driver's English words.
    RuntimeError& fromEngine(DatabaseEngine engine, QString nativeCodes) {
        engine_ = engine;
        nativeCodes_ = std::move(nativeCodes);
        return *this;
    }
    DatabaseEngine engine() const noexcept { return engine_; }
    const QString& nativeCodes() const noexcept { return nativeCodes_; }

private:
    QString description_;
    int number_;
    QByteArray what_;
    DatabaseEngine engine_ = DatabaseEngine::None;
    QString nativeCodes_;
};

// The run-time errors the classic conversions and arrays raise, with the Korean descriptions the
// Windows build shows.
inline RuntimeError typeMismatch() {
    return RuntimeError(QStringLiteral("형식이 일치하지 않습니다."), 13);
}
inline RuntimeError overflowError() {
    return RuntimeError(QStringLiteral("오버플로"), 6);
}
inline RuntimeError subscriptOutOfRange() {
    return RuntimeError(QStringLiteral("아래 첨자 사용이 잘못되었습니다."), 9);
}
inline RuntimeError invalidUseOfNull() {
    return RuntimeError(QStringLiteral("Null을 잘못 사용했습니다."), 94);
}

// The errors of the data access layer that the program's traps show, as ADO words them.
// An item (a column, a field) a result set does not hold; the name, when known, follows in brackets.
inline RuntimeError itemNotFound(const QString& name = QString()) {
    QString text = QStringLiteral("요청한 이름 또는 서수에 해당하는 항목을 컬렉션에서 찾을 수 없습니다.");
    if (!name.isEmpty())
        text += QStringLiteral(" (%1)").arg(name);
    return RuntimeError(text, 3265);
}
inline RuntimeError objectClosed() {
    return RuntimeError(QStringLiteral("개체가 닫혀 있으면 작업이 허용되지 않습니다."), 3704);
}

}  // namespace platform
