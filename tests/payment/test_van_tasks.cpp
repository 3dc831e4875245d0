/*
 * Checks the task list of the settings screen and how a chosen entry becomes a library call.
 * VanTaskEntries supplies the list and VanTaskInputsFrom cleans the typed numbers. RunVanTask then
 * dispatches on the exact entry text. AllLibraries installs every fake library in one program
 * folder, so a test can prove that exactly one library was reached. The last two tests go through
 * the real window, its combo box and its button.
 */
#include "common/image_button.h"
#include "payment/van_tasks.h"
#include "settings/controls.h"
#include "settings/settings_window.h"
#include "support/fake_library.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

#include <QComboBox>
#include <QTest>
#include <memory>

namespace {

// The entries in the order the list shows them; the two KOCES entries have no task behind them.
const QStringList kEntries = {
    QStringLiteral("KCP 다운로드"),
    QStringLiteral("KMPS POS 다운로드"),
    QStringLiteral("KOCES 다운로드"),
    QStringLiteral("KOCES 단말기 등록"),
    QStringLiteral("SPC IC 가상단말기 개시거래"),
    QStringLiteral("SPC IC 가상단말기 상호인증"),
    QStringLiteral("스마트로 워크키 다운로드"),
    QStringLiteral("스타밴 사업자 개시거래"),
};

// Every library an entry in kEntries can reach, in the order called() reports them.
const QStringList kLibraries = {QStringLiteral("fdikpos43"), QStringLiteral("KCPDLL"),
                                QStringLiteral("SvkPos"), QStringLiteral("SpcnVirtualDll"),
                                QStringLiteral("SmartroSign")};

// Every network's substitute in one program folder, so a test sees which one a task reached.
class AllLibraries {
public:
    // All fakes go into the same folder. Each is held by unique_ptr, so references returned by
    // operator[] stay valid while the vector grows.
    explicit AllLibraries(const QString& folder) {
        for (const QString& name : kLibraries)
            fakes_.emplace_back(name, std::make_unique<FakeLibrary>(folder, name));
    }
    // Returns the first fake that failed to install, as its name and reason. An empty result means
    // every fake is in place.
    QString problem() const {
        for (const auto& [name, fake] : fakes_)
            if (!fake->ok())
                return name + QStringLiteral(": ") + fake->why();
        return {};
    }
    // An unknown name stops the whole test program through qFatal rather than returning a
    // reference.
    FakeLibrary& operator[](const QString& name) {
        for (auto& [fakeName, fake] : fakes_)
            if (fakeName == name)
                return *fake;
        qFatal("no substitute %s", qPrintable(name));
    }
    // Names of the libraries that were called, with their number of calls.
    QStringList called() {
        // Fakes with no calls are left out, so an empty list means no library was reached.
        QStringList names;
        for (auto& [name, fake] : fakes_)
            if (const int calls = fake->calls())
                names << QStringLiteral("%1 x%2").arg(name).arg(calls);
        return names;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<FakeLibrary>>> fakes_;
};

}  // namespace

class TestVanTasks : public QObject {
    Q_OBJECT
private slots:
    // The list is compared whole, so order matters as well as content.
    void entriesInListOrder() { QCOMPARE(VanTaskEntries(), kEntries); }

    void inputsFromTheScreen_data() {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("terminalNumber");
        QTest::addColumn<QString>("businessNumber");
        // Only ASCII hyphens leave the business number, while the terminal number passes as typed.
        QTest::newRow("hyphens removed") << "1001"
                                         << "123-45-67890"
                                         << "1001"
                                         << "1234567890";
        QTest::newRow("spaces kept") << " 1001 "
                                     << " 12 3-4 "
                                     << " 1001 "
                                     << " 12 34 ";
        // A business number made only of hyphens becomes empty.
        QTest::newRow("only hyphens") << ""
                                      << "---"
                                      << ""
                                      << "";
        // An en dash is not a hyphen and stays.
        QTest::newRow("other dashes kept") << "1"
                                           << "12–34"
                                           << "1"
                                           << "12–34";
    }
    void inputsFromTheScreen() {
        QFETCH(QString, terminal);
        QFETCH(QString, business);
        QFETCH(QString, terminalNumber);
        QFETCH(QString, businessNumber);
        const VanTaskInputs inputs = VanTaskInputsFrom(terminal, business);
        QCOMPARE(inputs.terminalNumber, terminalNumber);
        QCOMPARE(inputs.businessNumber, businessNumber);
    }

