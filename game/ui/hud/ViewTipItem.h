#pragma once
// The text toast ("ui://base/ViewTipItem"): every "UI_SHOW_TIP" shows its text in a queue of
// at most four toasts stacked upwards from the centre of the screen (newest at y -150, each
// older one 70 higher). A text already showing pops up again in place instead. Each toast
// rises 88 and fades in, stays 2 s and fades out (2.4 s, real time). The four toasts are
// made once and reused, oldest first; their tweens are built once and restarted.
#include <any>
#include <string>
#include <vector>

#include "framework/view/ExportNodes.h"
#include "framework/view/ViewBase.h"
#include "game/ui/hud/ToastCommon.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/TextField.h"

class ViewTipItem : public ViewBase {
public:
    static constexpr const char* NODE_NAME = "ViewTipItemNode";

    static inline engine::Ref<ui::Component> centerNode;
    // Newest first.
    static inline std::vector<engine::Ref<ViewTipItem>> itemList;

    static void init();
    static void onMsgUiShowTip(const std::any& payload);
    static void playItem(const std::string& message);

    std::string getSourceName() override { return "ui://base/ViewTipItem"; }
    void onCreate() override;

    void setText(const std::string& text);
    void play();
    void keepAnim();
    void resetNode();
    void onActionFinish();
    bool equals(const std::string& text) const { return m_text == text; }

    tween::SequencePtr normalTween;
    tween::SequencePtr keepTween;
    std::string m_text;
    bool isDone = true;
    engine::Ref<ui::Component> animNode;
    engine::Ref<ui::TextField> textLabel;

    EXPORT_NODES(ViewTipItem, EXPORT_NODE(cc, animNode), EXPORT_NODE(cc, textLabel))

    static void reset();
};
