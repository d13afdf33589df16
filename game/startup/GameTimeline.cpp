/*
 * Keeps a running list of timed texts about what happens in the game, gathered in two ways.
 * start() registers message handlers that report at once, and builds polls: closures that keep
 * their own last reading and report when poll() finds a change. Both end in add(), which stamps
 * and stores the text and then tells onEntry. start() has to run before poll(), since it fills the
 * list of polls, and the handlers hold this object, so it must outlive their registration. Some
 * polls take their first reading as a silent starting point while others report it, so check which
 * before changing one.
 */
#include "game/startup/GameTimeline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/constants/QUEST_STATUS.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrDiamondTree.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/state/mgrQuest.h"
#include "game/state/mgrResearch.h"
#include "game/state/mgrSound.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/actors/AssistantRecruitScripts.h"
#include "game/world/actors/DressParts.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/actors/baseEnemyScript.h"
#include "game/world/actors/baseSnailAssistantScript.h"
#include "game/world/actors/grandfatherScripts.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "game/world/places/RoomBuildingScripts.h"
#include "game/world/places/SoundAreaScripts.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/carryUnlockAreaScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/stageBase.h"
#include "game/world/places/superBossRewardScript.h"
#include "game/world/places/yaoqianshuScripts.h"
#include "platform/engine/Host.h"
#include "platform/engine/Time.h"

