/*
 * Puts short-lived feedback on the screen: toasts, panels, flashes, flying icons, effects and
 * numbers. Toasts leave as events and panels go through Director, while the rest are nodes or
 * effects placed on Director's layers. Flying icons and the down text draw on one pool of
 * IconAnim, whose entries can outlive their node, so each take skips dead ones. Callbacks that
 * finish later hold an engine::Ref and test it, because the node may be gone by then. The static
 * state kept between calls is dropped by reset.
 */
#include "game/state/mgrAlert.h"

#include <memory>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/Tools.h"
#include "framework/helpers/GEffect.h"
#include "framework/helpers/LayerMasks.h"
#include "framework/helpers/ToolsUI.h"
#include "framework/view/Director.h"
#include "game/state/ManagerBase.h"
#include "game/ui/dialogs/DialogContext.h"
#include "game/ui/dialogs/PanelDialog.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/hud/CustomScoreBar.h"
#include "game/ui/hud/IconAnim.h"
#include "game/ui/hud/ViewTipIcon.h"
#include "platform/engine/StaticReset.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Transforms.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Package.h"
#include "platform/ui/Stage.h"

namespace {

constexpr float kBlackFadeIn = 0.3f;
constexpr float kBlackFadeOut = 0.3f;
constexpr float kPhotoFadeIn = 0.08f;
constexpr float kPhotoFadeOut = 0.5f;
constexpr float kBezierRadiusRate = 0.5f;
constexpr float kDownTextOffsetY = -200;
constexpr float kUiEffectPlayTime = 1;
constexpr int kUiEffectSortingOrder = 3000;
constexpr int32_t kNumberMin = 1000;
constexpr int32_t kNumberMax = 9999;

// Effects shown by alertUiEffect, kept until they dispose themselves.
std::vector<std::unique_ptr<GEffect>>& uiEffects() {
    // Being local to the function, the list is built on first use and does not depend on the order
    // in which static objects are initialized.
    static std::vector<std::unique_ptr<GEffect>> list;
    return list;
}

void pruneUiEffects() {
    // Runs when the next effect is requested, so a finished effect stays in the list until then or
    // until reset.
    std::erase_if(uiEffects(), [](const std::unique_ptr<GEffect>& e) { return e->isDisposed || !e->holderObject; });
}

const db_d::item_db* itemRow(const std::string& itemId) {
    const auto* row = db::get_item_db(itemId);
    if (!row) ManagerLog::missingRow("item_db", itemId);
    return row;
}

const bool kReset = engine::StaticReset::add("mgrAlert", [] { mgrAlert::reset(); });

}  // namespace

void mgrAlert::reset() {
    currencyWorldPos = {0, 0};
    downTextIcon.reset();
    // Stopped before the handle is dropped; afterwards nothing here could cancel the pending
    // removal.
    if (downTextIconTimer) downTextIconTimer->stop();
    downTextIconTimer.reset();
    shineBadgeSeqDict.clear();
    // The list owns its effects, so clearing it destroys those still playing.
    uiEffects().clear();
}

// ---- toasts ----

void mgrAlert::alertText(const std::string& text) {
    (void)kReset;
    // No node is made here: the text is only a payload, and showing it is up to the listeners of
    // UI_SHOW_TIP.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, text);
}

void mgrAlert::alertIconAmount(const std::string& url, const std::string& text, float toPosX, float toPosY) {
    // Listeners read the four entries by position: url, text, x, y. Both coordinates travel as
    // decimal text and have to be parsed back.
    std::vector<std::string> payload{url, text, Format::format("{0}", toPosX), Format::format("{0}", toPosY)};
    MavEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_ICON_AMOUNT_TIP, std::move(payload));
}

void mgrAlert::alertNoEnough(const std::string& itemId) {
    const auto* row = itemRow(itemId);
    if (!row) return;
    // A row without a name still gives a toast, made of the fixed ending alone.
    alertText(Format::format("{0}不足!", row->name.value_or(std::string())));
}

