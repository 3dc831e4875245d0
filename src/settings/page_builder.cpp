#include "settings/page_builder.h"

#include "common/image_button.h"
#include "settings/controls.h"
#include "settings/font_substitutes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

// Heights that let the longest page show all its lines at 9 points.
constexpr int kFieldHeight = 20;
constexpr int kCheckHeight = 18;
constexpr int kWideCaptionWidth = 118;

QString text(const char* utf8) {
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The picture of the button that runs the chosen card-network task: an orange bar saying 업무처리.
QPixmap taskPicture() {
    QPixmap picture(69, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xc9, 0x6a, 0x00));
    painter.setBrush(QColor(0xf2, 0x8c, 0x12));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 68, 19), 4, 4);
    QFont font(QStringLiteral("NanumGothic"), 9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 69, 20), Qt::AlignCenter, QStringLiteral("업무처리"));
    return picture;
}

QWidget* createControl(const ControlDef& def, QWidget* parent) {
    const QString caption = text(def.label);
    QWidget* control = nullptr;
    switch (def.kind) {
    case ControlKind::Text:
    case ControlKind::Digits: {
        auto* edit = new QLineEdit(parent);
        if (def.maxLength > 0)
            SetTypingLimit(edit, def.maxLength);
        if (def.kind == ControlKind::Digits)
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setText(text(def.initial));
        edit->setFixedHeight(kFieldHeight);
        control = edit;
        break;
    }
    case ControlKind::MultiLine: {
        auto* edit = new QPlainTextEdit(parent);
        // Receipt texts are laid out for a fixed-pitch printer: one Hangul syllable two columns, and a
        // line as long as it prints, scrolled sideways rather than wrapped.
        QFont receipt(QStringLiteral("NanumGothicCoding"), 9);
        receipt.setStyleHint(QFont::TypeWriter);
        edit->setFont(receipt);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // A thin margin keeps the default header's six lines and its 41 columns in view.
        edit->document()->setDocumentMargin(1);
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(def.height);
        edit->setMinimumWidth(200);
        edit->setMaximumWidth(def.width);
        control = edit;
        SetControlText(control, text(def.initial));
        break;
    }
    case ControlKind::Number: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(def.minimum, def.maximum > 0 ? def.maximum : INT_MAX);
        spin->setValue(text(def.initial).toInt());
        spin->setFixedHeight(kFieldHeight);
        control = spin;
        break;
    }
    case ControlKind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(ItemsOf(def));
        combo->setCurrentIndex(-1);
        combo->setCurrentText(text(def.initial));
        combo->setFixedHeight(kFieldHeight);
        control = combo;
        break;
    }
    case ControlKind::PickList: {
        auto* combo = new QComboBox(parent);
        combo->addItems(ItemsOf(def));
        combo->setCurrentIndex(-1);
        combo->setFixedHeight(kFieldHeight);
        control = combo;
        break;
    }
    case ControlKind::Check: {
        auto* check = new QCheckBox(caption, parent);
        check->setChecked(text(def.initial) == QStringLiteral("1"));
        check->setFixedHeight(kCheckHeight);
        control = check;
        break;
    }
    case ControlKind::CommandButton: {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        button->setFixedHeight(kFieldHeight + 2);
        control = button;
        break;
    }
    case ControlKind::LabelButton: {
        auto* button = new ImageButton(caption, parent);
        // Reached by Tab like any button, and pressed with Space.
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(
            QStringLiteral("QLabel { color: white; background: #3d6bb3; border-radius: 4px; padding: 0 8px; }"
                           "QLabel:focus { border: 2px solid #f2a900; }"));
        button->setFixedHeight(kFieldHeight + 2);
        control = button;
        break;
    }
    case ControlKind::ImageButton: {
        auto* button = new ImageButton(parent);
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px solid #1d2940; }"));
        button->setPixmap(taskPicture());
        button->setFixedSize(69, 20);
        control = button;
        break;
    }
    case ControlKind::FontName:
    case ControlKind::FontSize: {
        auto* label = new ImageButton(text(def.initial), parent);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignCenter);
        QPalette paper = label->palette();
        paper.setColor(QPalette::Window, Qt::white);
        paper.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(paper);
        if (def.kind == ControlKind::FontName) {
            label->setFixedHeight(kFieldHeight);
            ShowFaceName(label, text(def.initial));
        } else {
            label->setFixedSize(45, kFieldHeight);
        }
        control = label;
        break;
    }
    case ControlKind::Colour: {
        auto* label = new ImageButton(caption, parent);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFixedHeight(kFieldHeight);
        control = label;
        break;
    }
    case ControlKind::Caption: {
        control = new QLabel(caption, parent);
        break;
    }
    }
    if (def.name)
        control->setObjectName(text(def.name));
    if (def.width > 0 && def.kind != ControlKind::MultiLine && def.kind != ControlKind::FontName &&
        def.kind != ControlKind::FontSize)
        control->setFixedWidth(def.width);
    return control;
}

