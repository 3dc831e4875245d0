/*
 * Tests the window placement and keyboard helpers. PlaceForm positions a window on the primary
 * screen by vertical and horizontal keywords, and CenterOver centres one widget over another.
 * KeyToTab and SendKeysViaShell drive focus and typing, FieldNavigation makes Enter and the arrow
 * keys move between fields, and ShowOnScreenKeyboard starts a keyboard program found on PATH.
 * Fields builds an active window with three line edits whose focus index the tests read back. Most
 * of these tests need a real screen and an active window.
 */
#include "common/placement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A data-entry window with three fields, active and with the focus in the first one.
struct Fields {
    QWidget window;
    QLineEdit* edits[3];
    Fields() {
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 3; ++i) {
            edits[i] = new QLineEdit(&window);
            edits[i]->setObjectName(QStringLiteral("field%1").arg(i));
            layout->addWidget(edits[i]);
        }
        window.show();
        window.activateWindow();
        edits[0]->setFocus();
    }
    // Returns the index of the focused edit, or -1 when the focus is on no edit, such as a field
    // added later.
    int focused() const {
        for (int i = 0; i < 3; ++i)
            if (edits[i]->hasFocus())
                return i;
        return -1;
    }
};

}  // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    // Every placement is measured against the primary screen, so the tests cannot run without one.
    void initTestCase() { QVERIFY(QGuiApplication::primaryScreen()); }

    void placeForm_data() {
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<QString>("horizontal");
        // The where column names the horizontal position first, then the vertical one.
        QTest::addColumn<QString>("where");
        QTest::newRow("centred") << QString() << QString() << "centre,middle";
        QTest::newRow("top left") << "TOP"
                                  << "좌"
                                  << "left,top";
        QTest::newRow("right edge") << QString() << "우"
                                    << "right,middle";
        // "top" in lower case and an unknown "x" both leave the form centred, so only the exact
        // keywords take effect.
        QTest::newRow("top only when exact") << "top"
                                             << "x"
                                             << "centre,middle";
    }
    void placeForm() {
        QFETCH(QString, vertical);
        QFETCH(QString, horizontal);
        QFETCH(QString, where);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QWidget form(nullptr, Qt::FramelessWindowHint);
        form.resize(200, 100);
        PlaceForm(&form, vertical, horizontal);
        const QStringList words = where.split(u',');
        // For a 1920×1080 screen, the centred position is x = (1920−200)/2 = 860 and y =
        // (1080−100)/2 = 490.
        const int x = words[0] == "left"    ? 0
                      : words[0] == "right" ? screen.width() - 200
                                            : (screen.width() - 200) / 2;
        const int y = words[1] == "top" ? 0 : (screen.height() - 100) / 2;
        QCOMPARE(form.pos(), screen.topLeft() + QPoint(x, y));
    }

    void placeFormLeavesMaximisedAndHandlesWideForms() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QWidget wide(nullptr, Qt::FramelessWindowHint);
        wide.resize(screen.width() + 100, 50);
        PlaceForm(&wide, QString(), QStringLiteral("우"));
        // For the right edge, x = width − (width + 100), which is 100 left of the screen; the
        // position is not clamped.
        QCOMPARE(wide.pos().x(), screen.left() - 100);

        QWidget maximised;
        maximised.showMaximized();
        const QPoint before = maximised.pos();
        // A maximised window is not moved, and a null form is accepted with no effect.
        PlaceForm(&maximised, QStringLiteral("TOP"), QStringLiteral("좌"));
        QCOMPARE(maximised.pos(), before);
        PlaceForm(nullptr, QString(), QString());
    }

    void centerOver() {
        QWidget parent(nullptr, Qt::FramelessWindowHint);
        parent.setGeometry(100, 50, 400, 300);
        QWidget child(nullptr, Qt::FramelessWindowHint);
        child.resize(100, 60);
        CenterOver(&parent, &child);
        // x = 100 + (400−100)/2 = 250 and y = 50 + (300−60)/2 = 170.
        QCOMPARE(child.pos(), QPoint(250, 170));
    }

    void keyToTabMovesFocus() {
        Fields f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const struct {
            qint16 code;
            int expected;
        } steps[] = {{KeyCode::Enter, 1}, {KeyCode::Down, 2},   {KeyCode::Up, 1},
                     {KeyCode::Tab, 1},   {KeyCode::Escape, 1}, {0, 1}};
        for (const auto& step : steps) {
            KeyToTab(step.code);
            QCoreApplication::processEvents();
            QCOMPARE(f.focused(), step.expected);
        }
    }

    void sendKeysTypesAndWaits() {
        Fields f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // "+c" types a capital C and "{x 3}" repeats x three times; "~" adds no text. With false,
        // the keys are only queued, so nothing arrives until events are processed.
        SendKeysViaShell(QStringLiteral("ab{TAB}+c{x 3}{TAB}1~"), false);
        QCOMPARE(f.edits[0]->text(), QString());  // queued until the handler returns
        QCoreApplication::processEvents();
        QCOMPARE(f.edits[0]->text(), QStringLiteral("ab"));
        QCOMPARE(f.edits[1]->text(), QStringLiteral("Cxxx"));
        QCOMPARE(f.edits[2]->text(), QStringLiteral("1"));

        // With true, the call returns after the keys are handled; "+{TAB}" moves back one field
        // and selects its text.
        SendKeysViaShell(QStringLiteral("+{TAB}"), true);
        QCOMPARE(f.focused(), 1);
        QCOMPARE(f.edits[1]->selectedText(), QStringLiteral("Cxxx"));  // tabbing in selects the text
        // An unknown key name stops the string; nothing crashes on malformed text.
        SendKeysViaShell(QStringLiteral("z{NOSUCHKEY}y"), true);
        SendKeysViaShell(QStringLiteral("{TAB"), true);
        SendKeysViaShell(QString(), true);
        // z replaced the selected text; y was never typed because the unknown key ended the
        // string, and the unclosed brace and the empty string changed nothing.
        QCOMPARE(f.edits[1]->text(), QStringLiteral("z"));
    }

    // The form sees the keys first: Enter moves on and never reaches the field.
    void fieldNavigationSwallowsEnter() {
        Fields f;
        // Installed before late is added, yet late still takes part, so navigation follows the
        // window's current fields rather than a list fixed at install time.
        FieldNavigation::install(&f.window);
        auto* late = new QLineEdit(&f.window);
        f.window.layout()->addWidget(late);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        int returns = 0;
        connect(f.edits[0], &QLineEdit::returnPressed, [&] { ++returns; });
        QTest::keyClick(f.edits[0], Qt::Key_Return);
        QCoreApplication::processEvents();
        // Enter is consumed before the field sees it, so returnPressed never fires.
        QCOMPARE(returns, 0);
        QCOMPARE(f.focused(), 1);
        QTest::keyClick(f.edits[1], Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(f.focused(), 2);
        QTest::keyClick(f.edits[2], Qt::Key_Down);
        QCoreApplication::processEvents();
        QVERIFY(late->hasFocus());
        QTest::keyClick(late, Qt::Key_Up);
        QCoreApplication::processEvents();
        QCOMPARE(f.focused(), 2);
        // Keys other than Enter and the arrows still reach the field.
        QTest::keyClick(f.edits[2], Qt::Key_A);
        QCOMPARE(f.edits[2]->text(), QStringLiteral("a"));
    }

    void onScreenKeyboardStartsWhatIsInstalled() {
        // Puts an executable named onboard in a temporary folder that becomes the only PATH entry;
        // the script writes a marker file when it runs.
        QTemporaryDir bin;
        const QByteArray oldPath = qgetenv("PATH");
        const QString marker = bin.filePath(QStringLiteral("started"));
        QFile script(bin.filePath(QStringLiteral("onboard")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho yes > '%1'\n").arg(marker).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        qputenv("PATH", QFile::encodeName(bin.path()));
        ShowOnScreenKeyboard();
        // The program starts asynchronously, so the test waits up to ten seconds for the marker.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);

        QFile::remove(marker);
        QFile::remove(script.fileName());
        // With the script removed, nothing is found on PATH; waiting 200 ms confirms that no
        // marker appears.
        ShowOnScreenKeyboard();  // none installed: nothing happens
        qputenv("PATH", oldPath);
        QTest::qWait(200);
        QVERIFY(!QFile::exists(marker));
    }
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
