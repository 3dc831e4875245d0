/*
 * Runs the pager-number window and builds the bytes it sends to the charger. The form paints every
 * face itself in paintEvent, and ImageButtons sit over the key and button rectangles to take the
 * clicks. A key click edits whichever line edit KeypadTarget holds. The event filter sets
 * KeypadTarget to the number box whenever that box gains focus. showPressed gives only the clicked
 * key the picture PressedKeyPicture draws. 완료 reopens the serial port named by the port text,
 * writes the BuildBellCommand bytes, closes the port and empties the box, and done closes the port
 * whenever the dialog finishes.
 */
#include "devices/vibration_bell.h"

#include "common/conversions.h"
#include "common/image_button.h"
#include "common/keypad.h"
#include "common/placement.h"
#include "common/text_functions.h"
#include "common/trap.h"
#include "platform/error.h"
#include "platform/serial/comm_port.h"
#include "platform/text/cp949.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The fixed window size. Every rectangle below is in pixels from the window's top-left corner, so
// a moved rectangle must still fit inside 553 × 456.
constexpr QSize kFormSize(553, 456);
constexpr int kKeySize = 69;
// The distance from one key's corner to the next is a 69-pixel key plus a 10-pixel gap, so column
// 2 starts at 296 + 2 × 79 = 454.
constexpr int kKeyPitch = kKeySize + 10;
constexpr QPoint kKeypadOrigin(296, 92);
// Digits are 100 + digit. drawKey treats any number from 110 up as a function key, so these two
// are the only keys that are not digits.
constexpr int kBsPicture = 110;
constexpr int kClearPicture = 111;
// Picture numbers of the keys, rows top to bottom.
constexpr int kKeypadRows[4][3] = {{107, 108, 109}, {104, 105, 106}, {101, 102, 103}, {111, 100, 110}};

// The left-hand column all shares x = 28 and width 240, ending at 268, before the keypad backing
// starts at 286.
constexpr QRect kInstructionRect(28, 92, 240, 66);
constexpr QRect kNumberCaptionRect(28, 174, 240, 20);
constexpr QRect kNumberFrame(28, 198, 240, 62);
constexpr QRect kNumberHintRect(28, 266, 240, 20);
constexpr QRect kDoneFace(28, 337, 114, 61);
constexpr QRect kCloseFace(154, 337, 114, 61);

const QColor kNavy(0x1d, 0x29, 0x40);
const QColor kBlue(0x3d, 0x6b, 0xb3);
const QColor kRed(0x9b, 0x35, 0x35);
const QColor kPanel(0xf3, 0xf5, 0xf9);

// Finds the key's row and column in kKeypadRows and places it by pitch. For example, 105 sits in
// row 1, column 1, so its square is at (296 + 79, 92 + 79) = (375, 171), 69 wide. A number not in
// the table gives an empty rectangle.
QRect keyRect(int pictureNumber) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            if (kKeypadRows[row][column] == pictureNumber)
                return QRect(kKeypadOrigin + QPoint(column * kKeyPitch, row * kKeyPitch),
                             QSize(kKeySize, kKeySize));
    return {};
}

// 110 shows an arrow and 111 shows Clear. Any other number shows itself less 100, so 107 shows 7.
QString keyCaption(int pictureNumber) {
    if (pictureNumber == kBsPicture)
        return QStringLiteral("←");
    if (pictureNumber == kClearPicture)
        return QStringLiteral("Clear");
    return QString::number(pictureNumber - 100);
}