namespace {
// The keys are text, so they are turned into numbers before sorting: 2 comes before 10, where text
// order would put "10" first. A key that doesn't start with a number becomes 0, equal ids are all
// kept, and a table that isn't loaded gives an empty list.
std::vector<int32_t> buildingIds() {
    std::vector<int32_t> ids;
    if (const auto* rows = db::get_building_db_map())
        for (const auto& [id, row] : *rows) ids.push_back(std::atoi(id.c_str()));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The building table's rows in the order of their ids, as buildingIds() and
// db::get_building_db(std::to_string(id)) give them, made again only when the table's keys
// are not the ones seen last (the rooms-paid poll asks every frame).
class BuildingRows {
public:
    struct Row {
        int32_t id;
        const db_d::building_db* row;
        std::string key;  // the id as text, the key of the building records
    };
    // There are three ways through, from cheap to dear: the same table and serial give the kept
    // rows at once; the same keys under a new table renew just the row pointers; anything else
    // rebuilds the lot. The returned reference points into this object and its contents may change
    // at the next call, so use it before asking again.
    const std::vector<Row>& rows() {
        const auto* table = db::get_building_db_map();
        // The same loaded set: the same rows (a set's tables do not change once loaded).
        if (table && table == table_ && db::loadedTablesSerial() == serial_) return sorted_;
        table_ = table;
        serial_ = db::loadedTablesSerial();
        size_t n = 0;
        // The shorter way needs a table and keys that are all canonical, because order_ is filled
        // only then. With other keys the whole list is made again whenever the table or serial
        // differs.
        bool same = table && canonical_;
        if (table)
            for (const auto& [key, row] : *table) {
                if (!same) break;
                // A key that differs, or one more than last time, ends the comparison. mapRows_
                // may be half overwritten by then, which does no harm since the rebuild below
                // clears it. A table that lost keys at its end passes this loop and is caught by
                // the count check after it.
                if (n >= keys_.size() || keys_[n] != key) same = false;
                else mapRows_[n] = &row;
                ++n;
            }
        if (same && n == keys_.size()) {
            // Example: with table keys "10", "2" the sorted ids are 2, 10 and order_ is {1, 0}, so
            // the first sorted row takes its pointer from place 1 of the table. Ids and key texts
            // stay as they are.
            for (size_t i = 0; i < sorted_.size(); ++i) sorted_[i].row = mapRows_[order_[i]];
            return sorted_;
        }
        // Made as the poll made them: ids sorted, each row looked up by the id's text.
        keys_.clear();
        mapRows_.clear();
        order_.clear();
        sorted_.clear();
        canonical_ = true;
        if (table)
            for (const auto& [key, row] : *table) {
                keys_.push_back(key);
                mapRows_.push_back(&row);
                // A key is canonical when it survives the trip through a number: "7" does, "007"
                // comes back as "7" and does not. One such key turns the flag off for the whole
                // table, as two keys could then stand for the same id.
                canonical_ = canonical_ && std::to_string(std::atoi(key.c_str())) == key;
            }
        for (int32_t id : buildingIds()) sorted_.push_back({id, db::get_building_db(std::to_string(id)), std::to_string(id)});
        // With every key the text of its id, the ids are all different and each row is
        // the one of its own key; their places in the table give the rows of later frames.
        if (canonical_)
            for (const Row& r : sorted_) {
                const std::string key = std::to_string(r.id);
                // The search finds its key whenever canonical_ holds, because the id's text is
                // then one of the table's own keys; without that, the place could lie past the end
                // of mapRows_.
                order_.push_back(static_cast<size_t>(std::find(keys_.begin(), keys_.end(), key) - keys_.begin()));
            }
        return sorted_;
    }

private:
    std::vector<std::string> keys_;  // the table's keys, in the table's order
    std::vector<const db_d::building_db*> mapRows_;
    std::vector<size_t> order_;  // for each sorted row, its place in the table
    std::vector<Row> sorted_;
    bool canonical_ = false;
    const db_d::building_db_map* table_ = nullptr;  // the table and set the rows were read from
    uint64_t serial_ = 0;
};

// Null both when there is no stage and when the stage has no main role, so the callers need a
// single check. It is looked up afresh on each call and should not be kept across frames.
playerScript* mainAnt() {
    stageBase* s = mgrGame::currStageBase.get();
    return s ? s->mainRoleScript.get() : nullptr;
}

// "x,z" of the component's world position, one decimal each. The polls ask for the same
// few places every frame, so the texts are kept by the positions' bits.
using PlaceBits = std::pair<uint32_t, uint32_t>;
// The exact bits serve as an ordered map key without any rounding. Height is left out, as it is in
// the text. Two places such as 1.01 and 1.02 have different bits but the same one-decimal text.
PlaceBits placeBits(const engine::Component& c) {
    const engine::Vector3 p = c.transform().position();
    return {std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.z)};
}

// placeBits of components asked about every frame, worked out again only once the
// component's transform or one of its ancestors changed (most of them never move).
class PlaceBitsOf {
public:
    PlaceBits operator()(const engine::Component& c) {
        // Emptying the whole map at 1024 entries bounds its size, and costs no more than working
        // out the bits again. It has to come before the entry is taken, as k would otherwise refer
        // to a removed one.
        if (kept_.size() >= 1024) kept_.clear();
        Kept& k = kept_[&c];
        // The address alone is not proof of the same component, so the reference is compared as
        // well. A new entry has an empty reference and always goes through the reading. The map's
        // pointer keys are just compared, never followed, so a stale one is harmless.
        if (k.who.get() != &c || c.transform().changedSince(k.stamp)) {
            k.who = engine::Ref<const engine::Component>(&c);
            k.stamp = engine::Transform::changeCounter();
            k.bits = placeBits(c);
        }
        return k.bits;
    }

private:
    struct Kept {
        engine::Ref<const engine::Component> who;  // the component read (another may come at its address)
        uint64_t stamp = 0;
        PlaceBits bits{};
    };
    std::map<const engine::Component*, Kept> kept_;
};

// The text is returned by value, so a later clearing of the shared map can't spoil what a caller
// holds. Positions that differ in bits take an entry each even if their texts are alike.
std::string place(const engine::Component& c) {
    const engine::Vector3 p = c.transform().position();
    static std::map<PlaceBits, std::string> made;
    const PlaceBits bits = placeBits(c);
    if (auto it = made.find(bits); it != made.end()) return it->second;
    if (made.size() >= 1024) made.clear();
    return made.emplace(bits, Format::format("{0:F1},{1:F1}", p.x, p.z)).first->second;
}

// For each input seen, the entry of `into` under the text the input makes; the text is made
// only the first time the input is seen (the polls ask about the same few things every frame).
template <class In, class Into>
class EntryOf {
public:
    // Returns an iterator into the caller's map, which std::map keeps valid while entries are
    // added, so nothing may be erased from that map while this object remembers it. Copying a
    // closure that holds both would leave the copy's iterators pointing into the old map. The
    // value in first is used just for a new entry; an existing one keeps its state.
    template <class Make>
    typename Into::iterator get(Into& into, const In& in, Make make, typename Into::mapped_type first = {}) {
        // Forgetting the inputs loses no history: the states live in the caller's map, and
        // try_emplace finds the old entry again when the text is next made.
        if (seen_.size() >= 1024) seen_.clear();
        auto [it, fresh] = seen_.try_emplace(in);
        // Inputs that make the same text share one entry, because the map is keyed by the text and
        // not by the input.
        if (fresh) it->second = into.try_emplace(make(), first).first;
        return it->second;
    }

private:
    std::map<In, typename Into::iterator> seen_;
};

// The food id of an object on the main ant's stack (0 for one that is not food or is gone).
int32_t stackFoodId(engine::GameObject* obj) {
    auto* food = obj ? obj->getComponent<carryFoodObjectScript>() : nullptr;
    return food ? food->getFoodId() : 0;
}

// An egg slot's text ("building/index"), the state it showed last, and the hole it was read
// from and mgrIncubateBuilding::recordChanges() then (the state is read again once either moves).
struct EggSlot {
    std::string key;
    // A view is enough here because the states put into it are string literals, which live as long
    // as the program. A state built at run time would need a string of its own.
    std::string_view state;
    const eggDropHoleScript* readFrom = nullptr;
    uint64_t readAt = 0;
};

// The file name of an asset key without its extension ("943_e_revive_01").
std::string assetStem(const std::string& key) {
    const size_t slash = key.find_last_of('/');
    std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Whether the object is there and active in the scene.
bool shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->activeInHierarchy(); }

// The index of the first active child (-1 when none).
int shownChild(const engine::GameObject* holder) {
    if (!holder) return -1;
    for (int i = 0; i < holder->childCount(); ++i)
        if (holder->child(i)->activeSelf()) return i;
    return -1;
}

// What root->getComponentsInChildren<T>() finds, from the host's lists of components by
// class (the polls run every frame; a walk of the whole stage each time is most of a frame).
// A view of the host's answer: walked at once, before the next question about T's.
template <class T>
engine::Host::ComponentsView<T> under(engine::GameObject& root) {
    return root.host()->componentsInView<T>(root);
}
// What root->getComponentInChildren<T>() finds, from the same lists.
template <class T>
T* first(engine::GameObject& root) {
    const auto found = under<T>(root);
    return found.empty() ? nullptr : found.front();
}
}  // namespace

