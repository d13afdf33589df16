/*
 * Each view pushes the values it is given straight into its nodes and controllers. Where a view
 * uses controllers, onCreate looks them up by name and keeps them for the later setData calls.
 * Nodes and controllers are null-checked before use, so a layout that lacks one loses just that
 * part of the display.
 */
#include "game/ui/hud/placeholders/SelfCreatingViews.h"

#include "framework/config/db.h"
#include "framework/core/Format.h"
#include "platform/tween/NodeTweens.h"

namespace {
// Null when the view has no content node; callers test the stored reference before each use.
engine::Ref<ui::Controller> contentController(const ViewBase& view, const char* name) {
    ui::Component* content = view.getResNode();
    return engine::Ref<ui::Controller>(content ? content->getController(name) : nullptr);
}
}  // namespace

void ViewCatchDoll::setData(const std::string& id) {
    // Stored before the icon check, so getDollId answers even while there is no icon.
    dollId = id;
    ui::Loader* icon = loaderIcon.get();
    if (!icon) return;
    const auto* row = db::get_catch_doll_db(id);
    icon->setUrl(row && row->icon ? *row->icon : std::string());
    setSize(icon->width(), icon->height());
}

void ViewManagerEventChatItem::onCreate() { stateCtrl = contentController(*this, "c1"); }

void ViewManagerEventChatItem::setData(bool bRight, const std::string& content, const std::string& roleId) {
    if (!isLoaded()) return;
    const auto* role = db::get_role_db(roleId);
    const std::string head = role && role->headIcon ? *role->headIcon : std::string();
    if (stateCtrl) stateCtrl->setSelectedIndex(bRight ? 1 : 0);
    // Only the chosen side is written; the other side keeps its old text and head.
    ui::TextField* label = (bRight ? labelRightConent : labelLeftConent).get();
    ui::Loader* loader = (bRight ? loaderRightHead : loaderLeftHead).get();
    if (label) label->setText(content);
    if (loader) loader->setUrl(head);
}

void ViewStepFoodFlyBar::onCreate() {
    mapCtrl = contentController(*this, "c1");
    stepFoodCtrl = contentController(*this, "c2");
}

void ViewStepFoodFlyBar::setData(int32_t map, int32_t step, int32_t amount) {
    if (!isLoaded()) return;
    mapIdx = map;
    foodStep = step;
    if (mapCtrl) mapCtrl->setSelectedIndex(map);
    // Steps start at 3 but pages at 0: step 3 selects page 0, step 5 page 2.
    if (stepFoodCtrl) stepFoodCtrl->setSelectedIndex(step - FIRST_STEP);
    // A negative amount leaves the earlier text standing.
    if (amount >= 0 && labelCurrGold) labelCurrGold->setText(Format::format("{0}", amount));
}

void ViewStepFoodFlyBar::showAni() {
    if (ui::Component* content = getResNode())
        tween::scale(content, engine::Vector2{1, 1}, 0.5f)->setEase(tween::Ease::BackOut);
}

void ViewTimberBamboo::onCreate() {
    stateCtrl = contentController(*this, "c1");
    lvTypeCtrl = contentController(*this, "lv");
}

void ViewTimberBamboo::setData(int32_t state, int32_t lvType) {
    if (!isLoaded()) return;
    if (stateCtrl) stateCtrl->setSelectedIndex(state);
    if (lvTypeCtrl) lvTypeCtrl->setSelectedIndex(lvType);
}
