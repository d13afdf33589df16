#pragma once
// What the coin bar (CustomGoldBarMain) and the diamond bar (CustomDiamondBarMain) share:
// one inventory amount as a number. A gain flagged for the fly effect flies three to six
// pooled icons (key "IconAnim") from the screen centre to the bar's icon on the director's
// layer 2, pulses the icon and the number at each landing, rolls the number up to the new
// total 0.8 s after the event and plays sound "10224"; any other change only refreshes.
#include <cstdint>
#include <string>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/engine/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"

class IconAnim;
struct ItemChangeEvent;

class CurrencyBarMain : public CustomComponent {
public:
    static constexpr const char* ICON_POOL_KEY = "IconAnim";
    static constexpr const char* FLY_SOUND = "10224";

    void onCreate() override;
    void dispose() override;

    // A negative amount reads the inventory and stores it; any other is only shown.
    void fillData(int64_t value);
    void onMsgItemChange(const ItemChangeEvent& e);
    // effectType 0: each icon hops out, then jumps to the bar; otherwise each bursts
    // straight to the bar, 0.05 s after the one before.
    void showAddCoinEffect(engine::Vector3 from, int64_t addNum, int64_t allCoin, int32_t effectType);
    engine::Vector2 getIconGlobalPos() const;

    int64_t Amount() const { return amount; }
    void setAmount(int64_t v) {
        amount = v;
        fillData(v);
    }

    int64_t amount = 0;
    engine::Ref<ui::Image> nodeIcon;
    engine::Ref<ui::TextField> labelCurrGold;

protected:
    virtual const char* itemId() const = 0;
    // The hop, the pulses and the roll ignore the engine's time scale.
    virtual bool realTime() const = 0;
    virtual std::string amountText(int64_t value) const = 0;

private:
    IconAnim* takeIcon();
    void onIconLanded(IconAnim* icon);
    void pulse(ui::Node* node);
};
