#include "settings/settings_window.h"

#include "common/conversions.h"
#include "common/image_button.h"
#include "common/message_form.h"
#include "common/placement.h"
#include "common/store_database.h"
#include "common/text_functions.h"
#include "common/trap.h"
#include "common/window_look.h"
#include "dbtools/db_object_window.h"
#include "devices/serial_test_window.h"
#include "devices/vibration_bell.h"
#include "payment/van_tasks.h"
#include "platform/db/connection.h"
#include "platform/error.h"
#include "platform/ui/environment.h"
#include "settings/basic_settings_dialog.h"
#include "settings/controls.h"
#include "settings/diagnosis_window.h"
#include "settings/font_substitutes.h"
#include "settings/history_window.h"
#include "settings/local_config.h"
#include "settings/page_builder.h"
#include "settings/printer_buttons.h"
#include "settings/settings_history.h"
#include "settings/store_connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

namespace {

// 10950 x 8100 twips at 15 twips a pixel.
constexpr QSize kClientSize(730, 540);
constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) {
    return (twips * 2 + kTwipsPerPixel) / (2 * kTwipsPerPixel);
}

// Where every page is shown: left 130, top 600 twips.
const QPoint kPagePlace(px(130), px(600));

// Only the tab and button labels carry style sheets: a sheet on the whole window would make Qt restyle
// every one of the page controls, which costs the start-up a third of its time. Tab reaches them, and the
// one that has the focus says so.
const char* const kTabStyle =
    "QLabel { color: #dfe5ef; background: #34425e; border: 1px solid #4b5b7a; border-radius: 4px; }"
    "QLabel:focus { border: 2px solid #f2a900; }";
const char* const kSelectedTabStyle =
    "QLabel { color: #1d2940; background: #f3f5f9; border: 1px solid #f3f5f9; border-radius: 4px; "
    "font-weight: bold; } QLabel:focus { border: 2px solid #f2a900; }";

// The window's own buttons Tab reaches after a page, in this order.
const char* const kBottomButtons[] = {"라벨씨리얼", "라벨저장", "라벨종료"};

QPixmap databasePicture() {
    QPixmap picture(40, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xdf, 0xe5, 0xef), 1.5));
    painter.setBrush(QColor(0x3d, 0x6b, 0xb3));
    for (int layer = 2; layer >= 0; --layer) {
        const QRectF band(10, 4 + layer * 7, 20, 10);
        painter.drawRect(QRectF(10, 9 + layer * 7, 20, 5));
        painter.drawEllipse(band);
    }
    return picture;
}

QPixmap keyboardPicture() {
    QPixmap picture(40, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xdf, 0xe5, 0xef), 1.5));
    painter.setBrush(QColor(0x3d, 0x6b, 0xb3));
    painter.drawRoundedRect(QRectF(4, 7, 32, 19), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xdf, 0xe5, 0xef));
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 6; ++key)
            painter.drawRect(QRectF(7 + key * 4.7, 10 + row * 5, 3, 3));
    painter.drawRect(QRectF(11, 20, 18, 3));
    return picture;
}

// A control as a person sees it: its value, and for a label also its face, bold and colours (the font
// and colour settings live there).
QString shownStateOf(const QWidget* widget) {
    QString state = ControlText(widget);
    if (qobject_cast<const QLabel*>(widget)) {
        const QPalette& colours = widget->palette();
        const QChar separator(0x1f);
        state += separator + widget->font().family() + separator + QString::number(widget->font().bold()) +
                 separator + QString::number(colours.color(QPalette::WindowText).rgb()) + separator +
                 QString::number(colours.color(QPalette::Window).rgb());
    }
    return state;
}

// The controls of a page that a person can change: everything named there.
QList<QWidget*> namedParts(const QFrame* page) {
    QList<QWidget*> parts;
    for (QWidget* widget : page->findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            parts << widget;
    return parts;
}

}  // namespace

