/*
 * Checks the test-print and drawer-kick output path. TestReceipt and DrawerKick turn a model name
 * into exact printer bytes plus notes, ParseDestination maps a setup's port and driver text to an
 * OutputDestination, and RunTestPrint and RunDrawerKick send those bytes and return an
 * OutputReport. The tests build expected bytes by hand from hex and CP949 text and compare them
 * byte for byte at every stage: builder, serial pseudo-terminal, parallel link, CUPS queue and the
 * report window. Device tests run inside a ProgramFolderFixture, where COM and LPT names are
 * linked to a PtyPair or a file; the CUPS test is skipped when no private scheduler can start.
 */
#include "devices/output_window.h"
#ifndef Q_OS_WIN
#include "devices/cups_library.h"
#endif
#include "devices/test_print.h"
#include "platform/error.h"
#include "platform/text/cp949.h"
#include "support/private_cups.h"
#include "support/program_folder.h"
#include "support/pty_pair.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// A fixed time is passed to every receipt so the date line is predictable; its text must match the
// date line built in receipt().
const QDateTime kWhen(QDate(2026, 12, 13), QTime(10, 20, 30));

// Lets each expected printer code be written as a hex string rather than escaped bytes.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Hangul lines are encoded with the same platform CP949 encoder the printer path uses, so expected
// and made bytes are comparable.
QByteArray cp949(const QString& text) {
    return platform::text::toCp949(text);
}

// The test receipt written out by hand from the models' byte sequences: each of title, width and
// height given as its on and off bytes, empty when the model stores none; the cut likewise.
QByteArray receipt(const QByteArray& bothOn, const QByteArray& bothOff, const QByteArray& wideOn,
                   const QByteArray& wideOff, const QByteArray& tallOn, const QByteArray& tallOff,
                   const QByteArray& cut) {
    // The lines are joined in a fixed order: title, store, time, wide, tall, then blank feeds and
    // the cut. Any reordering in TestReceipt breaks every row.
    QByteArray bytes;
    // The title line depends only on bothOn being present; bothOff is appended as given.
    if (!bothOn.isEmpty())
        bytes += bothOn + cp949(QStringLiteral("테스트 인쇄")) + bothOff + '\n';
    // receiptBytes passes the store name with spaces on both sides, but here a single space
    // follows the colon, so TestReceipt is expected to trim the name.
    bytes += cp949(QStringLiteral("매장명 : 브렐 식당")) + '\n';
    // The time is written as year-month-day and 24-hour time from kWhen.
    bytes += cp949(QStringLiteral("일  시 : 2026-12-13 10:20:30")) + '\n';
    if (!wideOn.isEmpty())
        bytes += wideOn + cp949(QStringLiteral("가로 확대")) + wideOff + '\n';
    if (!tallOn.isEmpty())
        bytes += tallOn + cp949(QStringLiteral("세로 확대")) + tallOff + '\n';
    // Four line feeds always precede the cut. For a model with no cut code, the receipt ends on
    // those feeds.
    return bytes + "\n\n\n\n" + cut;
}

// Shared by the receipt table, the serial test and the named-printer test, so each layer is
// checked against the same bytes.
QByteArray tmT88Receipt() {
    return receipt(hex("1b2130"), hex("1b2102"), hex("1b2120"), hex("1b2102"), hex("1b2110"), hex("1b2102"),
                   hex("1d5601"));
}

// In this model the title pair and the tall pair are identical byte sequences.
QByteArray tps550Receipt() {
    return receipt(hex("1b6801"), hex("1b6800"), hex("1b5701"), hex("1b5700"), hex("1b6801"), hex("1b6800"),
                   hex("1b6401"));
}

PrinterSetup setup(const QString& model, const QString& pin, const QString& port,
                   const QString& driver = QString()) {
    // Every setup uses the same serial settings. The driver is empty by default, and only a NONE
    // port needs it, to name the printer.
    return {model, pin, port, QStringLiteral("9600,n,8,1"), driver};
}

}  // namespace

