#pragma once
// What the panel base asks of the game for its advertisement, jump-widget and statistics
// hooks. The framework cannot call the game's classes; the game installs these when its
// services start (guide manager, ad-point manager, statistics events, local banner
// panel, jump widget). Unset hooks answer false / null and do nothing.
#include <functional>
#include <string>

namespace ui {
class Node;
}
class PanelBase;

struct PanelHooks {
    // mgrGuide::isAllGuideFinished / mgrGuide::isGuiding
    static inline std::function<bool()> isAllGuideFinished;
    static inline std::function<bool()> isGuiding;
    // mgrAdv::dispatchAdv(advName, null, ignoreCheck, showLoading, null)
    static inline std::function<bool(const std::string& advName, bool ignoreCheck, bool showLoading)> dispatchAdv;
    // mgrAdv::checkActive(advName, checkGuide)
    static inline std::function<bool(const std::string& advName, bool checkGuide)> checkActive;
    // mgrAdv::closeAdv(advName)
    static inline std::function<void(const std::string& advName)> closeAdv;
    // mgrAdv::onNativeAdvClick(advName, the user data of the given local banner panel)
    static inline std::function<void(const std::string& advName, PanelBase* localBanner)> onNativeAdvClick;
    // The open PanelLocalBanner in any layer, or null.
    static inline std::function<PanelBase*()> findLocalBanner;
    // A new ViewJumpGameSingle, created without callback; null when none.
    static inline std::function<ui::Node*()> createJumpGameSingle;
    // GameStatistics::statisOnStageStart(stageName, reason, null)
    static inline std::function<void(const std::string& stageName, const std::string& reason)> statisOnStageStart;
    // GameStatistics::statisOnStageEnd(stageName, result, reason, null)
    static inline std::function<void(const std::string& stageName, const std::string& result,
                                      const std::string& reason)>
        statisOnStageEnd;

    static bool allGuideFinished() { return isAllGuideFinished && isAllGuideFinished(); }
    static bool guiding() { return isGuiding && isGuiding(); }
    static void reset();
};