    // Each entry reaches its own network's library once, with the screen's numbers: the business number
    // without "-" and with its spaces.
    void runsTheChosenTask_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("requestArgument");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<bool>("usesTerminal");
        QTest::addColumn<bool>("usesBusiness");
        // requestArgument names the argument that carries the request for each library, and prefix
        // gives the start expected there.
        QTest::newRow("KCP") << "KCP 다운로드"
                             << "KCPDLL" << 3 << QByteArray("\x02P001") << true << true;
        // The fdikpos43 library takes the two numbers in separate arguments, so its entry appears
        // in two rows: the terminal in argument 1 and the business number in argument 5, neither
        // with a prefix.
        QTest::newRow("KMPS terminal") << "KMPS POS 다운로드"
                                       << "fdikpos43" << 1 << QByteArray() << true << false;
        QTest::newRow("KMPS business") << "KMPS POS 다운로드"
                                       << "fdikpos43" << 5 << QByteArray() << false << true;
        QTest::newRow("SPC opening") << "SPC IC 가상단말기 개시거래"
                                     << "SpcnVirtualDll" << 3 << QByteArray("DN") << true << true;
        QTest::newRow("SPC mutual auth") << "SPC IC 가상단말기 상호인증"
                                         << "SpcnVirtualDll" << 3 << QByteArray("I1") << true << false;
        QTest::newRow("SMATRO") << "스마트로 워크키 다운로드"
                                << "SmartroSign" << 3 << QByteArray() << true << false;
        QTest::newRow("STAR") << "스타밴 사업자 개시거래"
                              << "SvkPos" << 1 << QByteArray("020090") << true << true;
    }
    void runsTheChosenTask() {
        QFETCH(QString, entry);
        QFETCH(QString, library);
        QFETCH(int, requestArgument);
        QFETCH(QByteArray, prefix);
        QFETCH(bool, usesTerminal);
        QFETCH(bool, usesBusiness);
        ProgramFolderFixture folder;
        AllLibraries fakes(folder.path());
        QVERIFY2(fakes.problem().isEmpty(), qPrintable(fakes.problem()));
        RecordingDialogs dialogs;

        // The business number "12 3-45-6" arrives as "12 3456". Finding that string or "T1001" in
        // the request shows which numbers a task sends.
        RunVanTask(entry, VanTaskInputsFrom(QStringLiteral("T1001"), QStringLiteral("12 3-45-6")));

        // Exactly one library, called exactly once; a second library touched by the same entry
        // would fail here.
        QCOMPARE(fakes.called(), QStringList{library + QStringLiteral(" x1")});
        const QByteArray request = fakes[library].argument(0, requestArgument);
        QVERIFY2(request.startsWith(prefix), request.left(40).constData());
        QCOMPARE(request.contains("T1001"), usesTerminal);
        QCOMPARE(request.contains("12 3456"), usesBusiness);
        // A hyphen in any request would mean the business number was sent uncleaned.
        QVERIFY2(!request.contains('-'), request.left(40).constData());
    }

