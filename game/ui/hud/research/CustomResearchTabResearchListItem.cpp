/*
 * Fills one tree layer per row and keeps the entries in step through events. The row asks the
 * research manager for its own layer and the following one, then hands each entry's id to an inner
 * item. A click broadcasts the entry's id, and each listening entry compares it with its own, so
 * selecting one deselects the others without the row taking part. A completion event moves the
 * matching entry on to the next research of its type.
 */
#include "game/ui/hud/research/CustomResearchTabResearchListItem.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/state/ManagerBase.h"
#include "game/state/mgrResearch.h"
#include "platform/ui/Controller.h"

REGISTER_KEZ_CLASS(CustomResearchTabResearchListItemInnerItem);
REGISTER_KEZ_CLASS(CustomResearchTabResearchListItem);

namespace {
void select(ui::Component* c, const std::string& controller, int32_t page) {
    if (ui::Controller* ctl = c ? c->getController(controller) : nullptr) ctl->setSelectedIndex(page);
}
}  // namespace

// ---- entry ----

void CustomResearchTabResearchListItemInnerItem::onCreate() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ON_CLICK_RESEARCH_ITEM, this, [this](const std::any& e) {
        // Tested when the event arrives, not when the handler is registered, because setResearch
        // can change the flag after onCreate.
        if (bIgnoreMsg) return;
        const auto* id = MavEventDispatcher::payloadAs<std::string>(e);
        // A payload that is not a string clears the selection, just as another entry's id does.
        select(this, "c1", id && *id == currResearchId ? 1 : 0);
    });
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, this, [this](const std::any& e) {
        if (bIgnoreMsg) return;
        const auto* id = MavEventDispatcher::payloadAs<std::string>(e);
        if (!id || *id != currResearchId) return;
        const auto* next = mgrResearch::getNextResearchDataByResearchId(*id);
        // When no further research follows, the same id is set again, which redraws the entry in
        // its finished state.
        setResearch(next && next->id ? *next->id : *id, false);
    });
}

void CustomResearchTabResearchListItemInnerItem::setResearch(const std::string& researchId, bool ignoreMsg) {
    currResearchId = researchId;
    bIgnoreMsg = ignoreMsg;
    const auto* row = db::get_research_template_db(researchId);
    if (!row) {
        ManagerLog::missingRow("research_template_db", researchId);
        return;
    }
    const auto* next = mgrResearch::getNextResearchDataByResearchId(researchId);
    const std::string typeKey = std::to_string(row->type);
    const auto* type = db::get_research_type_db(typeKey);
    if (!type) ManagerLog::missingRow("research_type_db", typeKey);
    double progress = 100;
    std::string label;
    // Full progress belongs to the last entry once it is researched. Before that, level 2 of 5
    // gives 40 and "2/5"; the finished last entry gives 100 and "5/5". The cast is needed because
    // 2 / 5 in integers would be 0.
    if (next || !mgrResearch::isResearched(researchId)) {
        // A type without levels shows a full bar.
        if (row->levelCount > 0) progress = static_cast<double>(row->typeResearchLevel) / row->levelCount * 100.0;
        label = Format::format("{0}/{1}", row->typeResearchLevel, row->levelCount);
    } else {
        label = Format::format("{0}/{1}", row->levelCount, row->levelCount);
    }
    if (progressBar) progressBar->setValue(progress);
    if (labelProgress) labelProgress->setText(label);
    if (loaderIcon) loaderIcon->setUrl(type ? type->icon.value_or("") : std::string());
    select(this, "c2", next ? 0 : 1);
    // With the current layer at 2, an entry of layer 3 is greyed and one of layer 2 is not.
    setGrayed(mgrResearch::getCurrentResearchLayer() < row->layerIndex);
}

void CustomResearchTabResearchListItemInnerItem::on_click_buttonEvent() {
    engine::Log::info("---> on_click_buttonEvent");
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ON_CLICK_RESEARCH_ITEM, currResearchId);
}

// ---- row ----

void CustomResearchTabResearchListItem::setLayerIndex(int32_t layer) {
    const auto entries = mgrResearch::getResearchDataByLayer(layer);
    const auto next = mgrResearch::getResearchDataByLayer(layer + 1);
    // The clamp makes an empty layer select page 0, the same page as a single entry, instead of
    // -1.
    select(this, "currItemCount", std::max(0, static_cast<int32_t>(entries.size()) - 1));
    // One to three following entries give pages 0 to 2, which leaves 3 free to mean that no layer
    // follows.
    select(this, "nextItemCount", next.empty() ? 3 : std::max(0, static_cast<int32_t>(next.size()) - 1));
    CustomResearchTabResearchListItemInnerItem* items[] = {customItem1.get(), customItem2.get(), customItem3.get()};
    // An entry without an id counts as not researched.
    auto researched = [](const mgrResearch::Row* r) { return r->id && mgrResearch::isResearched(*r->id) ? 1 : 0; };
    if (entries.size() == 1) {
        if (items[0]) items[0]->setResearch(entries[0]->id.value_or(""), false);
        // A lone entry sets all three lines, so they agree on its state; the other two items are
        // left untouched.
        for (int k = 1; k <= 3; ++k) select(this, "itemLine" + std::to_string(k), researched(entries[0]));
        return;
    }
    if (entries.size() > 3)
        engine::Log::warning("CustomResearchTabResearchListItem: layer " + std::to_string(layer) + " has " +
                             std::to_string(entries.size()) + " entries; showing three");
    // The bound of three matches the item array. With two entries, the third item and its line
    // keep their earlier state.
    for (size_t k = 0; k < entries.size() && k < 3; ++k) {
        if (items[k]) items[k]->setResearch(entries[k]->id.value_or(""), false);
        select(this, "itemLine" + std::to_string(k + 1), researched(entries[k]));
    }
}
