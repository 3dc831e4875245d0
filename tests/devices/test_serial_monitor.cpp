/*
 * Tests the serial monitor's plain functions: ParseHexBytes, which turns typed hex into bytes or
 * throws platform::RuntimeError naming the bad value and its place; LineEndChoices with
 * LineEndBytes; and FormatTrafficLines and FormatEventLine, which produce the timestamped lines of
 * the monitor log.
 */
#include "devices/serial_monitor.h"
#include "platform/error.h"

#include <QTest>

class TestSerialMonitor : public QObject {
    Q_OBJECT
private slots:
    // Values are separated by spaces, tabs, line breaks or commas. Each value may carry a 0x or 0X
    // prefix and is either one digit or an even run of digit pairs, in either letter case.
    void hexSpellsBytes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("spaced") << "1B 40 0A" << QByteArray::fromHex("1b400a");
        QTest::newRow("run of pairs") << "1b400A" << QByteArray::fromHex("1b400a");
        QTest::newRow("0x and commas") << "0x1B, 0X40,0a" << QByteArray::fromHex("1b400a");
        QTest::newRow("tabs, line breaks, spaces at the ends") << "  1B\t40\r\n0A \n"
                                                               << QByteArray::fromHex("1b400a");
        // A single digit is a whole byte: "4" gives 04 and "A" gives 0A.
        QTest::newRow("single digit is one byte") << "1B 4 A" << QByteArray::fromHex("1b040a");
        QTest::newRow("NUL and FF") << "00 FF" << QByteArray::fromHex("00ff");
        // All 256 byte values in order; the first row spells them as "00 01 … FF", upper case and
        // space-separated.
        QByteArray every(256, '\0');
        for (int i = 0; i < 256; ++i)
            every[i] = char(i);
        QTest::newRow("every byte value, as the monitor shows them")
            << QString::fromLatin1(every.toHex(' ').toUpper()) << every;
        QTest::newRow("every byte value, lower case, unspaced")
            << QString::fromLatin1(every.toHex()) << every;
        // Empty input, or input of separators only, gives an empty QByteArray rather than an
        // error.
        QTest::newRow("nothing") << "" << QByteArray();
        QTest::newRow("only separators") << " , \n" << QByteArray();
    }
    void hexSpellsBytes() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ParseHexBytes(typed), bytes);
    }

    // What is not hex is refused with the value and its place, so the installer finds it.
    void badHexIsNamed_data() {
        // place counts values from 1, split at the separators; value is the whole offending value
        // as typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("place");
        QTest::newRow("letter beyond F") << "1B 4G 0A"
                                         << "4G" << 2;
        // "1B400" is one value of five digits. An odd run longer than one digit is refused, while
        // a lone digit is accepted.
        QTest::newRow("odd run of digits") << "1B400"
                                           << "1B400" << 1;
        QTest::newRow("three digits") << "1B 400"
                                      << "400" << 2;
        QTest::newRow("0x without digits") << "1B 0x"
                                           << "0x" << 2;
        // A dash is not a separator, so all of "1B-40" is value 1.
        QTest::newRow("dash as separator") << "1B-40"
                                           << "1B-40" << 1;
        QTest::newRow("Hangul") << "1B 가"
                                << "가" << 2;
        // Full-width digits and letters are not hex digits.
        QTest::newRow("full-width digits") << "１Ｂ"
                                           << "１Ｂ" << 1;
        QTest::newRow("sign") << "+1B"
                              << "+1B" << 1;
    }
    void badHexIsNamed() {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(int, place);
        try {
            ParseHexBytes(typed);
            QFAIL("accepted");
        } catch (const platform::RuntimeError& error) {
            // The message must begin with this exact prefix. For "1B 4G 0A" that is place 2 and
            // value '4G'.
            QVERIFY2(error.description().startsWith(
                         QStringLiteral("HEX로 보낼 %1번째 값 '%2'은(는)").arg(place).arg(value)),
                     qPrintable(error.description()));
            // Every refusal also shows a correct example.
            QVERIFY(error.description().contains(QStringLiteral("예) 1B 40 0A")));
        }
    }

    void lineEnds() {
        QStringList captions;
        QList<QByteArray> bytes;
        // The choices come in a fixed order, which the window's line-end list shows unchanged (see
        // sendOptionsStartPlain). Captions are UTF-8 C strings and are decoded here.
        for (const LineEndChoice& choice : LineEndChoices()) {
            captions << QString::fromUtf8(choice.caption);
            bytes << LineEndBytes(choice.lineEnd);
        }
        QCOMPARE(captions, (QStringList{"없음", "CR", "LF", "CR LF"}));
        QCOMPARE(bytes, (QList<QByteArray>{"", "\r", "\n", "\r\n"}));
    }

    // Time with milliseconds and direction first, then eight bytes a line in hex with their printable
    // letters; the lines after the first line up under the bytes.
    void trafficLines_data() {
        QTest::addColumn<int>("traffic");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // "AT\r" is three bytes. Their hex is padded to the width of eight bytes, so the text
        // column starts at the same place on every line, and the CR shows as '.'.
        QTest::newRow("sent, short") << int(Traffic::Sent) << QByteArray("AT\r")
                                     << QStringList{"13:45:10.007  송신  41 54 0D                 AT."};
        QTest::newRow("received, one full line")
            << int(Traffic::Received) << QByteArray("OK 12345")
            << QStringList{"13:45:10.007  수신  4F 4B 20 31 32 33 34 35  OK 12345"};
        // Eleven bytes: eight on the first line and the remaining three on a continuation line
        // that has no time or direction.
        QTest::newRow("received, two lines")
            << int(Traffic::Received) << QByteArray("OK 123456\r\n")
            << QStringList{"13:45:10.007  수신  4F 4B 20 31 32 33 34 35  OK 12345",
                           "                    36 0D 0A                 6.."};
        // 00, C0 and 7F show as '.', while 7E shows as '~'; only printable ASCII appears as a
        // letter.
        QTest::newRow("discarded, bytes beyond ASCII")
            << int(Traffic::Discarded) << QByteArray::fromHex("00c0c07f7e")
            << QStringList{"13:45:10.007  버림  00 C0 C0 7F 7E           ....~"};
        // No bytes give no lines at all, not one empty line.
        QTest::newRow("nothing") << int(Traffic::Sent) << QByteArray() << QStringList();
    }
    void trafficLines() {
        QFETCH(int, traffic);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // The date is fixed but only the time appears; 7 milliseconds are written as ".007".
        const QDateTime when(QDate(2024, 1, 31), QTime(13, 45, 10, 7));
        QCOMPARE(FormatTrafficLines(when, Traffic(traffic), bytes), lines);
    }

    void eventLine() {
        // The event line is the time, two spaces, the event word, two spaces and the detail; hour
        // 9 is zero-padded to "09".
        const QDateTime when(QDate(2024, 1, 31), QTime(9, 5, 1, 250));
        QCOMPARE(FormatEventLine(when, QStringLiteral("열림"), QStringLiteral("COM3 9600,n,8,1")),
                 QStringLiteral("09:05:01.250  열림  COM3 9600,n,8,1"));
    }
};

QTEST_GUILESS_MAIN(TestSerialMonitor)
#include "test_serial_monitor.moc"
