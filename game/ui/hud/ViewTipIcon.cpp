/*
 * Fills a gain or loss tip with its text and icon, and lets the end of the view's own transition
 * dispose it.
 */
#include "game/ui/hud/ViewTipIcon.h"

#include <cstdlib>

#include "framework/config/db.h"
#include "framework/core/Format.h"
#include "platform/ui/Transition.h"

void ViewTipIcon::fillData(const std::string& itemId, int32_t amount) {
    // Widened to 64 bits first, since the absolute value of INT32_MIN does not fit an int32_t.
    if (auto* label = labelAmount.get())
        label->setText(Format::format("{0}{1}", amount < 0 ? "-" : "+", std::llabs(static_cast<long long>(amount))));
    if (auto* icon = loaderIcon.get()) {
        const auto* row = db::get_item_db(itemId);
        if (row && row->icon) icon->setUrl(*row->icon);
    }
}

void ViewTipIcon::onCreate() {
    ui::Component* content = getResNode();
    ui::Transition* in = content ? content->getTransition("in") : nullptr;
    if (!in) return;
    engine::Ref<ViewTipIcon> self(this);
    in->play([self] {
        if (ViewTipIcon* v = self.get()) v->dispose();
    });
}
