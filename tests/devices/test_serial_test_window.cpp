/*
 * Tests the FrmPOS_씨리얼테스트 serial tester window by finding its controls by object name and acting
 * on them as a user would. Tests that need a real port use PtyPair to create a pseudo-terminal
 * reached as COM<n> through a link in a ProgramFolderFixture folder; they read and write its other
 * end and skip when it cannot be made. RecordingDialogs collects message boxes and file-chooser
 * requests, and can answer the chooser from fileAnswers. ProgramFolderFixture::setNow fixes the
 * clock that timestamps monitor lines, saved logs and error logs. Each test builds its own window,
 * so no state is shared between tests.
 */
#include "common/placement.h"
#include "devices/serial_test_window.h"
#include "platform/error.h"
#include "platform/serial/comm_port.h"
#include "platform/text/cp949.h"
#include "support/program_folder.h"
#include "support/pty_pair.h"
#include "support/recording_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <optional>

using platform::serial::CommPort;

namespace {

// Returns nullptr when no child has that name; most helpers below use the result directly, so the
// object names here must match the window's.
template <typename T>
T* part(const FrmPOS_씨리얼테스트& form, const QString& name) {
    return form.findChild<T*>(name);
}

CommPort* portOf(const FrmPOS_씨리얼테스트& form) {
    // 컴포트 is the window's own CommPort. Tests read portOpen, settings and inBufferCount from it
    // and emit dataReceived on it.
    return part<CommPort>(form, QStringLiteral("컴포트"));
}

QString boxText(const FrmPOS_씨리얼테스트& form) {
    return part<QPlainTextEdit>(form, QStringLiteral("입력창"))->toPlainText();
}

// Picks COM<number> in 포트 as a user does.
void choose(FrmPOS_씨리얼테스트& form, int number) {
    // setCurrentIndex alone does not emit activated, because Qt emits that only on a user's
    // choice. The helper emits it so the window's handler runs. The index is number - 1 because
    // the list runs COM1 to COM12.
    auto* list = part<QComboBox>(form, QStringLiteral("포트"));
    list->setCurrentIndex(number - 1);
    emit list->activated(number - 1);
}

// Types into 입력창 key by key; Hangul comes in as an input method commits it.
void type(FrmPOS_씨리얼테스트& form, const QString& text) {
    auto* box = part<QPlainTextEdit>(form, QStringLiteral("입력창"));
    // Each line break becomes a Return press between lines. For "AT\n상태" that is A, T, Return,
    // then two input-method commits.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        for (const QChar c : lines[i]) {
            // keyClick with a char covers ASCII only; any other character is delivered as an input
            // method's commit string.
            if (c.unicode() < 0x80) {
                QTest::keyClick(box, char(c.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(box, &commit);
            }
        }
    }
}

// The label that names a control.
QLabel* captionOf(const FrmPOS_씨리얼테스트& form, QWidget* control) {
    // Returns the first label whose buddy is the control, or nullptr when no label captions it.
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

// The device list as shown: device, port entry and description of each row that names a device.
QList<QStringList> deviceRows(const FrmPOS_씨리얼테스트& form) {
    auto* devices = part<QTreeWidget>(form, QStringLiteral("장치목록"));
    QList<QStringList> rows;
    for (int i = 0; i < devices->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = devices->topLevelItem(i);
        // Disabled rows are skipped; the "찾은 장치가 없습니다." placeholder is one, since
        // deviceListFollowsDevicesAndLinks finds one item shown while this returns no rows.
        if (!item->isDisabled())
            rows << QStringList{item->text(0), item->text(1), item->text(2)};
    }
    return rows;
}

// The monitor's lines as shown.
QStringList monitorLines(const FrmPOS_씨리얼테스트& form) {
    const QString text = part<QPlainTextEdit>(form, QStringLiteral("통신기록"))->toPlainText();
    // Splitting an empty text would give one empty entry, so an empty monitor is returned as an
    // empty list.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void setSendOptions(FrmPOS_씨리얼테스트& form, bool hex, const QString& lineEnd) {
    part<QCheckBox>(form, QStringLiteral("체크HEX"))->setChecked(hex);
    auto* lineEnds = part<QComboBox>(form, QStringLiteral("콤보줄끝"));
    // findText gives -1 for a caption not in the list, which leaves nothing selected; the QCOMPARE
    // below reports a misspelled caption.
    lineEnds->setCurrentIndex(lineEnds->findText(lineEnd));
    QCOMPARE(lineEnds->currentText(), lineEnd);
}

// Key rules of a window that spread over every widget added to it later, so over the windows it opens:
// Enter and Down move to the next field, Up to the previous one, and Enter itself is swallowed.
class SpreadingNavigation : public QObject {
public:
    // Parented to owner so it is deleted with it; watch installs the filter on owner and on every
    // widget below it that already exists.
    explicit SpreadingNavigation(QWidget* owner) : QObject(owner) { watch(owner); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A ChildAdded on any watched widget gets the new widget and its widget descendants
        // watched too. That is how a window created with owner as its parent, and the controls it
        // builds afterwards, come under these rules. Returning false lets the event go on as
        // usual.
        if (event->type() == QEvent::ChildAdded) {
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                watch(child);
            return false;
        }
        // Only the focus widget's own key press is acted on. A key the focus widget ignores
        // travels on to its watched parents, and this check stops each of them from acting on it
        // again.
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
            SendKeysViaShell(QStringLiteral("{TAB}"), true);
        else if (key == Qt::Key_Up)
            SendKeysViaShell(QStringLiteral("+{TAB}"), true);
        // Return and Enter are consumed so the focused control never receives them; Down and Up
        // still reach it.
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

private:
    void watch(QObject* object) {
        object->installEventFilter(this);
        for (QObject* child : object->children())
            if (child->isWidgetType())
                watch(child);
    }
};

void click(FrmPOS_씨리얼테스트& form, const QString& button) {
    QTest::mouseClick(part<QPushButton>(form, button), Qt::LeftButton);
}

// The description opening COM<number> with these line settings fails with, as the port itself says it.
QString openFailure(int number, const QString& settings) {
    // Opens the same port with the same settings through a fresh CommPort outside the window, so a
    // test can compare the window's message with the port's own description. Returns an empty
    // string when the open succeeds.
    CommPort probe;
    try {
        probe.setCommPort(number);
        probe.setSettings(settings);
        probe.setPortOpen(true);
    } catch (const platform::RuntimeError& error) {
        return error.description();
    }
    return {};
}

}  // namespace

class TestSerialTestWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row names a control and the text it must show when the window first opens.
    void startsBlank_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("port list") << "포트"
                                   << "";
        QTest::newRow("parameters") << "파라미터"
                                    << "9600,n,8,1";
        QTest::newRow("box") << "입력창"
                             << "";
        QTest::newRow("send") << "버튼출력"
                              << "출력";
        QTest::newRow("clear") << "버튼클리어"
                               << "클리어";
        QTest::newRow("close") << "버튼종료"
                               << "종료";
    }
    void startsBlank() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        FrmPOS_씨리얼테스트 form;
        QCOMPARE(form.objectName(), QStringLiteral("FrmPOS_씨리얼테스트"));
        QCOMPARE(form.windowTitle(), QStringLiteral("씨리얼 포트 테스트"));
        QWidget* control = part<QWidget>(form, name);
        QVERIFY(control);
        // Lists are compared by their current text and plain text edits by their content; any
        // other control (line edit or button) by its "text" property.
        if (auto* list = qobject_cast<QComboBox*>(control))
            QCOMPARE(list->currentText(), text);
        else if (auto* box = qobject_cast<QPlainTextEdit*>(control))
            QCOMPARE(box->toPlainText(), text);
        else
            QCOMPARE(control->property("text").toString(), text);
        // Opening the window never opens a port by itself.
        QVERIFY(!portOf(form)->portOpen());
    }

    void portListOffersCom1To12() {
        FrmPOS_씨리얼테스트 form;
        auto* list = part<QComboBox>(form, QStringLiteral("포트"));
        QVERIFY(!list->isEditable());
        // No port is selected at first, so a port opens only once the user picks one; choose
        // relies on COM1 being at index 0.
        QCOMPARE(list->currentIndex(), -1);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        QStringList expected;
        for (int n = 1; n <= 12; ++n)
            expected << QStringLiteral("COM%1").arg(n);
        QCOMPARE(entries, expected);
        QLabel* caption = captionOf(form, list);
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("시리얼 포트"));
        // The port and its line settings sit in one captioned box.
        auto* box = part<QGroupBox>(form, QStringLiteral("통신설정"));
        QVERIFY(box);
        QCOMPARE(box->title(), QStringLiteral("통신 설정"));
        QVERIFY(box->isAncestorOf(list));
        QVERIFY(box->isAncestorOf(part<QWidget>(form, QStringLiteral("파라미터"))));
        QCOMPARE(captionOf(form, part<QWidget>(form, QStringLiteral("파라미터")))->text(),
                 QStringLiteral("파라미터"));
    }

    void placedAtRightEdgeCentredVertically() {
        FrmPOS_씨리얼테스트 form;
        const QRect screen = form.screen()->geometry();
        const QRect place = form.frameGeometry();
        // left + width is one past the frame's last pixel column, so the frame ends exactly at the
        // screen's right edge.
        QCOMPARE(place.left() + place.width(), screen.left() + screen.width());
        // Centred with integer division: for a screen 1080 high and a frame 600 high, the top is
        // 240.
        QCOMPARE(place.top(), screen.top() + (screen.height() - place.height()) / 2);
    }

    // Every caption has the room it needs and no two controls share a pixel; the boxes that hold them
    // show their captions whole and do not overlap either.
    void controlsFitWithoutOverlap() {
        FrmPOS_씨리얼테스트 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The three caption labels of 포트, 파라미터 and 콤보줄끝 plus the twelve named controls below,
        // fifteen widgets in all, are checked pair by pair.
        QList<QWidget*> controls = {captionOf(form, part<QWidget>(form, QStringLiteral("포트"))),
                                    captionOf(form, part<QWidget>(form, QStringLiteral("파라미터"))),
                                    captionOf(form, part<QWidget>(form, QStringLiteral("콤보줄끝")))};
        for (const char* name :
             {"포트", "파라미터", "장치목록", "입력창", "버튼출력", "버튼클리어", "버튼종료", "체크HEX",
              "콤보줄끝", "통신기록", "버튼기록저장", "버튼기록지우기"})
            controls << part<QWidget>(form, QString::fromUtf8(name));
        const QList<QGroupBox*> boxes = form.findChildren<QGroupBox*>();
        // Exactly four group boxes; a fifth or a missing one fails before any geometry is checked.
        QCOMPARE(boxes.size(), 4);
        const auto place = [&](QWidget* widget) {
            // Maps each widget into form coordinates, so widgets inside different group boxes can
            // be compared.
            return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
        };
        for (QWidget* control : controls) {
            QVERIFY(control);
            // The caption labels carry no object name, so failure messages name them by their
            // text.
            const QString name = control->objectName().isEmpty() ? control->property("text").toString()
                                                                 : control->objectName();
            QVERIFY2(form.rect().contains(place(control)), qPrintable(name));
            QVERIFY2(control->isVisible(), qPrintable(name));
            QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(name));
            QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(name));
            // Every control needs its minimum size hint. Labels, buttons and the check box also
            // need their full preferred width, so their text is never clipped.
            if (qobject_cast<QLabel*>(control) || qobject_cast<QPushButton*>(control) ||
                qobject_cast<QCheckBox*>(control))
                QVERIFY2(control->width() >= control->sizeHint().width(),
                         qPrintable(name + u" is cut off"_qs));
            for (QWidget* other : controls)
                if (other != control)
                    QVERIFY2(!place(control).intersects(place(other)),
                             qPrintable(name + u" overlaps "_qs + other->objectName()));
        }
        for (QGroupBox* box : boxes) {
            QVERIFY2(form.rect().contains(place(box)), qPrintable(box->objectName()));
            // A box must be as wide as its title text plus 20 pixels.
            QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(box->title()) + 20,
                     qPrintable(box->title() + u" is cut off"_qs));
            for (QGroupBox* other : boxes)
                if (other != box)
                    QVERIFY2(!place(box).intersects(place(other)),
                             qPrintable(box->objectName() + u" overlaps "_qs + other->objectName()));
        }
    }

    // The settings screen's look: a borderless window, its navy frame with the title in it, a light panel.
    void wearsTheSettingsScreensColours() {
        FrmPOS_씨리얼테스트 form;
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage picture = form.grab().toImage();
        // Pixel (4, 4) lies in the frame and must be dark (value below 100) and bluish (blue more
        // than 20 above red).
        const QColor frame = picture.pixelColor(4, 4);
        QVERIFY2(frame.blue() > frame.red() + 20 && frame.value() < 100, qPrintable(frame.name()));
        // Row 47 in the middle of the window must show the panel colour f3f5f9 exactly.
        QCOMPARE(picture.pixelColor(form.width() / 2, 47), QColor(0xf3, 0xf5, 0xf9));
        // Near the bottom edge, the pixel in the middle must match the pixel four pixels from the
        // left edge.
        QCOMPARE(picture.pixelColor(form.width() / 2, form.height() - 5),
                 picture.pixelColor(4, form.height() - 5));
    }

    // The system's serial devices are listed for the installer with the port entry that opens each,
    // and the list takes no focus.
    // Without a device folder (as on Windows) the list is what the system names as its ports.
    void listsTheSystemsSerialDevices_data() {
        QTest::addColumn<bool>("deviceFolder");
        QTest::newRow("/dev") << true;
        QTest::newRow("no device folder") << false;
    }
    void listsTheSystemsSerialDevices() {
        QFETCH(bool, deviceFolder);
        // A folder path that does not exist takes the window's branch for having no device folder.
        const QString folder = deviceFolder ? QStringLiteral("/dev") : QStringLiteral("/nonexistent-dev");
        FrmPOS_씨리얼테스트 form(nullptr, folder);
        auto* devices = part<QTreeWidget>(form, QStringLiteral("장치목록"));
        QVERIFY(devices);
        QCOMPARE(devices->focusPolicy(), Qt::NoFocus);
        QStringList present;
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
            if (!deviceFolder || port.portName().startsWith(u"ttyS") ||
                port.portName().startsWith(u"ttyUSB") || port.portName().startsWith(u"ttyACM"))
                present << port.systemLocation();
        // Both lists are sorted before comparing, so the window's row order does not matter here.
        present.sort();
        const QList<QStringList> rows = deviceRows(form);
        QStringList shown;
        for (const QStringList& row : rows)
            shown << row[0];
        shown.sort();
        QCOMPARE(shown, present);
        for (const QStringList& row : rows)
            if (row[0].startsWith(u"/dev/ttyS"))
                QCOMPARE(row[1], QStringLiteral("COM%1").arg(row[0].mid(9).toInt() + 1));
        // At least one row exists even with no devices, because of the placeholder.
        QCOMPARE(devices->topLevelItemCount(), qMax(1, int(present.size())));
    }

    void sentTextArrivesUnchanged_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("command") << "AT+CSQ" << QByteArray("AT+CSQ");
        // 진동벨 goes out as six CP949 bytes, followed by the space and "12" in ASCII.
        QTest::newRow("Hangul in CP949") << "진동벨 12" << QByteArray::fromHex("c1f8b5bfbaa7203132");
        QTest::newRow("spaces at both ends") << "  x  " << QByteArray("  x  ");
        // A typed line break goes out as CR LF.
        QTest::newRow("line break as CR LF") << "AB\nCD" << QByteArray("AB\r\nCD");
    }
    void sentTextArrivesUnchanged() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        ProgramFolderFixture folder;
        // The pseudo-terminal is reached as COM1 through the fixture's folder; the test is skipped
        // when it cannot be made.
        PtyPair pty(folder.path(), 1);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        choose(form, 1);
        QVERIFY(portOf(form)->portOpen());
        type(form, typed);
        click(form, QStringLiteral("버튼출력"));
        // readPeer is given the exact count, so a shorter send fails this comparison.
        QCOMPARE(pty.readPeer(int(bytes.size())), bytes);
        // No line end follows.
        QCOMPARE(pty.readPeer(0, 300), QByteArray());
        // The window does not echo what it sent.
        QCOMPARE(boxText(form), typed);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    void writesArriveWhole_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("1") << 1;
        QTest::newRow("64") << 64;
        QTest::newRow("4096") << 4096;
    }
    void writesArriveWhole() {
        QFETCH(int, size);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 2);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        FrmPOS_씨리얼테스트 form;
        choose(form, 2);
        QByteArray bytes(size, '\0');
        // The bytes cycle through the 94 characters from '!' to '~', so every one is printable
        // ASCII and survives the Latin-1 text round trip unchanged.
        for (int i = 0; i < size; ++i)
            bytes[i] = char('!' + i % 94);
        // Set directly rather than typed, which for 4096 characters would mean thousands of key
        // events.
        part<QPlainTextEdit>(form, QStringLiteral("입력창"))->setPlainText(QString::fromLatin1(bytes));
        click(form, QStringLiteral("버튼출력"));
        QCOMPARE(pty.readPeer(size), bytes);
    }

    // What the device answers is appended after the typed text; the next receive event that finds
    // nothing waiting empties the box.
    void repliesFollowTheTypedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << "AT" << QByteArray("OK") << "ATOK";
        // The CP949 reply c0c0b4e4 decodes to 응답 and is appended to 상태.
        QTest::newRow("Hangul from CP949") << "상태" << QByteArray::fromHex("c0c0b4e4") << "상태응답";
        // A CR LF in the reply shows as a single "\n" in the box.
        QTest::newRow("reply with CR LF") << "AT" << QByteArray("OK\r\n") << "ATOK\n";
    }
    void repliesFollowTheTypedText() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 3);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        FrmPOS_씨리얼테스트 form;
        choose(form, 3);
        type(form, typed);
        click(form, QStringLiteral("버튼출력"));
        // Reads what was sent first, which also confirms the send finished before the reply is
        // written.
        QVERIFY(!pty.readPeer().isEmpty());
        QVERIFY(pty.writePeer(reply));
        // The reply arrives through the event loop, so QTRY_COMPARE waits for it.
        QTRY_COMPARE(boxText(form), shown);
        // The window read everything waiting on the port.
        QCOMPARE(portOf(form)->inBufferCount(), 0);

        // A receive event with nothing waiting clears the box.
        emit portOf(form)->dataReceived();
        QCOMPARE(boxText(form), QString());
    }

    void onlyDataReceivedIsHandled_data() {
        QTest::addColumn<int>("eventCode");
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("left");
        // Each row is named after its event. Only code 2 with an open port touches the box; every
        // other code, and code 2 with no port open, leaves "keep" in place.
        QTest::newRow("data received, nothing waiting") << 2 << true << "";
        QTest::newRow("send event") << 1 << true << "keep";
        QTest::newRow("CTS change") << 3 << true << "keep";
        QTest::newRow("ring") << 6 << true << "keep";
        QTest::newRow("data received, no port: ends silently") << 2 << false << "keep";
    }
    void onlyDataReceivedIsHandled() {
        QFETCH(int, eventCode);
        QFETCH(bool, portOpen);
        QFETCH(QString, left);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 4);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        if (portOpen)
            choose(form, 4);
        QCOMPARE(portOf(form)->portOpen(), portOpen);
        type(form, QStringLiteral("keep"));
        // The handler is called directly with a raw code, with no traffic on the port.
        form.컴포트_OnComm(eventCode);
        QCOMPARE(boxText(form), left);
        // No dialog is shown in any row, including code 2 with no port open.
        QCOMPARE(dialogs.forms.size(), 0);
    }

    // The send options start as the plain send: text as typed, no line end.
    void sendOptionsStartPlain() {
        FrmPOS_씨리얼테스트 form;
        auto* hex = part<QCheckBox>(form, QStringLiteral("체크HEX"));
        QVERIFY(hex);
        QVERIFY(!hex->isChecked());
        auto* lineEnds = part<QComboBox>(form, QStringLiteral("콤보줄끝"));
        QVERIFY(lineEnds);
        QVERIFY(!lineEnds->isEditable());
        QStringList entries;
        for (int i = 0; i < lineEnds->count(); ++i)
            entries << lineEnds->itemText(i);
        QCOMPARE(entries, (QStringList{"없음", "CR", "LF", "CR LF"}));
        QCOMPARE(lineEnds->currentText(), QStringLiteral("없음"));
        // Nothing has been logged yet: a port opens only when one is chosen.
        QCOMPARE(monitorLines(form), QStringList());
    }

    void sendOptionsShapeTheBytes_data() {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text + CR") << false << "CR"
                                   << "AT" << QByteArray("AT\r");
        QTest::newRow("text + LF") << false << "LF"
                                   << "AT" << QByteArray("AT\n");
        QTest::newRow("text + CR LF") << false << "CR LF"
                                      << "AT" << QByteArray("AT\r\n");
        // With CR LF chosen, "A\nB" arrives as A, CR LF, B, CR LF.
        QTest::newRow("two lines + CR LF") << false << "CR LF"
                                           << "A\nB" << QByteArray("A\r\nB\r\n");
        QTest::newRow("Hangul + CR") << false << "CR"
                                     << "진동벨" << QByteArray::fromHex("c1f8b5bfbaa70d");
        // With HEX off, hex-looking text is sent as its characters.
        QTest::newRow("text that looks like hex") << false << "없음"
                                                  << "1B 40" << QByteArray("1B 40");
        QTest::newRow("hex spaced") << true << "없음"
                                    << "1B 40 0A" << QByteArray::fromHex("1b400a");
        QTest::newRow("hex unspaced") << true << "없음"
                                      << "1b400a" << QByteArray::fromHex("1b400a");
        QTest::newRow("hex over lines") << true << "없음"
                                        << "1B 40\n0A" << QByteArray::fromHex("1b400a");
        QTest::newRow("hex with NUL + CR LF") << true << "CR LF"
                                              << "1D 00 41" << QByteArray::fromHex("1d00410d0a");
        // With nothing typed in HEX mode, only the line end goes out.
        QTest::newRow("hex, nothing typed, LF") << true << "LF"
                                                << "" << QByteArray("\n");
    }
    // What reaches the device, and the monitor's line for it.
    void sendOptionsShapeTheBytes() {
        QFETCH(bool, hex);
        QFETCH(QString, lineEnd);
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        ProgramFolderFixture folder;
        // The clock is fixed before the window opens, so every monitor line carries 13:45:10.123.
        folder.setNow(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10, 123)));
        PtyPair pty(folder.path(), 1);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        choose(form, 1);
        setSendOptions(form, hex, lineEnd);
        part<QPlainTextEdit>(form, QStringLiteral("입력창"))->setPlainText(typed);
        click(form, QStringLiteral("버튼출력"));
        QCOMPARE(pty.readPeer(int(bytes.size())), bytes);
        // Nothing more arrives after the expected bytes.
        QCOMPARE(pty.readPeer(0, 300), QByteArray());
        QCOMPARE(boxText(form), typed);
        // No message box was shown.
        QCOMPARE(dialogs.boxes.size(), 0);
        const QStringList lines = monitorLines(form);
        // One line for the port's opening, plus one send line for each started group of eight
        // bytes. "AT\r" (3 bytes) and the hex with NUL and CR LF (5 bytes) each give 2 lines.
        QCOMPARE(lines.size(), 2 + (bytes.size() - 1) / 8);
        // The second line is the send line; it shows the first eight bytes at most, in upper-case
        // hex separated by spaces.
        QVERIFY2(lines[1].startsWith(u"13:45:10.123  송신  "_qs + bytes.left(8).toHex(' ').toUpper()),
                 qPrintable(lines[1]));
    }

    // Typed hex that spells no bytes is refused with a message naming it; nothing goes out and nothing
    // typed is lost.
    void badHexIsRefusedAndNothingSent_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("letter beyond F") << "1B 4G 0A"
                                         << "HEX로 보낼 2번째 값 '4G'";
        QTest::newRow("odd digits") << "1B4"
                                    << "HEX로 보낼 1번째 값 '1B4'";
        // With HEX on, plain text such as "AT" is refused as value 1.
        QTest::newRow("plain text") << "AT"
                                    << "HEX로 보낼 1번째 값 'AT'";
    }
    void badHexIsRefusedAndNothingSent() {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 2);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        choose(form, 2);
        // CR LF is chosen so that a line end leaking out alone would show at the peer.
        setSendOptions(form, true, QStringLiteral("CR LF"));
        const QStringList before = monitorLines(form);
        part<QPlainTextEdit>(form, QStringLiteral("입력창"))->setPlainText(typed);
        click(form, QStringLiteral("버튼출력"));
        // Exactly one message box, with the exclamation icon, whose text starts with the named
        // value and its place.
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY2(dialogs.boxes[0].text.startsWith(named), qPrintable(dialogs.boxes[0].text));
        QCOMPARE(dialogs.boxes[0].icon, platform::ui::MessageIcon::Exclamation);
        QCOMPARE(pty.readPeer(0, 300), QByteArray());
        QCOMPARE(boxText(form), typed);
        QCOMPARE(monitorLines(form), before);
        // A refused value is not a failed send: no ERROR_LOG folder is created, unlike in
        // failedSendsGoToTheErrorLog.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("ERROR_LOG"))));
    }

    // Both directions in the monitor, each with its time to the millisecond, and the port's opening;
    // the box still shows only the typed text and the reply.
    void monitorShowsBothDirectionsWithTheTime() {
        ProgramFolderFixture folder;
        // The clock is moved before each step, so each monitor line carries the time of its own
        // step.
        folder.setNow(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10, 123)));
        PtyPair pty(folder.path(), 3);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        FrmPOS_씨리얼테스트 form;
        choose(form, 3);
        setSendOptions(form, false, QStringLiteral("CR"));
        type(form, QStringLiteral("AT"));
        folder.setNow(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 11, 7)));
        click(form, QStringLiteral("버튼출력"));
        QCOMPARE(pty.readPeer(3), QByteArray("AT\r"));
        folder.setNow(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 12, 450)));
        QVERIFY(pty.writePeer("OK 123456\r\n"));
        QTRY_COMPARE(boxText(form), QStringLiteral("ATOK 123456\n"));
        // The open line names the port and its settings, then in parentheses the link in the
        // program folder and the device it points to.
        const QStringList expected = {
            u"13:45:10.123  열림  COM3 9600,n,8,1 ("_qs + folder.filePath(QStringLiteral("COM3")) +
                u" → "_qs + QFileInfo(folder.filePath(QStringLiteral("COM3"))).symLinkTarget() + u')',
            u"13:45:11.007  송신  41 54 0D                 AT."_qs,
            u"13:45:12.450  수신  4F 4B 20 31 32 33 34 35  OK 12345"_qs,
            u"                    36 0D 0A                 6.."_qs,
        };
        QCOMPARE(monitorLines(form), expected);

        // Choosing the port again closes it first, and the monitor says so.
        choose(form, 3);
        const QStringList lines = monitorLines(form);
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[4], u"13:45:12.450  닫힘  COM3"_qs);
        QVERIFY(lines[5].startsWith(u"13:45:12.450  열림  COM3 9600,n,8,1"_qs));

        // 클리어 empties the box only; 기록 지우기 the monitor only.
        click(form, QStringLiteral("버튼클리어"));
        QCOMPARE(boxText(form), QString());
        QCOMPARE(monitorLines(form).size(), 6);
        type(form, QStringLiteral("keep"));
        // Clearing the monitor leaves the box text that was typed since.
        click(form, QStringLiteral("버튼기록지우기"));
        QCOMPARE(monitorLines(form), QStringList());
        QCOMPARE(boxText(form), QStringLiteral("keep"));
    }

    // The log goes to the file the user picks, whole, as UTF-8 with CR LF and the date it was saved.
    void logIsSavedToTheChosenFile() {
        ProgramFolderFixture folder;
        // 5 ms past the second, but the suggested file name and the header show seconds only:
        // 134510 and 13:45:10.
        folder.setNow(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10, 5)));
        PtyPair pty(folder.path(), 4);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        const QString path = folder.filePath(QStringLiteral("현장 기록.txt"));
        // The file chooser is answered with this path.
        dialogs.fileAnswers = {path};
        FrmPOS_씨리얼테스트 form;
        choose(form, 4);
        setSendOptions(form, true, QStringLiteral("없음"));
        type(form, QStringLiteral("1B 40"));
        click(form, QStringLiteral("버튼출력"));
        QCOMPARE(pty.readPeer(2), QByteArray::fromHex("1b40"));
        const QStringList shown = monitorLines(form);
        QCOMPARE(shown.size(), 2);

        click(form, QStringLiteral("버튼기록저장"));
        // The chooser is offered a default name in the program folder, built from the save time.
        QCOMPARE(dialogs.fileRequests,
                 QStringList{folder.filePath(QStringLiteral("씨리얼통신기록_20240131-134510.txt"))});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // UTF-8 with a byte order mark, then the header line, a blank line, the monitor lines
        // joined with CR LF and a final CR LF.
        const QByteArray expected =
            "\xEF\xBB\xBF" + (u"씨리얼 포트 테스트 통신 기록 · 2024-01-31 13:45:10 저장\r\n\r\n"_qs +
                              shown.join(QStringLiteral("\r\n")) + u"\r\n"_qs)
                                 .toUtf8();
        QCOMPARE(file.readAll(), expected);
        // The notice label names the file that was written.
        QCOMPARE(part<QLabel>(form, QStringLiteral("기록안내"))->text(), u"저장했습니다: "_qs + path);
        QCOMPARE(dialogs.messages(), QStringList());
        // Saving keeps the log on screen.
        QCOMPARE(monitorLines(form), shown);
    }

    void savingNothingOrCancelledWritesNothing() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 5);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        // An empty log does not ask for a file.
        click(form, QStringLiteral("버튼기록저장"));
        QCOMPARE(dialogs.fileRequests.size(), 0);
        QCOMPARE(part<QLabel>(form, QStringLiteral("기록안내"))->text(),
                 QStringLiteral("저장할 기록이 없습니다."));
        // Cancelling the file chooser writes nothing.
        choose(form, 5);
        // Files already in the folder are noted first, so the check below sees only what the save
        // adds.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        // With no answer given, the chooser ends as cancelled: it was asked once and no file
        // appears.
        click(form, QStringLiteral("버튼기록저장"));
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), files);
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // A file that cannot be written is named in a message; the log stays on screen and nothing is
    // left behind.
    void unwritableLogFileIsReported_data() {
        QTest::addColumn<QString>("target");
        // Two ways to fail: a parent folder that does not exist, or a path that is an existing
        // folder (made at 1045).
        QTest::newRow("folder missing") << "없는 폴더/기록.txt";
        QTest::newRow("a folder by that name") << "기록 폴더";
    }
    void unwritableLogFileIsReported() {
        QFETCH(QString, target);
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 6);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("기록 폴더")));
        // Folder entries are noted first, so the checks below can show nothing was left behind.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        RecordingDialogs dialogs;
        const QString path = folder.filePath(target);
        dialogs.fileAnswers = {path};
        FrmPOS_씨리얼테스트 form;
        choose(form, 6);
        const QStringList shown = monitorLines(form);
        click(form, QStringLiteral("버튼기록저장"));
        QCOMPARE(dialogs.messages().size(), 1);
        // The message starts with CR LF, then the quoted path and a sentence saying it could not
        // be saved there.
        QVERIFY2(dialogs.messages()[0].startsWith(u"\r\n'"_qs + path + u"' 파일에 저장할 수 없습니다."_qs),
                 qPrintable(dialogs.messages()[0]));
        QCOMPARE(monitorLines(form), shown);
        // No new entry in the program folder, and the target folder stays empty.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(folder.filePath(QStringLiteral("기록 폴더")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        // The notice label stays empty instead of reporting a save.
        QCOMPARE(part<QLabel>(form, QStringLiteral("기록안내"))->text(), QString());
    }

    // The device list follows the system while the window is open: a USB adapter plugged in or pulled
    // out, a COM link made or gone in the program folder. Each row names the port entry that opens it.
    void deviceListFollowsDevicesAndLinks() {
        ProgramFolderFixture folder;
        QTemporaryDir devices;
        // A temporary folder serves as the device folder, so nodes can be added and removed during
        // the test.
        QDir dev(devices.path());
        // Linux makes ttyS nodes whether or not a port is behind them; an unknown one is not listed.
        QFile unknown(dev.filePath(QStringLiteral("ttyS99")));
        QVERIFY(unknown.open(QIODevice::WriteOnly));
        unknown.close();
        FrmPOS_씨리얼테스트 form(nullptr, devices.path());
        // A plain file named ttyS99 is not listed.
        QCOMPARE(deviceRows(form), QList<QStringList>());

        std::optional<PtyPair> pty;
        // Held in an optional so the pair can be destroyed partway through.
        pty.emplace(folder.path(), 3);
        if (!pty->ready())
            QSKIP(qPrintable(pty->why()));
        const QString pts = QFileInfo(folder.filePath(QStringLiteral("COM3"))).symLinkTarget();
        // The list changes on its own while the window is open, so QTRY_COMPARE waits. The row
        // shows the link's target, COM3, and a description naming the program-folder link.
        QTRY_COMPARE(deviceRows(form), (QList<QStringList>{{pts, "COM3", "프로그램 폴더의 COM3 연결"}}));

        // The adapter's node appears, with udev's stable name: the link's row becomes the device's.
        QVERIFY(QFile::link(pts, dev.filePath(QStringLiteral("ttyUSB7"))));
        QVERIFY(dev.mkpath(QStringLiteral("serial/by-id")));
        QVERIFY(QFile::link(QStringLiteral("../../ttyUSB7"),
                            dev.filePath(QStringLiteral("serial/by-id/usb-Brelud_Test_Adapter-if00-port0"))));
        // Once a device node leads to the same device, the row shows the node's path, keeps COM3,
        // and takes the by-id link name as its description.
        QTRY_COMPARE(deviceRows(form), (QList<QStringList>{{dev.filePath(QStringLiteral("ttyUSB7")), "COM3",
                                                            "usb-Brelud_Test_Adapter-if00-port0"}}));
        // A second link to the same device, and one to a device that is gone.
        QVERIFY(QFile::link(pts, folder.filePath(QStringLiteral("COM5"))));
        QVERIFY(
            QFile::link(dev.filePath(QStringLiteral("ttyUSB9")), folder.filePath(QStringLiteral("COM11"))));
        // Two links to one device share a row as "COM3, COM5". A link to a missing node gets its
        // own row saying the device is absent.
        QTRY_COMPARE(deviceRows(form),
                     (QList<QStringList>{{dev.filePath(QStringLiteral("ttyUSB7")), "COM3, COM5",
                                          "usb-Brelud_Test_Adapter-if00-port0"},
                                         {dev.filePath(QStringLiteral("ttyUSB9")), "COM11",
                                          "장치 없음: COM11 연결이 가리키는 장치가 없습니다."}}));
        // These links are removed so the following steps start from COM3 alone.
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("COM5"))));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("COM11"))));

        // Pulled out: the node goes, the link stays and is listed by itself again.
        QVERIFY(
            QFile::remove(dev.filePath(QStringLiteral("serial/by-id/usb-Brelud_Test_Adapter-if00-port0"))));
        QVERIFY(QFile::remove(dev.filePath(QStringLiteral("ttyUSB7"))));
        // With the node gone, the row goes back to the link's target.
        QTRY_COMPARE(deviceRows(form), (QList<QStringList>{{pts, "COM3", "프로그램 폴더의 COM3 연결"}}));
        // Destroying the pair leaves no device, so no device rows remain.
        pty.reset();
        QTRY_COMPARE(deviceRows(form), QList<QStringList>());
        auto* list = part<QTreeWidget>(form, QStringLiteral("장치목록"));
        QCOMPARE(list->topLevelItemCount(), 1);
        // Only the disabled placeholder row is left.
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("찾은 장치가 없습니다."));
    }

    void sendingBeforeChoosingAPortDoesNothingVisible() {
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        type(form, QStringLiteral("AT"));
        click(form, QStringLiteral("버튼출력"));
        // Sending with no port chosen changes nothing on screen and shows no dialog or box.
        QCOMPARE(boxText(form), QStringLiteral("AT"));
        QCOMPARE(dialogs.forms.size(), 0);
        QCOMPARE(dialogs.boxes.size(), 0);
        QVERIFY(!portOf(form)->portOpen());
    }

    // A send that fails stays off the screen, as sending always did, but the day's error log names it
    // so an installer can find out why the device got nothing.
    void failedSendsGoToTheErrorLog_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("description");
        // Failure 0 sends with no port chosen, failure 1 destroys the pair after the port opened,
        // and failure 2 leaves a peer that never reads.
        QTest::newRow("no port chosen") << 0 << "포트가 열려 있지 않습니다.";
        QTest::newRow("device gone") << 1 << "COM6 포트로 보내지 못했습니다.";
        // The peer never reads: the port's buffers fill and the send runs out of time.
        QTest::newRow("never drained") << 2 << "COM6 포트로 보내지 못했습니다.";
    }
    void failedSendsGoToTheErrorLog() {
        QFETCH(int, failure);
        QFETCH(QString, description);
        ProgramFolderFixture folder;
        folder.setNow(QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10)));
        std::optional<PtyPair> pty;
        if (failure > 0) {
            pty.emplace(folder.path(), 6);
            if (!pty->ready())
                QSKIP(qPrintable(pty->why()));
        }
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        if (failure > 0) {
            choose(form, 6);
            QVERIFY(portOf(form)->portOpen());
        }
        if (failure == 1)
            pty.reset();
        // 1 << 21 is 2,097,152 characters, sent to overrun the port's buffers.
        const QString typed = failure == 2 ? QString(1 << 21, u'x') : QStringLiteral("AT");
        part<QPlainTextEdit>(form, QStringLiteral("입력창"))->setPlainText(typed);
        click(form, QStringLiteral("버튼출력"));

        QCOMPARE(dialogs.forms.size(), 0);
        QCOMPARE(dialogs.boxes.size(), 0);
        QCOMPARE(boxText(form), typed);
        // The log file is named after the date and written in CP949.
        QFile log(folder.filePath(QStringLiteral("ERROR_LOG/20240131-프로시져오류.LOG")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = platform::text::fromCp949(log.readAll());
        // Exactly one line: the handler name, two spaces and the description, then the date and
        // time and CR LF.
        QVERIFY2(line.startsWith(QStringLiteral("버튼출력_Click  ") + description), qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral("  2024-01-31  13:45:10\r\n")), qPrintable(line));
        QCOMPARE(line.count(u'\n'), 1);
    }

    // A changed 파라미터 waits for the next choice of a port, and is trimmed then.
    void parametersTakeEffectOnTheNextChoice() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 5);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        choose(form, 5);
        QVERIFY(portOf(form)->portOpen());
        QCOMPARE(portOf(form)->settings(), QStringLiteral("9600,n,8,1"));
        part<QLineEdit>(form, QStringLiteral("파라미터"))->setText(QStringLiteral("  19200,n,8,1 "));
        // Editing 파라미터 does not touch the open port.
        QCOMPARE(portOf(form)->settings(), QStringLiteral("9600,n,8,1"));
        choose(form, 5);
        QVERIFY(portOf(form)->portOpen());
        // The next choice reopens the port with the trimmed settings.
        QCOMPARE(portOf(form)->settings(), QStringLiteral("19200,n,8,1"));
        QCOMPARE(dialogs.messages(), QStringList());
    }

    void failedChoiceShowsTheErrorAndLeavesThePortClosed_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("parameters");
        QTest::newRow("missing port") << "missing"
                                      << "9600,n,8,1";
        QTest::newRow("busy port") << "busy"
                                   << "9600,n,8,1";
        QTest::newRow("settings not accepted") << "free"
                                               << "9600,x,8,1";
        QTest::newRow("missing port after an open one") << "missing after open"
                                                        << "9600,n,8,1";
    }
    void failedChoiceShowsTheErrorAndLeavesThePortClosed() {
        QFETCH(QString, trouble);
        QFETCH(QString, parameters);
        ProgramFolderFixture folder;
        // COM6 is a link to a path that does not exist; COM7 is a real pseudo-terminal.
        constexpr int kMissing = 6, kDevice = 7;
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("nothing")),
                            folder.filePath(QStringLiteral("COM%1").arg(kMissing))));
        PtyPair pty(folder.path(), kDevice);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        CommPort holder;
        if (trouble == u"busy") {
            // The holder opens COM7 first, so the window's own open of it fails.
            holder.setCommPort(kDevice);
            holder.setPortOpen(true);
        }
        RecordingDialogs dialogs;
        FrmPOS_씨리얼테스트 form;
        if (trouble == u"missing after open") {
            choose(form, kDevice);
            QVERIFY(portOf(form)->portOpen());
        }
        part<QLineEdit>(form, QStringLiteral("파라미터"))->setText(parameters);
        // The two "missing" rows choose COM6; the others choose COM7.
        const int chosen = trouble.startsWith(u"missing") ? kMissing : kDevice;
        choose(form, chosen);
        // After a failed choice the port is closed, including when another port was open before
        // it.
        QVERIFY(!portOf(form)->portOpen());

        // The window must show the same description a separate CommPort gets under the same
        // conditions; for the busy row the holder is still open here.
        const QString description = openFailure(chosen, parameters);
        QVERIFY(!description.isEmpty());
        // Exactly one message: CR LF followed by that description.
        QCOMPARE(dialogs.messages(), QStringList{u"\r\n"_qs + description});
        // The port left behind is free for others.
        holder.setPortOpen(false);
        CommPort other;
        other.setCommPort(kDevice);
        // Another CommPort can open COM7, so the window kept no hold on it.
        other.setPortOpen(true);
        QVERIFY(other.portOpen());
    }

    void clearEmptiesTheBox() {
        FrmPOS_씨리얼테스트 form;
        // Typing both lines, Hangul included, fills the box before 클리어 empties it.
        type(form, QStringLiteral("AT\n상태"));
        QCOMPARE(boxText(form), QStringLiteral("AT\n상태"));
        click(form, QStringLiteral("버튼클리어"));
        QCOMPARE(boxText(form), QString());
    }

    // Keys belong to the tester: Enter in 입력창 is a line break and the arrows move its cursor, Enter
    // and the arrows in 파라미터 stay there and press nothing, also when the window that opened the
    // tester moves its own fields on with those keys.
    void keysStayWithTheTester_data() {
        QTest::addColumn<bool>("ownerNavigates");
        QTest::newRow("alone") << false;
        QTest::newRow("opened by a window whose key rules spread") << true;
    }
    void keysStayWithTheTester() {
        QFETCH(bool, ownerNavigates);
        ProgramFolderFixture folder;
        RecordingDialogs dialogs;
        QWidget owner;
        if (ownerNavigates)
            new SpreadingNavigation(&owner);
        // With owner as its parent, the window's controls come under owner's spreading key filter
        // when that filter is present.
        FrmPOS_씨리얼테스트 form(&owner);
        form.show();
        // The window must be active so focus and key clicks reach its controls.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* box = part<QPlainTextEdit>(form, QStringLiteral("입력창"));
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("AT"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("OK"));
        // Keypad Enter also makes a line break in the box.
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClicks(box, QStringLiteral("Z"));
        QCOMPARE(box->toPlainText(), QStringLiteral("AT\nOK\nZ"));
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->textCursor().blockNumber(), 0);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->textCursor().blockNumber(), 1);
        QCOMPARE(QApplication::focusWidget(), box);

        auto* parameters = part<QLineEdit>(form, QStringLiteral("파라미터"));
        parameters->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), parameters);
        // One click of each key, all sent to 파라미터.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(parameters, key);
        QCOMPARE(QApplication::focusWidget(), parameters);
        QCOMPARE(parameters->text(), QStringLiteral("9600,n,8,1"));
        QVERIFY(form.isVisible());
        // No button took the Enter: nothing was sent, cleared or closed.
        QCOMPARE(box->toPlainText(), QStringLiteral("AT\nOK\nZ"));
        // Pressing 출력 with no port open would write the error log (see
        // failedSendsGoToTheErrorLog), so its absence shows Enter pressed no button.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("ERROR_LOG"))));
        // Tab still moves on.
        QTest::keyClick(parameters, Qt::Key_Tab);
        // In the tab order, 입력창 follows 파라미터.
        QCOMPARE(QApplication::focusWidget(), box);
    }

    // 종료 closes the window and frees the port; Escape closes nothing.
    void closeFreesThePort() {
        ProgramFolderFixture folder;
        PtyPair pty(folder.path(), 8);
        if (!pty.ready())
            QSKIP(qPrintable(pty.why()));
        FrmPOS_씨리얼테스트 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        choose(form, 8);
        QVERIFY(portOf(form)->portOpen());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        // Escape neither hides the window nor closes the port.
        QVERIFY(portOf(form)->portOpen());
        click(form, QStringLiteral("버튼종료"));
        QVERIFY(!form.isVisible());
        // 종료 hides the window and closes its port.
        QVERIFY(!portOf(form)->portOpen());
        CommPort other;
        other.setCommPort(8);
        other.setPortOpen(true);
        // A separate CommPort can then open COM8.
        QVERIFY(other.portOpen());
    }
};

QTEST_MAIN(TestSerialTestWindow)
#include "test_serial_test_window.moc"
