/*
 * Runs what a panel does for advertisements, the jump widget and statistics. Each hook looks up a
 * config row by the panel's viewName and returns early while the tables are not loaded or no row
 * exists, then calls the game through the functions installed in PanelHooks. The banner state is
 * static in PanelBase, so focus moving between panels works on one shared banner. A per-frame
 * updater, started from the banner hook, separately decides whether the panel's banner button
 * shows.
 */
#include "framework/view/PanelHooks.h"

#include <algorithm>
#include <memory>

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/view/PanelBase.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"

namespace {
// Registers the reset during static initialisation, so the installed functions can be dropped
// together with the other static state.
const bool kReset = engine::StaticReset::add("PanelHooks", [] { PanelHooks::reset(); });

// Gives the position of the value, or -1 when absent. The position matters, not just the presence:
// the banner updater uses it to index a second table.
int32_t indexIn(const std::vector<int32_t>& list, int32_t value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

// The first direct child of `parent` whose name contains `part`.
ui::Node* childNamed(const ui::Component* parent, const std::string& part) {
    if (!parent) return nullptr;
    for (ui::Node* c : parent->children())
        if (c && c->name().find(part) != std::string::npos) return c;
    return nullptr;
}

// The table switch lets banners through during the guide. Otherwise the guide must be finished and
// not running; with no isAllGuideFinished hook installed that counts as unfinished, so the answer
// is false.
bool bannerAllowedByGuide() {
    return db::tez_db::b_banner_in_guide != 0 || (PanelHooks::allGuideFinished() && !PanelHooks::guiding());
}

// The id is cleared even when no closeAdv is installed. An empty id also lifts the refresh
// interval in adaptBannerAdv, so the next focused panel may dispatch at once.
void closeShownBanner() {
    if (!PanelBase::showingBannerAdvId.empty() && PanelHooks::closeAdv) PanelHooks::closeAdv(PanelBase::showingBannerAdvId);
    PanelBase::showingBannerAdvId.clear();
}
}  // namespace

void PanelHooks::reset() {
    isAllGuideFinished = nullptr;
    isGuiding = nullptr;
    dispatchAdv = nullptr;
    checkActive = nullptr;
    closeAdv = nullptr;
    onNativeAdvClick = nullptr;
    findLocalBanner = nullptr;
    createJumpGameSingle = nullptr;
    statisOnStageStart = nullptr;
    statisOnStageEnd = nullptr;
}

void PanelBase::adaptJumpOtherGame() {
    (void)kReset;
    if (!CfgLoader::loaded) return;
    const auto* row = db::get_jump_point_event_db(viewName);
    if (!row || !PanelHooks::allGuideFinished()) return;
    int32_t k = indexIn(db::tez_db::jump_single_switchs, row->index);
    ui::Node* child = childNamed(resNode.get(), "comJumpSingle");
    if (!child) return;
    // The alignment depends only on the node's name prefix and happens before the switch test, so
    // the holder is placed even when no widget is created.
    if (child->name().rfind("CC_LLT", 0) == 0) ObjExtentions::WidgetLeftTop(child, false, false);
    auto* holder = dynamic_cast<ui::Component*>(child);
    if (k < 0 || !holder || !PanelHooks::createJumpGameSingle) return;
    if (ui::Node* view = PanelHooks::createJumpGameSingle()) {
        holder->addChild(view);
        view->setPosition(holder->width() / 2, holder->height() / 2);
    }
}

void PanelBase::adaptInsertAdv() {
    if (!CfgLoader::loaded) return;
    const auto* row = db::get_ad_banner_int_ui_db(viewName);
    if (!row) return;
    // Same guide rule as for banners, but under its own table switch.
    if (db::tez_db::b_inst_in_guide == 0 && !(PanelHooks::allGuideFinished() && !PanelHooks::guiding())) return;
    if (PanelHooks::dispatchAdv) PanelHooks::dispatchAdv(row->intEventId.value_or(std::string()), false, false);
}

void PanelBase::adaptBannerAdv() {
    if (!CfgLoader::loaded) return;
    // Set again from the source name because the lookup below and the updater, on each of its
    // frames, find their row by it.
    viewName = itemNameOf(getSourceName());
    NATIVE_BANNER_REFRESH_INTERVALE = static_cast<float>(db::tez_db::ad_banner_refresh_cd);
    // Started before the focus and layer tests, so the button is also handled on panels that go no
    // further here.
    startBannerButtonUpdater();
    if (!isFocus || (panelLayer != PANEL_LAYER::UI && panelLayer != PANEL_LAYER::UI_TOP)) return;
    const auto* row = db::get_ad_banner_int_ui_db(viewName);
    if (!row) return;
    std::string bannerId = row->bannerEventId.value_or(std::string());
    // Without an installed checkActive the banner counts as inactive, and one left by an earlier
    // panel is closed.
    bool active = bannerAllowedByGuide() && PanelHooks::checkActive && PanelHooks::checkActive(bannerId, false);
    if (!active) {
        closeShownBanner();
        return;
    }
    // A shown banner stays until the interval has passed, even if this panel's row names another
    // one. With an interval of 30, a banner shown at 100 is kept at 129 and replaced by a call at
    // 130.
    if (!showingBannerAdvId.empty() &&
        engine::Time::time() - lastShowingNativeBannerTime < static_cast<double>(NATIVE_BANNER_REFRESH_INTERVALE))
        return;
    closeShownBanner();
    // The id and time are recorded only after a successful dispatch. A failed one leaves the id
    // empty, so the next call tries again without waiting.
    if (PanelHooks::dispatchAdv && PanelHooks::dispatchAdv(bannerId, true, false)) {
        showingBannerAdvId = bannerId;
        lastShowingNativeBannerTime = engine::Time::time();
    }
}

void PanelBase::startBannerButtonUpdater() {
    // adaptBannerAdv may run many times per panel; this keeps a single loop. Once the loop has
    // stopped, a later call starts a new one that searches for the button afresh.
    if (bannerUpdater_ && bannerUpdater_->running()) return;
    struct State {
        bool found = false;
        engine::Ref<ui::Button> button;
    };
    auto state = std::make_shared<State>();
    engine::Ref<PanelBase> self(this);
    bannerUpdater_ = Timer::callLoopFrame(
        [self, state](Timer& timer) {
            PanelBase* p = self.get();
            if (!p) {
                timer.stop();
                return;
            }
            if (!p->resNode) return;
            // The search runs once per updater, on the first frame that has a resNode. The flag is
            // set before the result is known, so a panel without the button ends its loop just
            // below.
            if (!state->found) {
                state->found = true;
                ui::Node* node = childNamed(p->resNode.get(), "buttonNativeBannerGo");
                state->button = dynamic_cast<ui::Button*>(node);
                if (node && node->name().rfind("CC_LB", 0) == 0) ObjExtentions::WidgetLeftBottom(node, true, false);
            }
            ui::Button* button = state->button.get();
            if (!button) {
                timer.stop();
                return;
            }
            const auto* row = CfgLoader::loaded ? db::get_ad_banner_int_ui_db(p->viewName) : nullptr;
            int32_t k = row ? indexIn(db::tez_db::ad_banner_switchs, row->index) : -1;
            const auto& ratios = db::tez_db::ad_banner_ratios;
            // The position in ad_banner_switchs selects the ratio, hence the bounds check. With
            // switches {3, 7}, ratios {50, 0} and row index 7, k is 1 and the ratio 0, so the
            // button is hidden and the loop ends.
            if (!row || k < 0 || k >= static_cast<int32_t>(ratios.size()) || ratios[static_cast<size_t>(k)] <= 0) {
                button->setVisible(false);
                timer.stop();
                return;
            }
            PanelBase* local = PanelHooks::findLocalBanner ? PanelHooks::findLocalBanner() : nullptr;
            // The flag lives in the panel, not in the updater's state, so a restarted updater does
            // not add a second click handler. The banner id is read at the click, not when the
            // handler is added.
            if (local && !p->bannerClickAdded_) {
                p->bannerClickAdded_ = true;
                engine::Ref<PanelBase> localRef(local);
                button->onClick([localRef](ui::EventContext&) {
                    if (PanelHooks::onNativeAdvClick)
                        PanelHooks::onNativeAdvClick(PanelBase::showingBannerAdvId, localRef.get());
                });
            }
            // Evaluated each frame, since the local banner panel can open, hide or close while
            // this panel stays up.
            bool show = local && local->visible() && local->resNode && local->resNode->visible() &&
                        indexIn(db::tez_db::ad_banner_go_switchs, row->index) >= 0;
            button->setVisible(show);
        },
        displayObject());
}

// Relies on isFocus being up to date: gaining focus starts the stage, losing it ends it. The stage
// name is the row index as text, so index 12 gives "12".
void PanelBase::adaptStatisDuration() {
    if (!CfgLoader::loaded) return;
    const auto* row = db::get_ui_statis_duration_db(viewName);
    if (!row) return;
    std::string stage = std::to_string(row->index);
    if (isFocus) {
        if (PanelHooks::statisOnStageStart) PanelHooks::statisOnStageStart(stage, "0");
    } else if (PanelHooks::statisOnStageEnd) {
        PanelHooks::statisOnStageEnd(stage, "0", "0");
    }
}
