/*
 * Shows one finished research and reports back through a callback that runs at most once.
 * onPrepareData copies the context, onLoaded follows the research row to its type row, and both OK
 * and dispose end in runCallback, which empties the stored callback before calling it.
 */
#include "game/ui/dialogs/PanelResearchCompleteDialog.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "framework/core/Format.h"
#include "game/state/ManagerBase.h"
#include "game/state/mgrSound.h"
#include "platform/engine/Log.h"

PanelResearchCompleteDialog::PanelResearchCompleteDialog() {
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
    bOpenAndCloseAnim = false;
}

void PanelResearchCompleteDialog::onPrepareData() {
    if (const auto* c = std::any_cast<PanelResearchCompleteDialogContext>(&context))
        ctx = *c;
    else
        engine::Log::warning("PanelResearchCompleteDialog: opened without its context");
}

void PanelResearchCompleteDialog::onLoaded() {
    mgrSound::playSoundById("10229");
    const auto* row = db::get_research_template_db(ctx.researchId);
    if (!row) {
        // Without a row the dialog stays open with its layout texts, and OK still runs the
        // callback.
        ManagerLog::missingRow("research_template_db", ctx.researchId);
        return;
    }
    if (labelResearch) labelResearch->setText(Format::format("研究完成：{0}", row->showName.value_or("")));
    // The row holds the type as a number, while the type table is looked up by text.
    const std::string typeKey = std::to_string(row->type);
    if (const auto* type = db::get_research_type_db(typeKey)) {
        if (loaderIcon) loaderIcon->setUrl(type->icon.value_or(""));
    } else {
        ManagerLog::missingRow("research_type_db", typeKey);
    }
    if (labelDesc) labelDesc->setText(row->showDesc.value_or(""));
}

void PanelResearchCompleteDialog::runCallback() {
    // Clearing before the call matters: if the callback leads to this dialog's disposal, the
    // nested runCallback finds nothing to run. The explicit null is needed because a moved-from
    // std::function has an unspecified state.
    auto cb = std::move(ctx.callback);
    ctx.callback = nullptr;
    if (cb) cb();
}

void PanelResearchCompleteDialog::on_click_buttonOk() {
    engine::Log::info("---> on_click_buttonOk");
    runCallback();
    close(false);
}

void PanelResearchCompleteDialog::dispose() {
    PanelBase::dispose();
    runCallback();
}

REGISTER_PANEL(PanelResearchCompleteDialog);
