/*
 * Connects the settings screen's task list to the network tasks. VanTaskEntries supplies the list
 * texts, VanTaskInputsFrom prepares the two typed inputs, and RunVanTask finds the selected text
 * in a fixed table and calls its task.
 */
#include "payment/van_tasks.h"

#include "payment/kcp.h"
#include "payment/kmps.h"
#include "payment/smatro.h"
#include "payment/star_spc.h"

VanTaskInputs VanTaskInputsFrom(const QString& terminalText, const QString& businessText) {
    // Dashes are removed from a copy: "123-45-67890" becomes "1234567890".
    return {terminalText, QString(businessText).remove(u'-')};
}

QStringList VanTaskEntries() {
    return {
        QStringLiteral("KCP 다운로드"),
        QStringLiteral("KMPS POS 다운로드"),
        QStringLiteral("KOCES 다운로드"),
        QStringLiteral("KOCES 단말기 등록"),
        QStringLiteral("SPC IC 가상단말기 개시거래"),
        QStringLiteral("SPC IC 가상단말기 상호인증"),
        QStringLiteral("스마트로 워크키 다운로드"),
        QStringLiteral("스타밴 사업자 개시거래"),
    };
}

void RunVanTask(const QString& selected, const VanTaskInputs& inputs) {
    using Task = void (*)(const VanTaskInputs&);
    // Matched in this order; the KOCES entries match and run nothing.
    const struct {
        const char16_t* entry;
        Task task;
    } dispatch[] = {
        {u"KMPS POS 다운로드", KmpsPosDownload},
        {u"KOCES 다운로드", nullptr},
        {u"KOCES 단말기 등록", nullptr},
        {u"스마트로 워크키 다운로드", SmatroWorkKeyDownload},
        {u"스타밴 사업자 개시거래", StarBusinessOpening},
        {u"KCP 다운로드", KcpDownload},
        {u"SPC IC 가상단말기 개시거래", SpcVirtualOpening},
        {u"SPC IC 가상단말기 상호인증", SpcMutualAuth},
    };
    // Linear search in table order; a selection found nowhere, such as an empty one, falls out of
    // the loop without running anything.
    for (const auto& item : dispatch) {
        // Exact, case-sensitive comparison against the UTF-16 entry text.
        if (selected != QStringView(item.entry))
            continue;
        if (item.task)
            item.task(inputs);
        return;
    }
}
