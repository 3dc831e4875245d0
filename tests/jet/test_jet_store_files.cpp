// A store's real Jet files where the program opens its files: the working file converted on the
// installer's Yes (and nothing changed on No or on failure), a working file recreated from a real
// reference file, the reference scan reading a real reference as shipped, and a clear refusal where only
// the program's own format will do.

#include "jet_oracle.h"

#include "common/image_button.h"
#include "common/store_database.h"
#include "dbtools/catalogue.h"
#include "dbtools/db_object_window.h"
#include "dbtools/jet_convert.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/db/mdb_file.h"
#include "platform/error.h"
#include "settings/local_config.h"
#include "settings/store_connection.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "support/sqlite_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

using platform::ui::MessageAnswer;

namespace {

// Returns an empty array for a file that cannot be read, so it should only be compared against
// files known to exist.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString nwind() {
    return QDir(jetTestData()).filePath(QStringLiteral("nwind.mdb"));
}

// Sorted by name, so listings compare independently of directory order.
QStringList listing(const ProgramFolderFixture& folder) {
    return QDir(folder.path()).entryList(QDir::Files, QDir::Name);
}

void useAccessHere() {
    // Sets the shared LocalConfig that ConnectDatabase reads. Each test that connects sets it
    // before calling.
    LocalConfig.serverAddress = kLocalServer;
    LocalConfig.databaseKind = QStringLiteral("ACCESS");
}

// The text the single Yes/No box must contain in every conversion case.
const QString kQuestion = QStringLiteral("Access 형식의 파일입니다. 변환할까요?");

// The converter command in the program folder makes the program convert in a process of its own.
void addCommand(const ProgramFolderFixture& folder) {
    const QString name = QStringLiteral("breludpos-jet-convert");
    // The built converter is copied in and made read-and-execute for the owner only.
    QVERIFY(QFile::copy(QDir(QStringLiteral(BRELUD_PROGRAM_DIR)).filePath(name), folder.filePath(name)));
    QVERIFY(QFile::setPermissions(folder.filePath(name), QFile::ReadOwner | QFile::ExeOwner));
}

}  // namespace

