/*
 * Shows the saved history of the settings held for this program's store code and POS ID and moves
 * settings between that history, files, the screen and other POS rows. A chosen version is parsed,
 * merged over the screen's values and compared with the row the screen makes now. Restore and
 * import change only the screen's controls; the status text says they take effect only when saved.
 * Export writes the screen's row to a text file, and the POS copy writes it into the store
 * database under another POS ID. Each handler runs inside Trap, which handles what it throws.
 */
#include "settings/history_window.h"

#include "common/message_form.h"
#include "common/placement.h"
#include "common/text_functions.h"
#include "common/trap.h"
#include "common/window_look.h"
#include "platform/db/connection.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "settings/controls.h"
#include "settings/local_config.h"
#include "settings/settings_text.h"
#include "settings/settings_window.h"
#include "settings/store_connection.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

using platform::RuntimeError;
using platform::ui::MessageAnswer;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr QSize kFormSize(700, 460);
const QString kFileFilter = QStringLiteral("환경설정 파일 (*.txt);;모든 파일 (*)");

// Throws when there is no connection or it is closed, so the handler stops before any database
// work.
platform::db::Connection& storeConnection() {
    platform::db::Connection* connection = StoreConnection();
    if (!connection || !connection->isOpen())
        throw RuntimeError(QStringLiteral("점서버 DB에 연결되어 있지 않습니다."), 3704);
    return *connection;
}

// The key the screen's settings are stored under: the store code and POS number this program holds.
SettingsKey heldKey() {
    // This comes from LocalConfig, not from the screen; export and the POS copy use the key the
    // screen's own row gives.
    return {LocalConfig.storeCode, LocalConfig.posId};
}

void writeText(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was; cancelWriting discards the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw RuntimeError(QStringLiteral("%1 파일을 쓸 수 없습니다. (%2)").arg(path, file.errorString()),
                           75);
    // A short write means a full disk: commit() could still succeed with a truncated file.
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw RuntimeError(QStringLiteral("%1 파일을 쓸 수 없습니다. (%2)").arg(path, reason), 61);
    }
    if (!file.commit())
        throw RuntimeError(QStringLiteral("%1 파일을 쓸 수 없습니다. (%2)").arg(path, file.errorString()),
                           75);
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(QStringLiteral("%1 파일을 읽을 수 없습니다. (%2)").arg(path, file.errorString()),
                           53);
    // Read as UTF-8, the encoding writeText writes.
    return QString::fromUtf8(file.readAll());
}

}  // namespace

FrmPOS_설정이력::FrmPOS_설정이력(FrmPOS_식음환경설정* settings)
    : QDialog(settings),
      settings_(settings),
      목록이력_(new QListWidget(this)),
      표차이_(new QTableWidget(0, 4, this)),
      라벨상태_(new QLabel(this)),
      대상POSID_(new QLineEdit(this)),
      버튼복원_(window_look::DialogButton("버튼복원", "복원", this)) {
    setObjectName(QStringLiteral("FrmPOS_설정이력"));
    setWindowTitle(QStringLiteral("설정 이력"));
    setModal(true);
    setFont(window_look::WindowFont());
    setFixedSize(kFormSize);

    목록이력_->setObjectName(QStringLiteral("목록이력"));
    목록이력_->setFixedWidth(190);
    표차이_->setObjectName(QStringLiteral("표차이"));
    표차이_->setHorizontalHeaderLabels({QStringLiteral("페이지"), QStringLiteral("항목"),
                                        QStringLiteral("이력 값"), QStringLiteral("화면 값")});
    표차이_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    표차이_->setSelectionBehavior(QAbstractItemView::SelectRows);
    표차이_->verticalHeader()->hide();
    QHeaderView* header = 표차이_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->resizeSection(1, 200);
    표차이_->setWordWrap(false);
    라벨상태_->setObjectName(QStringLiteral("라벨상태"));
    라벨상태_->setWordWrap(true);
    대상POSID_->setObjectName(QStringLiteral("대상POSID"));
    // At most two digits can be typed, but an empty or one-digit entry passes the validator;
    // 버튼POS복사_Click checks for exactly two.
    대상POSID_->setMaxLength(2);
    대상POSID_->setFixedWidth(40);
    대상POSID_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), 대상POSID_));

    auto* versionsCaption = new QLabel(QStringLiteral("저장된 버전 (최근 것부터)"), this);
    versionsCaption->setBuddy(목록이력_);
    auto* differencesCaption = new QLabel(QStringLiteral("고른 버전과 화면이 다른 설정"), this);
    differencesCaption->setBuddy(표차이_);
    auto* posCaption = new QLabel(QStringLiteral("POS 번호"), this);
    posCaption->setBuddy(대상POSID_);

    auto* 버튼내보내기 = window_look::DialogButton("버튼내보내기", "내보내기", this);
    auto* 버튼가져오기 = window_look::DialogButton("버튼가져오기", "가져오기", this);
    auto* 버튼POS복사 = window_look::DialogButton("버튼POS복사", "다른 POS로 복사", this);
    auto* 버튼닫기 = window_look::DialogButton("버튼닫기", "닫기", this);

    auto* lists = new QGridLayout;
    lists->addWidget(versionsCaption, 0, 0);
    lists->addWidget(differencesCaption, 0, 1);
    lists->addWidget(목록이력_, 1, 0);
    lists->addWidget(표차이_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(버튼복원_);
    buttons->addWidget(버튼내보내기);
    buttons->addWidget(버튼가져오기);
    buttons->addStretch(1);
    buttons->addWidget(posCaption);
    buttons->addWidget(대상POSID_);
    buttons->addWidget(버튼POS복사);
    buttons->addSpacing(12);
    buttons->addWidget(버튼닫기);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(라벨상태_);
    layout->addLayout(buttons);

    // Restore stays off until a version is chosen; 목록이력_Click turns it on or off with each choice.
    버튼복원_->setEnabled(false);
    // currentRowChanged fires for keyboard moves and for selection made by code, not only for
    // clicks.
    connect(목록이력_, &QListWidget::currentRowChanged, this, [this] { 목록이력_Click(); });
    connect(버튼복원_, &QPushButton::clicked, this, [this] { 버튼복원_Click(); });
    connect(버튼내보내기, &QPushButton::clicked, this, [this] { 버튼내보내기_Click(); });
    connect(버튼가져오기, &QPushButton::clicked, this, [this] { 버튼가져오기_Click(); });
    connect(버튼POS복사, &QPushButton::clicked, this, [this] { 버튼POS복사_Click(); });
    connect(버튼닫기, &QPushButton::clicked, this, &QDialog::accept);

    CenterOver(settings_, this);
    fillVersions();
}