// Kinds whose label is part of the control itself.
bool captionsItself(ControlKind kind) {
    return kind == ControlKind::Check || kind == ControlKind::CommandButton ||
           kind == ControlKind::LabelButton || kind == ControlKind::Colour || kind == ControlKind::Caption;
}

QLabel* sideLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QLabel* noteLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = sideLabel(caption, buddy, parent);
    label->setWordWrap(true);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, QColor(0x5a, 0x64, 0x76));
    label->setPalette(grey);
    return label;
}

// Places the rows of one page. A band holds two columns that stack their lines independently; a wide
// line ends the band and spans the page, and the next column lines start a new band under it.
class PageLayout {
public:
    explicit PageLayout(QFrame* page) : page_(page), rows_(new QVBoxLayout(page)) {
        rows_->setContentsMargins(10, 4, 10, 2);
        rows_->setSpacing(2);
    }

    void add(const ControlDef& def) {
        if (def.group && group_ && def.group == groupCaption_) {
            addToGroup(def);
            return;
        }
        if (def.place == Place::Join && line_) {
            join(def);
            return;
        }
        group_ = nullptr;
        if (def.group) {
            startGroup(def);
            return;
        }
        startLine(def.place);
        QWidget* control = createControl(def, page_);
        const QString caption = text(def.label);
        if (def.kind == ControlKind::MultiLine && column_ >= 0) {
            // A text area has its caption above it and the column's whole width.
            band_[column_]->addWidget(sideLabel(caption, control, page_), row_, 0, 1, 2);
            row_ = next_[column_]++;
            placeLine(line_);
        } else if (!captionsItself(def.kind) && !caption.isEmpty() && column_ >= 0) {
            band_[column_]->addWidget(sideLabel(caption, control, page_), row_, 0);
            band_[column_]->addLayout(line_, row_, 1);
        } else {
            if (!captionsItself(def.kind) && !caption.isEmpty()) {
                QLabel* label = sideLabel(caption, control, page_);
                // Wide lines of a page line up their leading captions.
                label->setMinimumWidth(kWideCaptionWidth);
                line_->addWidget(label);
                if (def.kind == ControlKind::FontName) {
                    line_->addStretch(1);
                    stretches_ = true;
                }
            }
            placeLine(line_);
        }
        addControl(def, control);
    }

    void finish() {
        endLine();
        rows_->addStretch(1);
    }

    // The controls Tab stops at: a band's left column, then its right, section by section.
    QList<QWidget*> focusOrder() const {
        QList<Stop> stops = stops_;
        std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
            return a.section != b.section ? a.section < b.section : a.column < b.column;
        });
        QList<QWidget*> order;
        for (const Stop& stop : stops)
            if (stop.control->focusPolicy() & Qt::TabFocus)
                order << stop.control;
        return order;
    }