// Copies the name in one pass and puts the count in place of each "{0}". For "x{0}!" and 5 it
// appends "x", then "5", moves from to 4 and appends the rest, giving "x5!". Inserted digits are
// not scanned again, and a name without the slot comes back unchanged.
std::string mgrAlert::fillItemCount(const std::string& name, int32_t count) {
    static constexpr std::string_view kSlot = "{0}";
    std::string out;
    const std::string value = std::to_string(count);
    size_t from = 0;
    for (size_t at = name.find(kSlot); at != std::string::npos; at = name.find(kSlot, from)) {
        out.append(name, from, at - from);
        out += value;
        from = at + kSlot.size();
    }
    out.append(name, from, std::string::npos);
    return out;
}

void mgrAlert::alertItemByText(const ItemInfo& item, std::function<void()> /*callback: not called*/) {
    const auto* row = itemRow(item.itemId);
    if (!row) return;
    // The item's name serves as the template, so the count shows only if the name contains "{0}".
    alertText(fillItemCount(row->name.value_or(std::string()), item.count));
}

void mgrAlert::alertItemsByText(const std::vector<ItemInfo>* items, std::function<void()> /*callback: not called*/) {
    if (!items) return;
    // Sends one toast event per item, in list order; an item without a row is skipped and the
    // others still follow.
    for (const ItemInfo& item : *items) alertItemByText(item);
}

// ---- panels ----

void mgrAlert::alertDialog(std::optional<std::string> desc, std::function<void()> onYes, std::function<void()> onNo) {
    DialogContext ctx;
    ctx.desc = std::move(desc);
    ctx.onYes = std::move(onYes);
    ctx.onNo = std::move(onNo);
    // The std::any holds a DialogContext by value, and the panel has to cast to exactly that type
    // to read it.
    Director::openPanel<PanelDialog>(std::any(std::move(ctx)));
}

// Only opens the panel; the inventory is not changed here, so granting the item is the caller's
// task.
void mgrAlert::alertGotItem(const std::string& itemId, int32_t count) {
    ItemInfo info;
    info.itemId = itemId;
    info.count = count;
    Director::openPanel<PanelItemGet>(std::any(std::move(info)));
}

void mgrAlert::alertItemTipIcon(const std::string& itemId, int32_t amount, engine::Vector2 gPos) {
    // The point (0, 0) stands for "no position given" and becomes the stage centre, so a tip
    // cannot be requested at exactly that point.
    if (gPos.x == 0 && gPos.y == 0) gPos = ToolsUI::stageCenter();
    auto* view = ui::make<ViewTipIcon>();
    engine::Ref<ViewTipIcon> ref(view);
    // The view joins the layer only after creation succeeds. The Ref covers a view that went away
    // in the meantime, and a failed one is disposed here because no parent holds it.
    view->create([ref, itemId, amount, gPos](bool ok) {
        ViewTipIcon* v = ref.get();
        if (!v) return;
        if (!ok) {
            v->dispose();
            return;
        }
        addToLayer(v, PANEL_LAYER::TOP);
        v->setPosition(gPos.x, gPos.y);
        v->fillData(itemId, amount);
    });
}

// ---- flashes ----

void mgrAlert::addToLayer(ui::Node* node, int32_t layer) {
    // Without that layer the node is left with no parent, and the caller is not told.
    if (ui::Component* l = Director::getLayer(layer)) l->addChild(node);
}

// Fades a full-screen rectangle in, holds it and fades it out. The callback runs after the
// fade-in, when the colour covers the screen completely, so a change of scene made there stays
// hidden until the fade-out.
void mgrAlert::playFlash(engine::Color color, float fadeIn, float hold, float fadeOut,
                         std::function<void()> startDelayCallback) {
    auto* graph = ui::make<ui::Graph>();
    graph->makeFullScreen();
    graph->drawRect(graph->width(), graph->height(), 1, color, color);
    graph->setAlpha(0);
    addToLayer(graph, PANEL_LAYER::TOP);

    engine::Ref<ui::Graph> ref(graph);
    auto seq = tween::sequence();
    seq->setTarget(graph);
    seq->append(tween::fade(graph, 1, fadeIn));
    if (startDelayCallback) seq->appendCallback(std::move(startDelayCallback));
    if (hold > 0) seq->appendInterval(hold);
    seq->append(tween::fade(graph, 0, fadeOut));
    // Without this step an invisible full-screen node would remain on the TOP layer after every
    // flash.
    seq->appendCallback([ref] {
        if (ui::Graph* g = ref.get()) g->dispose();
    });
}