void FrmPOS_설정이력::fillVersions() {
    Trap([this] {
        // Items are added in the order of versions_, so list row i is versions_[i], which
        // chosenVersion relies on.
        versions_ = LoadHistory(storeConnection(), heldKey());
        for (const HistoryEntry& entry : versions_)
            목록이력_->addItem(QStringLiteral("%1  %2").arg(entry.savedAt, entry.host));
        라벨상태_->setText(
            versions_.isEmpty()
                ? QStringLiteral("저장된 버전이 없습니다. 저장할 때마다 바뀌기 전의 설정이 남습니다.")
                : QStringLiteral("버전을 고르면 화면과 다른 설정이 보입니다."));
    });
}

std::optional<SettingsRow> FrmPOS_설정이력::chosenVersion() const {
    const int row = 목록이력_->currentRow();
    // currentRow is -1 when nothing is chosen; that, or a row past the loaded versions, gives no
    // version.
    if (row < 0 || row >= versions_.size())
        return std::nullopt;
    // The version's stored text is parsed and merged over the screen by MergedOverScreen, so the
    // comparison is made against a full row.
    return MergedOverScreen(*settings_, ParseSettingsText(versions_[row].text));
}

void FrmPOS_설정이력::showDifferences(const SettingsRow& version) {
    // The comparison is redone against the screen as it is now, so it reflects any edits or
    // restores made since the version was chosen.
    const QList<SettingDifference> differ = DifferingSettings(version, rowFromScreen(*settings_));
    표차이_->setRowCount(int(differ.size()));
    for (int row = 0; row < differ.size(); ++row) {
        const SettingDifference& d = differ[row];
        const QString cells[] = {d.page, d.caption, d.first, d.second};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);  // a long receipt text does not fit its cell
            표차이_->setItem(row, column, item);
        }
    }
    라벨상태_->setText(differ.isEmpty() ? QStringLiteral("이 버전은 화면과 같습니다.")
                                        : QStringLiteral("화면과 다른 설정 %1개").arg(differ.size()));
}

void FrmPOS_설정이력::목록이력_Click() {
    Trap([this] {
        const std::optional<SettingsRow> version = chosenVersion();
        버튼복원_->setEnabled(version.has_value());
        if (version)
            showDifferences(*version);
    });
}

void FrmPOS_설정이력::putIntoScreen(const SettingsRow& row, const QString& done) {
    // The row is shown anyway; the names of settings that could not be shown are listed in a
    // message before the status text is set.
    const QStringList unreadable = applyRow(*settings_, row);
    if (!unreadable.isEmpty())
        ShowMessage(UnreadableSettingsMessage(unreadable));
    라벨상태_->setText(done);
}

