/*
 * Checks the CP949 text helpers as callers use them: toCp949 turns a string into bytes and puts
 * one question mark for each character the code page lacks, cp949Width must agree byte for byte
 * with what toCp949 writes, and fromCp949 reads back what toCp949 made and turns a cut character
 * at the end into a question mark.
 */
#include "platform/text/cp949.h"

#include <QTest>

using namespace platform::text;

class TestCp949 : public QObject {
    Q_OBJECT
private slots:
    void encodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("hangul") << QStringLiteral("가한") << QByteArray::fromHex("b0a1c7d1");
        QTest::newRow("ascii") << QStringLiteral("AZ09 ") << QByteArray("AZ09 ");
        QTest::newRow("windows extras") << QStringLiteral("€·") << QByteArray::fromHex("a2e6a1a4");
        QTest::newRow("latin CP949 lacks") << QStringLiteral("é") << QByteArray("?");
        QTest::newRow("symbol CP949 lacks") << QStringLiteral("☺") << QByteArray("?");
        QTest::newRow("emoji is one character") << QStringLiteral("A😀B") << QByteArray("A?B");
        QTest::newRow("NUL kept") << QString::fromUtf16(u"1\u00002", 3)
                                  << QByteArray(
                                         "1\0"
                                         "2",
                                         3);
        QTest::newRow("mixed") << QStringLiteral("가é A") << QByteArray::fromHex("b0a13f2041");
        QTest::newRow("empty") << QString() << QByteArray();
        // A surrogate with no partner counts as one character the code page lacks, whether it ends
        // the string or starts it, and it must not swallow the character after it.
        QTest::newRow("lone surrogate at end") << QString::fromUtf16(u"A\xD800", 2) << QByteArray("A?");
        QTest::newRow("lone surrogate inside")
            << QString::fromUtf16(u"\xDC00가", 2) << QByteArray::fromHex("3fb0a1");
    }
    void encodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp949(text), bytes);
        // Summing cp949Width over the code points must give the encoded length: "A😀B" is three
        // code points of width 1, 1 and 1, so toCp949 writes 3 bytes.
        int width = 0;
        for (char32_t cp : text.toUcs4())
            width += cp949Width(cp);
        QCOMPARE(width, bytes.size());
    }

    void decodesACutCharacterAsQuestionMark() {
        // A last byte that opens a two-byte character with nothing after it decodes to one
        // question mark and is not dropped, while a complete pair decodes alone.
        QCOMPARE(fromCp949(QByteArray::fromHex("41b0")), QStringLiteral("A?"));
        QCOMPARE(fromCp949(QByteArray::fromHex("b0a1b0")), QStringLiteral("가?"));
        QCOMPARE(fromCp949(QByteArray::fromHex("b0a1")), QStringLiteral("가"));
    }

    void decodesWhatItEncodes() {
        const QString text = QStringLiteral("매장코드 = 0001, 브렐포스식음");
        QCOMPARE(fromCp949(toCp949(text)), text);
    }

    // The substitute must not leak into the next character's encoding.
    void substituteDoesNotStick() {
        QCOMPARE(cp949Width(U'é'), 1);
        QCOMPARE(cp949Width(0xD800), 1);
        QCOMPARE(cp949Width(U'가'), 2);
        QCOMPARE(toCp949(QStringLiteral("é가")), QByteArray::fromHex("3fb0a1"));
    }
};

QTEST_GUILESS_MAIN(TestCp949)
#include "test_cp949.moc"
