#pragma once
// The feedback service: text and icon toasts (events the HUD's toast queues listen to,
// delivered at once), the yes/no dialog and the item popup (panels opened through the
// Director), item texts for reward lists, and visual feedback on the director's layers:
// screen flashes, icons flying to a point, the punching text mark, particle effects in
// the UI and floating numbers. Static; needs no start.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Format.h"
#include "framework/core/Timer.h"
#include "game/state/records/ItemInfo.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Node.h"

class IconAnim;

class mgrAlert {
public:
    static constexpr const char* DOWN_TEXT_URL = "ui://main/mark_0";
    static constexpr float DOWN_TEXT_REMOVE_DELAY = 1.3f;
    static constexpr float COIN_ICON_SCALE = 0.5f;

    // Target of alertCoinToCurrency flights; nothing sets it, so it stays at (0, 0).
    static inline engine::Vector2 currencyWorldPos{0, 0};
    // The one icon of alertDownText, kept after its first use.
    static inline engine::Ref<IconAnim> downTextIcon;
    // The pending removal of that icon.
    static inline Timer::Ptr downTextIconTimer;
    // Kept for the badge effect, which does nothing.
    static inline std::unordered_map<std::string, tween::SequencePtr> shineBadgeSeqDict;

    // ---- toasts ----
    // The one toast entry point: "UI_SHOW_TIP" at once with the text.
    static void alertText(const std::string& text);
    template <class... A>
    static void alertFmtText(std::string_view fmt, const A&... args) {
        alertText(Format::format(fmt, args...));
    }
    // "UI_SHOW_ICON_AMOUNT_TIP" at once with [url, text, toPosX, toPosY] (numbers as text).
    static void alertIconAmount(const std::string& url, const std::string& text, float toPosX, float toPosY);
    // "{0}不足!" with the item's name.
    static void alertNoEnough(const std::string& itemId);
    // The item's name with the count in place of "{0}"; callback is not called.
    static void alertItemByText(const ItemInfo& item, std::function<void()> callback = {});
    // One toast per item, in order; nothing for a null list; callback is not called.
    static void alertItemsByText(const std::vector<ItemInfo>* items, std::function<void()> callback = {});
    // The name of an item row with the count in place of every "{0}"; any other brace text
    // stays as written.
    static std::string fillItemCount(const std::string& name, int32_t count);

    // ---- panels ----
    // PanelDialog with a DialogContext of desc, onYes and onNo (no title).
    static void alertDialog(std::optional<std::string> desc, std::function<void()> onYes = {},
                            std::function<void()> onNo = {});
    // PanelItemGet with an ItemInfo of the item and count.
    static void alertGotItem(const std::string& itemId, int32_t count);
    // A ViewTipIcon of the item and amount at gPos on layer TOP; (0, 0) means the centre
    // of the UI root. Nothing when the view cannot be built.
    static void alertItemTipIcon(const std::string& itemId, int32_t amount, engine::Vector2 gPos);

    // ---- flashes ----
    // Black over the screen: fade in 0.3 s, startDelayCallback, hold time, fade out 0.3 s.
    static void playBlackFlash(float time, std::function<void()> startDelayCallback = {});
    // White: fade in 0.08 s, fade out 0.5 s.
    static void playPhotoFlash();

    // ---- flying icons ----
    // A pooled icon on layer UI_TOP bursts out of `from` and flies to `to` (IconAnim's
    // burst flight); back to the pool at the end, then callback.
    static void burstOutAndJumpTo(const std::string& url, float time, engine::Vector2 from, engine::Vector2 to,
                                  float scale, std::function<void()> callback = {});
    // A pooled icon along a curve (radius rate 0.5) while its scale tweens to scale.
    static void bezierTo(const std::string& url, float time, engine::Vector3 from, engine::Vector3 to, float scale,
                         std::function<void()> callback = {});
    // count coin icons (item "2"'s icon) at once from `from` to currencyWorldPos, scale
    // 0.5; nothing without the row or its icon.
    static void alertCoinToCurrency(float time, engine::Vector2 from, int32_t count);
    // The same from the node's stage position.
    static void alertCoinToCurrency(float time, ui::Node* obj, int32_t count);

    // ---- marks, effects, numbers ----
    // "ui://main/mark_0" + textIdx punched at the root centre moved up 200, removed 1.3 s
    // after the latest call.
    static void alertDownText(int32_t textIdx);
    // A particle effect from the template at url, under layer UI_TOP's display object at
    // pos (in that layer's coordinates), on the "UI" render layer, sorting order 3000,
    // played for 1 s. The time argument is not used.
    static void alertUiEffect(const std::string& url, engine::Vector3 pos, float time);
    static void alertUiEffect(const std::string& url, engine::Vector2 pos, float time);
    // A floating number of random(1000, 9999) at the screen point, from the pool "number"
    // or made from "main"/"CustomScoreBar" when that builds a CustomScoreBar.
    static void alertNumber(engine::Vector2 screenPos);
    static void shineBadge(ui::Node* gui);

    static void reset();

private:
    static IconAnim* takeIcon(const std::string& url);
    static void returnIcon(IconAnim* icon);
    static void playFlash(engine::Color color, float fadeIn, float hold, float fadeOut,
                          std::function<void()> startDelayCallback);
    static void addToLayer(ui::Node* node, int32_t layer);
};
