// The store server's address from 환경설정.CFG or the screen: the ping's address value, and the
// connection string it is placed in, which must keep it one value.
#include "harness.h"

#include "common/ping.h"
#include "common/store_database.h"
#include "platform/db/backend.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::failOnQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 how = input.byte();
    const QString address = fuzz::text(input.rest(), how);
    try {
        const qint32 value = ParseIPv4(address);
        const QStringList parts = address.split(u'.');
        if (parts.size() != 4)
            FUZZ_CHECK(value == 0);
    } catch (const platform::RuntimeError&) {
    }

    QString connection;
    try {
        connection = SqlServerConnectionString(address);
    } catch (const platform::RuntimeError&) {
        FUZZ_CHECK(!ConnectionValueRefusal(QStringLiteral("점서버IP"), address).isEmpty());
        return 0;
    }
    // Read back as the database layer reads it: the same five attributes, the address whole in SERVER.
    using namespace platform::db;
    const QList<Attribute> attributes = parseConnectionString(connection);
    FUZZ_CHECK(attributes.size() == 5);
    FUZZ_CHECK(attributeValue(attributes, QStringLiteral("SERVER")) ==
               (address + QStringLiteral(",1433")).trimmed());
    FUZZ_CHECK(attributeValue(attributes, QStringLiteral("DATABASE")) == kStoreDatabaseName);
    FUZZ_CHECK(attributeValue(attributes, QStringLiteral("PWD")) == kSqlServerPassword);
    return 0;
}