void FrmPOS_설정이력::버튼복원_Click() {
    Trap([this] {
        const std::optional<SettingsRow> version = chosenVersion();
        if (!version)
            return;
        putIntoScreen(*version, QStringLiteral("고른 버전을 화면에 넣었습니다. 저장해야 반영됩니다."));
        // Differences are recomputed after the restore, so the table reflects the changed screen.
        showDifferences(*version);
    });
}

void FrmPOS_설정이력::버튼내보내기_Click() {
    Trap([this] {
        const SettingsRow row = rowFromScreen(*settings_);
        const SettingsKey key = row.key();
        // The file name is suggested from the screen's key: store code A01 and POS 03 give
        // 환경설정_A01_03.txt in the program folder.
        const QString suggested =
            QDir(platform::ui::programFolder())
                .filePath(QStringLiteral("환경설정_%1_%2.txt").arg(key.storeCode, key.posId));
        const std::optional<QString> path = platform::ui::dialogs().chooseSaveFile(
            this, QStringLiteral("환경설정 내보내기"), suggested, kFileFilter);
        // A cancelled file dialog returns nothing and changes nothing.
        if (!path)
            return;
        // The comment records the key and the time of export, formatted as year-month-day and
        // hours-minutes-seconds.
        const QString comment = QStringLiteral("매장코드 %1 · POSID %2 · %3 내보냄")
                                    .arg(key.storeCode, key.posId,
                                         platform::ui::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        writeText(*path, SettingsText(row, comment, DerivedColumns::Leave));
        라벨상태_->setText(QStringLiteral("%1 파일로 내보냈습니다.").arg(QDir::toNativeSeparators(*path)));
    });
}

void FrmPOS_설정이력::버튼가져오기_Click() {
    Trap([this] {
        const std::optional<QString> path = platform::ui::dialogs().chooseOpenFile(
            this, QStringLiteral("환경설정 가져오기"), platform::ui::programFolder(), kFileFilter);
        if (!path)
            return;
        const SettingsFile file = ParseSettingsText(readText(*path));
        // Keys this program does not know are only reported; the import goes on, and the controls
        // they would have set keep their screen values.
        if (!file.unknownKeys.isEmpty())
            ShowMessage(QStringLiteral("이 프로그램이 모르는 설정은 가져오지 않았습니다. 화면의 값이 그대로 "
                                       "남습니다.\r\n\r\n") +
                        file.unknownKeys.join(QStringLiteral(", ")));
        putIntoScreen(MergedOverScreen(*settings_, file),
                      QStringLiteral("%1 파일의 설정을 화면에 넣었습니다. 저장해야 반영됩니다.")
                          .arg(QDir::toNativeSeparators(*path)));
        // Differences are refreshed only when a version is chosen in the list.
        if (const std::optional<SettingsRow> version = chosenVersion())
            showDifferences(*version);
    });
}

void FrmPOS_설정이력::버튼POS복사_Click() {
    Trap([this] {
        const QString target = TrimSpaces(대상POSID_->text());
        // The entry is trimmed first; "7" is refused, "07" is taken.
        if (target.size() != 2) {
            platform::ui::messageBox(this, MessageIcon::Information, MessageButtons::Ok,
                                     QStringLiteral("POSID 입력"),
                                     QStringLiteral("복사할 POS 번호를 2자리로 입력해야 합니다."));
            return;
        }
        platform::db::Connection& connection = storeConnection();
        const SettingsRow screen = rowFromScreen(*settings_);
        // The target row uses the screen's store code with the typed POS ID, not the held key.
        const SettingsKey key{screen.key().storeCode, target};
        const std::optional<SettingsRow> existing = loadRow(connection, key);
        // An existing row is replaced only after a Yes; any other answer returns before anything
        // is written.
        if (existing && platform::ui::messageBox(
                            this, MessageIcon::Question, MessageButtons::YesNo, QStringLiteral("MESSAGE"),
                            QStringLiteral("POS %1의 설정이 이미 있습니다.\r\n\r\n이 화면의 설정으로 "
                                           "바꿀까요? (포트는 POS %1의 것이 남습니다)")
                                .arg(target)) != MessageAnswer::Yes)
            return;
        // The existing row, when there is one, is handed to CopiedForPos; the question above says
        // that POS keeps its own port.
        storeRow(connection, key, CopiedForPos(screen, target, existing));
        라벨상태_->setText(QStringLiteral("POS %1에 설정을 복사했습니다.").arg(target));
    });
}
