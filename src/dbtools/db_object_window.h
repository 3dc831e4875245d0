#pragma once

#include "common/store_database.h"
#include "dbtools/apply.h"
#include "dbtools/catalogue.h"

#include <QDialog>

#include <functional>

class ImageButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace platform::db {
class Connection;
}

// What the utility takes from the settings screen that opened it.
struct DbObjectContext {
    // The kind the settings screen's 점서버DB종류 names, read at every command.
    std::function<DatabaseKind()> dbKind;
    // The shared store-server connection; may be null.
    std::function<platform::db::Connection*()> store;
};

// Fills a combo box with the table names of a Jet file, in the file's order, and sets its text to
// "상품코드". A missing file leaves the list as it is; an error is shown (CR LF and its description).
void FillTableList(const QString& path, QComboBox* list);

// The schema utility "BreludPOS_CS  DB 객체 비교 유틸리티": lists what the store database lacks against the
// reference file that ships with the program, applies it, and fills NULL cells.
class FrmPOS_DB객체 : public QDialog {
public:
    FrmPOS_DB객체(QWidget* settingsWindow, DbObjectContext context);

    void 버튼비교_Click();
    void 버튼수정_Click();
    // The statements the apply would run, in a window of their own; nothing runs.
    void 버튼스크립트_Click();
    void 버튼널문자제거_Click();
    void 버튼닫기_Click();

    // Fills the grid from the catalogue's rows.
    void ShowCatalogue(Catalogue& catalogue);
    // The grid as its cells stand, the work of the apply commands.
    QList<GridRow> gridRows() const;

    // Not while a command runs: the command would go on over a closed form.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Command;

    void Form_Load();
    // The shared store connection, or nullptr after showing why there is none.
    platform::db::Connection* openStore();
    ApplyFiles applyFiles() const;
    // The panel line of a running command, painted now and then: the work does not return to the
    // event loop, and painting every line costs more than the work.
    Progress panelProgress();
    // False (after the message) for a kind the utility cannot apply to.
    bool applicableKind(DatabaseKind kind);

    QWidget* settingsWindow_;
    DbObjectContext context_;
    QLabel* 원본파일_;
    QLabel* 타겟파일_;
    QLineEdit* 원본비번_;
    QLineEdit* 타겟비번_;
    QTableWidget* 쉬트테이블_;
    QLabel* 판넬_;
    QComboBox* 업무구분_;
    ImageButton* 버튼비교_;
    ImageButton* 버튼수정_;
    ImageButton* 버튼스크립트_;
    ImageButton* 버튼널문자제거_;
    ImageButton* 버튼닫기_;
    // One command at a time: a click that arrives while one runs (the work lets the screen repaint) is
    // not a second command inside the first.
    bool busy_ = false;
};
