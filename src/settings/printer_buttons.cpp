/*
 * Lets the settings screen try its receipt printer before saving. PrinterSetupFromScreen reads the
 * printer controls through their page rows' write rules, so the test uses the values a save would
 * store. The two button handlers pass that setup to RunTestPrint or RunDrawerKick and show the
 * returned report in a modal FrmPOS_출력확인 form.
 */
#include "settings/printer_buttons.h"

#include "common/trap.h"
#include "devices/output_window.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/environment.h"
#include "settings/controls.h"
#include "settings/page_table.h"
#include "settings/setting_values.h"
#include "settings/settings_window.h"

namespace {

// A control's value in the form its row writes it.
QString written(const FrmPOS_식음환경설정& settings, const char* name) {
    const QString control = QString::fromUtf8(name);
    // Only the row's first stored entry counts. With no row, or with a first entry that is not a
    // column, the control's plain text is used instead.
    const ControlDef* def = FindControl(control);
    QWidget* widget = settings.requireControl(control);
    return def && def->stored[0].isColumn() ? WrittenValue(widget, def->stored[0].write).toString()
                                            : ControlText(widget);
}

void show(FrmPOS_식음환경설정* settings, const OutputReport& report) {
    FrmPOS_출력확인 form(report, settings);
    platform::ui::showModal(form);
}

}  // namespace

PrinterSetup PrinterSetupFromScreen(const FrmPOS_식음환경설정& settings) {
    return {written(settings, "프린터종류"), written(settings, "핀"), written(settings, "프린터포트"),
            written(settings, "프린터파라미터"), written(settings, "영수증드라이버명")};
}

void 버튼테스트인쇄_Click(FrmPOS_식음환경설정* settings) {
    Trap([&] {
        show(settings, RunTestPrint(PrinterSetupFromScreen(*settings), written(*settings, "매장명"),
                                    platform::ui::now()));
    });
}

void 버튼돈통열기_Click(FrmPOS_식음환경설정* settings) {
    Trap([&] { show(settings, RunDrawerKick(PrinterSetupFromScreen(*settings))); });
}
