#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

class ImageButton;
class QLineEdit;
namespace platform::serial {
class CommPort;
}

// The charger command that gives the pager on the charger its number: SOH, "0", three digits of the
// number, "0", "0", ETX, EOT. The number is zero-filled to three digits first and cut to its first three
// (7 sends 007, 1234 sends 123). Throws platform::RuntimeError for a number that is not digits alone
// (spaces around aside): empty, signed, with a fraction or exponent, or any other character.
QByteArray BuildBellCommand(const QString& pagerNumber);

// The port number of a port text such as "COM3": the number after its first three characters. Throws
// when that is no number.
int BellPortNumber(const QString& portText);

// The pressed look of a keypad key, by the key's picture number: 100 + digit, 110 for BS, 111 for Clear.
QPixmap PressedKeyPicture(int pictureNumber);

// The window that programs pager numbers: a keypad types into the number box, 완료 sends the number to
// the charger on the settings screen's bell port.
class FrmPOS_진동벨세팅 : public QDialog {
public:
    // bellPortText is the settings screen's port text ("COM3"); the screen waits while this window is
    // open, so the text cannot change under it.
    explicit FrmPOS_진동벨세팅(const QString& bellPortText, QWidget* parent = nullptr);
    ~FrmPOS_진동벨세팅() override;

    void Number_MouseUp(int index);
    void BS_MouseUp();
    void Clear_MouseUp();
    void 버튼완료_Click();
    void 버튼닫기_Click();

    // Closing the window releases a port a failed send left open.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showPressed(ImageButton* key);

    QString bellPortText_;
    QLineEdit* 진동벨번호_;
    QList<ImageButton*> Number_;
    ImageButton* BS_;
    ImageButton* Clear_;
    ImageButton* 버튼완료_;
    ImageButton* 버튼닫기_;
    platform::serial::CommPort* 진동벨포트_;
};