FrmPOS_식음환경설정::FrmPOS_식음환경설정(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), 라벨버젼_(new QLabel(this)) {
    setObjectName(QStringLiteral("FrmPOS_식음환경설정"));
    setWindowTitle(QStringLiteral("BreludPOS_식음 환경설정"));
    setFixedSize(kClientSize);
    // One Korean face for every caption, so the pages measure the same on every terminal.
    setFont(window_look::WindowFont());

    pages_.resize(qsizetype(SettingsPages().size()));
    pageFocus_.resize(pages_.size());
    pageParts_.resize(pages_.size());
    shownState_.resize(pages_.size());
    buildTabs();
    buildBottom();

    라벨버젼_->setObjectName(QStringLiteral("라벨버젼"));
    QPalette versionColours = 라벨버젼_->palette();
    versionColours.setColor(QPalette::WindowText, QColor(0xb8, 0xc2, 0xd4));
    라벨버젼_->setPalette(versionColours);
    라벨버젼_->setGeometry(px(1950), px(7680), 300, 20);

    for (QWidget* widget : findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            controls_.insert(widget->objectName(), widget);
    connectWindowHandlers();
    FieldNavigation::install(this);
    window_look::SurfaceDrag::install(this);
    for (const char* name : kBottomButtons)
        makeKeyButton(control(QString::fromUtf8(name)));
    for (const PageDef& def : SettingsPages())
        makeKeyButton(control(QString::fromUtf8(def.tabName)));
    const auto pageKey = [this](QKeySequence keys, int step) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step] { showNeighbourPage(step); });
    };
    pageKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    pageKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    pageKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    buildPage(0);
}

QFrame* FrmPOS_식음환경설정::buildPage(int index) const {
    if (pages_[index])
        return pages_[index];
    // Building is how a lookup answers for a page not built yet; the window itself changes only in
    // what it has built so far.
    auto* self = const_cast<FrmPOS_식음환경설정*>(this);
    const PageDef& def = SettingsPages()[index];
    QFrame* frame = BuildPage(def, self, &pageFocus_[index]);
    // A press on a page is not a press on the window's own surface, so it does not drag.
    frame->setAttribute(Qt::WA_NoMousePropagation);
    frame->move(kPagePlace);
    frame->hide();
    pages_[index] = frame;
    pageParts_[index] = namedParts(frame);
    for (QWidget* widget : pageParts_[index])
        controls_.insert(widget->objectName(), widget);
    self->connectPageHandlers(frame);
    for (QWidget* stop : pageFocus_[index])
        if (qobject_cast<ImageButton*>(stop))
            stop->installEventFilter(self);
    chainFocus();
    fillPrinterLists(frame);
    if (heldRow_) {
        showRowOnPage(*self, *heldRow_, def);
        if (std::all_of(pages_.cbegin(), pages_.cend(), [](const QFrame* page) { return page != nullptr; }))
            heldRow_.reset();
    }
    recordShownState(index);
    return frame;
}

bool FrmPOS_식음환경설정::isBuilt(const PageDef& page) const {
    const std::span<const PageDef> pages = SettingsPages();
    return pages_[&page - pages.data()] != nullptr;
}

bool FrmPOS_식음환경설정::BuildNextPage() {
    for (int index = 0; index < pages_.size(); ++index)
        if (!pages_[index]) {
            buildPage(index);
            return true;
        }
    return false;
}

void FrmPOS_식음환경설정::holdRow(const SettingsRow& row) {
    heldRow_ = row;
}

void FrmPOS_식음환경설정::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The other pages wait until the first has been painted: a person sees the screen first.
    buildAfterPaint_ = true;
}

void FrmPOS_식음환경설정::buildPagesWhenIdle() {
    // One step per turn of the event loop, so that a click or a key is never kept waiting long: the
    // pages, then the loaded row's lines for the history, which the first save would otherwise make.
    QTimer::singleShot(0, this, [this] {
        if (BuildNextPage()) {
            buildPagesWhenIdle();
            return;
        }
        if (loadedRow_ && loadedRow_->row && loadedRow_->versionLines.isEmpty())
            loadedRow_->versionLines = VersionOf(*loadedRow_->row).lines;
        idleWorkDone_ = true;
    });
}

