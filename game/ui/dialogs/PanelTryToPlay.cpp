/*
 * Shows the channel's list of games to jump to. onLoaded() asks the SDK for the list; the answer
 * arrives as an event, is copied into plain entries and ends in fillList(), which decides whether
 * it may replace the cells. A granted reward sets acceptNextList_ and asks again. Cells carry only
 * an index into datas, so a tap is resolved against the current list.
 */
#include "game/ui/dialogs/PanelTryToPlay.h"
#include "framework/view/PanelRegistry.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrSdk.h"
#include "game/ui/hud/CustomTryPlayWechat.h"
#include "platform/engine/Log.h"
#include "platform/ui/Event.h"

void PanelTryToPlay::onLoaded() {
    // Both handlers are registered before the request, so an answer sent at once is not missed.
    MavEventDispatcher::RegisterEvent<SdkStruct::R_openJumpGame>(
        BASE_MSG::SDK_OPEN_JUMP_RESULT, this, [this](const SdkStruct::R_openJumpGame& d) { onOpenJumpResult(d); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::SDK_JUMP_GAME_REWARD, this, [this] { onJumpGameReward(); });
    mgrSdk::openJump(JUMP_TYPE, -1);
}

void PanelTryToPlay::onOpenJumpResult(const SdkStruct::R_openJumpGame& data) {
    // An answer without a type counts as a different type and is dropped.
    if (data.type.value_or("") != JUMP_TYPE) return;
    if (!data.jumpInfo || data.jumpInfo->empty()) engine::Log::warning("PanelTryToPlay: the jump list is empty");
    std::vector<SdkStruct::JumpInfoData> entries;
    if (data.jumpInfo) {
        for (const auto& in : *data.jumpInfo) {
            SdkStruct::JumpInfoData e;
            e.index = in.index;
            e.url = in.url;
            e.bReceived = in.bReceived;
            // Only the first reward group is kept: {{1, 5}, {2, 3}} becomes {{1, 5}}.
            if (in.rewards && !in.rewards->empty()) e.rewards = std::vector<std::vector<int32_t>>{in.rewards->front()};
            entries.push_back(std::move(e));
        }
    }
    fillList(std::move(entries));
}

void PanelTryToPlay::onJumpGameReward() {
    acceptNextList_ = true;
    mgrSdk::openJump(JUMP_TYPE, -1);
}

void PanelTryToPlay::fillList(std::vector<SdkStruct::JumpInfoData> entries) {
    // Once cells are filled, further lists are ignored until a reward has been granted.
    if (datas && !datas->empty() && !acceptNextList_) return;
    // An empty list can clear the cells but does not use up the permission, so the next list with
    // entries is still taken.
    if (!entries.empty()) acceptNextList_ = false;
    datas = std::move(entries);
    ui::List* l = list.get();
    if (!l) return;
    l->removeChildrenToPool();
    // The renderer reads datas when a cell is drawn, so datas must be replaced before
    // setNumItems() below.
    l->itemRenderer = [this](int index, ui::Node* item) {
        auto* cell = dynamic_cast<CustomTryPlayWechat*>(item);
        if (!cell || !datas || index < 0 || index >= static_cast<int>(datas->size())) return;
        const auto& e = (*datas)[static_cast<size_t>(index)];
        cell->dataIndex = index;
        cell->setGameInfo(e.url.value_or(""), e.rewards.value_or(CustomTryPlayWechat::Rewards{}), e.bReceived);
    };
    l->setNumItems(static_cast<int>(datas->size()));
    // fillList() can run again for a new list; hooking the click twice would handle one tap twice.
    if (clickHooked_) return;
    clickHooked_ = true;
    l->onClickItem([this](ui::EventContext& ctx) {
        const auto* item = std::any_cast<ui::Node*>(&ctx.data);
        if (auto* cell = item ? dynamic_cast<CustomTryPlayWechat*>(*item) : nullptr) onClickItem(cell->dataIndex);
    });
}

void PanelTryToPlay::onClickItem(int32_t dataIndex) {
    if (!datas || dataIndex < 0 || dataIndex >= static_cast<int32_t>(datas->size())) return;
    mgrSdk::jumpOtherGame((*datas)[static_cast<size_t>(dataIndex)].index.value_or(""), JUMP_TYPE, "");
    close(false);
}

void PanelTryToPlay::on_click_button_close() { close(false); }

REGISTER_PANEL(PanelTryToPlay);
