/*
 * Compares a reference Jet file with the store database and lets the user apply, script or clean
 * up the differences. The constructor builds the layout, wires the five buttons and ends with
 * Form_Load, which fills in the file paths and passwords and lists the reference's tables. 비교
 * fills a Catalogue from the reference and strikes out what the store already has; the remaining
 * differences go into the grid. 수정 and 스크립트 read that grid back through gridRows, so the grid is
 * their only input. A Command guard sets the shared busy_ flag, and every handler, reject and
 * closeEvent check it, because the commands process events while they run.
 */
#include "dbtools/db_object_window.h"

#include "common/image_button.h"
#include "common/message_form.h"
#include "common/placement.h"
#include "common/trap.h"
#include "dbtools/apply.h"
#include "dbtools/compare.h"
#include "dbtools/fill_nulls.h"
#include "dbtools/script_window.h"
#include "dbtools/window_style.h"
#include "platform/db/connection.h"
#include "platform/db/jet_structure.h"
#include "platform/db/mdb_file.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QStyleOption>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

using platform::RuntimeError;
using platform::ui::MessageAnswer;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;
using namespace dbtools_style;

namespace {

// Selected after the list is filled; the editable combo shows it even when the reference has no
// such table.
const QString kDefaultTable = QStringLiteral("상품코드");

constexpr QSize kFormSize(720, 540);
// Lower bound only: the constructor raises it to the font's height plus 2.
constexpr int kGridRowHeight = 14;
// ShowCatalogue paints rows of colour 255 in this colour, and gridRows maps exactly this colour
// back to 255. Both sides must use the same value or the 신규 marking is lost between comparing and
// applying.
const QColor kRed(255, 0, 0);

const char* const kFieldStyle =
    "QLabel { color: #1d2940; background: white; border: 1px solid #b4bfd3; border-radius: 3px; "
    "padding: 0 6px; }";
const char* const kPanelStyle =
    "QLabel { color: #1d2940; background: #e1e6ef; border: 1px solid #b4bfd3; border-radius: 3px; "
    "padding: 0 6px; }";
const char* const kSectionStyle = "QLabel { color: #1d2940; font-weight: bold; }";
const char* const kCaptionStyle = "QLabel { color: #4b5b7a; font-weight: bold; }";

// Narrower than the shared default, so that the script button fits beside the apply.
constexpr int kButtonWidth = 84;

// The label belongs to parent; the name and style sheet are set so each label can be styled and
// found by its name.
QLabel* fixedLabel(const QString& name, const QString& caption, const char* style, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setStyleSheet(QString::fromUtf8(style));
    return label;
}

// The file name is joined to the program folder and turned into native separators, e.g. "a.mdb" in
// folder "C:/p" gives "C:\p\a.mdb" on Windows.
QString nativePath(const QString& fileName) {
    return QDir::toNativeSeparators(QDir(platform::ui::programFolder()).filePath(fileName));
}

// Jet files are opened by folder and file name; a caption holds both as one native path.
void openByPath(platform::db::JetDatabase& database, const QString& nativeFullPath) {
    // QFileInfo needs forward slashes to split the path; the folder is handed back in native form.
    const QFileInfo file(QDir::fromNativeSeparators(nativeFullPath));
    database.open(QDir::toNativeSeparators(file.absolutePath()), file.fileName());
}

// The wait cursor for the length of a command, also when it ends by an error.
class BusyCursor {
public:
    // Qt override cursors stack, so active_ makes restore idempotent: an early restore followed by
    // the destructor pops only this one override.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void restore() {
        if (active_)
            QApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

// A cell that was never set reads as an empty string.
QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

// Without a list or an existing file, nothing changes. Otherwise the list is cleared first, so an
// error trapped below leaves it empty or partly filled.
void FillTableList(const QString& path, QComboBox* list) {
    if (!list || !QFileInfo::exists(QDir::fromNativeSeparators(path)))
        return;
    list->clear();
    Trap([&] {
        // A head office's reference file may be a real Jet file, read as it was shipped.
        const QString local = QDir::fromNativeSeparators(path);
        if (platform::db::IsRealJetFile(local)) {
            const platform::db::RealJetFile file(local);
            for (const platform::db::RealJetTable& table : file.tables())
                list->addItem(table.name);
        } else {
            platform::db::Connection connection;
            connection.open(JetFileConnectionString(path));
            const platform::db::Recordset tables = connection.tables();
            for (int row = 0; row < tables.rowCount(); ++row)
                if (tables.at(row, QStringLiteral("TABLE_TYPE")).toString() == QLatin1String("TABLE"))
                    list->addItem(tables.at(row, QStringLiteral("TABLE_NAME")).toString());
        }
        // findText gives -1 when the table is absent, and index -1 leaves no item selected.
        const int index = list->findText(kDefaultTable);
        list->setCurrentIndex(index);
        if (list->isEditable())
            list->setEditText(kDefaultTable);
    });
}

// Every widget is parented to the dialog. The grid starts with 0 rows and 7 columns, in the cell
// order of GridRow.
FrmPOS_DB객체::FrmPOS_DB객체(QWidget* settingsWindow, DbObjectContext context)
    : QDialog(settingsWindow),
      settingsWindow_(settingsWindow),
      context_(std::move(context)),
      원본파일_(new ElidedLabel(this)),
      타겟파일_(new ElidedLabel(this)),
      원본비번_(new QLineEdit(this)),
      타겟비번_(new QLineEdit(this)),
      쉬트테이블_(new QTableWidget(0, 7, this)),
      판넬_(new QLabel(this)),
      업무구분_(new QComboBox(this)),
      버튼비교_(
          commandButton(QStringLiteral("버튼비교"), QStringLiteral("비 교"), kBlue, this, kButtonWidth)),
      버튼수정_(
          commandButton(QStringLiteral("버튼수정"), QStringLiteral("수 정"), kBlue, this, kButtonWidth)),
      버튼스크립트_(
          commandButton(QStringLiteral("버튼스크립트"), QStringLiteral("스크립트 보기"), kBlue, this, 104)),
      버튼널문자제거_(commandButton(QStringLiteral("버튼널문자제거"), QStringLiteral("제 거"), kBlue, this,
                                    kButtonWidth)),
      버튼닫기_(
          commandButton(QStringLiteral("버튼닫기"), QStringLiteral("닫 기"), kDarkRed, this, kButtonWidth)) {
    setObjectName(QStringLiteral("FrmPOS_DB객체"));
    setWindowTitle(QStringLiteral("BreludPOS_CS  DB 객체 비교 유틸리티"));
    setModal(true);
    // The settings screen's look: no title bar, its name painted on the ground, dragged by its surface.
    setWindowFlag(Qt::FramelessWindowHint);
    setFont(window_look::WindowFont());
    window_look::SurfaceDrag::install(this);

    auto* label1 =
        fixedLabel(QStringLiteral("Label1"), QStringLiteral("데이타 베이스 비교"), kSectionStyle, this);
    auto* label0 = fixedLabel(QStringLiteral("Label(0)"), QStringLiteral("널 문자제거"), kSectionStyle, this);
    auto* referenceCaption =
        fixedLabel(QStringLiteral("Label(1)"), QStringLiteral("최신 DB"), kCaptionStyle, this);
    auto* targetCaption =
        fixedLabel(QStringLiteral("Label(2)"), QStringLiteral("현재 사용 중인 DB"), kCaptionStyle, this);

    // The tooltips hold the bare file names, which applyFiles reads back, while the captions hold
    // the full native paths.
    const struct {
        QLabel* label;
        const char* name;
        const QString& tip;
    } files[] = {{원본파일_, "원본파일", kReferenceFile}, {타겟파일_, "타겟파일", kWorkingFile}};
    for (const auto& file : files) {
        file.label->setObjectName(QString::fromUtf8(file.name));
        file.label->setToolTip(file.tip);
        file.label->setStyleSheet(QString::fromUtf8(kFieldStyle));
        file.label->setFixedHeight(26);
        // The path is elided on screen instead of widening the window.
        file.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    for (auto [box, name] : {std::pair{원본비번_, "원본비번"}, std::pair{타겟비번_, "타겟비번"}}) {
        box->setObjectName(QString::fromUtf8(name));
        box->setToolTip(QStringLiteral("비밀번호"));
        box->setFixedSize(90, 26);
    }

    쉬트테이블_->setObjectName(QStringLiteral("쉬트테이블"));
    쉬트테이블_->setHorizontalHeaderLabels(
        {QStringLiteral("테이블명"), QStringLiteral("필드명"), QStringLiteral("타입"), QStringLiteral("길이"),
         QStringLiteral("널허용"), QStringLiteral("구분"), QStringLiteral("테이블유무")});
    쉬트테이블_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    쉬트테이블_->setSelectionBehavior(QAbstractItemView::SelectRows);
    쉬트테이블_->setSelectionMode(QAbstractItemView::SingleSelection);
    쉬트테이블_->setWordWrap(false);
    쉬트테이블_->verticalHeader()->hide();
    // 14 px rows, unless the Korean face needs more to show its full height.
    const int rowHeight = qMax(kGridRowHeight, 쉬트테이블_->fontMetrics().height() + 2);
    쉬트테이블_->verticalHeader()->setMinimumSectionSize(rowHeight);
    쉬트테이블_->verticalHeader()->setDefaultSectionSize(rowHeight);
    쉬트테이블_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Widths for the first six columns only; the seventh, 테이블유무, stretches to the grid's edge.
    const int widths[] = {130, 150, 90, 56, 74, 56};
    for (int column = 0; column < 6; ++column)
        쉬트테이블_->setColumnWidth(column, widths[column]);
    쉬트테이블_->horizontalHeader()->setStretchLastSection(true);
    쉬트테이블_->horizontalHeader()->setSectionsMovable(false);
    쉬트테이블_->horizontalHeader()->setHighlightSections(false);

    판넬_->setObjectName(QStringLiteral("판넬"));
    판넬_->setStyleSheet(QString::fromUtf8(kPanelStyle));
    판넬_->setFixedHeight(24);
    판넬_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    업무구분_->setObjectName(QStringLiteral("업무구분"));
    // Editable so that it reads 상품코드 even for a reference without that table; the clean-up walks
    // the list, so nothing typed could matter, and nothing can be typed.
    업무구분_->setEditable(true);
    업무구분_->lineEdit()->setReadOnly(true);
    업무구분_->setFixedSize(150, 34);
    업무구분_->setMaxVisibleItems(15);

    auto* fileRows = new QGridLayout;
    fileRows->setHorizontalSpacing(10);
    fileRows->setVerticalSpacing(6);
    fileRows->addWidget(referenceCaption, 0, 0);
    fileRows->addWidget(원본파일_, 0, 1);
    fileRows->addWidget(원본비번_, 0, 2);
    fileRows->addWidget(targetCaption, 1, 0);
    fileRows->addWidget(타겟파일_, 1, 1);
    fileRows->addWidget(타겟비번_, 1, 2);
    fileRows->setColumnStretch(1, 1);

    auto* compareGroup = new QGridLayout;
    compareGroup->setSpacing(6);
    compareGroup->addWidget(label1, 0, 0, 1, 3);
    compareGroup->addWidget(버튼비교_, 1, 0);
    compareGroup->addWidget(버튼수정_, 1, 1);
    compareGroup->addWidget(버튼스크립트_, 1, 2);

    auto* cleanUpGroup = new QGridLayout;
    cleanUpGroup->setSpacing(6);
    cleanUpGroup->addWidget(label0, 0, 0, 1, 2);
    cleanUpGroup->addWidget(업무구분_, 1, 0);
    cleanUpGroup->addWidget(버튼널문자제거_, 1, 1);

    auto* commands = new QHBoxLayout;
    commands->setSpacing(16);
    commands->addLayout(compareGroup);
    commands->addLayout(cleanUpGroup);
    commands->addStretch(1);
    commands->addWidget(버튼닫기_, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    // The top margin clears the title band that paintEvent draws.
    layout->setContentsMargins(24, window_look::kTitleHeight + 16, 24, 22);
    layout->setSpacing(10);
    layout->addLayout(fileRows);
    layout->addWidget(쉬트테이블_, 1);
    layout->addWidget(판넬_);
    layout->addLayout(commands);

    setTabOrder(원본비번_, 타겟비번_);
    setTabOrder(타겟비번_, 쉬트테이블_);
    setTabOrder(쉬트테이블_, 업무구분_);

    // Each button calls its handler through a lambda. The handlers check busy_ themselves, because
    // a disabled button is not the only way in while a command runs.
    connect(버튼비교_, &ImageButton::clicked, this, [this] { 버튼비교_Click(); });
    connect(버튼수정_, &ImageButton::clicked, this, [this] { 버튼수정_Click(); });
    connect(버튼스크립트_, &ImageButton::clicked, this, [this] { 버튼스크립트_Click(); });
    connect(버튼널문자제거_, &ImageButton::clicked, this, [this] { 버튼널문자제거_Click(); });
    connect(버튼닫기_, &ImageButton::clicked, this, [this] { 버튼닫기_Click(); });

    setMinimumSize(kFormSize);
    resize(kFormSize);
    // Called last, so the paths and table list are in place before the dialog is shown.
    Form_Load();
}

void FrmPOS_DB객체::Form_Load() {
    // FillTableList stays outside this trap since it traps its own errors; it is given the native
    // path from the caption.
    Trap([&] {
        CenterOver(settingsWindow_, this);
        원본파일_->setText(nativePath(kReferenceFile));
        타겟파일_->setText(nativePath(kWorkingFile));
        원본비번_->setText(kJetPassword);
        타겟비번_->setText(kJetPassword);
    });
    FillTableList(원본파일_->text(), 업무구분_);
}

// The length of one command: the form is busy and its buttons take no click.
class FrmPOS_DB객체::Command {
public:
    // For the guard's lifetime busy_ is true and all five buttons are disabled. The destructor
    // undoes both on every exit, including early returns and exceptions.
    explicit Command(FrmPOS_DB객체& form) : form_(form) { set(true); }
    ~Command() { set(false); }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

private:
    void set(bool busy) {
        form_.busy_ = busy;
        for (ImageButton* button :
             {form_.버튼비교_, form_.버튼수정_, form_.버튼스크립트_, form_.버튼널문자제거_, form_.버튼닫기_})
            button->setEnabled(!busy);
    }
    FrmPOS_DB객체& form_;
};

// Each call creates a new timer, shared by the copies of the returned function. The text is set on
// every call, but a repaint is forced at most once per 50 ms. E.g. 2 s of progress over 1000
// columns paints about 40 times.
Progress FrmPOS_DB객체::panelProgress() {
    auto sincePaint = std::make_shared<QElapsedTimer>();
    sincePaint->start();
    return [this, sincePaint](const QString& text) {
        판넬_->setText(text);
        // Painting each of thousands of columns took longer than comparing them.
        if (sincePaint->elapsed() >= 50) {
            판넬_->repaint();
            sincePaint->restart();
        }
    };
}

// The grid is emptied before any check, so every early return leaves an empty grid rather than a
// stale list.
void FrmPOS_DB객체::버튼비교_Click() {
    if (busy_)
        return;
    const Command command(*this);
    쉬트테이블_->setRowCount(0);
    if (타겟파일_->text().isEmpty() || 원본파일_->text().isEmpty())
        return;
    // Without a dbKind callback the kind is Other. Neither compare branch then runs, and the grid
    // shows the whole scan marked 신규 and 없음.
    const DatabaseKind kind = context_.dbKind ? context_.dbKind() : DatabaseKind::Other;
    platform::db::Connection* store = nullptr;
    // Without the server every reference column would look missing: better no list than a wrong one.
    if (kind == DatabaseKind::SqlServer && !(store = openStore()))
        return;
    BusyCursor busy;
    Catalogue catalogue;
    platform::db::JetDatabase reference;
    platform::db::JetDatabase target;
    // Runs on every exit after this point, also after the catch below. It closes the target, then
    // the reference, then the catalogue, whose close writes pending rows and shows its own
    // failure.
    const auto closeAll = qScopeGuard([&] {
        target.close();
        reference.close();
        catalogue.close();
        판넬_->clear();
    });
    try {
        // The catalogue is cleared only after all three files have opened; if an open fails, the
        // previous run's rows stay in the file.
        catalogue.open(QDir(platform::ui::programFolder()).filePath(kCatalogueFile));
        openByPath(reference, 원본파일_->text());
        openByPath(target, 타겟파일_->text());
        catalogue.clear();
        ScanReference(catalogue, reference);

        // One progress function serves both steps, so the 50 ms repaint limit spans them.
        const Progress progress = panelProgress();
        if (kind == DatabaseKind::Access) {
            CompareJet(catalogue, target, progress);
            MarkTablesJet(catalogue, target, progress);
        } else if (kind == DatabaseKind::SqlServer) {
            CompareSqlServer(catalogue, *store, progress);
            MarkTablesSqlServer(catalogue, *store, progress);
        }
        // rows() writes pending changes first and may throw a RuntimeError, which is caught below.
        ShowCatalogue(catalogue);
    } catch (const RuntimeError& error) {
        // The files close and the panel clears only after the message, so the cursor is restored here.
        busy.restore();
        ReportError(error, QStringLiteral("버튼비교_Click"));
    }
}

// Setting the count to 0 first drops the old items. Each cell can be selected but not edited, and
// the whole row gets the colour of its GridRow.
void FrmPOS_DB객체::ShowCatalogue(Catalogue& catalogue) {
    const QList<GridRow> rows = GridRowsOf(catalogue.rows());
    쉬트테이블_->setRowCount(0);
    쉬트테이블_->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const GridRow& line = rows.at(row);
        const QString cells[] = {line.테이블명, line.필드명, line.타입,      line.길이,
                                 line.널허용,   line.구분,   line.테이블유무};
        const QColor colour = line.colour == 255 ? kRed : QColor(Qt::black);
        for (int column = 0; column < 7; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setForeground(colour);
            쉬트테이블_->setItem(row, column, item);
        }
    }
}

// Reads the grid back as text, the inverse of ShowCatalogue. The colour is taken from the first
// cell only: red gives 255, anything else 0.
QList<GridRow> FrmPOS_DB객체::gridRows() const {
    QList<GridRow> rows;
    for (int row = 0; row < 쉬트테이블_->rowCount(); ++row) {
        GridRow line;
        line.테이블명 = cellText(쉬트테이블_, row, 0);
        line.필드명 = cellText(쉬트테이블_, row, 1);
        line.타입 = cellText(쉬트테이블_, row, 2);
        line.길이 = cellText(쉬트테이블_, row, 3);
        line.널허용 = cellText(쉬트테이블_, row, 4);
        line.구분 = cellText(쉬트테이블_, row, 5);
        line.테이블유무 = cellText(쉬트테이블_, row, 6);
        const QTableWidgetItem* first = 쉬트테이블_->item(row, 0);
        line.colour = first && first->foreground().color() == kRed ? 255 : 0;
        rows.append(line);
    }
    return rows;
}

// Returns the shared connection only when the callback exists and the connection is open;
// otherwise the message is shown and null is returned.
platform::db::Connection* FrmPOS_DB객체::openStore() {
    platform::db::Connection* store = context_.store ? context_.store() : nullptr;
    if (store && store->isOpen())
        return store;
    ShowMessage(QStringLiteral("\r\n점서버 DB에 연결되어 있지 않습니다."));
    return nullptr;
}

// Other means the configured store kind does not match this program, so 수정 and 스크립트 refuse it; 비교
// does not call this.
bool FrmPOS_DB객체::applicableKind(DatabaseKind kind) {
    if (kind != DatabaseKind::Other)
        return true;
    platform::ui::messageBox(
        this, MessageIcon::Information, MessageButtons::Ok, QStringLiteral("MESSAGE"),
        QStringLiteral("환경설정의 점서버 DB종류와 프로그램버젼(ACCESS,SQL)이 다릅니다."));
    return false;
}

// File names come from the tooltips and passwords from the boxes as typed, in the order ApplyFiles
// expects.
ApplyFiles FrmPOS_DB객체::applyFiles() const {
    return {platform::ui::programFolder(), 원본파일_->toolTip(), 원본비번_->text(), 타겟파일_->toolTip(),
            타겟비번_->text()};
}

// The kind is checked before the store is opened, so Other never reaches openStore.
void FrmPOS_DB객체::버튼수정_Click() {
    if (busy_)
        return;
    const Command command(*this);
    const DatabaseKind kind = context_.dbKind ? context_.dbKind() : DatabaseKind::Other;
    if (!applicableKind(kind))
        return;
    // The file database is changed in the target file itself, the one compared and backed up.
    platform::db::Connection* store = nullptr;
    if (kind == DatabaseKind::SqlServer && !(store = openStore()))
        return;
    Trap([&] {
        // Inside the trap, so the cursor is back before an error is shown.
        BusyCursor busy;
        // Only Access or SqlServer get this far, so the else branch is SqlServer with an open
        // store.
        if (kind == DatabaseKind::Access)
            ApplyJet(gridRows(), applyFiles(), panelProgress());
        else
            ApplySqlServer(gridRows(), *store, applyFiles(), panelProgress());
    });
}

void FrmPOS_DB객체::버튼스크립트_Click() {
    if (busy_)
        return;
    const Command command(*this);
    const DatabaseKind kind = context_.dbKind ? context_.dbKind() : DatabaseKind::Other;
    if (!applicableKind(kind))
        return;
    // Taken once, so the script's contents and its file name carry the same time.
    const QDateTime when = platform::ui::now();
    const ApplyFiles files = applyFiles();
    QString script;
    // Trap returns false after an error, which it has already shown; then no preview opens.
    const bool planned = Trap([&] {
        BusyCursor busy;
        const QList<GridRow> grid = gridRows();
        script = ApplyScript(kind == DatabaseKind::Access ? PlanJet(grid, files) : PlanSqlServer(grid, files),
                             files, when);
    });
    if (!planned)
        return;
    FrmPOS_스크립트보기 preview(
        this, script,
        QDir(platform::ui::programFolder())
            .filePath(QStringLiteral("%1_수정스크립트_%2.sql")
                          .arg(kStoreDatabaseName, when.toString(QStringLiteral("yyyyMMdd-HHmmss")))));
    platform::ui::showModal(preview);
}

// Asks first, and needs the open store connection whatever the kind.
void FrmPOS_DB객체::버튼널문자제거_Click() {
    if (busy_)
        return;
    const Command command(*this);
    if (platform::ui::messageBox(this, MessageIcon::Question, MessageButtons::YesNo,
                                 QStringLiteral("MESSAGE"),
                                 QStringLiteral("작업을 할 까요?")) != MessageAnswer::Yes)
        return;
    platform::db::Connection* store = openStore();
    if (!store)
        return;
    Trap([&] {
        BusyCursor busy;
        // Each table is selected and events are processed, so the combo shows the table being
        // cleaned; tables IsUntouchedByCleanUp names are skipped.
        for (int index = 0; index < 업무구분_->count(); ++index) {
            업무구분_->setCurrentIndex(index);
            QCoreApplication::processEvents();
            const QString table = 업무구분_->itemText(index);
            if (!IsUntouchedByCleanUp(table))
                FillNullColumns(*store, table);
        }
        // The cursor is restored before the final message; if an error occurs, BusyCursor is
        // destroyed as the lambda unwinds, before Trap shows the message.
        busy.restore();
        platform::ui::messageBox(this, MessageIcon::Information, MessageButtons::Ok,
                                 QStringLiteral("MESSAGE"), QStringLiteral("작업 종료."));
    });
}

// Closes with Accepted, but only when no command is running.
void FrmPOS_DB객체::버튼닫기_Click() {
    if (busy_)
        return;
    done(QDialog::Accepted);
}

// Esc is ignored while a command runs, just as closeEvent ignores the window being closed.
void FrmPOS_DB객체::reject() {
    if (!busy_)
        QDialog::reject();
}

void FrmPOS_DB객체::closeEvent(QCloseEvent* event) {
    if (busy_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// The dialog has no title bar, so the title is painted on the ground, and a panel inset 12 px from
// the sides is drawn below the title band.
void FrmPOS_DB객체::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    window_look::PaintGround(painter, *this, windowTitle());
    window_look::PaintPanel(painter, QRectF(12, window_look::kTitleHeight + 4, width() - 24,
                                            height() - window_look::kTitleHeight - 16));
}
