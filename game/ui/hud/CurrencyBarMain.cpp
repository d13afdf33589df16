/*
 * Keeps a currency label in step with the item store. Losses and plain gains re-read the store at
 * once; gains flagged with bFlyEff send pooled icons from the screen centre to the bar's icon
 * while a separate timer rolls the number up to the new total. Flight and roll do not wait for
 * each other. Their callbacks hold weak references, because bar and icons can be disposed while
 * tweens are running.
 */
#include "game/ui/hud/CurrencyBarMain.h"

#include <algorithm>
#include <any>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/PanelTypes.h"
#include "game/state/mItem.h"
#include "game/state/mgrSound.h"
#include "game/state/records/ItemChangeEvent.h"
#include "game/ui/hud/IconAnim.h"
#include "platform/engine/Screen.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Values.h"

namespace {

constexpr int64_t kMinIcons = 3;
constexpr int64_t kMaxIcons = 6;
constexpr float kIconScale = 0.8f;
constexpr float kHopTime = 0.4f;
constexpr float kJumpTime = 0.5f;
constexpr float kBurstStagger = 0.05f;
constexpr float kBurstScale = 0.7f;
constexpr float kRollDelay = 0.8f;
constexpr float kRollTime = 0.3f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseTime = 0.1f;

// The payload may hold a mutable or a const pointer; other forms are left to payloadAs(), and a
// null result makes the listener skip the event.
const ItemChangeEvent* itemChange(const std::any& e) {
    if (auto* p = std::any_cast<ItemChangeEvent*>(&e)) return *p;
    if (auto* p = std::any_cast<const ItemChangeEvent*>(&e)) return *p;
    return MavEventDispatcher::payloadAs<ItemChangeEvent>(e);
}

}  // namespace

void CurrencyBarMain::onCreate() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) {
        if (const ItemChangeEvent* ev = itemChange(e)) onMsgItemChange(*ev);
    });
    fillData(-1);
}

void CurrencyBarMain::dispose() {
    removeAllEffects();
    CustomComponent::dispose();
}

// A negative value means "read the store" and also updates amount, the base of the next roll. A
// value of 0 or more changes only the label.
void CurrencyBarMain::fillData(int64_t value) {
    if (value < 0) {
        value = mItem::Inst ? mItem::Inst->getItemAmount(itemId(), false) : 0;
        amount = value;
    }
    if (ui::TextField* l = labelCurrGold.get()) l->setText(amountText(value));
}

void CurrencyBarMain::onMsgItemChange(const ItemChangeEvent& e) {
    if (e.itemId != itemId()) return;
    // Losses and zero changes never fly, even when bFlyEff is set.
    if (e.changeCount <= 0 || !e.bFlyEff) {
        fillData(-1);
        return;
    }
    const engine::Vector3 from{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0};
    showAddCoinEffect(from, e.changeCount, e.count, e.param1);
    mgrSound::playSoundById(FLY_SOUND);
}

engine::Vector2 CurrencyBarMain::getIconGlobalPos() const {
    const ui::Image* icon = nodeIcon.get();
    return icon ? icon->globalPosition() : engine::Vector2{0, 0};
}

IconAnim* CurrencyBarMain::takeIcon() {
    IconAnim* icon = nullptr;
    // A pooled reference can outlive its icon. Dead ones are thrown away until a live icon turns
    // up or the pool is empty; then a new icon is made.
    while (!icon) {
        auto pooled = Pool::Inst().getByKey<engine::Ref<IconAnim>>(ICON_POOL_KEY, false);
        if (!pooled.wasSet()) break;
        icon = pooled.get();  // null when the pooled icon was disposed since
    }
    return icon ? icon : ui::make<IconAnim>();
}