// Each private slot is one Qt test. A slot with a _data twin runs once per row that the twin adds.
class TestTestPrint : public QObject {
    Q_OBJECT

private slots:
    // The receipt is made of exactly the codes the save stores for the model; what a model lacks is
    // left out and said.
    void receiptBytes_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("bytes");
        // The number of notes TestReceipt must return for the model, each note describing
        // something the model lacks.
        QTest::addColumn<int>("notes");
        QTest::newRow("TM-T88") << "TM-T88" << tmT88Receipt() << 0;
        // Padding and lower case in the model name must not change the lookup: this name yields
        // the same codes as the first row.
        QTest::newRow("tm-t83 in lower case") << " tm-t83 " << tmT88Receipt() << 0;
        QTest::newRow("TPS-550") << "TPS-550" << tps550Receipt() << 0;
        QTest::newRow("NCR-M129") << "NCR-M129"
                                  << receipt(hex("1d2111"), hex("1d2100"), hex("1d2110"), hex("1d2100"),
                                             hex("1d2101"), hex("1d2100"), hex("1d5601"))
                                  << 0;
        QTest::newRow("POVI") << "POVI"
                              << receipt(hex("1bce01"), hex("1bce00"), hex("1b5701"), hex("1b5700"),
                                         hex("1b7701"), hex("1b7700"), hex("1b6901"))
                              << 0;
        QTest::newRow("KIS-P300") << "KIS-P300"
                                  << receipt(hex("1b2130"), hex("1b2100"), hex("1b2120"), hex("1b2100"),
                                             hex("1b2110"), hex("1b2100"), hex("1b6900"))
                                  << 0;
        // IBM-4610 stores no combined code: the title in double width and height is left out.
        QTest::newRow("IBM-4610") << "IBM-4610"
                                  << receipt({}, {}, hex("1b5701"), hex("1b5700"), hex("1b6801"),
                                             hex("1b6800"), hex("1b6d00"))
                                  << 1;
        // A model with no stored codes still gets the store and time lines and the feeds. It gets
        // a single note, not one per missing code.
        QTest::newRow("REXOD") << "REXOD" << receipt({}, {}, {}, {}, {}, {}, {}) << 1;
    }
    void receiptBytes() {
        QFETCH(QString, model);
        QFETCH(QByteArray, bytes);
        QFETCH(int, notes);
        // Hex with spaces is compared rather than raw bytes, so a failing row shows which byte
        // differs.
        const PrinterBytes made = TestReceipt(model, QStringLiteral(" 브렐 식당 "), kWhen);
        QCOMPARE(made.bytes.toHex(' '), bytes.toHex(' '));
        QCOMPARE(made.notes.size(), notes);
        // Each note must name the model as the user would see it, without the padding.
        for (const QString& note : made.notes)
            QVERIFY2(note.contains(model.trimmed()), qPrintable(note));
    }

    void drawerBytes_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("TM-T88 pin 2") << "TM-T88"
                                      << "2" << hex("1b70303232");
        QTest::newRow("TM-T88 pin 5") << "TM-T88"
                                      << "5" << hex("1b70313232");
        QTest::newRow("TPS-550 pin 2") << "TPS-550"
                                       << "2" << hex("0700000000");
        QTest::newRow("TPS-550 pin 5") << "TPS-550"
                                       << "5" << hex("1b2a724401");
        QTest::newRow("POVI pin 2") << "POVI"
                                    << "2" << hex("1b70006464");
        QTest::newRow("POVI pin 5") << "POVI"
                                    << "5" << hex("1b70016464");
        // A pin written as 02 gives the same bytes as pin 2 does for the first model, so the pin
        // text is read as a number.
        QTest::newRow("IBM-4610 pin 02") << "IBM-4610"
                                         << "02" << hex("1b70303232");
        // A model with no drawer code yields no bytes at all.
        QTest::newRow("REXOD") << "REXOD"
                               << "2" << QByteArray();
    }
    void drawerBytes() {
        QFETCH(QString, model);
        QFETCH(QString, pin);
        QFETCH(QByteArray, bytes);
        const PrinterBytes made = DrawerKick(model, pin);
        QCOMPARE(made.bytes.toHex(' '), bytes.toHex(' '));
        // A note is expected exactly when nothing was made, never alongside drawer bytes.
        QCOMPARE(made.notes.isEmpty(), !bytes.isEmpty());
    }

    void destinations_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("driver");
        // The kind values are the OutputKind enum cast to int, so -1 can never match a real kind.
        QTest::addColumn<int>("kind");  // -1: refused
        QTest::addColumn<int>("number");
        QTest::newRow("COM3") << "COM3"
                              << "" << int(OutputKind::Serial) << 3;
        QTest::newRow("com16") << "com16"
                               << "" << int(OutputKind::Serial) << 16;
        QTest::newRow("LPT2") << "LPT2"
                              << "" << int(OutputKind::Parallel) << 2;
        QTest::newRow("NONE with a printer") << "NONE"
                                             << "영수증" << int(OutputKind::NamedPrinter) << 0;
        // A driver of only a space counts as no printer, which means the driver text is trimmed
        // before use.
        QTest::newRow("NONE without a printer") << "NONE"
                                                << " " << -1 << 0;
        // COM0 is refused, so serial port numbers must start at 1.
        QTest::newRow("COM0") << "COM0"
                              << "" << -1 << 0;
        // A USB-style port name is refused even with a driver given, because only COM, LPT and
        // NONE are accepted.
        QTest::newRow("USB") << "USB001"
                             << "영수증" << -1 << 0;
    }
    void destinations() {
        QFETCH(QString, port);
        QFETCH(QString, driver);
        QFETCH(int, kind);
        QFETCH(int, number);
        // A row that should parse fails on its QCOMPARE if the kind differs. A thrown RuntimeError
        // passes only when the row expects refusal.
        try {
            const OutputDestination d =
                ParseDestination(setup(QStringLiteral("TM-T88"), QStringLiteral("2"), port, driver));
            QCOMPARE(int(d.kind), kind);
            QCOMPARE(d.number, number);
            if (d.kind == OutputKind::NamedPrinter)
                QCOMPARE(d.printerName, driver.trimmed());
        } catch (const platform::RuntimeError& error) {
            QVERIFY2(kind < 0, qPrintable(error.description()));
        }
    }

    // A serial printer linked as COM<n>: the device gets every byte, for two models and both pins.
    void serialPrinterReceivesExactBytes_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QByteArray>("receipt");
        QTest::addColumn<QByteArray>("drawer");
        QTest::newRow("TM-T88 pin 2") << "TM-T88"
                                      << "2" << tmT88Receipt() << hex("1b70303232");
        QTest::newRow("TM-T88 pin 5") << "TM-T88"
                                      << "5" << tmT88Receipt() << hex("1b70313232");
        QTest::newRow("TPS-550 pin 2") << "TPS-550"
                                       << "2" << tps550Receipt() << hex("0700000000");
        QTest::newRow("TPS-550 pin 5") << "TPS-550"
                                       << "5" << tps550Receipt() << hex("1b2a724401");
    }
    void serialPrinterReceivesExactBytes() {
        QFETCH(QString, model);
        QFETCH(QString, pin);
        QFETCH(QByteArray, receipt);
        QFETCH(QByteArray, drawer);
        // The fixture holds the program folder for this test only. The PtyPair creates port 7
        // inside it, which is what makes COM7 reachable.
        ProgramFolderFixture folder;
        PtyPair printer(folder.path(), 7);
        // Stops the row early with the reason when no pseudo-terminal could be made.
        QVERIFY2(printer.ready(), qPrintable(printer.why()));
        const PrinterSetup com7 = setup(model, pin, QStringLiteral("COM7"));
        const OutputReport printed = RunTestPrint(com7, QStringLiteral("브렐 식당"), kWhen);
        // An empty failure means the write succeeded. The report also carries the bytes, which
        // must equal the hand-built receipt.
        QVERIFY2(printed.failure.isEmpty(), qPrintable(printed.failure));
        QCOMPARE(printed.bytes, receipt);
        // The destination text begins with the port name and then gives details in parentheses, as
        // the window test's report also shows.
        QVERIFY(printed.destination.startsWith(QStringLiteral("COM7 (")));
        // readPeer reads the given count from the other end of the pair, so the device must have
        // received exactly the receipt.
        QCOMPARE(printer.readPeer(int(receipt.size())).toHex(' '), receipt.toHex(' '));
        // The drawer kick is a separate run on the same setup. Its bytes must follow the receipt
        // with nothing in between.
        const OutputReport kicked = RunDrawerKick(com7);
        QVERIFY2(kicked.failure.isEmpty(), qPrintable(kicked.failure));
        QCOMPARE(printer.readPeer(int(drawer.size())).toHex(' '), drawer.toHex(' '));
        // Nothing more arrives after the codes.
        QCOMPARE(printer.readPeer(0, 200), QByteArray());
    }

    // LPT<n> is the device linked in the program folder; a link to nothing is said, not written.
    void parallelPort() {
        ProgramFolderFixture folder;
        const QString device = folder.filePath(QStringLiteral("lp-device"));
        {
            QFile file(device);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(device, folder.filePath(QStringLiteral("LPT1"))));
        // When the program folder has an LPT link, ParallelDevicePath returns it.
        QCOMPARE(ParallelDevicePath(1), folder.filePath(QStringLiteral("LPT1")));
        // With no link, the system device is used, numbered one lower: LPT2 maps to lp1.
        QCOMPARE(ParallelDevicePath(2), QStringLiteral("/dev/lp1"));
        const OutputReport kicked =
            RunDrawerKick(setup(QStringLiteral("TM-T88"), QStringLiteral("5"), QStringLiteral("LPT1")));
        QVERIFY2(kicked.failure.isEmpty(), qPrintable(kicked.failure));
        QFile file(device);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The kick for pin 5 must reach the linked file intact, written through the link.
        QCOMPARE(file.readAll(), hex("1b70313232"));

        // A link whose target does not exist.
        QVERIFY(
            QFile::link(folder.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("LPT2"))));
        const OutputReport lost =
            RunDrawerKick(setup(QStringLiteral("TM-T88"), QStringLiteral("5"), QStringLiteral("LPT2")));
        // The failure names both the port and the missing target the link points to.
        QVERIFY(lost.failure.contains(QStringLiteral("LPT2")));
        QVERIFY(lost.failure.contains(folder.filePath(QStringLiteral("gone"))));
        // The missing target must not be created by the write attempt.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("gone"))));
    }

    // A failure keeps the bytes that were meant to go, and says why.
    void failureIsReported() {
        ProgramFolderFixture folder;
        // No COM9 link exists in the folder, so opening the port fails. The store name is empty
        // here.
        const OutputReport report = RunTestPrint(
            setup(QStringLiteral("TM-T88"), QStringLiteral("2"), QStringLiteral("COM9")), {}, kWhen);
        QVERIFY(report.failure.contains(QStringLiteral("COM9")));
        // The bytes that would have been sent stay in the report even though sending failed.
        QVERIFY(!report.bytes.isEmpty());
        // A model with no drawer code fails before any port is touched and carries one note.
        const OutputReport none =
            RunDrawerKick(setup(QStringLiteral("REXOD"), QStringLiteral("2"), QStringLiteral("COM9")));
        QVERIFY(!none.failure.isEmpty());
        QCOMPARE(none.notes.size(), 1);
    }

    // A named printer gets a raw job: a private scheduler's file device receives the same bytes.
    void namedPrinterReceivesARawJob() {
        PrivateCups cups;
        // Without a private scheduler, the test is skipped rather than failed, with the reason
        // shown.
        if (!cups.ready())
            QSKIP(qPrintable(u"no private print scheduler here: "_qs + cups.why()));
        const PrinterSetup named =
            setup(QStringLiteral("TM-T88"), QStringLiteral("5"), QStringLiteral("NONE"), cups.queue());
        const OutputReport printed = RunTestPrint(named, QStringLiteral("브렐 식당"), kWhen);
        // On failure, the scheduler log is shown along with the message to explain what the queue
        // did.
        QVERIFY2(printed.failure.isEmpty(), qPrintable(printed.failure + u'\n' + cups.log()));
        // The queue's file device must hold the raw receipt with no filtering applied.
        QCOMPARE(cups.output(tmT88Receipt()).toHex(' '), tmT88Receipt().toHex(' '));
        const OutputReport kicked = RunDrawerKick(named);
        QVERIFY2(kicked.failure.isEmpty(), qPrintable(kicked.failure));
        QCOMPARE(cups.output(hex("1b70313232")).toHex(' '), hex("1b70313232").toHex(' '));
        QVERIFY(printed.destination.contains(cups.queue()));

        // A driver naming no queue must fail, and the message names the printer.
        const OutputReport missing =
            RunDrawerKick(setup(QStringLiteral("TM-T88"), QStringLiteral("5"), QStringLiteral("NONE"),
                                QStringLiteral("없는프린터")));
        QVERIFY2(missing.failure.contains(QStringLiteral("없는프린터")), qPrintable(missing.failure));
    }