void FrmPOS_식음환경설정::buildTabs() {
    for (const PageDef& def : SettingsPages()) {
        auto* tab = new ImageButton(QString::fromUtf8(def.tabCaption), this);
        tab->setObjectName(QString::fromUtf8(def.tabName));
        tab->setAlignment(Qt::AlignCenter);
        tab->setStyleSheet(QString::fromUtf8(kTabStyle));
        tab->setGeometry(px(9120), px(def.tabTopTwips), px(1665), px(375));
        const QString name = QString::fromUtf8(def.name);
        connect(tab, &ImageButton::clicked, this, [this, name] { ShowPage(page(name)); });
    }
}

void FrmPOS_식음환경설정::buildBottom() {
    const struct {
        const char* name;
        const char* caption;
        QRect place;
    } buttons[] = {
        {"라벨씨리얼", "씨리얼 포트 테스트", QRect(px(60), px(7620), px(1755), px(375))},
        {"라벨저장", "저 장", QRect(px(8580), px(7650), px(1035), px(375))},
        {"라벨종료", "종 료", QRect(px(9840), px(7650), px(1035), px(375))},
    };
    for (const auto& b : buttons) {
        auto* button = new ImageButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromUtf8(b.name));
        button->setAlignment(Qt::AlignCenter);
        button->setStyleSheet(window_look::ButtonStyle(
            QString::fromUtf8(b.name) == u"라벨종료" ? window_look::kDarkRed : window_look::kBlue));
        button->setGeometry(b.place);
    }
    auto* database = new ImageButton(this);
    database->setObjectName(QStringLiteral("디비비교"));
    database->setPixmap(databasePicture());
    database->setToolTip(QStringLiteral("DB 비교"));
    database->setGeometry(px(9180), px(4050), 40, 32);
    auto* keyboard = new ImageButton(this);
    keyboard->setObjectName(QStringLiteral("Image_가상키보드"));
    keyboard->setPixmap(keyboardPicture());
    keyboard->setToolTip(QStringLiteral("가상 키보드"));
    keyboard->setGeometry(px(9180) + 52, px(4050), 40, 32);
}

void FrmPOS_식음환경설정::connectWindowHandlers() {
    connect(control<ImageButton>(QStringLiteral("라벨종료")), &ImageButton::clicked, this,
            [this] { 라벨종료_Click(); });
    connect(control<ImageButton>(QStringLiteral("라벨저장")), &ImageButton::clicked, this,
            [this] { SaveSettings(); });
    connect(control<ImageButton>(QStringLiteral("Image_가상키보드")), &ImageButton::clicked, this,
            [] { ShowOnScreenKeyboard(); });
    connect(control<ImageButton>(QStringLiteral("디비비교")), &ImageButton::clicked, this,
            [this] { 디비비교_Click(); });
    connect(control<ImageButton>(QStringLiteral("라벨씨리얼")), &ImageButton::clicked, this, [this] {
        FrmPOS_씨리얼테스트 form(this);
        platform::ui::showModal(form);
    });
}

namespace {

// Connects a button of a page, picture or push button, when the page has it.
template <typename Action>
void onClick(QObject* receiver, QFrame* page, const char* name, Action action) {
    QWidget* button = page->findChild<QWidget*>(QString::fromUtf8(name));
    if (auto* picture = qobject_cast<ImageButton*>(button))
        QObject::connect(picture, &ImageButton::clicked, receiver, action);
    else if (auto* push = qobject_cast<QPushButton*>(button))
        QObject::connect(push, &QPushButton::clicked, receiver, action);
}

}  // namespace