void CurrencyBarMain::showAddCoinEffect(engine::Vector3 from, int64_t addNum, int64_t allCoin, int32_t effectType) {
    ui::Component* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    if (!layer) return;
    // The icon count only hints at the gain: 1 gives 3 icons, 5 gives 5 and 500 gives 6.
    const int64_t n = std::clamp(addNum, kMinIcons, kMaxIcons);
    // Icons become children of this layer, so both ends of the flight are converted to its
    // coordinates.
    const engine::Vector2 to = layer->globalToLocal(getIconGlobalPos());
    const engine::Vector2 start = layer->globalToLocal({from.x, from.y});
    const db_d::item_db* row = db::get_item_db(itemId());
    const std::string url = row && row->icon ? *row->icon : std::string();

    engine::Ref<CurrencyBarMain> self(this);
    for (int64_t i = 0; i < n; ++i) {
        IconAnim* icon = takeIcon();
        icon->setUrl(url);
        // Reused icons may still carry the scale and alpha of their last flight, so both are set
        // again.
        icon->setScale(kIconScale, kIconScale);
        icon->setAlpha(1);
        layer->addChild(icon);
        engine::Ref<IconAnim> ref(icon);
        // If the bar is gone on landing, the icon is still taken off the layer and returned to the
        // pool, just without the pulse.
        auto land = [self, ref] {
            if (CurrencyBarMain* bar = self.get()) bar->onIconLanded(ref.get());
            else if (IconAnim* ic = ref.get()) {
                ic->removeFromParent();
                Pool::Inst().putByKey(ICON_POOL_KEY, ref);
            }
        };
        // A nonzero effect type skips the ring hop and staggers the icons instead: with 0.05 s
        // steps, the fourth one gets a delay of 0.15 s.
        if (effectType != 0) {
            icon->burstOutAndJumpTo2(static_cast<float>(i) * kBurstStagger, kJumpTime, start, to, kBurstScale, land);
            continue;
        }
        const float r = static_cast<float>(Tools::random(80, 100));
        const float j = static_cast<float>(Tools::random(10));
        // Spreads the icons evenly around a circle with a little jitter: four icons sit near 0,
        // 90, 180 and 270 degrees, each 80 to 100 units or so from the start.
        const float angle = (360.0f / static_cast<float>(n)) * static_cast<float>(i) + j;
        const engine::Vector2 h = start + Tools::getCircleBorderPosPoint({0, 0}, r, angle);
        icon->setPosition(start.x, start.y);
        auto seq = tween::sequence();
        seq->setTarget(icon);
        seq->setIgnoreTimeScale(realTime());
        auto hop = tween::move(icon, h, kHopTime);
        hop->setEase(tween::Ease::OutSine);
        seq->append(hop);
        // The jump to the bar starts from the hop's end point h, so it is launched only when the
        // hop is done.
        seq->appendCallback([ref, h, to, land] {
            if (IconAnim* ic = ref.get()) ic->burstOutAndJumpTo2(0, kJumpTime, h, to, 1, land);
        });
    }

    // The number starts rolling 0.8 s after launch and takes 0.3 s, whether or not icons have
    // landed.
    auto roll = tween::sequence();
    roll->setTarget(this);
    roll->setIgnoreTimeScale(realTime());
    roll->appendInterval(kRollDelay);
    roll->appendCallback([self, allCoin] {
        CurrencyBarMain* bar = self.get();
        if (!bar) return;
        // The starting value is read when the roll begins, so a change of amount during the delay
        // is taken into account.
        auto t = tween::value64(bar->amount, allCoin, kRollTime, [self](int64_t v) {
            if (CurrencyBarMain* b = self.get()) b->setAmount(v);
        });
        t->setTarget(bar);
        t->setIgnoreTimeScale(bar->realTime());
    });
}

// A null icon, disposed in flight, is not pooled, but the bar still pulses.
void CurrencyBarMain::onIconLanded(IconAnim* icon) {
    if (icon) {
        icon->removeFromParent();
        Pool::Inst().putByKey(ICON_POOL_KEY, engine::Ref<IconAnim>(icon));
    }
    pulse(nodeIcon.get());
    pulse(labelCurrGold.get());
}

void CurrencyBarMain::pulse(ui::Node* node) {
    if (!node) return;
    auto seq = tween::sequence();
    seq->setTarget(node);
    seq->setIgnoreTimeScale(realTime());
    // Grows to 1.1 and returns to 1.0, 0.1 s each way, so the node ends at normal size.
    seq->append(tween::scale(node, kPulseScale, kPulseTime));
    seq->append(tween::scale(node, 1.0f, kPulseTime));
}
