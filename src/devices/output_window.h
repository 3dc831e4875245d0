#pragma once

#include "devices/test_print.h"

#include <QDialog>

// 출력 확인: what a test print or drawer kick sent and where, every byte in hexadecimal and as text,
// and the message of a failure.
class FrmPOS_출력확인 : public QDialog {
public:
    explicit FrmPOS_출력확인(const OutputReport& report, QWidget* parent = nullptr);
};