// Holds makers, not the polls themselves: start() calls each one to get a closure with empty
// memory, so a new start doesn't compare against an earlier run. The list is handed out by
// reference and can be added to, but an addition takes effect at the next start().
std::vector<std::function<GameTimeline::Poll()>>& GameTimeline::watchers() {
    static std::vector<std::function<Poll()>> w{
        // rooms paid
        [] {
            return [paid = std::map<int32_t, bool>(), table = BuildingRows()](const std::function<void(std::string)>& emit) mutable {
                for (const auto& [id, row, key] : table.rows()) {
                    // The paid sum first: most rooms are not paid for, and it is the quicker look-up.
                    const bool full = row && row->costMoney > 0 && mgrBuilding::getUnlockBuildingCostedMoneyOf(key) >= row->costMoney &&
                                      !mgrBuilding::isUnlockedBuildingOf(id, key);
                    // The sum paid may no longer count once the room is unlocked, so the flag is
                    // left set instead of being cleared. That keeps a room to one entry. A room
                    // found already paid at the first look is reported too, and a room that costs
                    // nothing is not.
                    if (!full) continue;  // what it was stays
                    bool& was = paid[id];
                    if (!was) emit("room " + std::to_string(id) + " paid, building for " + std::to_string(row->buildCostTime) + " s");
                    was = true;
                }
            };
        },
        // dig labels
        [] {
            return [shown = std::map<int32_t, std::string>()](const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                if (!stage) return;
                for (auto* area : under<carryUnlockAreaScript>(*stage)) {
                    CustomNumberScript* n = area->unlockMoneyNumberScript.get();
                    if (!n || !area->buildingData) continue;
                    auto [it, fresh] = shown.try_emplace(area->buildingId, n->numberValue());
                    // A new entry already holds the current label, so without the fresh test the
                    // first label of an area would look unchanged. It is meant to be reported
                    // here, unlike the first reading of the coins below.
                    if (!fresh && it->second == n->numberValue()) continue;
                    it->second = n->numberValue();
                    emit("dig area " + std::to_string(area->buildingId) + " label " + n->numberValue());
                }
            };
        },
        // coins
        [] {
            return [last = int64_t(-1)](const std::function<void(std::string)>& emit) mutable {
                if (!mItem::Inst) return;
                const int64_t coins = mItem::Inst->getItemCountIgnoreAdapt("2");
                // The -1 stands for no reading yet, so the first count just sets the starting
                // point. With 100 read first and 150 next, the one entry is "coins 100 -> 150".
                // Several changes between two polls show as a single step.
                if (last >= 0 && coins != last) emit("coins " + std::to_string(last) + " -> " + std::to_string(coins));
                last = coins;
            };
        },
        // diamonds
        [] {
            return [last = int64_t(-1)](const std::function<void(std::string)>& emit) mutable {
                if (!mItem::Inst) return;
                const int64_t n = mItem::Inst->getItemCountIgnoreAdapt("1");
                if (last >= 0 && n != last) emit("diamonds " + std::to_string(last) + " -> " + std::to_string(n));
                last = n;
            };
        },
        // the music and sound volumes the player set
        [] {
            return [last = std::array<float, 2>{-1, -1}](const std::function<void(std::string)>& emit) mutable {
                // Both sources have to exist before the volumes are read; until then the -1 marks
                // stay, so the first real pair becomes the silent starting point.
                if (!mgrSound::musicAudioSource || !mgrSound::soundAudioSource) return;
                const std::array<float, 2> now{mgrSound::musicVolume(), mgrSound::soundVolume()};
                const char* names[] = {"music volume ", "sound volume "};
                for (size_t i = 0; i < now.size(); ++i) {
                    // The comparison uses the full float while the text has two decimals, so a
                    // move from 0.501 to 0.502 gives an entry that reads 0.50 again.
                    if (last[i] < 0 || now[i] == last[i]) continue;
                    char text[16];
                    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(now[i]));
                    emit(names[i] + std::string(text));
                }
                last = now;
            };
        },
        // the player's vibration and screen-recording settings and the recording's state
        [] {
            return [last = std::array<int, 3>{-1, -1, -1}](const std::function<void(std::string)>& emit) mutable {
                if (!mgrGame::currStageBase) return;
                using S = mgrVideoRecorder::RECORD_STATUS;
                const S status = mgrVideoRecorder::recordStatus;
                const std::array<int, 3> now{mgrGame::getVibrateEnable() ? 1 : 0,
                                             mgrVideoRecorder::getUserOpenVideoRecord() ? 1 : 0,
                                             static_cast<int>(status)};
                // The three marks are replaced together below, so the first complete reading is
                // silent for all of them. After that each value is compared on its own, and one
                // poll can report up to three changes.
                if (last[0] >= 0 && now[0] != last[0]) emit(now[0] ? "vibration on" : "vibration off");
                if (last[1] >= 0 && now[1] != last[1]) emit(now[1] ? "screen recording on" : "screen recording off");
                if (last[2] >= 0 && now[2] != last[2])
                    emit(status == S::RECORDING       ? "recording started"
                         : status == S::RECORD_FINISH ? "recording finished"
                                                      : "recording ready");
                last = now;
            };
        },
        // the queen's level and meat
        [] {
            return [last = std::string(), lastIn = std::array<int32_t, 3>(), seen = false](
                       const std::function<void(std::string)>& emit) mutable {
                // Nothing is read until the queen's building is unlocked, so the first line
                // appears at the unlock, or at the first poll after it. The stage is tested first,
                // before the building is asked about.
                if (!mgrGame::currStageBase || !mgrBuilding::isUnlockedBuildingId(mgrQueneDeliveryBuilding::QUENE_DELIVERY_BUILDING_ID))
                    return;
                const auto progress = mgrQueneDeliveryBuilding::getLvupProgress();
                const std::array<int32_t, 3> in{mgrQueneDeliveryBuilding::getQueneLevel(), progress[0], progress[1]};
                // The seen flag is needed because the array starts as zeros, which could also be a
                // real reading. Without it such a first reading would be dropped. Comparing three
                // numbers also spares building the text on a quiet frame.
                if (seen && in == lastIn) return;  // the same text as last
                seen = true;
                lastIn = in;
                const std::string now = "queen level " + std::to_string(mgrQueneDeliveryBuilding::getQueneLevel()) +
                                        ", meat " + std::to_string(progress[0]) + "/" + std::to_string(progress[1]);
                if (now != last) emit(now);
                last = now;
            };
        },
        // dead-enemy food holders placed at the bodies
        [] {
            return [seen = std::vector<engine::Ref<EnemyDeadFoodHolderScript>>()](
                       const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                if (!stage) return;
                for (auto* holder : under<EnemyDeadFoodHolderScript>(*stage)) {
                    baseRoleScript* body = holder->scriptDeadRole.get();
                    // A holder without a body is skipped but not remembered, so it is looked at
                    // again and reported once a body is set. Afterwards it is remembered for good.
                    // References are kept instead of bare pointers, so a new holder at an old
                    // address is not taken for the old one.
                    if (!body || std::any_of(seen.begin(), seen.end(), [holder](const auto& r) { return r.get() == holder; }))
                        continue;
                    seen.emplace_back(holder);
                    emit("body of " + std::to_string(body->roleId()) + " gets a holder at " + place(*holder));
                }
            };
        },
        // gold guards standing and killed
        [] {
            return [seen = std::map<int32_t, bool>()](const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                if (!stage) return;
                for (auto* guard : under<baseGoldGuardScript>(*stage))
                    if (seen.try_emplace(guard->bornBuildingId, false).second)
                        emit("gold guard of " + std::to_string(guard->bornBuildingId) + " at " + place(*guard));
                // Goes over the remembered buildings and not over the stage, because the guard's
                // object may be gone by the time the record says it was killed. A guard that was
                // never seen standing gets no killed entry.
                for (auto& [building, killed] : seen) {
                    if (killed || !mgrDiamondTree::isGoldGuardKilled(building)) continue;
                    killed = true;
                    emit("gold guard of " + std::to_string(building) + " killed");
                }
            };
        },
        // money trees: units left and the look shown
        [] {
            // For each tree the units it showed last, and mgrDiamondTree::recordChanges() when
            // they were read (the units are the record's).
            struct Shown {
                int32_t left;
                uint64_t readAt;
            };
            return [last = std::map<std::pair<int32_t, int32_t>, Shown>()](
                       const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                if (!stage) return;
                // Taken once before the loop, so all trees of this poll are judged against the
                // same count of record changes.
                const uint64_t now = mgrDiamondTree::recordChanges();
                for (auto* tree : under<yaoqianshuScript>(*stage)) {
                    const std::pair<int32_t, int32_t> key{tree->getBuildingId(), tree->goldTreeIndex};
                    if (key.first == 0) continue;  // not placed in its mine yet
                    auto found = last.find(key);
                    if (found != last.end() && found->second.readAt == now) continue;  // the units it showed
                    const int32_t left = mgrDiamondTree::getCurrDiamondCount(key.first, key.second);
                    auto [it, fresh] = last.try_emplace(key, Shown{left, now});
                    // The count is renewed even if the units are the same, so the tree is skipped
                    // until the record changes again. Example: 5 units read at change 7; change 8
                    // still gives 5 and stays silent; change 9 gives 4 and is reported. A tree's
                    // first reading is reported as well.
                    it->second.readAt = now;
                    if (!fresh && it->second.left == left) continue;
                    it->second.left = left;
                    emit("money tree " + std::to_string(key.first) + "/" + std::to_string(key.second) + " at " +
                         place(*tree) + ": " + std::to_string(left) + " left, look " +
                         std::to_string(shownChild(tree->shapeHolderObject.get())));
                }
            };
        },
        // the boss of the reward show: rising, seated, sinking and gone again
        [] {
            return [last = std::string()](const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                auto* show = stage ? first<superBossRewardScript>(*stage) : nullptr;
                if (!show) return;
                // The flags are tested in this order, so if more than one is set the earlier wins:
                // rising, then seated, then sinking. With none set the boss is down.
                const std::string now = show->bComing ? "boss rises" : show->bSited ? "boss seated, paying"
                                        : show->bBacking ? "boss sinks" : "boss down";
                // The state is kept under its own name, "boss down", while the entry reads "boss
                // went down". Storing the shown text instead would make the next comparison fail
                // and repeat the entry. The first state seen is silent.
                if (!last.empty() && now != last) emit(now == "boss down" ? "boss went down" : now);
                last = now;
            };
        },
        // the warning bubbles raised by enemies and gold guards as they stop to fight
        [] {
            return [raised = std::map<int32_t, bool>()](const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                if (!stage) return;
                auto watch = [&](const baseRoleScript& who, bool on, const std::string& what) {
                    // An entry starts as false, so a bubble already up at the first look is
                    // reported. Storing the off state too is what lets the next bubble of the same
                    // role be reported: off, on, on, off, on gives two entries.
                    auto [it, fresh] = raised.try_emplace(who.currUniqueId, false);
                    if (on && !it->second) emit("warning bubble over " + what + " " + std::to_string(who.roleId()));
                    it->second = on;
                };
                for (auto* enemy : under<baseEnemyScript>(*stage))
                    watch(*enemy, enemy->seqWarning != nullptr, "enemy");
                for (auto* guard : under<baseGoldGuardScript>(*stage))
                    watch(*guard, guard->seqWarning != nullptr, "gold guard");
            };
        },
        // the main ant's super size and its two effects
        [] {
            using Was = std::map<std::string, bool>;
            return [was = Was(), bigger = EntryOf<std::string, Was>(), speed = EntryOf<std::string, Was>(),
                    size = EntryOf<int, Was>()](const std::function<void(std::string)>& emit) mutable {
                playerScript* ant = mainAnt();
                if (!ant) return;
                const engine::GameObject* root = ant->rootObject.get();
                // Each state pairs a map entry with its present value. The iterators taken first
                // stay good while the later ones add entries, since a std::map does not move its
                // nodes. Entries start as false: something hidden from the outset is silent,
                // something shown is reported.
                const std::pair<Was::iterator, bool> states[] = {
                    {bigger.get(was, ant->effAdBigger, [&] { return "super-evolution effect " + assetStem(ant->effAdBigger); }),
                     shown(ant->adBiggerEffectObject)},
                    {speed.get(was, ant->effAdSpeedUp, [&] { return "speed-up effect " + assetStem(ant->effAdSpeedUp); }),
                     shown(ant->adSpeedUpEffectObject)},
                    {size.get(was, 0, [] { return std::string("main ant super-sized"); }),
                     root && root->transform().localScale().x > 1.5f},
                };
                // The effect texts contain the asset's name, so an ant given another effect asset
                // gets a new entry with its own history.
                for (const auto& [it, on] : states) {
                    if (it->second != on) emit(it->first + (on ? " shown" : " hidden"));
                    it->second = on;
                }
            };
        },
        // the map's small areas: the water, the building's sound area, the recruit spot, the shoes
        [] {
            using Was = std::map<std::string, bool>;
            using Left = std::map<std::string, int64_t>;
            return [was = Was(), left = Left(), shoes = -1, waters = EntryOf<PlaceBits, Was>(),
                    areas = EntryOf<int32_t, Was>(), spots = EntryOf<PlaceBits, Left>(),
                    bitsOf = PlaceBitsOf()](const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                if (!stage) return;
                // Compares and stores in one place for the water and the sound areas. New entries
                // are false, so an area that is already on when first seen is reported, and one
                // that is off is not.
                auto flag = [&](Was::iterator it, bool on, const char* onText, const char* offText) {
                    if (it->second != on) emit(it->first + " " + (on ? onText : offText));
                    it->second = on;
                };
                // The water is told apart by where it is, so its position bits are the input; they
                // are worked out again only when its transform has changed.
                for (auto* water : under<objectSoundAreaScript>(*stage))
                    flag(waters.get(was, bitsOf(*water), [&] { return "water at " + place(*water); }),
                         shown(water->riverPsObject), "shows its effect", "hides its effect");
                for (auto* area : under<buildingSoundAreaScript>(*stage))
                    if (const baseBuildingScript* b = area->scriptBuilding.get()) {
                        const int32_t id = b->getBuildingId();
                        flag(areas.get(was, id, [id] { return "sound area of " + std::to_string(id); }), area->bPlayerInArea,
                             "holds the ant", "is left");
                    }
                for (auto* spot : under<AssistantRecruitTriggerAreaScript>(*stage)) {
                    // The present hit time is passed as the starting value, so a spot seen for the
                    // first time is equal to its entry and stays silent. Any later difference in
                    // the time counts as the ant having left.
                    auto it = spots.get(left, bitsOf(*spot), [&] { return place(*spot); }, spot->lastHandleHitTime);
                    if (it->second != spot->lastHandleHitTime) emit("recruit spot at " + it->first + " left by the ant");
                    it->second = spot->lastHandleHitTime;
                }
                if (playerScript* ant = mainAnt()) {
                    int n = 0;
                    // Counts the shown shoe objects over all shoe scripts under the ant, up to six
                    // per script. An unset slot counts as not shown.
                    for (auto* c : under<SkinShoeControlScript>(*ant->gameObject()))
                        for (const auto* s : {&c->shoeObject1, &c->shoeObject2, &c->shoeObject3, &c->shoeObject4,
                                              &c->shoeObject5, &c->shoeObject6})
                            n += shown(*s) ? 1 : 0;
                    // The -1 means not counted yet. Going from -1 to 0 is silent, from -1 to 2
                    // gives "main ant wears 2 shoes", and from 2 to 0 is reported as 0 shoes.
                    if (n != shoes && (shoes >= 0 || n > 0)) emit("main ant wears " + std::to_string(n) + " shoes");
                    shoes = n;
                }
            };
        },
        // the main ant's stack
        [] {
            return [last = std::string(), lastFoods = std::vector<int32_t>(), foods = std::vector<int32_t>(),
                    seen = false](const std::function<void(std::string)>& emit) mutable {
                playerScript* ant = mainAnt();
                if (!ant) return;
                foods.clear();
                for (const auto& ref : ant->carryedGameObjestList) foods.push_back(stackFoodId(ref.get()));
                // The ids decide the text completely, so equal lists need no new text. The seen
                // flag lets an empty stack through the first time, when both lists are empty.
                if (seen && foods == lastFoods) return;  // antStack() gives the text of last time
                seen = true;
                // After the swap lastFoods holds this frame's ids, and foods holds the old ones
                // until it is cleared at the next poll. Swapping lets both keep their memory,
                // where a copy might allocate.
                std::swap(foods, lastFoods);
                const std::string now = antStack();
                if (now != last) emit("ant stack: " + now);
                last = now;
            };
        },
        // the queen's eggs, the egg slots and the helper ants that hatched
        [] {
            return [eggs = -1, slots = std::map<std::pair<int32_t, int32_t>, EggSlot>(),
                    ants = std::map<int32_t, bool>()](
                       const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                if (!stage) return;
                int n = 0;
                for (auto* queen : under<baseQueneDeliveryBuildingScript>(*stage))
                    if (engine::GameObject* holder = queen->carryHolder.get()) n += holder->childCount();
                // Only a rise is reported, with the number now waiting: 2 to 3 gives "queen laid
                // an egg (3 waiting)", while 3 to 1 is remembered in silence. Two eggs laid
                // between polls make one entry. The count is the sum over all queen buildings on
                // the stage.
                if (eggs >= 0 && n > eggs) emit("queen laid an egg (" + std::to_string(n) + " waiting)");
                eggs = n;
                for (auto* hole : under<eggDropHoleScript>(*stage)) {
                    auto [it, fresh] = slots.try_emplace({hole->buildingId(), hole->eggIndex});
                    EggSlot& slot = it->second;
                    // The state is the building's record of the slot.
                    const bool same = !fresh && slot.readFrom == hole && slot.readAt == mgrIncubateBuilding::recordChanges();
                    const std::string_view state = same                 ? slot.state
                                                   : hole->isIncubating() ? "incubating"
                                                   : hole->isHatched()    ? "hatched"
                                                                          : "";
                    slot.readFrom = hole;
                    slot.readAt = mgrIncubateBuilding::recordChanges();
                    if (fresh) slot.key = hole->buildingIdText() + "/" + std::to_string(hole->eggIndex);
                    // The first state of a slot is silent. A return to the empty state adds no
                    // entry but is still stored below, so a second egg in the same slot is
                    // reported as incubating again.
                    if (!fresh && slot.state != state && !state.empty())
                        emit("egg slot " + slot.key + " " + std::string(state));
                    slot.state = state;
                }
                if (mgrGame::currStageBase)
                    for (auto* ant : under<baseAssistantPlayerScript>(*mgrGame::currStageBase->gameObject())) {
                        // The look-up adds the ant as false when it is new. It turns true only
                        // when the ant is reported, so the ones skipped below are looked at again
                        // at the next poll.
                        if (ants[ant->currUniqueId]) continue;
                        // A building id of 0 is the snail helper's normal case; for other ants it
                        // is treated as not settled, and they wait until the id is set.
                        if (ant->bornBuildingId == 0) {
                            // The snail helper is hired, not hatched.
                            if (!dynamic_cast<baseSnailAssistantScript*>(ant)) continue;
                            ants[ant->currUniqueId] = true;
                            const engine::Vector3 p = ant->transform().position();
                            emit("snail helper came at " + Format::format("{0:F1},{1:F1}", p.x, p.z));
                            continue;
                        }
                        ants[ant->currUniqueId] = true;
                        emit("helper ant " + std::to_string(ant->roleId()) + " hatched at " +
                             std::to_string(ant->bornBuildingId) + "/" + std::to_string(ant->bornBuildingEggIndex));
                    }
            };
        },
        // helper ants that died or were revived
        [] {
            return [alive = std::map<int32_t, bool>()](const std::function<void(std::string)>& emit) mutable {
                engine::GameObject* stage = mgrGame::currStageObject.get();
                if (!stage) return;
                for (auto* ant : under<baseAssistantPlayerScript>(*stage)) {
                    // An ant whose bPrepareWork is not set is left out entirely, so its health at
                    // that moment neither becomes the starting point nor counts as a death.
                    if (!ant->bPrepareWork) continue;
                    const bool up = ant->currHp() > 0;
                    auto [it, fresh] = alive.try_emplace(ant->currUniqueId, up);
                    // The first reading just records whether the ant is up. After that each
                    // crossing of zero is reported, in both directions, and changes of health
                    // above zero are not.
                    if (!fresh && it->second != up)
                        emit("helper ant " + std::to_string(ant->roleId()) + " of " + std::to_string(ant->bornBuildingId) +
                             "/" + std::to_string(ant->bornBuildingEggIndex) + (up ? " revived" : " died"));
                    it->second = up;
                }
            };
        },
    };
    return w;
}