#ifndef Q_OS_WIN
    // CUPS is loaded at the first raw job: a library that is missing, or lacks any function the job
    // calls, is refused with a message naming it and every missing function, never called.
    void cupsLibrary_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("version");
        // Each listed text must appear in the error. An empty list means loading must succeed.
        QTest::addColumn<QStringList>("named");  // empty: loads
        QTest::newRow("the system's CUPS") << "cups" << 2 << QStringList();
        QTest::newRow("no such library")
            << "brelud-no-such-cups" << 2
            << QStringList{QStringLiteral("CUPS 라이브러리"), QStringLiteral("libbrelud-no-such-cups.so.2")};
        // The library loads but has none of the six functions, so every one of them must be named
        // in a single error.
        QTest::newRow("not CUPS") << "z" << 1 << QStringList{QStringLiteral("libz.so.1"),
                                                             QStringLiteral("cupsCreateJob"),
                                                             QStringLiteral("cupsStartDocument"),
                                                             QStringLiteral("cupsWriteRequestData"),
                                                             QStringLiteral("cupsFinishDocument"),
                                                             QStringLiteral("cupsCancelJob2"),
                                                             QStringLiteral("cupsLastErrorString")};
    }
    void cupsLibrary() {
        QFETCH(QString, library);
        QFETCH(int, version);
        QFETCH(QStringList, named);
        try {
            // LoadCupsLibrary throws on a missing library or function. On success, every function
            // pointer must be set.
            const CupsLibrary cups = LoadCupsLibrary(library, version);
            QVERIFY(named.isEmpty());
            QVERIFY(cups.cupsCreateJob && cups.cupsStartDocument && cups.cupsWriteRequestData &&
                    cups.cupsFinishDocument && cups.cupsCancelJob2 && cups.cupsLastErrorString);
        } catch (const platform::RuntimeError& error) {
            QVERIFY2(!named.isEmpty(), qPrintable(error.description()));
            for (const QString& name : named)
                QVERIFY2(error.description().contains(name), qPrintable(error.description()));
        }
    }
