#pragma once

#include "settings/settings_history.h"

#include <QDialog>

class FrmPOS_식음환경설정;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// The saved versions of this POS's settings: what a chosen version holds that the screen does not,
// putting it back into the screen, the screen's settings to and from a file, and a copy of them to
// another POS of the store. Nothing here saves the screen: that stays the 저장 button's work.
class FrmPOS_설정이력 : public QDialog {
public:
    explicit FrmPOS_설정이력(FrmPOS_식음환경설정* settings);

    // Shows the differences of the chosen version from the screen.
    void 목록이력_Click();
    void 버튼복원_Click();
    void 버튼내보내기_Click();
    void 버튼가져오기_Click();
    void 버튼POS복사_Click();

private:
    void fillVersions();
    void showDifferences(const SettingsRow& version);
    // The chosen version over the screen; nullopt when none is chosen.
    std::optional<SettingsRow> chosenVersion() const;
    // Shows a row in the settings screen and says what could not be shown.
    void putIntoScreen(const SettingsRow& row, const QString& done);

    FrmPOS_식음환경설정* settings_;
    QList<HistoryEntry> versions_;
    QListWidget* 목록이력_;
    QTableWidget* 표차이_;
    QLabel* 라벨상태_;
    QLineEdit* 대상POSID_;
    QPushButton* 버튼복원_;
};