// Sets the size in pixels rather than points, so caption sizes match the pixel rectangles they are
// drawn in.
QFont pixelFont(const QFont& base, int pixels, bool bold) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// One key face in its 69 × 69 square: raised on the backdrop, sunk and lit when pressed.
void drawKey(QPainter& painter, const QRectF& square, int pictureNumber, bool pressed) {
    const bool functionKey = pictureNumber >= kBsPicture;
    // The face is inset a pixel so the 1.2-pixel outline, drawn centred on the face's edge, stays
    // inside the square and is not clipped in the 69 × 69 picture.
    const QRectF face = square.adjusted(1, 1, -1, -1);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    if (pressed) {
        fill.setColorAt(0, QColor(0x2f, 0x57, 0x96));
        fill.setColorAt(1, kBlue);
    } else if (functionKey) {
        fill.setColorAt(0, QColor(0xe9, 0xed, 0xf4));
        fill.setColorAt(1, QColor(0xd3, 0xdb, 0xe8));
    } else {
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor(0xea, 0xee, 0xf5));
    }
    painter.setPen(QPen(pressed ? QColor(0x24, 0x44, 0x78) : QColor(0xb4, 0xbf, 0xd3), 1.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 8, 8);
    painter.setPen(pressed ? Qt::white : kNavy);
    // Clear is drawn at 17 pixels because its five letters at 28 would overrun a 67-pixel face;
    // digits and the arrow use 28.
    painter.setFont(pixelFont(QFont(), pictureNumber == kClearPicture ? 17 : 28, true));
    // A pressed key's caption sits a pixel lower, as if pushed in.
    painter.drawText(face.translated(0, pressed ? 1 : 0), Qt::AlignCenter, keyCaption(pictureNumber));
}

// Draws the 완료 or 닫기 face with no outline: a gradient from the colour lightened by 15 percent at
// the top down to the colour itself, with a white 20-pixel caption.
void drawButtonFace(QPainter& painter, const QRect& face, const QColor& colour, const QString& caption) {
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, colour.lighter(115));
    fill.setColorAt(1, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(face), 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(pixelFont(QFont(), 20, true));
    painter.drawText(face, Qt::AlignCenter, caption);
}

}  // namespace

QByteArray BuildBellCommand(const QString& pagerNumber) {
    // The number conversion would take "-5" or "1e3" and send the charger a number nobody typed.
    const QString digits = TrimSpaces(pagerNumber);
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Spaces around the number are trimmed first, so they pass; every remaining character must
    // then be an ASCII digit. Error number 5 goes with the invalid-call-or-argument message.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        throw platform::RuntimeError(QStringLiteral("프로시저 호출 또는 인수가 잘못되었습니다."), 5);
    // The digits are zero-filled to three and left(3) cuts anything longer, so "7" gives "007" and
    // "1234" gives "123". Only ASCII digits remain, so CP949 makes exactly three bytes.
    const QString formatted = FormatDigits(digits, 3);
    QByteArray command;
    // For pager 7 the frame is the nine bytes 01, '0', '0', '0', '7', '0', '0', 03, 04.
    command += '\x01';
    command += '0';
    command += platform::text::toCp949(QStringView(formatted).left(3));
    command += "00";
    command += '\x03';
    command += '\x04';
    return command;
}

int BellPortNumber(const QString& portText) {
    // mid(3) drops the first three characters whatever they are, so "COM3" gives 3 and "COM12"
    // gives 12.
    return ToInteger(portText.mid(3));
}

QPixmap PressedKeyPicture(int pictureNumber) {
    QPixmap picture(kKeySize, kKeySize);
    // The transparent fill leaves the corners outside the rounded face clear, so only the face
    // itself is opaque.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawKey(painter, QRectF(0, 0, kKeySize, kKeySize), pictureNumber, true);
    return picture;
}