void FrmPOS_식음환경설정::connectPageHandlers(QFrame* page) {
    onClick(this, page, "버튼진동벨번호세팅", [this] { 버튼진동벨번호세팅_Click(); });
    onClick(this, page, "버튼부가장비", [this] {
        RunVanTask(ControlText(control(QStringLiteral("콤보작업선택"))),
                   VanTaskInputsFrom(ControlText(control(QStringLiteral("단말기번호"))),
                                     ControlText(control(QStringLiteral("사업자번호")))));
    });
    onClick(this, page, "버튼영수증명판", [this] { BuildReceiptHeader(); });
    onClick(this, page, "버튼배경색", [this] { ChooseBackgroundColour(); });
    onClick(this, page, "버튼설정이력", [this] { 버튼설정이력_Click(); });
    onClick(this, page, "버튼연결진단", [this] { 버튼연결진단_Click(this); });
    onClick(this, page, "버튼테스트인쇄", [this] { 버튼테스트인쇄_Click(this); });
    onClick(this, page, "버튼돈통열기", [this] { 버튼돈통열기_Click(this); });

    const char* const fontGroups[][3] = {
        {"버튼상품명폰트설정", "상품명폰트명", "상품명폰트크기"},
        {"버튼단가폰트설정", "단가폰트명", "단가폰트크기"},
        {"버튼대분류폰트설정", "대분류폰트명", "대분류폰트크기"},
        {"버튼주문합계폰트설정", "주문합계폰트명", "주문합계폰트크기"},
        {"버튼대분류선택폰트설정", "대분류선택폰트명", "대분류선택폰트크기"},
        {"버튼메뉴선택폰트설정", "메뉴선택폰트명", "메뉴선택폰트크기"},
    };
    for (const auto& group : fontGroups) {
        auto* name = page->findChild<QLabel*>(QString::fromUtf8(group[1]));
        auto* size = page->findChild<QLabel*>(QString::fromUtf8(group[2]));
        if (name && size)
            onClick(this, page, group[0], [this, name, size] { ChooseFont(name, size); });
    }
    // The order-total font starts in bold red.
    if (auto* total = page->findChild<QLabel*>(QStringLiteral("주문합계폰트명"))) {
        QFont totalFont = total->font();
        totalFont.setBold(true);
        total->setFont(totalFont);
        QPalette red = total->palette();
        red.setColor(QPalette::WindowText, QColor(255, 0, 0));
        total->setPalette(red);
    }

    for (const ExclusivePair& pair : ExclusivePairs())
        if (page->findChild<QWidget*>(QString::fromUtf8(pair.first)))
            excludeEachOther(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));

    if (QWidget* phone = page->findChild<QWidget*>(QStringLiteral("매장전화")))
        phone->installEventFilter(this);
}

void FrmPOS_식음환경설정::excludeEachOther(const QString& first, const QString& second) {
    auto* a = control<QCheckBox>(first);
    auto* b = control<QCheckBox>(second);
    // toggled fires for changes made by code as well, so loaded settings obey the rule too.
    connect(a, &QCheckBox::toggled, this, [b](bool on) {
        if (on)
            b->setChecked(false);
    });
    connect(b, &QCheckBox::toggled, this, [a](bool on) {
        if (on)
            a->setChecked(false);
    });
}

QWidget* FrmPOS_식음환경설정::control(const QString& name) const {
    if (QWidget* found = controls_.value(name))
        return found;
    const std::span<const PageDef> pages = SettingsPages();
    for (int index = 0; index < int(pages.size()); ++index)
        if (!pages_[index] && std::any_of(pages[index].controls.begin(), pages[index].controls.end(),
                                          [&](const ControlDef& row) {
                                              return row.name && QString::fromUtf8(row.name) == name;
                                          }))
            buildPage(index);
    return controls_.value(name);
}

QString FrmPOS_식음환경설정::textOf(const char* name) const {
    return ControlText(requireControl(QString::fromUtf8(name)));
}

QWidget* FrmPOS_식음환경설정::requireControl(const QString& name) const {
    QWidget* found = control(name);
    if (!found)
        throw platform::RuntimeError(QStringLiteral("'%1' 컨트롤이 화면에 없습니다.").arg(name));
    return found;
}

QFrame* FrmPOS_식음환경설정::page(const QString& name) const {
    const std::span<const PageDef> pages = SettingsPages();
    for (int index = 0; index < int(pages.size()); ++index)
        if (QString::fromUtf8(pages[index].name) == name)
            return buildPage(index);
    return nullptr;
}

QFrame* FrmPOS_식음환경설정::currentPage() const {
    for (QFrame* frame : pages_)
        if (frame && frame->isVisibleTo(this))
            return frame;
    return nullptr;
}

void FrmPOS_식음환경설정::ShowPage(QFrame* target) {
    if (!target)
        return;
    target->setGeometry(QRect(kPagePlace, QSize(kPageWidth, target->height())));
    target->show();
    for (QFrame* frame : pages_)
        if (frame && frame != target)
            frame->hide();
    for (const PageDef& def : SettingsPages())
        if (QWidget* tab = control(QString::fromUtf8(def.tabName))) {
            const bool selected = QString::fromUtf8(def.name) == target->objectName();
            tab->setStyleSheet(QString::fromUtf8(selected ? kSelectedTabStyle : kTabStyle));
        }
}

