#pragma once

#include "platform/ui/dialogs.h"
#include "settings/settings_row.h"

#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <optional>

class ImageButton;
class QComboBox;
class QFrame;
class QLabel;
struct PageDef;

// The settings window: the program's only permanent window; closing it ends the program. Its seven
// pages share one place on the window; the tabs on the right switch between them. Only the first page
// is built with the window: the others are built one at a time once the window is shown and the event
// loop is idle, or at once when anything asks for one of their controls, so that the screen opens fast
// and still every control is there for whoever looks.
class FrmPOS_식음환경설정 : public QWidget {
public:
    explicit FrmPOS_식음환경설정(QWidget* parent = nullptr);

    // The start-up: local configuration (asking for it when missing), printers, the store-server
    // connection and the settings row.
    void Form_Load();
    void FillPrinterLists();

    // A control of the screen by its object name ("매장코드", "전자저울시작코드(0)"), its page built
    // first when it is not yet; nullptr when none.
    QWidget* control(const QString& name) const;
    template <typename T>
    T* control(const QString& name) const {
        return qobject_cast<T*>(control(name));
    }
    // As control(), but a name the screen lacks is a run-time error.
    QWidget* requireControl(const QString& name) const;

    // Makes the page visible at its place and hides the other six.
    void ShowPage(QFrame* page);
    // The page before or after the one shown (Ctrl+Shift+Tab, Ctrl+Tab), its first control focused.
    void showNeighbourPage(int step);
    // The page by its object name, built first when it is not yet.
    QFrame* page(const QString& name) const;
    QFrame* currentPage() const;
    bool isBuilt(const PageDef& page) const;
    // Builds the first page not built yet; false when all were.
    bool BuildNextPage();
    // What the shown screen does while idle is done: every page built, the loaded row's history lines
    // made.
    bool idleWorkDone() const { return idleWorkDone_; }
    // A row just shown while some pages were not built: they show it when they are built.
    void holdRow(const SettingsRow& row);

    // The font dialog for one font group: the name label previews face, bold and colour, the size label
    // holds the size.
    void ChooseFont(QLabel* nameLabel, QLabel* sizeLabel);
    void ChooseBackgroundColour();
    void BuildReceiptHeader();

    // Shows this terminal's stored row; settings it cannot show keep their screen values and are named
    // in one message. Throws platform::RuntimeError when the row cannot be read at all.
    void LoadSettings();
    // The save button: checks the fields, writes 환경설정.CFG, connects to the server it names and
    // stores the screen's row in place of the row of oldKey. A failure after the file was written puts
    // the file back.
    void SaveSettings();
    void WriteSettingsRow(const SettingsKey& oldKey, const SettingsRow& row);
    // Writes 환경설정.CFG from the screen's business number, store code, POS number, server and kind.
    // Throws platform::RuntimeError when it cannot.
    void WriteLocalConfig();
    // The 85-line extended options text, built from the screen just before the row is written.
    QString ExtendedOptionsText;
    void 버튼진동벨번호세팅_Click();
    // Connects to the store server of the screen's kind and opens the schema utility over it.
    void 디비비교_Click();
    // Ends the program; with edits not saved it first asks whether to leave without them.
    void 라벨종료_Click();
    // The screen differs from what was loaded or last saved.
    bool hasUnsavedEdits() const;
    // Shows the page that holds the control and gives the control the focus.
    void focusControl(const QString& name);
    // The saved versions of the settings, export and import, copy to another POS.
    void 버튼설정이력_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTabs();
    void buildBottom();
    QFrame* buildPage(int index) const;
    void connectWindowHandlers();
    void connectPageHandlers(QFrame* page);
    void fillPrinterLists(QFrame* page) const;
    void buildPagesWhenIdle();
    void excludeEachOther(const QString& first, const QString& second);
    bool passesSaveChecks();
    // Tab runs through the built pages' controls (a hidden page is passed over), then the buttons at the
    // bottom and the page tabs.
    void chainFocus() const;
    // A button label Tab stops at and Space presses.
    void makeKeyButton(QWidget* button);
    // What the built pages show now becomes what "unsaved" is measured against.
    void recordShownState() const;
    void recordShownState(int page) const;
    // The stored-form text of a control of the screen.
    QString textOf(const char* name) const;

    // Built lazily by lookups, which stay const for their callers.
    mutable QHash<QString, QWidget*> controls_;
    mutable QList<QFrame*> pages_;              // in tab order; nullptr until built
    mutable QList<QList<QWidget*>> pageFocus_;  // each built page's controls in Tab order
    mutable std::optional<SettingsRow> heldRow_;
    // The row as Form_Load read it, so that the first save need not read it again for the history.
    std::optional<ReadRow> loadedRow_;
    bool idleWorkDone_ = false;
    mutable QList<QList<QWidget*>> pageParts_;  // each built page's named controls
    // Each of those controls as it was loaded or last saved.
    mutable QList<QStringList> shownState_;
    bool buildAfterPaint_ = false;
    // The installed printers, put into the printer lists when their page is built.
    bool printersWanted_ = false;
    mutable std::optional<QStringList> printers_;
    QLabel* 라벨버젼_;
    // The shared font and colour dialog remembers its last face, size, bold and colour.
    platform::ui::FontChoice dialogFont_{QString(), 9, false, Qt::black};
};