class TestJetStoreFiles : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, so the next ConnectDatabase starts with no store connection still
    // open.
    void cleanup() { ReleaseStoreConnection(); }

    void convertsTheWorkingFileOnYesAndKeepsTheOriginal_data() {
        QTest::addColumn<bool>("command");
        // The same conversion is checked in two ways: in-process, and through the command placed
        // in the folder.
        QTest::newRow("in the program") << false;
        QTest::newRow("by the command") << true;
    }

    void convertsTheWorkingFileOnYesAndKeepsTheOriginal() {
        REQUIRE_JET_TESTDATA();
        QFETCH(bool, command);
        ProgramFolderFixture folder;
        if (command)
            addCommand(folder);
        useAccessHere();
        const QString working = folder.filePath(kWorkingFile);
        QVERIFY(QFile::copy(nwind(), working));
        // A first conversion's original is already there: this one's goes beside it.
        QVERIFY(QFile::copy(nwind(), folder.filePath(kJetOriginalFile)));
        RecordingDialogs dialogs;
        // One queued answer, for the single question expected.
        dialogs.answers = {MessageAnswer::Yes};

        QVERIFY(ConnectDatabase());
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes.first().text.contains(kQuestion));
        QCOMPARE(dialogs.boxes.first().buttons, platform::ui::MessageButtons::YesNo);
        QVERIFY(!platform::db::IsRealJetFile(working));
        // Since kJetOriginalFile is already taken, this conversion's original gets the "-2" name
        // and must be byte-identical to the source.
        const QString kept = folder.filePath(QStringLiteral("브렐포스식음_jet원본-2.MDB"));
        QCOMPARE(bytesOf(kept), bytesOf(nwind()));
        // Orders in nwind has 830 rows, so a count through the new connection shows the converted
        // file is the one opened.
        QCOMPARE(StoreConnection()->query(QStringLiteral("Select Count(*) From Orders")).at(0, 0).toInt(),
                 830);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("변환했습니다: 테이블 9개, 행 4032개")));
        // The single message reports the totals and where the original was kept.
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("브렐포스식음_jet원본-2.MDB")));

        // Asked once: the converted file opens without a question.
        ReleaseStoreConnection();
        // The second connect adds no box, so a converted file is opened without asking again.
        QVERIFY(ConnectDatabase());
        QCOMPARE(dialogs.boxes.size(), 1);
    }

    void changesNothingOnNoOrOnFailure_data() {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("command");
        // The rows cover an answer of No, and a Yes on a damaged file, both in-process and by the
        // command.
        QTest::newRow("no") << false << MessageAnswer::No << QStringLiteral("변환하지 않았습니다") << false;
        QTest::newRow("a cut file") << true << MessageAnswer::Yes << QStringLiteral("파일이 잘려 있습니다")
                                    << false;
        QTest::newRow("a cut file, by the command")
            << true << MessageAnswer::Yes << QStringLiteral("파일이 잘려 있습니다") << true;
    }

    void changesNothingOnNoOrOnFailure() {
        REQUIRE_JET_TESTDATA();
        QFETCH(bool, cut);
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, says);
        QFETCH(bool, command);
        ProgramFolderFixture folder;
        if (command)
            addCommand(folder);
        useAccessHere();
        const QString working = folder.filePath(kWorkingFile);
        QByteArray bytes = bytesOf(nwind());
        if (cut)
            bytes.truncate(bytes.size() / 2 + 100);
        {
            QFile file(working);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // A shipped reference sits beside the working file, so the unchanged listing also shows it
        // is left alone.
        QVERIFY(folder.addShippedFile(kReferenceFile));
        const QStringList before = listing(folder);
        RecordingDialogs dialogs;
        dialogs.answers = {answer};

        // Every row fails to connect but still asks its one question first.
        QVERIFY(!ConnectDatabase());
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes.first().text.contains(kQuestion));
        QCOMPARE(listing(folder), before);
        QCOMPARE(bytesOf(working), bytes);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains(says), qPrintable(dialogs.messages().first()));
        // Whatever the reason, the message also states that the file was not changed.
        QVERIFY(dialogs.messages().first().contains(QStringLiteral("파일은 바뀌지 않았습니다")));
    }

    // A converter that never ends (libmdb looping on a damaged file) is stopped by the bar's 취소, one
    // that crashes is a failed conversion; either way nothing is changed and nothing is left behind.
    void aConverterThatHangsOrCrashesChangesNothing_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("says");
        // This script replaces itself with a ten-minute sleep, so only a cancel can end it.
        QTest::newRow("hangs") << QByteArray("#!/bin/sh\nexec sleep 600\n")
                               << QStringLiteral("변환을 취소했습니다");
        // This script sends itself SIGSEGV, so it ends abnormally rather than with an exit code.
        QTest::newRow("crashes") << QByteArray("#!/bin/sh\nkill -SEGV $$\n")
                                 << QStringLiteral("비정상으로 끝났습니다");
    }

    void aConverterThatHangsOrCrashesChangesNothing() {
        REQUIRE_JET_TESTDATA();
        QFETCH(QByteArray, script);
        QFETCH(QString, says);
        ProgramFolderFixture folder;
        useAccessHere();
        // Written at the same name addCommand uses for the real converter, so the program runs
        // this script instead.
        const QString command = folder.filePath(QStringLiteral("breludpos-jet-convert"));
        {
            QFile file(command);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script);
        }
        // Without the execute bit the script could not be started at all.
        QVERIFY(QFile::setPermissions(command, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString working = folder.filePath(kWorkingFile);
        QVERIFY(QFile::copy(nwind(), working));
        const QStringList before = listing(folder);
        RecordingDialogs dialogs;
        dialogs.answers = {MessageAnswer::Yes};
        // The installer presses 취소 once the bar has shown.
        QTimer cancel;
        // The timer repeats because it is not single-shot, and it acts only on a visible progress
        // dialog. Its timeouts arrive only while an event loop runs, so the cancel lands during
        // ConnectDatabase.
        QObject::connect(&cancel, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* bar = qobject_cast<QProgressDialog*>(w); bar && bar->isVisible())
                    bar->cancel();
        });
        cancel.start(200);

        QVERIFY(!ConnectDatabase());
        // Whether cancelled or crashed, no file is added and the working file keeps nwind's bytes.
        QCOMPARE(listing(folder), before);
        QCOMPARE(bytesOf(working), bytesOf(nwind()));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains(says), qPrintable(dialogs.messages().first()));
    }

    void recreatesTheWorkingFileFromARealReference_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("yes") << MessageAnswer::Yes;
        QTest::newRow("no") << MessageAnswer::No;
    }

    void recreatesTheWorkingFileFromARealReference() {
        REQUIRE_JET_TESTDATA();
        QFETCH(MessageAnswer, answer);
        ProgramFolderFixture folder;
        useAccessHere();
        // Only the real reference exists; there is no working file yet.
        const QString reference = folder.filePath(kReferenceFile);
        QVERIFY(QFile::copy(nwind(), reference));
        RecordingDialogs dialogs;
        dialogs.answers = {answer};

        // The connect succeeds exactly when the answer is Yes.
        QCOMPARE(ConnectDatabase(), answer == MessageAnswer::Yes);
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes.first().text.contains(kQuestion));
        // The reference is never rewritten, whatever the answer.
        QCOMPARE(bytesOf(reference), bytesOf(nwind()));
        const QString working = folder.filePath(kWorkingFile);
        if (answer == MessageAnswer::Yes) {
            // On Yes, only the working file is added beside the reference.
            QCOMPARE(listing(folder), (QStringList{kWorkingFile, kReferenceFile}));
            QVERIFY(!platform::db::IsRealJetFile(working));
            // Customers in nwind has 91 rows.
            QCOMPARE(
                StoreConnection()->query(QStringLiteral("Select Count(*) From Customers")).at(0, 0).toInt(),
                91);
        } else {
            // On No, no working file is created.
            QCOMPARE(listing(folder), QStringList{kReferenceFile});
        }
    }

    // The reference scan of each real file lists exactly its tables and columns, with their types and
    // text sizes, the file read as it is.
    void scansARealReferenceAsShipped() {
        REQUIRE_JET_TESTDATA();
        // Each test file gets a fresh folder and catalogue, so no rows carry over between files.
        for (const QString& file : jetTestFiles()) {
            ProgramFolderFixture folder;
            QVERIFY(folder.addShippedFile(kCatalogueFile));
            const QByteArray before = bytesOf(file);
            Catalogue catalogue;
            catalogue.open(folder.filePath(kCatalogueFile));
            // The shipped catalogue is emptied, so every row compared afterwards comes from this
            // scan.
            catalogue.clear();
            platform::db::JetDatabase reference;
            reference.open(QFileInfo(file).absolutePath(), QFileInfo(file).fileName());
            RecordingDialogs dialogs;
            ScanReference(catalogue, reference);
            // The scan must raise no message; on failure all of them are printed.
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(u'\n')));

            // Each line is "table.field type size", with the size only for dbText and -1
            // otherwise, for example "Shippers.Phone dbText 24". The lists are compared in order,
            // so the scan must follow the oracle's table and column order.
            QStringList expected;
            const QHash<QString, QList<OracleColumn>> columns = oracleColumns(file);
            for (const QString& table : oracleTables(file)) {
                for (const OracleColumn& c : columns.value(table))
                    expected.append(QStringLiteral("%1.%2 %3 %4")
                                        .arg(table, c.name, TypeWord(c.daoType))
                                        .arg(c.daoType == platform::db::dao::dbText ? c.size : qint64(-1)));
            }
            QStringList scanned;
            for (const CatalogueRow& row : catalogue.rows())
                scanned.append(QStringLiteral("%1.%2 %3 %4")
                                   .arg(row.테이블명, row.필드명, row.타입)
                                   .arg(row.타입 == QLatin1String("dbText") ? row.길이 : qint64(-1)));
            QCOMPARE(scanned, expected);
            QVERIFY(reference.tables().size() == oracleTables(file).size());
            catalogue.close();
            // Bytes are compared after the catalogue closes, so the real file is shown to be read
            // only.
            QCOMPARE(bytesOf(file), before);
        }
    }

    // The schema utility on a store whose reference is a real Jet file as shipped: its table list, and a
    // compare that finds the one column the converted store lacks.
    void theUtilityComparesWithARealReference() {
        REQUIRE_JET_TESTDATA();
        ProgramFolderFixture folder;
        QVERIFY(folder.addShippedFile(kCatalogueFile));
        const QString reference = folder.filePath(kReferenceFile);
        QVERIFY(QFile::copy(nwind(), reference));
        const QString working = folder.filePath(kWorkingFile);
        // The working store is converted directly, so no dialog is involved.
        ConvertJetFile(nwind(), working);
        // Dropping one column from the converted copy makes the comparison find exactly one
        // difference.
        RunSqlite(working, {QStringLiteral("ALTER TABLE Shippers DROP COLUMN Phone")});
        RecordingDialogs dialogs;
        FrmPOS_DB객체 form(nullptr, {[] { return DatabaseKind::Access; }, [] { return nullptr; }});

        QStringList listed;
        // The table list must match the oracle's tables, in the same order.
        const auto* list = form.findChild<QComboBox*>(QStringLiteral("업무구분"));
        QVERIFY(list);
        for (int i = 0; i < list->count(); ++i)
            listed.append(list->itemText(i));
        QCOMPARE(listed, oracleTables(nwind()));

        form.findChild<ImageButton*>(QStringLiteral("버튼비교"))->click();
        // The comparison runs without any message box.
        QCOMPARE(dialogs.messages(), QStringList());
        QStringList rows;
        for (const GridRow& r : form.gridRows())
            rows.append(
                QStringList{r.테이블명, r.필드명, r.타입, r.길이, r.널허용, r.구분, r.테이블유무}.join(u'|'));
        // The one grid row is the dropped column, with its reference type and size and an empty
        // last column.
        QCOMPARE(rows, QStringList{QStringLiteral("Shippers|Phone|dbText|24|NULL|신규|")});
        QCOMPARE(bytesOf(reference), bytesOf(nwind()));
    }

    void aRealFileReadsButIsNeverWritten() {
        REQUIRE_JET_TESTDATA();
        platform::db::JetDatabase reference;
        reference.open(jetTestData(), QStringLiteral("nwind.mdb"));
        QVERIFY(reference.isOpen());
        // Asking for "orders" in lower case returns the Orders table, so table lookup ignores
        // case.
        const platform::db::JetTable orders = reference.table(QStringLiteral("orders"));
        QCOMPARE(orders.indexes.first().name, QStringLiteral("PrimaryKey"));
        QVERIFY(orders.indexes.first().primary);
        QCOMPARE(orders.indexes.first().fields, QStringLiteral("+OrderID"));
        // Any write to a real Jet file must throw RuntimeError 3027; reaching QFAIL means the
        // delete went through.
        try {
            reference.execute(QStringLiteral("DELETE FROM Orders"));
            QFAIL("a real Jet file was written");
        } catch (const platform::RuntimeError& error) {
            QCOMPARE(error.number(), 3027);
        }
    }

    // Where only the program's own format will do (the catalogue, a connection), a real file says what
    // it is and how to convert it instead of "unrecognised format".
    void aRealFileWhereOursIsNeededSaysSo() {
        REQUIRE_JET_TESTDATA();
        ProgramFolderFixture folder;
        // A real Jet file is placed under the catalogue's name, where only the program's own
        // format is accepted.
        QVERIFY(QFile::copy(nwind(), folder.filePath(kCatalogueFile)));
        // Both ways of opening must throw kRealJetFileError. The description must name the Jet
        // format and the converter command.
        for (const auto& open : std::initializer_list<std::function<void()>>{
                 [&] {
                     Catalogue catalogue;
                     catalogue.open(folder.filePath(kCatalogueFile));
                 },
                 [&] {
                     platform::db::Connection connection;
                     connection.open(JetFileConnectionString(folder.filePath(kCatalogueFile)));
                 }}) {
            try {
                open();
                QFAIL("a real Jet file opened as the program's own");
            } catch (const platform::RuntimeError& error) {
                QCOMPARE(error.number(), platform::db::kRealJetFileError);
                QVERIFY(error.description().contains(QStringLiteral("Access 97 (Jet 3)")));
                QVERIFY(error.description().contains(QStringLiteral("breludpos-jet-convert")));
            }
        }
    }
};

QTEST_MAIN(TestJetStoreFiles)
#include "test_jet_store_files.moc"