void mgrAlert::playBlackFlash(float time, std::function<void()> startDelayCallback) {
    // With a time of 1 the callback runs at 0.3, the fade-out starts at 1.3 and the flash ends at
    // 1.6.
    playFlash(engine::Color::black(), kBlackFadeIn, time, kBlackFadeOut, std::move(startDelayCallback));
}

void mgrAlert::playPhotoFlash() { playFlash(engine::Color::white(), kPhotoFadeIn, 0, kPhotoFadeOut, {}); }

// ---- flying icons ----

IconAnim* mgrAlert::takeIcon(const std::string& url) {
    IconAnim* icon = nullptr;
    // A pooled Ref may have been set and yet point to a destroyed icon. Such entries are dropped
    // and the loop goes on; an entry that was not set means the pool is empty, and a new icon is
    // made.
    while (!icon) {
        auto pooled = Pool::Inst().get<engine::Ref<IconAnim>>(false);
        if (!pooled.wasSet()) break;
        icon = pooled.get();
    }
    if (!icon) icon = ui::make<IconAnim>();
    icon->setUrl(url);
    // A reused icon still has the scale and alpha its last use left, for example the end scale of
    // bezierTo.
    icon->setScale(1, 1);
    icon->setAlpha(1);
    addToLayer(icon, PANEL_LAYER::UI_TOP);
    return icon;
}

void mgrAlert::returnIcon(IconAnim* icon) {
    if (!icon || icon->isDisposed()) return;
    // Taken off its layer first so that an idle icon is not drawn. Return an icon once per take: a
    // second put could hand the same node to two flights.
    icon->removeFromParent();
    Pool::Inst().put(engine::Ref<IconAnim>(icon));
}

void mgrAlert::burstOutAndJumpTo(const std::string& url, float time, engine::Vector2 from, engine::Vector2 to,
                                 float scale, std::function<void()> callback) {
    IconAnim* icon = takeIcon(url);
    engine::Ref<IconAnim> ref(icon);
    icon->burstOutAndJumpTo(time, from, to, scale, [ref, callback = std::move(callback)] {
        // The icon is back in the pool before the callback runs, so a callback that starts another
        // flight can reuse it.
        returnIcon(ref.get());
        if (callback) callback();
    });
}

void mgrAlert::bezierTo(const std::string& url, float time, engine::Vector3 from, engine::Vector3 to, float scale,
                        std::function<void()> callback) {
    IconAnim* icon = takeIcon(url);
    engine::Ref<IconAnim> ref(icon);
    icon->bezierTo(time, from, to, kBezierRadiusRate, [ref, callback = std::move(callback)] {
        returnIcon(ref.get());
        if (callback) callback();
    });
    // Runs beside the flight for the same time, from the scale of 1 set by takeIcon to the
    // requested one.
    tween::scale(icon, engine::Vector2{scale, scale}, time);
}

void mgrAlert::alertCoinToCurrency(float time, engine::Vector2 from, int32_t count) {
    const auto* row = db::get_item_db("2");
    if (!row || !row->icon || row->icon->empty()) return;
    // Every coin gets its own icon with the same start, end and time. The target is
    // currencyWorldPos as it stands now, which is (0, 0) after a reset. A count of 0 or less shows
    // nothing.
    for (int32_t i = 0; i < count; ++i) burstOutAndJumpTo(*row->icon, time, from, currencyWorldPos, COIN_ICON_SCALE);
}

void mgrAlert::alertCoinToCurrency(float time, ui::Node* obj, int32_t count) {
    if (!obj || obj->isDisposed()) return;
    // The position is read once, so coins do not follow a node that moves later.
    alertCoinToCurrency(time, obj->globalPosition(), count);
}

