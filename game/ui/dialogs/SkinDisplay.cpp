/*
 * Looks a skin up in the dress table and presents it through the controls the caller passes in.
 * Dialogs call addSkinPackage() while preloading and show() once their nodes exist; the caller
 * owns the model holder, which must outlive the display.
 */
#include "game/ui/dialogs/SkinDisplay.h"

#include "framework/config/db.h"
#include "game/state/mgrSound.h"
#include "game/ui/dialogs/UiModelHolder.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Package.h"
#include "platform/ui/TextField.h"

namespace SkinDisplay {

namespace {
const char* const kSkinPackage = "Assets/Game/kev/skin/skin";
}

void addSkinPackage(const TaskManager::Ptr& task, const std::string& itemId) {
    // The table itself is checked before the row, so an id is not looked up in a table that is
    // absent.
    const bool skin = db::get_cherry_dress_shape_db_map() && db::get_cherry_dress_shape_db(itemId);
    if (skin && !ui::Packages::getByName("skin")) task->addKevPackage(kSkinPackage);
}

bool show(const std::string& skinId, ui::Component* root, ui::TextField* labelAmount, ui::Graph* graphHolder,
          UiModelHolder& model) {
    const auto* row = db::get_cherry_dress_shape_db_map() ? db::get_cherry_dress_shape_db(skinId) : nullptr;
    if (!row) return false;
    ui::Controller* c1 = root ? root->getController("c1") : nullptr;
    // A row with both bonuses shows only the carry count; speed appears when that count is zero or
    // less.
    if (row->carryCountAdd > 0) {
        if (c1) c1->setSelectedIndex(0);
        if (labelAmount) labelAmount->setText("+" + std::to_string(row->carryCountAdd));
    } else {
        if (c1) c1->setSelectedIndex(1);
        if (labelAmount) labelAmount->setText("+" + std::to_string(row->speedRatioAdd) + "%");
    }
    mgrSound::playSoundById("10227");
    // The model is requested only once its root exists. A failed attach still returns true, since
    // the result only says that the row was found.
    if (model.attach(graphHolder)) model.load(row->prefab.value_or(""), kModelScale);
    return true;
}

}  // namespace SkinDisplay
