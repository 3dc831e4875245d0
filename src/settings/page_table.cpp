/*
 * Joins the seven page tables into one list and derives from it, once, the values the settings row
 * keeps: its own columns in screen order and the options lines in line order. Each StoredSetting
 * points into the static page array and into the control tables, so its pointers stay valid for
 * the whole run.
 */
#include "settings/page_table.h"

#include <algorithm>
#include <vector>

extern const PageDef kStorePageDef, kDevicesPageDef, kReceiptPageDef, kCardPageDef, kOptions1PageDef,
    kOptions2PageDef, kOptions3PageDef;

std::span<const PageDef> SettingsPages() {
    static const PageDef pages[] = {kStorePageDef,    kDevicesPageDef,  kReceiptPageDef, kCardPageDef,
                                    kOptions1PageDef, kOptions2PageDef, kOptions3PageDef};
    return pages;
}

QStringList ItemsOf(const ControlDef& control) {
    if (!control.items)
        return {};
    return QString::fromUtf8(control.items).split(u'|');
}

StoredSetting::StoredSetting(const PageDef* page, const ControlDef* control, const Stored& stored)
    : page(page),
      control(control),
      stored(stored),
      controlName_(QString::fromUtf8(control->name)),
      column_(QString::fromUtf8(stored.column)) {}

namespace {

struct Catalogue {
    std::vector<StoredSetting> columns;
    std::vector<StoredSetting> lines;
};

// Built on the first call only. A slot with neither a column nor a line, such as an unused row of
// stored[3], is skipped. A slot that names a column goes to columns even if it also has a line.
const Catalogue& catalogue() {
    static const Catalogue built = [] {
        Catalogue c;
        for (const PageDef& page : SettingsPages())
            for (const ControlDef& control : page.controls)
                for (const Stored& stored : control.stored) {
                    if (stored.isColumn())
                        c.columns.emplace_back(&page, &control, stored);
                    else if (stored.isLine())
                        c.lines.emplace_back(&page, &control, stored);
                }
        // The stable sort keeps screen order between entries with an equal line number.
        std::stable_sort(c.lines.begin(), c.lines.end(), [](const StoredSetting& a, const StoredSetting& b) {
            return a.stored.line < b.stored.line;
        });
        return c;
    }();
    return built;
}

constexpr ExclusivePair kExclusivePairs[] = {
    {"단말기연동승인", "승인데몬연동"},
    {"체크주문전테이크아웃선택", "체크계산전테이크아웃선택"},
};

}  // namespace

std::span<const StoredSetting> StoredColumns() {
    return catalogue().columns;
}

std::span<const StoredSetting> OptionLines() {
    return catalogue().lines;
}

// Unnamed controls are skipped, and the first match in tab order wins.
const ControlDef* FindControl(const QString& name) {
    for (const PageDef& page : SettingsPages())
        for (const ControlDef& control : page.controls)
            if (control.name && QString::fromUtf8(control.name) == name)
                return &control;
    return nullptr;
}

std::span<const ExclusivePair> ExclusivePairs() {
    return kExclusivePairs;
}
