#pragma once
// The reward queue: reward lines (item id, count, ad-multiplier offer) shown one popup at
// a time, first in first out. A line is granted when its popup collects it, times the
// multiplier the popup reports; a dress line opens the dress popup and also gives the
// dress. The record is empty; queued lines are not saved.
//
// A popup counts as open from the moment it is asked for (also while the Director is
// still building it) until it closes. When it closes, or reports that it could not open,
// without having collected its line, that line is granted at multiplier 1 (logged) and its
// callback runs with 1 -- callers such as the sign-in have already marked the reward taken --
// and the next line's popup opens; a late collect of a settled line grants nothing more.
//
// Handlers end with the component (isListenerValid is whether it still exists).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/state/ManagerBase.h"
#include "game/state/records/ItemInfo.h"
#include "platform/engine/Ref.h"

class PanelBase;

class mgrBoxItem : public ManagerBase<mgrBoxItem> {
public:
    static constexpr const char* RECORD_KEY = "mgrBoxItem";

    struct SaveInfo {
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;

    using Callback = std::function<void(int32_t)>;

    // Lines waiting for their popup.
    static inline std::deque<ItemInfo> listItemForShowBox;
    // A popup of this queue is open.
    static inline bool bShowingItemPanel = false;

    bool isListenerValid() override { return alive(); }

    // Queues every line in order, each with bAdMore; callback (may be empty) gets the
    // multiplier of the last line once it has been granted. A null or empty list calls
    // callback with 1 at once and opens nothing.
    static void showItems(const std::vector<ItemInfo>& listItemInfo, Callback callback, bool bAdMore);
    static void showItems(const std::optional<std::vector<ItemInfo>>& listItemInfo, Callback callback, bool bAdMore);
    // Queues one line; callback gets its multiplier once it has been granted.
    static void showItem(int32_t itemId, int32_t count, Callback callback, bool bAdMore);
    // Opens the next line's popup unless one is open or nothing is queued.
    static void tryShowItems();

    static void resetStatics();

protected:
    void onManagerStart() override;

private:
    // The line whose popup is open.
    struct Showing {
        ItemInfo line;
        bool bDress = false;
        bool settled = false;  // granted
        engine::Ref<PanelBase> panel;
    };
    static void onCollect(const std::shared_ptr<Showing>& s, int32_t ratio);
    // Grants the line times ratio, settles it, goes on with the next and calls back.
    static void grant(const std::shared_ptr<Showing>& s, int32_t ratio);
    // The popup went away (or never opened) without collecting: grant at 1, go on.
    static void dropStalled(const std::shared_ptr<Showing>& s, const char* why);
    // The open popup has closed without collecting.
    static bool isStalled(const Showing& s);
    void onMsgViewClose();

    static inline std::shared_ptr<Showing> showing_;
};

inline mgrBoxItem::SaveInfo mgrBoxItem::currSaveInfo;
