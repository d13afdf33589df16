#pragma once
// The icon-and-text toast ("ui://base/IconAmountTipItem"): every "UI_SHOW_ICON_AMOUNT_TIP"
// shows a picture and a text at the centre of the screen, scaling in, staying 1 s and
// scaling out (1.3 s of game time: it stands still while the game is paused). Toasts shown
// together lie on top of each other. The payload is the list [picture URL, text, x, y];
// the same list object (a shared list) while it shows pops up again instead of a new
// toast; a list passed by value is a new list at every delivery, so it always makes one.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/view/ExportNodes.h"
#include "framework/view/ViewBase.h"
#include "game/ui/hud/ToastCommon.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class IconAmountTipItem : public ViewBase {
public:
    using Payload = std::shared_ptr<const std::vector<std::string>>;
    static constexpr const char* NODE_NAME = "IconAmountTipItemNode";

    static inline engine::Ref<ui::Component> centerNode;
    static inline std::vector<engine::Ref<IconAmountTipItem>> itemList;

    static void init();
    static void onMsgUiShowTip(const std::any& payload);
    static void playItem(const Payload& payload);

    std::string getSourceName() override { return "ui://base/IconAmountTipItem"; }
    void onCreate() override;

    void setData(const Payload& list);
    void play();
    void keepAnim();
    void resetNode();
    void onActionFinish();
    // The very same list object.
    bool equals(const Payload& list) const { return currData && currData == list; }

    tween::SequencePtr normalTween;
    tween::SequencePtr keepTween;
    Payload currData;
    bool isDone = true;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::TextField> textLabel;
    engine::Ref<ui::Component> animNode;

    EXPORT_NODES(IconAmountTipItem, EXPORT_NODE(cc, loaderIcon), EXPORT_NODE(cc, textLabel),
                 EXPORT_NODE(cc, animNode))

    static void reset();
};