FrmPOS_진동벨세팅::FrmPOS_진동벨세팅(const QString& bellPortText, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      bellPortText_(bellPortText),
      진동벨번호_(new QLineEdit(this)),
      BS_(new ImageButton(this)),
      Clear_(new ImageButton(this)),
      버튼완료_(new ImageButton(this)),
      버튼닫기_(new ImageButton(this)),
      진동벨포트_(new platform::serial::CommPort(this)) {
    setObjectName(QStringLiteral("FrmPOS_진동벨세팅"));
    setWindowTitle(QStringLiteral("BreludPOS_식음 진동벨번호입력"));
    setModal(true);
    setFixedSize(kFormSize);

    진동벨번호_->setObjectName(QStringLiteral("진동벨번호"));
    // The box has no frame of its own because paintEvent draws the blue rounded frame at
    // kNumberFrame. The box sits 10 pixels in from each side and 7 from top and bottom, at (38,
    // 205), 220 × 48.
    진동벨번호_->setFrame(false);
    진동벨번호_->setAlignment(Qt::AlignCenter);
    진동벨번호_->setFont(pixelFont(font(), 30, true));
    진동벨번호_->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #1d2940; }"));
    진동벨번호_->setGeometry(kNumberFrame.adjusted(10, 7, -10, -7));
    // The keys type nowhere until this box has gained focus and the filter has recorded it in
    // KeypadTarget.
    진동벨번호_->installEventFilter(this);

    // Number_ is filled in digit order, so a key's index in it equals its digit; showPressed and
    // Number_MouseUp both rely on that.
    for (int digit = 0; digit <= 9; ++digit) {
        auto* key = new ImageButton(this);
        key->setObjectName(QStringLiteral("Number(%1)").arg(digit));
        key->setGeometry(keyRect(100 + digit));
        connect(key, &ImageButton::clicked, this, [this, digit] { Number_MouseUp(digit); });
        Number_.append(key);
    }
    BS_->setObjectName(QStringLiteral("BS"));
    BS_->setGeometry(keyRect(kBsPicture));
    connect(BS_, &ImageButton::clicked, this, [this] { BS_MouseUp(); });
    Clear_->setObjectName(QStringLiteral("Clear"));
    Clear_->setGeometry(keyRect(kClearPicture));
    connect(Clear_, &ImageButton::clicked, this, [this] { Clear_MouseUp(); });

    버튼완료_->setObjectName(QStringLiteral("버튼완료"));
    버튼완료_->setGeometry(kDoneFace);
    connect(버튼완료_, &ImageButton::clicked, this, [this] { 버튼완료_Click(); });
    버튼닫기_->setObjectName(QStringLiteral("버튼닫기"));
    버튼닫기_->setGeometry(kCloseFace);
    connect(버튼닫기_, &ImageButton::clicked, this, [this] { 버튼닫기_Click(); });

    진동벨포트_->setObjectName(QStringLiteral("진동벨포트"));

    진동벨번호_->setFocus();
    PlaceForm(this, QString(), QString());
}

FrmPOS_진동벨세팅::~FrmPOS_진동벨세팅() = default;

void FrmPOS_진동벨세팅::showPressed(ImageButton* key) {
    // Every key's picture is cleared first, so at most one key looks pressed at a time.
    for (ImageButton* each : Number_)
        each->setPixmap(QPixmap());
    BS_->setPixmap(QPixmap());
    Clear_->setPixmap(QPixmap());
    // BS and Clear are recognised by identity; a digit key's picture number is 100 plus its index
    // in Number_.
    const int pictureNumber = key == BS_      ? kBsPicture
                              : key == Clear_ ? kClearPicture
                                              : 100 + int(Number_.indexOf(key));
    key->setPixmap(PressedKeyPicture(pictureNumber));
}

// A null KeypadTarget (the box has not had the focus since a message closed) ends a key silently.
void FrmPOS_진동벨세팅::Number_MouseUp(int index) {
    // The pressed look is shown before the target check, so the key lights even when it types
    // nothing. Nothing limits the length here; BuildBellCommand keeps only three digits.
    showPressed(Number_.at(index));
    QLineEdit* target = KeypadTarget;
    if (!target)
        return;
    target->setText(target->text() + QString::number(index));
    target->setFocus();
    target->setCursorPosition(int(target->text().size()));
}

void FrmPOS_진동벨세팅::BS_MouseUp() {
    QLineEdit* target = KeypadTarget;
    // BS returns before showPressed, so unlike the other keys it does not light on an empty box or
    // with no target.
    if (!target || target->text().isEmpty())
        return;
    showPressed(BS_);
    // chopped(1) removes the last character wherever the cursor is.
    target->setText(target->text().chopped(1));
    target->setCursorPosition(int(target->text().size()));
    target->setFocus();
}

void FrmPOS_진동벨세팅::Clear_MouseUp() {
    showPressed(Clear_);
    QLineEdit* target = KeypadTarget;
    if (!target)
        return;
    target->clear();
    target->setFocus();
    target->setCursorPosition(0);
}

void FrmPOS_진동벨세팅::버튼완료_Click() {
    // On a failure the box keeps its text and an opened port stays open until the next send or the close.
    Trap([&] {
        // The port is closed first in case a failed send left it open, so the number and settings
        // are set on a closed port.
        if (진동벨포트_->portOpen())
            진동벨포트_->setPortOpen(false);
        진동벨포트_->setCommPort(BellPortNumber(bellPortText_));
        // 9600 baud, no parity, 8 data bits, 1 stop bit.
        진동벨포트_->setSettings(QStringLiteral("9600,n,8,1"));
        진동벨포트_->setPortOpen(true);
        // BuildBellCommand runs only here, after the open, so an invalid number fails at this
        // step.
        진동벨포트_->output(BuildBellCommand(진동벨번호_->text()));
        진동벨포트_->setPortOpen(false);
        진동벨번호_->clear();
    });
}

void FrmPOS_진동벨세팅::버튼닫기_Click() {
    done(QDialog::Rejected);
}

void FrmPOS_진동벨세팅::done(int result) {
    // This runs for 닫기 and for any other finish of the dialog, before the base class ends it.
    진동벨포트_->setPortOpen(false);
    QDialog::done(result);
}

bool FrmPOS_진동벨세팅::eventFilter(QObject* watched, QEvent* event) {
    // Only a focus-in on the number box matters. The event is passed on, not consumed, so the box
    // still handles its own focus.
    if (watched == 진동벨번호_ && event->type() == QEvent::FocusIn)
        KeypadTarget = 진동벨번호_;
    return QDialog::eventFilter(watched, event);
}

void FrmPOS_진동벨세팅::keyPressEvent(QKeyEvent* event) {
    // The window closes through 닫기 only; Escape does not dismiss it as it would a plain dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmPOS_진동벨세팅::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The form is painted back to front: background, title, panel, keypad backing, texts, number
    // frame, the two button faces and the keys unpressed. The pressed look comes only from the
    // buttons' pictures.
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x2b, 0x3a, 0x58));
    background.setColorAt(1, QColor(0x24, 0x31, 0x4a));
    painter.fillRect(rect(), background);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xa9, 0x00));
    painter.drawEllipse(QRectF(14, 16, 12, 12));
    painter.setPen(kPanel);
    painter.setFont(pixelFont(font(), 19, true));
    painter.drawText(QRect(36, 4, 480, 36), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("진동벨 번호 세팅"));

    painter.setPen(Qt::NoPen);
    painter.setBrush(kPanel);
    // The panel leaves a 10-pixel margin at the sides and bottom and starts under the 44-pixel
    // title strip, which gives 533 × 402 at the fixed size.
    painter.drawRoundedRect(QRectF(10, 44, width() - 20, height() - 54), 6, 6);
    painter.setBrush(QColor(0xe1, 0xe6, 0xef));
    // The backing spans three keys across and four down: 2 × 79 + 69 = 227 by 3 × 79 + 69 = 306
    // from (296, 92), grown by 10 on every side.
    const QRect keypad(kKeypadOrigin, QSize(2 * kKeyPitch + kKeySize, 3 * kKeyPitch + kKeySize));
    painter.drawRoundedRect(QRectF(keypad.adjusted(-10, -10, 10, 10)), 8, 8);

    painter.setPen(kNavy);
    painter.setFont(pixelFont(font(), 15, false));
    painter.drawText(
        kInstructionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        QStringLiteral("진동벨을 충전기에 하나씩 올려 놓고\n사용할 번호를 입력한 뒤\n완료를 누르세요."));
    painter.setPen(QColor(0x4b, 0x5b, 0x7a));
    painter.setFont(pixelFont(font(), 14, true));
    painter.drawText(kNumberCaptionRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("진동벨 번호"));

    painter.setPen(QPen(kBlue, 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(kNumberFrame).adjusted(1, 1, -1, -1), 6, 6);
    painter.setPen(QColor(0x6b, 0x78, 0x92));
    painter.setFont(pixelFont(font(), 13, false));
    painter.drawText(kNumberHintRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("번호는 세 자리로 보냅니다. 예) 7 → 007"));

    drawButtonFace(painter, kDoneFace, kBlue, QStringLiteral("완 료"));
    drawButtonFace(painter, kCloseFace, kRed, QStringLiteral("닫 기"));

    for (const auto& row : kKeypadRows)
        for (int pictureNumber : row)
            drawKey(painter, QRectF(keyRect(pictureNumber)), pictureNumber, false);
}