// Clears the old entries and polls, takes a new closure from each watcher, and then adds handlers
// and a few more polls of its own. The order matters for the polls: the watchers' come first, so
// their entries precede those of the polls below within one call of poll().
void GameTimeline::start() {
    entries_.clear();
    polls_.clear();
    for (auto& make : watchers()) polls_.push_back(make());
    using D = MavEventDispatcher;
    D::RegisterCommonEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED, [this] { add("map ready"); });
    // The row's number is read when the message arrives, not from the message, so this depends on
    // the game manager still holding that row as the current one.
    D::RegisterCommonEvent(BASE_MSG::MSG_STAGE_GUIDE_START,
                           [this] { add("guide row " + std::to_string(mgrGame::getCurrStageGuidingId()) + " started"); });
    D::RegisterCommonEvent(BASE_MSG::MSG_STAGE_GUIDE_COMPLETE,
                           [this] { add("guide row " + std::to_string(mgrGame::getCurrStageGuidingId()) + " completed"); });
    // An interface guide step: shown once it is created, done once it is no longer the
    // step shown (remembered when its row saves it).
    polls_.push_back([showing = std::string()](const std::function<void(std::string)>& emit) mutable {
        const std::string now = mgrGuide::bStartGuide ? mgrGuide::curExecutingGuideId : std::string();
        if (now == showing) return;
        // A direct change from one step to the next gives two entries, the old step done and then
        // the new one shown. A step that begins and ends between two polls leaves no trace, as
        // only the present step is compared.
        if (!showing.empty()) emit("guide " + showing + " done");
        if (!now.empty()) emit("guide " + now + " shown");
        showing = now;
    });
    // The main quest line: the current quest's progress, its goal reached and its reward
    // claimed.
    polls_.push_back([last = std::string(), lastIn = std::tuple<int32_t, int32_t, int32_t, const void*, int32_t>(),
                      seen = false](const std::function<void(std::string)>& emit) mutable {
        if (!mgrGame::currStageBase) return;
        // The text is made from the quest's record and its row.
        const auto& record = mgrQuest::currSaveInfo;
        const auto* row = mgrQuest::currQuestRow();
        // The row is kept as a plain pointer that is compared but never followed later, so it may
        // go stale without harm. A missing row gives 0 as its value.
        const auto in = std::make_tuple(record.questId, record.questTypeValue, record.status, static_cast<const void*>(row),
                                        row ? row->typeValue : 0);
        if (seen && in == lastIn) return;  // the same text as last
        seen = true;
        lastIn = in;
        const int32_t status = mgrQuest::getCurrQuestStatus();
        const std::string now = "quest " + std::to_string(mgrQuest::getCurrQuestId()) + " " +
                                (status == QUEST_STATUS::rewarded ? std::string("claimed")
                                 : status == QUEST_STATUS::arrived ? std::string("reached")
                                                                   : "at " + mgrQuest::getCurrQuestProgress());
        // This second comparison is still needed: a claimed or reached quest's text leaves out the
        // progress, so the inputs can change while the text stays the same.
        if (now != last) emit(now);
        last = now;
    });
    D::RegisterCommonEvent(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, [this](const std::any& e) {
        // The pointer form of any_cast gives null for another payload type instead of throwing, so
        // a message that carries something else is passed over. The other handlers that unpack
        // with any_cast rely on this too.
        if (const auto* id = std::any_cast<std::string>(&e)) add("room " + *id + " unlocked");
    });
    D::RegisterCommonEvent(BASE_MSG::MSG_MAIN_ROLE_RECEIVE_MONEY, [this](const std::any& e) {
        // any_cast needs the exact type and does not widen, so both integer sizes are tried. A
        // payload has one type, so at most one of the two lines adds an entry.
        if (const auto* n = std::any_cast<int64_t>(&e)) add("coins received " + std::to_string(*n));
        if (const auto* n = std::any_cast<int32_t>(&e)) add("coins received " + std::to_string(*n));
    });
    for (const char* id : {BASE_MSG::MSG_PAUSE_STAGE, BASE_MSG::MSG_RESUME_STAGE}) {
        // This compares pointers, not characters. It holds because the loop runs over the very
        // same two constants; an equal text from elsewhere might not match.
        const std::string what = id == BASE_MSG::MSG_PAUSE_STAGE ? "stage paused: " : "stage resumed: ";
        D::RegisterCommonEvent(id, [this, what](const std::any& e) {
            if (const auto* reason = std::any_cast<std::string>(&e)) add(what + *reason);
        });
    }
    const std::pair<const char*, const char*> grandfathers[] = {
        {BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER, "grandfather shown"},
        {BASE_MSG::MSG_SCENE_HIDE_GRAND_FATHER, "grandfather leaves"},
        {BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER_CHEST, "chest grandfather shown"},
        {BASE_MSG::MSG_SCENE_HIDE_GRAND_FATHER_CHEST, "chest grandfather leaves"},
        {BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER_DIAMOND, "diamond grandfather shown"},
        {BASE_MSG::MSG_SCENE_HIDE_GRAND_FATHER_DIAMOND, "diamond grandfather leaves"},
        {BASE_MSG::MSG_ENTER_AD_GRANDFATHER_AREA, "ant at the coin grandfather"},
        {BASE_MSG::MSG_EXIT_AD_GRANDFATHER_AREA, "ant leaves the coin grandfather"},
        {BASE_MSG::MSG_ENTER_AD_GRANDFATHER_CHEST_AREA, "ant at the chest grandfather"},
        {BASE_MSG::MSG_EXIT_AD_GRANDFATHER_CHEST_AREA, "ant leaves the chest grandfather"},
        {BASE_MSG::MSG_ENTER_AD_GRANDFATHER_DIAMOND_AREA, "ant at the diamond grandfather"},
        {BASE_MSG::MSG_EXIT_AD_GRANDFATHER_DIAMOND_AREA, "ant leaves the diamond grandfather"},
    };
    for (const auto& [id, text] : grandfathers) {
        // The text is copied into the handler because the handler is called after this function
        // has returned.
        D::RegisterCommonEvent(id, [this, text = std::string(text)](const std::any& e) {
            const auto* c = std::any_cast<engine::Ref<AdGrandfatherBase>>(&e);
            const AdGrandfatherBase* g = c ? c->get() : nullptr;
            // Without a usable grandfather the event still gets its entry, just without a place.
            // This covers another payload type as well as a reference whose object is gone.
            if (!g) return add(text);
            const engine::Vector3 p = g->transform().position();
            add(text + " at " + Format::format("{0:F1},{1:F1}", p.x, p.z));
        });
    }
    D::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [this](const std::any& e) {
        if (const auto* text = std::any_cast<std::string>(&e)) add("toast: " + *text);
    });
    D::RegisterCommonEvent("ADV_SHOW_SUC", [this](const std::any& e) {
        // A missing ad name becomes an empty text, so the entry is still made and ends after the
        // colon.
        if (const auto* data = std::any_cast<AdvUserData>(&e)) add("ad shown: " + data->advName.value_or(""));
    });
    const std::pair<const char*, const char*> answers[] = {
        {BASE_MSG::SDK_SHARE_SUC, "share answered"},
        {BASE_MSG::SDK_SHARE_FAIL, "share refused"},
        {BASE_MSG::SDK_VIDEO_SHARE_SUC, "video share answered"},
        {BASE_MSG::SDK_VIDEO_SHARE_FAIL, "video share refused"},
    };
    for (const auto& [id, text] : answers) D::RegisterCommonEvent(id, [this, text = std::string(text)] { add(text); });
    D::RegisterCommonEvent(BASE_MSG::MSG_HITED_SWAP_OUT_GROUND, [this] { add("ground switch stepped on"); });
    D::RegisterCommonEvent(BASE_MSG::MSG_QUENE_SNAIL_OWN, [this] { add("snail hired"); });
    // A blow of the seated boss, heard before the show counts it.
    D::RegisterCommonEvent(BASE_MSG::MSG_ROLE_PLAY_ATTTACK_ANI, [this](const std::any& e) {
        const auto* who = D::payloadAs<engine::Ref<baseRoleScript>>(e);
        engine::GameObject* stage = mgrGame::currStageObject.get();
        auto* show = stage ? first<superBossRewardScript>(*stage) : nullptr;
        // The message can come from any role that plays its attack, so the sender has to be the
        // show's own boss, and the boss has to be seated. Other attacks add nothing.
        if (!who || !show || !show->bSited || who->get() != show->scriptBoss.get()) return;
        const auto* row = db::get_stage_level_db(std::to_string(mgrGame::getCurrLevelId()));
        // The count has not gone up yet, hence the added one: at a count of 0 the entry says blow
        // 1. The coins are read from the current level's row, and a missing row gives 0.
        add("boss blow " + std::to_string(show->currRewardCount + 1) + " of " + std::to_string(show->totalRewardCount) +
            " pays " + std::to_string(row ? row->bossHitPerRewardCount : 0) + " coins");
    });
    D::RegisterCommonEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, [this](const std::any& e) {
        const auto* ids = std::any_cast<std::vector<std::string>>(&e);
        // The first text of the list is the role's id and is read below, so an empty list has to
        // be turned away here.
        if (!ids || ids->empty()) return;
        const auto* role = db::get_role_db(ids->front());
        // The role's table row decides: type 5 is reported as an enemy, type 1 as the main ant.
        // Other types, and ids without a row, add nothing.
        if (role && role->roleType == 5) add("enemy " + ids->front() + " killed");
        if (role && role->roleType == 1) add("main ant died");
    });
    D::RegisterCommonEvent(BASE_MSG::MSG_DISSECTION_COMPLTED, [this] { add("body dissected"); });
    D::RegisterCommonEvent(BASE_MSG::MSG_RESEARCH_COMPLETE_TIME_CHANGED, [this](const std::any& e) {
        const auto* id = std::any_cast<std::string>(&e);
        const auto* row = id ? db::get_research_template_db(*id) : nullptr;
        // The seconds come from the template row, not from the message. An id missing from the
        // table therefore gives no entry, unlike the completion below, which needs no row.
        if (row) add("research " + *id + " sped up by " + std::to_string(row->speedTime) + " s");
    });
    D::RegisterCommonEvent(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, [this](const std::any& e) {
        if (const auto* id = std::any_cast<std::string>(&e)) add("research " + *id + " completed");
    });
    // A research started: a new entry among the running ones (those of the record are not).
    polls_.push_back([running = std::map<std::string, bool>(), fresh = true](
                         const std::function<void(std::string)>& emit) mutable {
        if (!mgrGame::currStageBase) return;
        std::map<std::string, bool> now;
        for (const auto& [id, info] : mgrResearch::currSaveInfo.researchingDict) {
            now[id] = true;
            const auto* row = db::get_research_template_db(id);
            // The first poll with a stage only fills the set, which keeps researches that were
            // already running from being reported as started.
            if (!fresh && !running.count(id))
                emit("research " + id + " started, " + std::to_string(row ? row->costTime : 0) + " s");
        }
        // The set is replaced and not added to, so a finished research drops out and is reported
        // again if it starts once more.
        running = std::move(now);
        fresh = false;
    });
    D::RegisterCommonEvent(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED,
                           [this] { add("level " + std::to_string(mgrGame::getCurrLevelId())); });
    // A level's clear is stamped by the game manager; its change of state shows here.
    polls_.push_back([cleared = std::string()](const std::function<void(std::string)>& emit) mutable {
        if (!mgrGame::currStageBase) return;  // before the stage (and its tables) are there
        const int32_t level = mgrGame::getCurrLevelId();
        const std::string key = std::to_string(level);
        // The remembered key is tested first, so a level already reported costs no more questions.
        // Just the latest one is kept: after level 3 is reported, level 4 has another key and is
        // asked about again. A level that is already clear at the first poll is reported.
        if (cleared == key || mgrGame::hasLeftEnemy()) return;
        // Both answers are needed: no enemy left, and all of them counted as killed. Until they
        // agree the key is not stored, so the question is put again at the next poll.
        if (!mgrGame::isKilledAllEnemy()) return;
        cleared = key;
        emit("level " + key + " cleared");
    });
    D::RegisterCommonEvent(BASE_MSG::VIEW_MANAGER_VIEW_OPEN, [this](const std::any& e) {
        if (const auto* name = std::any_cast<std::string>(&e)) add("panel opened: " + *name);
    });
    D::RegisterCommonEvent(BASE_MSG::VIEW_MANAGER_VIEW_CLOSE, [this](const std::any& e) {
        if (const auto* name = std::any_cast<std::string>(&e)) add("panel closed: " + *name);
    });
}

