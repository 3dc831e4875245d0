#pragma once

#include "devices/test_print.h"

class FrmPOS_식음환경설정;

// The receipt printer of the settings screen's current values, each as the save would store it.
PrinterSetup PrinterSetupFromScreen(const FrmPOS_식음환경설정& settings);
// 버튼테스트인쇄 and 버튼돈통열기: send the test receipt or the drawer code and show what went where.
void 버튼테스트인쇄_Click(FrmPOS_식음환경설정* settings);
void 버튼돈통열기_Click(FrmPOS_식음환경설정* settings);
