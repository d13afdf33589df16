#pragma once
// The research-complete dialog ("研究完成界面"): the finished research's name, type icon and
// description. Its context's callback (the research dialog's completion of that research)
// runs once: on OK, or at the disposal when the dialog went without OK.
#include <functional>
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

struct PanelResearchCompleteDialogContext {
    std::function<void()> callback;
    std::string researchId;
};

class PanelResearchCompleteDialog : public PanelBase {
public:
    PanelResearchCompleteDialog();
    std::string getSourceName() override { return "ui://research/PanelResearchCompleteDialog"; }
    std::string PANEL_NAME() const override { return "研究完成界面"; }
    void onPrepareData() override;
    void onLoaded() override;
    void dispose() override;

    void on_click_buttonOk();

    PanelResearchCompleteDialogContext ctx;
    engine::Ref<ui::TextField> labelResearch;
    engine::Ref<ui::Button> buttonOk;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::RichTextField> labelDesc;

    EXPORT_NODES(PanelResearchCompleteDialog, EXPORT_NODE(cc, labelResearch), EXPORT_CLICK(cc, buttonOk),
                 EXPORT_NODE(cc, loaderIcon), EXPORT_NODE(cc, labelDesc))

private:
    void runCallback();
};