void FrmPOS_식음환경설정::Form_Load() {
    Trap([&] {
        QDir::setCurrent(platform::ui::programFolder());
        PlaceForm(this, QString(), QString());
        라벨버젼_->setText(QStringLiteral("Build Version " BRELUD_VERSION_TEXT));

        if (!QFile::exists(LocalConfigPath())) {
            FrmPOS_기본설정 dialog(this);
            platform::ui::showModal(dialog);
            if (!QFile::exists(LocalConfigPath())) {
                platform::ui::messageBox(
                    this, platform::ui::MessageIcon::None, platform::ui::MessageButtons::Ok,
                    QCoreApplication::applicationName(),
                    QStringLiteral("기본설정을 하지 않았습니다.\r\n\r\n프로그램을 다시 실행 하세요."));
                platform::ui::endProgram(0);
                return;
            }
        }

        ReadLocalConfig();
        FillPrinterLists();
        if (!ConnectDatabase()) {
            ShowMessage(QStringLiteral("서버 연결 실패"));
            return;
        }
        // A row that cannot be read is said so; the screen still opens on its own values.
        Trap([this] { LoadSettings(); });
        // The file decides the kind shown, whatever the row says.
        SetControlText(control(QStringLiteral("점서버DB종류")), LocalConfig.databaseKind);
        ShowPage(page(QStringLiteral("기본설정")));
        recordShownState();
    });
}

void FrmPOS_식음환경설정::LoadSettings() {
    platform::db::Connection* connection = StoreConnection();
    if (!connection)
        return;
    loadedRow_ = readRow(*connection, {LocalConfig.storeCode, LocalConfig.posId});
    if (!loadedRow_->row)
        return;
    const QStringList unreadable = applyRow(*this, *loadedRow_->row);
    if (!unreadable.isEmpty())
        ShowMessage(UnreadableSettingsMessage(unreadable));
}

bool FrmPOS_식음환경설정::passesSaveChecks() {
    // A field that must be filled in (length 0), or hold exactly that many characters.
    const struct {
        const char* field;
        int length;
        const char* message;
        const char* title;
    } checks[] = {
        {"매장코드", 0, "매장코드는 반드시 입력해야 합니다.", "매장코드 입력"},
        {"매장코드", 4, "매장코드는 4자리로 입력해야 합니다.", "매장코드 입력"},
        {"POSID", 0, "POSID는 반드시 입력해야 합니다.", "POSID 입력"},
        {"POSID", 2, "POSID는 2자리로 입력해야 합니다.", "POSID 입력"},
        {"포스타입", 0, "포스타입은 반드시 입력해야 합니다.", "포스타입 입력"},
        {"사업자번호", 0, "신용카드항목에 사업자번호는 반드시 입력해야 합니다.", "사업자번호입력"},
        {"밴사종류", 0, "신용카드항목에 밴사종류는 반드시 입력해야 합니다.", "밴사종류"},
        {"단말기번호", 0, "신용카드항목에 단말기번호는 반드시 입력해야 합니다.", "단말기번호"},
        {"가맹점주소", 0, "신용카드항목에 가맹점주소는 반드시 입력해야 합니다.", "가맹점주소"},
        {"매장전화", 0, "매장전화번호는 반드시 입력해야 합니다.", "매장전화 입력"},
    };
    for (const auto& check : checks) {
        const QString value = textOf(check.field);
        if (check.length == 0 ? !value.isEmpty() : TrimSpaces(value).size() == check.length)
            continue;
        platform::ui::messageBox(this, platform::ui::MessageIcon::Information,
                                 platform::ui::MessageButtons::Ok, QString::fromUtf8(check.title),
                                 QString::fromUtf8(check.message));
        // The person is taken to the field the message names.
        focusControl(QString::fromUtf8(check.field));
        return false;
    }
    if (NamesAccessIgnoringCase(textOf("점서버DB종류")) && textOf("점서버IP") != kLocalServer) {
        ShowMessage(kAccessNeedsLocalServer);
        focusControl(QStringLiteral("점서버IP"));
        return false;
    }
    // Refused before the file is written: the file would name a server no connection can be made to.
    const QString refusal =
        ConnectionValueRefusal(QStringLiteral("점서버IP"), TrimSpaces(textOf("점서버IP")));
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        focusControl(QStringLiteral("점서버IP"));
        return false;
    }
    return true;
}

