#pragma once
// The player's inventory: a signed 32-bit amount per item id (currencies, counters,
// markers, ad cool-downs). Reading an amount first applies the item's due timed refills
// (mAutoIncreaseItem). addItem, subItem and setItem store the amount, save "items_data"
// at once and then deliver "ITEM_CHANGE" at once with an ItemChangeEvent* payload.
//
// Amounts are computed in 64 bits and saturate at the 32-bit bounds before they are
// stored; the event reports the change actually stored.
//
// Save format, key "items_data": {"<itemId>": {"amount": n, "bRepeated": false}, ...}.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

class mItem : public engine::Component {
public:
    static constexpr const char* RECORD_KEY = "items_data";
    // A stored diamond amount above this is cut back to DIAMOND_RESET_AMOUNT at load.
    static constexpr int32_t DIAMOND_CHEAT_LIMIT = 10001;
    static constexpr int32_t DIAMOND_RESET_AMOUNT = 100;

    struct RecoreItemInfo {
        int32_t amount = 0;
        bool bRepeated = false;  // stored and loaded; every change writes false
        static const engine::FieldList& fieldList();
    };
    using ItemMap = std::map<std::string, RecoreItemInfo>;

    // The one instance: set when the component is created, cleared when it is destroyed.
    static inline mItem* Inst = nullptr;

    // Written into every event; the empty text.
    const std::string uid;
    ItemMap m_data;

    void awake() override;
    // loadRecord, then checkItems.
    void start() override;
    void onDestroy() override;

    // The stored amount (0 without an entry), after the item's due refills unless
    // bDisableRefresh.
    int32_t getItemAmount(const std::string& itemId, bool bDisableRefresh = false);
    // Adds a count of 1 or more; always answers false.
    bool addItem(const std::string& itemId, int64_t count, int32_t reason = -1, int32_t param1 = 0,
                 bool bFlyEff = true);
    // Takes `count` away when that much is held: true then, and for count <= 0 (no change).
    bool subItem(const std::string& itemId, int64_t count, int32_t reason = -1);
    // Sets an amount of 0 or more; nothing when it is already that amount.
    void setItem(const std::string& itemId, int64_t count);
    bool enoughItem(const std::string& itemId, int64_t count);
    bool isOwned(const std::string& itemId);
    // The stored amount without refresh; 0 for an empty id or a missing entry.
    int64_t getItemCountIgnoreAdapt(const std::string& itemId) const;
    // Takes away without refresh, event or statistics; `reason` is not used.
    bool subItemIgnoreAdapt(const std::string& itemId, int64_t count, int32_t reason);
    ItemMap& getAllItemInBag() { return m_data; }
    // Ids held (amount above 0) whose item_db type is `type`, in map order.
    std::vector<std::string> getItemByType(int32_t type) const;
    // Every item_db key of that type.
    std::vector<std::string> getAllItem(int32_t type) const;
    int32_t getItemCountByType(int32_t type) const;
    void saveRecord();

    static void resetStatics();

private:
    void loadRecord();
    void checkItems();
    void store(const std::string& itemId, int32_t amount);
};