// ---- marks, effects, numbers ----

void mgrAlert::alertDownText(int32_t textIdx) {
    std::string url = DOWN_TEXT_URL + std::to_string(textIdx);
    IconAnim* icon = downTextIcon.get();
    if (!icon) {
        while (!icon) {
            auto pooled = Pool::Inst().get<engine::Ref<IconAnim>>(false);
            if (!pooled.wasSet()) break;
            icon = pooled.get();
        }
        if (!icon) icon = ui::make<IconAnim>();
        engine::Vector2 at = ToolsUI::getOffsetCenter(0, kDownTextOffsetY);
        icon->setPosition(at.x, at.y);
        icon->setScale(1, 1);
        icon->setAlpha(1);
        downTextIcon = icon;
    } else {
        // The icon is kept from the previous call. Its tween may be halfway through a punch, so it
        // is killed and the scale set back to 1 before a new punch starts.
        if (engine::Transform* t = icon->displayTransform()) tween::kill(t);
        icon->setScale(1, 1);
        // Otherwise the timer of the previous text would remove the new one too early.
        if (downTextIconTimer) downTextIconTimer->stop();
    }
    icon->setUrl(url);
    addToLayer(icon, PANEL_LAYER::UI_TOP);
    if (engine::Transform* t = icon->displayTransform()) tween::punchScale(*t, {0.5f, -0.4f, 0}, 1, 5, 1);
    downTextIconTimer = Timer::callLater(DOWN_TEXT_REMOVE_DELAY, [] {
        downTextIconTimer.reset();
        // Only taken off the layer: downTextIcon still refers to it, so the next call shows the
        // same icon again instead of taking one from the pool.
        if (IconAnim* kept = downTextIcon.get()) kept->removeFromParent();
    });
}

void mgrAlert::alertUiEffect(const std::string& url, engine::Vector3 pos, float /*time: not used*/) {
    pruneUiEffects();
    uiEffects().push_back(std::make_unique<GEffect>(url, [pos](GEffect& eff) {
        engine::GameObject* holder = eff.holderObject.get();
        if (!holder) return;
        holder->setLayerRecursively(LayerMaskValue::UI());
        ui::Component* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
        if (engine::Transform* lt = layer ? layer->displayTransform() : nullptr) {
            holder->transform().setParent(lt, false);
            // Treats pos as a point in the layer's own space and converts it to world space. If
            // the layer is missing, this step is skipped and the effect still plays, unparented.
            holder->transform().setPosition(lt->transformPoint(pos));
        }
        eff.setOrderInLayer(kUiEffectSortingOrder);
        eff.play(kUiEffectPlayTime);
    }));
}

void mgrAlert::alertUiEffect(const std::string& url, engine::Vector2 pos, float time) {
    alertUiEffect(url, engine::Vector3{pos.x, pos.y, 0}, time);
}

void mgrAlert::alertNumber(engine::Vector2 screenPos) {
    CustomScoreBar* bar = nullptr;
    while (!bar) {
        auto pooled = Pool::Inst().getByKey<engine::Ref<CustomScoreBar>>(CustomScoreBar::POOL_KEY, false);
        if (!pooled.wasSet()) break;
        bar = pooled.get();
    }
    if (!bar) {
        ui::Node* made = ui::Packages::createObject("main", "CustomScoreBar");
        bar = made ? made->as<CustomScoreBar>() : nullptr;
        if (!bar) {
            // An object of another type cannot play the number, so it is disposed instead of being
            // left without an owner.
            if (made) made->dispose();
            return;
        }
    }
    addToLayer(bar, PANEL_LAYER::TOP);
    // The caller chooses only the place; the number itself is random, drawn with the bounds 1000
    // and 9999.
    bar->play(screenPos.x, screenPos.y, static_cast<float>(Tools::random(kNumberMin, kNumberMax)));
}

void mgrAlert::shineBadge(ui::Node* /*gui*/) {}