void FrmPOS_식음환경설정::SaveSettings() {
    Trap([this] {
        if (!passesSaveChecks())
            return;
        // The box shows the header as it is stored.
        QWidget* head = control(QStringLiteral("헤드내용"));
        if (ControlText(head).contains(u'\t'))
            SetControlText(head, ControlText(head).remove(u'\t'));
        const SettingsRow row = rowFromScreen(*this);
        ExtendedOptionsText = row.options();
        // The row replaced is the one of the store code this program last wrote (or started with) and
        // the screen's POS number: a changed POS number makes a row of its own.
        const SettingsKey oldKey{LocalConfig.storeCode, ControlText(control(QStringLiteral("POSID")))};
        const LocalConfigData previous = LocalConfig;
        const LocalConfigBackup backup;
        WriteLocalConfig();
        const auto undo = [&] {
            backup.restore();
            LocalConfig = previous;
        };
        try {
            ReadLocalConfig();
            const bool sameStore = LocalConfig.databaseKind == previous.databaseKind &&
                                   LocalConfig.serverAddress == previous.serverAddress;
            if (!sameStore)
                ReleaseStoreConnection();
            // The open connection already is the one the file names.
            const bool connected = sameStore && StoreConnection() && StoreConnection()->isOpen();
            if (!connected && !ConnectDatabase()) {
                undo();
                ShowMessage(QStringLiteral("환경설정DB 연결 실패"));
                return;
            }
            WriteSettingsRow(oldKey, row);
        } catch (const platform::RuntimeError&) {
            undo();
            throw;
        }
        recordShownState();
        platform::ui::messageBox(this, platform::ui::MessageIcon::Information,
                                 platform::ui::MessageButtons::Ok, QStringLiteral("환경설정 저장"),
                                 QStringLiteral("환경설정이 저장 되었습니다."));
    });
}

void FrmPOS_식음환경설정::WriteSettingsRow(const SettingsKey& oldKey, const SettingsRow& row) {
    platform::db::Connection* connection = StoreConnection();
    if (!connection)
        throw platform::objectClosed();
    storeRow(*connection, oldKey, row, loadedRow_ ? &*loadedRow_ : nullptr);
    // What was loaded is no longer what is stored.
    loadedRow_.reset();
}

void FrmPOS_식음환경설정::WriteLocalConfig() {
    WriteLocalConfigFile({textOf("사업자번호"), textOf("매장코드"), textOf("POSID"), textOf("점서버IP"),
                          textOf("점서버DB종류")},
                         DatabaseKindKey::Screen);
}

void FrmPOS_식음환경설정::FillPrinterLists() {
    // Asking the print system takes a tenth of the start-up: it is asked when a page with a printer
    // list is built, which for the first page is never.
    printersWanted_ = true;
    for (QFrame* page : pages_)
        if (page)
            fillPrinterLists(page);
}

void FrmPOS_식음환경설정::fillPrinterLists(QFrame* page) const {
    if (!printersWanted_)
        return;
    for (const char* name : {"영수증드라이버명", "라벨프린터"})
        if (auto* box = page->findChild<QComboBox*>(QString::fromUtf8(name))) {
            Trap([&] {
                if (!printers_)
                    printers_ = QPrinterInfo::availablePrinterNames();
                box->clear();
                box->addItems(*printers_);
                // Filling a list chooses nothing: the box keeps an empty text until the row is loaded.
                box->setCurrentIndex(-1);
            });
        }
}

