#pragma once
// A floating "+N" ("ui://main/CustomScoreBar"): pops up at a screen point and slides to
// the top in 0.7 s (scale-up 0.2 s, hold, slide up 0.3 s from 0.4 s). Idle bars wait in
// the pool under "number"; the item is registered as this class.
#include <string>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/TextField.h"

class CustomScoreBar : public CustomComponent {
public:
    static constexpr const char* POOL_KEY = "number";

    std::string getSourceName() override { return "ui://main/CustomScoreBar"; }
    // Refused with the warning "number is playing" while playing; otherwise shows "+v" at
    // (x, y), from scale 0 and alpha 1.
    void play(float x, float y, float v);
    void onCreate() override;
    void onTweenComplate();
    // Kills the showing's tween, then the base's disposal (effects first).
    void dispose() override;

    tween::SequencePtr tween;
    bool isPlaying = false;
    float startY = 0;
    float startX = 0;
    engine::Ref<ui::TextField> score;

    EXPORT_NODES(CustomScoreBar, EXPORT_NODE(cc, score))
};
