/*
 * Fills one entry of the game list from its icon URL, its rewards and whether they were taken.
 */
#include "game/ui/hud/CustomTryPlayWechat.h"

#include "framework/core/Format.h"
#include "framework/view/RegisterKez.h"
#include "platform/engine/Log.h"

REGISTER_KEZ_CLASS(CustomTryPlayWechat);

void CustomTryPlayWechat::setGameInfo(const std::string& url, const Rewards& rewards, bool bGeted) {
    if (auto* l = loaderIcon.get()) l->setUrl(url);
    // Only the first reward counts, and its second number is the amount: [[5, 20]] shows "20".
    const bool hasReward = !rewards.empty() && rewards[0].size() >= 2;
    if (!hasReward) engine::Log::warning("CustomTryPlayWechat: a game without a reward pair: " + url);
    if (auto* l = labelItemAmount.get()) l->setText(hasReward ? Format::format("{0}", rewards[0][1]) : std::string());
    if (auto* g = groupReward.get()) g->setVisible(hasReward && !bGeted);
}