void FrmPOS_식음환경설정::ChooseFont(QLabel* nameLabel, QLabel* sizeLabel) {
    try {
        platform::ui::FontChoice preset = dialogFont_;
        // The dialog opens on the stored face, or on the face that stands in for it here and says so.
        const QString stored = nameLabel->text();
        const QString standIn = StandInFor(stored);
        preset.face = standIn.isEmpty() ? stored : standIn;
        preset.note = standIn.isEmpty() ? QString()
                                        : QStringLiteral(
                                              "'%1' 글꼴이 이 컴퓨터에 없어 '%2'(으)로 보여 줍니다. "
                                              "다른 글꼴을 고르지 않으면 '%1'(으)로 저장됩니다.")
                                              .arg(stored, standIn);
        preset.pointSize = double(ToSingle(sizeLabel->text()));
        preset.colour = nameLabel->palette().color(QPalette::WindowText);
        dialogFont_ = preset;
        const std::optional<platform::ui::FontChoice> chosen =
            platform::ui::dialogs().chooseFont(this, preset);
        if (!chosen || chosen->face.isEmpty())
            return;
        dialogFont_ = *chosen;
        dialogFont_.note.clear();
        // Keeping the stand-in keeps the stored face: the kiosk has it even where this machine does not.
        const QString face = !standIn.isEmpty() && chosen->face == standIn ? stored : chosen->face;
        QFont font = nameLabel->font();
        font.setBold(chosen->bold);
        nameLabel->setFont(font);
        ShowFaceName(nameLabel, face);
        QPalette palette = nameLabel->palette();
        palette.setColor(QPalette::WindowText, chosen->colour);
        nameLabel->setPalette(palette);
        sizeLabel->setText(QString::number(float(chosen->pointSize)));
    } catch (const platform::RuntimeError&) {
        // A size that is no number, or none a single can hold: the dialog is not shown and nothing changes.
    }
}

void FrmPOS_식음환경설정::ChooseBackgroundColour() {
    const std::optional<QColor> colour = platform::ui::dialogs().chooseColour(this, dialogFont_.colour);
    if (!colour)
        return;
    dialogFont_.colour = *colour;
    QLabel* sample = control<QLabel>(QStringLiteral("라벨배경색"));
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, *colour);
    sample->setPalette(palette);
}

void FrmPOS_식음환경설정::BuildReceiptHeader() {
    Trap([&] {
        const QString crlf = QStringLiteral("\r\n");
        const QString header =
            QStringLiteral("        <<--  ") + ControlText(control(QStringLiteral("가맹점명"))) +
            QStringLiteral("  -->>") + crlf + crlf + QStringLiteral(" 사업자 : ") +
            ControlText(control(QStringLiteral("사업자번호"))) + QStringLiteral("     ") +
            QStringLiteral("대표자 : ") + ControlText(control(QStringLiteral("가맹점대표"))) + crlf +
            QStringLiteral(" 주  소 : ") + ControlText(control(QStringLiteral("가맹점주소"))) + crlf;
        SetControlText(control(QStringLiteral("상단내용")), header);
    });
}

void FrmPOS_식음환경설정::버튼진동벨번호세팅_Click() {
    Trap([&] {
        const QString port = ControlText(control(QStringLiteral("진동벨호출기포트")));
        if (port.isEmpty() || port.toUpper() == QStringLiteral("NONE")) {
            ShowMessage(QStringLiteral("진동벨 포트를 설정 하세요"));
            return;
        }
        FrmPOS_진동벨세팅 form(port, this);
        platform::ui::showModal(form);
    });
}

void FrmPOS_식음환경설정::디비비교_Click() {
    Trap([this] {
        const auto screenKind = [this] {
            return ParseDatabaseKind(ControlText(control(QStringLiteral("점서버DB종류"))));
        };
        const bool connected = screenKind() != DatabaseKind::Access
                                   ? OpenSqlServer(ControlText(control(QStringLiteral("점서버IP"))),
                                                   kStoreDatabaseName, kSqlServerUser, kSqlServerPassword)
                                   : OpenJetDatabase();
        if (!connected) {
            // The installer may only have mistyped the address: the screen and its edits stay.
            platform::ui::messageBox(this, platform::ui::MessageIcon::Information,
                                     platform::ui::MessageButtons::Ok, QStringLiteral("MESSAGE"),
                                     QStringLiteral("점서버 DB에 연결 할 수 없습니다"));
            return;
        }
        // The kind is read at every command: the screen keeps it, not the utility.
        FrmPOS_DB객체 form(this, {screenKind, [] { return StoreConnection(); }});
        platform::ui::showModal(form);
    });
}

