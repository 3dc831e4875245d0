#pragma once

#include <QDialog>

class ImageButton;
class QLabel;
class QTimer;

// moc cannot read Korean identifiers, so windows named in Korean carry no Q_OBJECT: they connect
// signals to member functions and lambdas.
// The program's own message form: a caption-less window with the message, an OK button on its
// artwork and an optional countdown that closes it.
class FrmPOS_메세지 : public QDialog {
public:
    explicit FrmPOS_메세지(QWidget* parent = nullptr);

    void setMessage(const QString& text);
    // Starts the countdown that closes the form after the given number of seconds.
    void startCountdown(int seconds);

    // One tick of the countdown timer.
    void 타이머카운터_Timer();
    void 버튼확인_Click();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* 메세지_;
    QLabel* 카운트다운_;
    QTimer* 타이머카운터_;
    ImageButton* 버튼확인_;
};

// Shows the message form modally with the text; with seconds above 0 it closes itself after that many
// seconds. Returns when the form has closed. Never fails.
void ShowMessage(const QString& text, qint16 seconds = 0);