#endif

    // The window shows where the bytes went, every byte in hex and as text, and a failure's message.
    void windowShowsTheBytes() {
        // Six hex bytes plus a Hangul syllable that CP949 encodes in two bytes make the eight
        // bytes the result label reports.
        const OutputReport report{QStringLiteral("돈통 열기"),
                                  QStringLiteral("COM7 (/x/COM7, 9600,n,8,1)"),
                                  hex("1b7031323241") + cp949(QStringLiteral("한")),
                                  {},
                                  {}};
        FrmPOS_출력확인 form(report);
        QCOMPARE(form.objectName(), QStringLiteral("FrmPOS_출력확인"));
        QVERIFY(
            form.findChild<QLabel*>(QStringLiteral("라벨결과"))->text().contains(QStringLiteral("8바이트")));
        QVERIFY(
            form.findChild<QLabel*>(QStringLiteral("라벨보낸곳"))->text().contains(QStringLiteral("COM7")));
        // Each dump line has a four-digit hex offset, the bytes in upper-case hex, padding to the
        // full width, and a text column where non-printable bytes are dots.
        QCOMPARE(form.findChild<QPlainTextEdit*>(QStringLiteral("표시16진수"))->toPlainText(),
                 QStringLiteral("0000  1B 70 31 32 32 41 C7 D1                           |.p122A..|"));
        // The text view shows control bytes as <XX> and decodes the rest as CP949, so the two last
        // bytes appear as one syllable.
        QCOMPARE(form.findChild<QPlainTextEdit*>(QStringLiteral("표시텍스트"))->toPlainText(),
                 QStringLiteral("<1B>p122A한"));
        // The last member carries the failure text, which the result label must show.
        const OutputReport failed{
            QStringLiteral("테스트 인쇄"), {}, hex("0a"), {}, QStringLiteral("COM9 포트를 열 수 없습니다.")};
        FrmPOS_출력확인 failure(failed);
        QVERIFY(failure.findChild<QLabel*>(QStringLiteral("라벨결과"))
                    ->text()
                    .contains(QStringLiteral("COM9 포트를 열 수 없습니다.")));
    }

    void hexDumpLines() {
        QByteArray bytes;
        // Twenty bytes from 0x30 upward: sixteen fill the first line, with an extra space after
        // the eighth, and four go on the second line at offset 0010.
        for (int i = 0; i < 20; ++i)
            bytes += char(0x30 + i);
        QCOMPARE(
            HexDump(bytes).split(u'\n'),
            (QStringList{
                QStringLiteral("0000  30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F  |0123456789:;<=>?|"),
                QStringLiteral("0010  40 41 42 43                                       |@ABC|")}));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestTestPrint)
#include "test_test_print.moc"
