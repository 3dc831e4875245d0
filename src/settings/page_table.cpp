#include "settings/page_table.h"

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