private:
    void endLine() {
        // Whatever room a line has left goes after its controls, unless a control stretches.
        if (line_ && !stretches_)
            line_->addStretch(1);
        line_ = nullptr;
        stretches_ = false;
    }

    void startLine(Place place) {
        endLine();
        line_ = new QHBoxLayout;
        line_->setSpacing(5);
        if (place == Place::Wide || place == Place::Join) {
            band_[0] = band_[1] = nullptr;
            column_ = -1;
            ++section_;
            return;
        }
        column_ = place == Place::Right ? 1 : 0;
        if (!band_[0]) {
            ++section_;
            auto* band = new QHBoxLayout;
            band->setSpacing(14);
            for (int c = 0; c < 2; ++c) {
                band_[c] = new QGridLayout;
                band_[c]->setHorizontalSpacing(6);
                band_[c]->setVerticalSpacing(2);
                band_[c]->setColumnStretch(1, 1);
                // The column's lines stay at its top when the other column is longer.
                auto* holder = new QVBoxLayout;
                holder->addLayout(band_[c]);
                holder->addStretch(1);
                band->addLayout(holder, 1);
                next_[c] = 0;
            }
            rows_->addLayout(band);
        }
        row_ = next_[column_]++;
    }

    // A line without a side label: across its column, or across the page.
    void placeLine(QLayout* line) {
        if (column_ >= 0)
            band_[column_]->addLayout(line, row_, 0, 1, 2);
        else
            rows_->addLayout(line);
    }

    void join(const ControlDef& def) {
        QWidget* control = createControl(def, page_);
        const QString caption = text(def.label);
        // Font samples, sizes and their buttons line up at the right edge of every font row.
        if (def.kind == ControlKind::FontName) {
            line_->addStretch(1);
            stretches_ = true;
        }
        if (!captionsItself(def.kind) && !caption.isEmpty())
            line_->addWidget(sideLabel(caption, control, page_));
        addControl(def, control);
    }

    void addControl(const ControlDef& def, QWidget* control) {
        stops_.append({section_, column_, control});
        const bool stretch = (def.width == 0 || def.kind == ControlKind::MultiLine) &&
                             !captionsItself(def.kind) && def.kind != ControlKind::ImageButton;
        stretches_ = stretches_ || stretch;
        line_->addWidget(control, stretch ? 1 : 0);
        if (def.unit)
            line_->addWidget(sideLabel(text(def.unit), control, page_));
        if (def.note) {
            QLabel* note = noteLabel(text(def.note), control, page_);
            if (column_ >= 0)
                band_[column_]->addWidget(note, next_[column_]++, 1);
            else
                rows_->addWidget(note);
        }
    }

    void startGroup(const ControlDef& def) {
        startLine(def.place);
        group_ = new QGroupBox(text(def.group), page_);
        groupCaption_ = def.group;
        groupGrid_ = new QGridLayout(group_);
        groupGrid_->setContentsMargins(8, 4, 8, 4);
        groupGrid_->setVerticalSpacing(3);
        groupGrid_->setColumnStretch(2, 1);
        line_->addWidget(group_, 1);
        stretches_ = true;
        placeLine(line_);
        endLine();
        addToGroup(def);
    }

    void addToGroup(const ControlDef& def) {
        QWidget* control = createControl(def, group_);
        stops_.append({section_, column_, control});
        const int row = groupGrid_->rowCount();
        if (!captionsItself(def.kind) && def.label) {
            groupGrid_->addWidget(sideLabel(text(def.label), control, group_), row, 0);
            groupGrid_->addWidget(control, row, 1);
        } else {
            groupGrid_->addWidget(control, row, 0, 1, 2);
        }
    }

    struct Stop {
        int section;
        int column;
        QWidget* control;
    };

    QFrame* page_;
    QVBoxLayout* rows_;
    // A band or a wide line; what Tab order is read by.
    int section_ = 0;
    QList<Stop> stops_;
    QGridLayout* band_[2] = {nullptr, nullptr};
    int next_[2] = {0, 0};
    QHBoxLayout* line_ = nullptr;
    bool stretches_ = false;
    int row_ = 0;
    int column_ = 0;
    QGroupBox* group_ = nullptr;
    const char* groupCaption_ = nullptr;
    QGridLayout* groupGrid_ = nullptr;
};

}  // namespace

QFrame* BuildPage(const PageDef& page, QWidget* parent, QList<QWidget*>* focusOrder) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(text(page.name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    QPalette paper = frame->palette();
    paper.setColor(QPalette::Window, QColor(0xf3, 0xf5, 0xf9));
    frame->setPalette(paper);
    frame->setFixedSize(kPageWidth, kPageHeight);
    PageLayout layout(frame);
    for (const ControlDef& def : page.controls)
        layout.add(def);
    layout.finish();
    const QList<QWidget*> order = layout.focusOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    if (focusOrder)
        *focusOrder = order;
    return frame;
}