void FrmPOS_식음환경설정::버튼설정이력_Click() {
    FrmPOS_설정이력 form(this);
    platform::ui::showModal(form);
}

void FrmPOS_식음환경설정::라벨종료_Click() {
    // Enter keeps the edits: leaving without them takes a deliberate 예.
    const platform::ui::MessageBoxRequest question{
        platform::ui::MessageIcon::Question, platform::ui::MessageButtons::YesNo, QStringLiteral("종 료"),
        QStringLiteral("저장하지 않은 변경 내용이 있습니다.\r\n\r\n저장하지 않고 종료 하시겠습니까?"),
        platform::ui::MessageAnswer::No};
    if (hasUnsavedEdits() &&
        platform::ui::dialogs().messageBox(this, question) != platform::ui::MessageAnswer::Yes)
        return;
    platform::ui::endProgram(0);
}

void FrmPOS_식음환경설정::recordShownState(int page) const {
    QStringList& shown = shownState_[page];
    shown.clear();
    for (const QWidget* widget : std::as_const(pageParts_[page]))
        shown << shownStateOf(widget);
}

void FrmPOS_식음환경설정::recordShownState() const {
    for (int page = 0; page < pages_.size(); ++page)
        if (pages_[page])
            recordShownState(page);
}

bool FrmPOS_식음환경설정::hasUnsavedEdits() const {
    // A page not built yet has not been seen, so nothing on it was changed.
    for (int page = 0; page < pages_.size(); ++page)
        for (qsizetype i = 0; i < pageParts_[page].size(); ++i)
            if (shownState_[page][i] != shownStateOf(pageParts_[page][i]))
                return true;
    return false;
}

void FrmPOS_식음환경설정::focusControl(const QString& name) {
    QWidget* target = control(name);
    if (!target)
        return;
    for (QFrame* frame : pages_)
        if (frame && frame->isAncestorOf(target))
            ShowPage(frame);
    target->setFocus(Qt::OtherFocusReason);
}

void FrmPOS_식음환경설정::makeKeyButton(QWidget* button) {
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(this);
}

void FrmPOS_식음환경설정::chainFocus() const {
    QList<QWidget*> chain;
    for (const QList<QWidget*>& stops : pageFocus_)
        chain += stops;
    for (const char* name : kBottomButtons)
        chain << controls_.value(QString::fromUtf8(name));
    for (const PageDef& def : SettingsPages())
        chain << controls_.value(QString::fromUtf8(def.tabName));
    chain.removeAll(nullptr);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void FrmPOS_식음환경설정::showNeighbourPage(int step) {
    const int count = int(pages_.size());
    int index = 0;
    if (QFrame* shown = currentPage())
        index = int(pages_.indexOf(shown));
    index = ((index + step) % count + count) % count;
    QFrame* target = buildPage(index);
    ShowPage(target);
    for (QWidget* stop : pageFocus_[index])
        if (stop->isEnabled()) {
            stop->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool FrmPOS_식음환경설정::eventFilter(QObject* watched, QEvent* event) {
    // A button label that has the focus is pressed with Space, as a push button is.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        if (auto* button = qobject_cast<ImageButton*>(watched)) {
            button->click();
            return true;
        }
    }
    // The phone number is put in shape when the box is left, so typing is never disturbed.
    if (event->type() == QEvent::FocusOut && watched == control(QStringLiteral("매장전화"))) {
        QWidget* box = control(QStringLiteral("매장전화"));
        SetControlText(box, FormatPhoneNumber(ControlText(box)));
    }
    return QWidget::eventFilter(watched, event);
}

void FrmPOS_식음환경설정::paintEvent(QPaintEvent*) {
    if (buildAfterPaint_) {
        buildAfterPaint_ = false;
        buildPagesWhenIdle();
    }
    QPainter painter(this);
    // The program's name above the panel the pages sit in.
    window_look::PaintGround(painter, *this, QStringLiteral("BreludPOS 식음 환경설정"));
    window_look::PaintPanel(painter, QRectF(kPagePlace, QSizeF(kPageWidth, kPageHeight)));
}