// Before start() there are no polls and this does nothing. onEntry is called from inside the loop,
// so a listener must not call start() from there: that would clear the list while it is being
// walked.
void GameTimeline::poll() {
    const std::function<void(std::string)> emit = [this](std::string text) { add(std::move(text)); };
    for (auto& p : polls_) p(emit);
}

void GameTimeline::add(std::string text) {
    // Unscaled time keeps the stamps running when game time is slowed or stopped, so entries made
    // during a pause can still be told apart by time.
    entries_.push_back({engine::Time::unscaledTime(), std::move(text)});
    // The entry is stored before the listener is called, so a listener that asks for texts() finds
    // it there.
    if (onEntry) onEntry(entries_.back());
}

// Gives copies without the times, oldest first, so the result stays good after later entries or a
// new start().
std::vector<std::string> GameTimeline::texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.text);
    return out;
}

// Built afresh from the building table on each call, with ids in number order, such as "1, 2, 10".
// With no table loaded the list is empty and the answer is the same "(none)" as with no room
// unlocked.
std::string GameTimeline::roomsUnlocked() {
    std::string out;
    for (int32_t id : buildingIds())
        if (mgrBuilding::isUnlockedBuildingId(id)) out += (out.empty() ? "" : ", ") + std::to_string(id);
    return out.empty() ? "(none)" : out;
}

// An id of 0 is taken as no row running. That has two cases, which are told apart here: all rows
// completed, or none started at the moment.
std::string GameTimeline::guideRow() {
    const int32_t id = mgrGame::getCurrStageGuidingId();
    if (id != 0) return std::to_string(id);
    return mgrGame::isAllStageGuideCompleted() ? "all done" : "(none)";
}

// The stack poll in watchers() skips this call when the food ids are unchanged, so the text must
// depend on nothing but those ids; anything added here has to be added to that comparison too.
std::string GameTimeline::antStack() {
    playerScript* ant = mainAnt();
    if (!ant) return "(no ant)";
    std::string out;
    // An object that isn't food still gives a 0, so the places in the stack are kept: food 12,
    // another object, food 12 reads "12 0 12".
    for (const auto& ref : ant->carryedGameObjestList)
        out += (out.empty() ? "" : " ") + std::to_string(stackFoodId(ref.get()));
    return out.empty() ? "(empty)" : out;
}
