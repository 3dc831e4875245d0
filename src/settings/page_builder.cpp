#include "settings/page_builder.h"

#include "common/image_button.h"
#include "common/window_look.h"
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

QWidget* lineEdit(const ControlDef& def, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    if (def.maxLength > 0)
        SetTypingLimit(edit, def.maxLength);
    if (def.kind == ControlKind::Digits)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setText(text(def.initial));
    edit->setFixedHeight(kFieldHeight);
    return edit;
}

QWidget* receiptTextBox(const ControlDef& def, QWidget* parent) {
    auto* edit = new QPlainTextEdit(parent);
    // Receipt texts are laid out for a fixed-pitch printer: one Hangul syllable two columns, and a line
    // as long as it prints, scrolled sideways rather than wrapped.
    QFont receipt = window_look::CodingFont(9);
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
    SetControlText(edit, text(def.initial));
    return edit;
}

QWidget* numberBox(const ControlDef& def, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(def.minimum, def.maximum > 0 ? def.maximum : INT_MAX);
    spin->setValue(text(def.initial).toInt());
    spin->setFixedHeight(kFieldHeight);
    return spin;
}

// A list to type into (Combo) or only to pick from (PickList); a pick list starts with nothing chosen.
QWidget* listBox(const ControlDef& def, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    const bool typed = def.kind == ControlKind::Combo;
    if (typed) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    combo->addItems(ItemsOf(def));
    combo->setCurrentIndex(-1);
    if (typed)
        combo->setCurrentText(text(def.initial));
    combo->setFixedHeight(kFieldHeight);
    return combo;
}

QWidget* checkBox(const ControlDef& def, QWidget* parent) {
    auto* check = new QCheckBox(text(def.label), parent);
    check->setChecked(text(def.initial) == QStringLiteral("1"));
    check->setFixedHeight(kCheckHeight);
    return check;
}

QWidget* commandButton(const ControlDef& def, QWidget* parent) {
    auto* button = new QPushButton(text(def.label), parent);
    button->setAutoDefault(false);
    button->setFixedHeight(kFieldHeight + 2);
    return button;
}

QWidget* labelButton(const ControlDef& def, QWidget* parent) {
    auto* button = new ImageButton(text(def.label), parent);
    // Reached by Tab like any button, and pressed with Space.
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #3d6bb3; border-radius: 4px; padding: 0 8px; }"
                       "QLabel:focus { border: 2px solid #f2a900; }"));
    button->setFixedHeight(kFieldHeight + 2);
    return button;
}

QWidget* pictureButton(QWidget* parent) {
    auto* button = new ImageButton(parent);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px solid #1d2940; }"));
    button->setPixmap(taskPicture());
    button->setFixedSize(69, 20);
    return button;
}

// A font group's face or size: black on white, shown in the face it names.
QWidget* fontLabel(const ControlDef& def, QWidget* parent) {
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
    return label;
}

QWidget* colourLabel(const ControlDef& def, QWidget* parent) {
    auto* label = new ImageButton(text(def.label), parent);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setFixedHeight(kFieldHeight);
    return label;
}

QWidget* newControl(const ControlDef& def, QWidget* parent) {
    switch (def.kind) {
    case ControlKind::Text:
    case ControlKind::Digits: return lineEdit(def, parent);
    case ControlKind::MultiLine: return receiptTextBox(def, parent);
    case ControlKind::Number: return numberBox(def, parent);
    case ControlKind::Combo:
    case ControlKind::PickList: return listBox(def, parent);
    case ControlKind::Check: return checkBox(def, parent);
    case ControlKind::CommandButton: return commandButton(def, parent);
    case ControlKind::LabelButton: return labelButton(def, parent);
    case ControlKind::ImageButton: return pictureButton(parent);
    case ControlKind::FontName:
    case ControlKind::FontSize: return fontLabel(def, parent);
    case ControlKind::Colour: return colourLabel(def, parent);
    case ControlKind::Caption: break;
    }
    return new QLabel(text(def.label), parent);
}

QWidget* createControl(const ControlDef& def, QWidget* parent) {
    QWidget* control = newControl(def, parent);
    if (def.name)
        control->setObjectName(text(def.name));
    // These size themselves: a receipt box by its maximum, a font group's labels by their kind.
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
