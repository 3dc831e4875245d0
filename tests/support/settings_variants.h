#pragma once

#include "settings/controls.h"
#include "settings/settings_window.h"

#include <QLabel>

// Two states of the settings screen that differ on every page, in the options text and in the
// configuration file, for tests that must tell one stored state from the other. Both pass the save's
// checks and store the key 0001/01 on the file database.
inline void ApplySettingsVariant(FrmPOS_식음환경설정& window, int variant) {
    const bool b = variant % 2 == 1;
    const auto set = [&](const char* name, const QString& text) {
        SetControlText(window.control(QString::fromUtf8(name)), text);
    };
    set("매장코드", QStringLiteral("0001"));
    set("POSID", QStringLiteral("01"));
    set("포스타입", QStringLiteral("후불형"));
    set("밴사종류", QStringLiteral("KCP"));
    set("사업자번호", b ? QStringLiteral("2222222222") : QStringLiteral("1111111111"));
    set("단말기번호", QStringLiteral("T100"));
    set("가맹점주소", QStringLiteral("서울시 종로구"));
    set("매장전화", QStringLiteral("02-123-4567"));
    set("점서버DB종류", QStringLiteral("ACCESS"));
    set("점서버IP", QStringLiteral("127.0.0.1"));
    set("매장명", b ? QStringLiteral("가게 B") : QStringLiteral("가게 A"));
    set("하단내용", b ? QStringLiteral("또 오세요\r\nB") : QStringLiteral("감사합니다\r\nA"));
    set("상단확대", b ? QStringLiteral("0") : QStringLiteral("1"));
    set("뷔페가능시간", b ? QStringLiteral("150") : QStringLiteral("90"));
    set("체크페이코", b ? QStringLiteral("1") : QStringLiteral("0"));
    set("스템프사용량체크안함", b ? QStringLiteral("1") : QStringLiteral("0"));
    auto* face = window.control<QLabel>(QStringLiteral("상품명폰트명"));
    QFont font = face->font();
    font.setBold(b);
    face->setFont(font);
}
