#pragma once
// What the go-tip, item-shortage, challenge and story dialogs are opened with.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct DialogGoTipContext {
    std::optional<std::string> desc;
    std::string iconUrl;
    std::function<void()> onYes;
    std::function<void()> onNo;
};

struct PanelItemNowEnoughDialogContext {
    std::string itemId;  // the missing item
};

struct PanelExperienceContext {
    std::function<void()> cbChallenge;
    std::function<void()> cbClose;
};

struct PanelMovieDialogContext {
    int32_t movieId = 0;
    std::function<void()> onComplete;
    // Hide the HUD while the story runs.
    bool bShowHidePanelGame = false;
};