    // No task behind the entry, no entry, or a text that is not exactly an entry: nothing is called or shown.
    void doesNothingWithoutATask_data() {
        QTest::addColumn<QString>("selected");
        // Both KOCES entries are listed but run nothing.
        QTest::newRow("KOCES download") << "KOCES 다운로드";
        QTest::newRow("KOCES registration") << "KOCES 단말기 등록";
        QTest::newRow("nothing selected") << "";
        // Matching is exact: a different case, a trailing space or partial text all miss.
        QTest::newRow("other case") << "kcp 다운로드";
        QTest::newRow("trailing space") << "KCP 다운로드 ";
        QTest::newRow("part of an entry") << "KMPS POS";
    }
    void doesNothingWithoutATask() {
        QFETCH(QString, selected);
        ProgramFolderFixture folder;
        AllLibraries fakes(folder.path());
        QVERIFY2(fakes.problem().isEmpty(), qPrintable(fakes.problem()));
        RecordingDialogs dialogs;

        RunVanTask(selected, VanTaskInputsFrom(QStringLiteral("T1001"), QStringLiteral("1234567890")));

        // Neither a library call nor any box or form, so an unmatched entry is ignored without a
        // word.
        QCOMPARE(fakes.called(), QStringList());
        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(dialogs.forms.size(), 0);
    }

    void screenOffersTheTasks() {
        RecordingDialogs dialogs;
        // The real settings window, built after RecordingDialogs so its dialogs are recorded.
        FrmPOS_식음환경설정 window;
        auto* list = window.control<QComboBox>(QStringLiteral("콤보작업선택"));
        QVERIFY(list);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, kEntries);
        // The list cannot be edited and starts with no selection, so its text is empty until an
        // entry is picked.
        QVERIFY(!list->isEditable());
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(ControlText(list), QString());
    }

    // The button takes the numbers as they stand on the screen, unsaved edits included, and the choice
    // stays for the next press.
    void buttonRunsTheChosenTaskWithTheEditedNumbers() {
        ProgramFolderFixture folder;
        FakeLibrary kcp(folder.path(), QStringLiteral("KCPDLL"));
        QVERIFY2(kcp.ok(), qPrintable(kcp.why()));
        RecordingDialogs dialogs;
        FrmPOS_식음환경설정 window;
        auto* button = window.control<ImageButton>(QStringLiteral("버튼부가장비"));
        QVERIFY(button);

        // With no entry chosen, the button reaches no library and opens no form.
        button->click();
        QCOMPARE(kcp.calls(), 0);
        QCOMPARE(dialogs.forms.size(), 0);

        SetControlText(window.control(QStringLiteral("콤보작업선택")), QStringLiteral("KCP 다운로드"));
        SetControlText(window.control(QStringLiteral("단말기번호")), QStringLiteral(" 단말 7 "));
        SetControlText(window.control(QStringLiteral("사업자번호")), QStringLiteral("98-76 5"));
        button->click();
        QCOMPARE(kcp.calls(), 1);
        // The KCPDLL request is framed: byte 0x02, "P001", fields separated by 0x1C, and 0x03 at
        // the end. The business number loses its hyphen but keeps its space, and the terminal
        // number loses its outer spaces.
        QCOMPARE(kcp.argument(0, 3), QByteArray("\x02P001\x1c"
                                                "9900\x1c"
                                                "9876 5\x1c\x1c") +
                                         QByteArray::fromHex("b4dcb8bb") + " 7\x1c\x1c\x03");

        // Only the terminal number changes. The combo box still holds the same entry, so the
        // second press repeats the task with the new number.
        SetControlText(window.control(QStringLiteral("단말기번호")), QStringLiteral("T2"));
        button->click();
        QCOMPARE(kcp.calls(), 2);
        QCOMPARE(kcp.argument(1, 3), QByteArray("\x02P001\x1c"
                                                "9900\x1c"
                                                "9876 5\x1c\x1cT2\x1c\x1c\x03"));
        // Two completed runs leave two messages.
        QCOMPARE(dialogs.messages().size(), 2);
    }
};

QTEST_MAIN(TestVanTasks)
#include "test_van_tasks.moc"
