/*
 * Gives the game-state tests their tables, save record and entry object, and simulates a new run
 * of the game on the same record. The tables are kept as JSON in tables_; additions change that
 * copy and then rebuild db::_allDbs from the whole of it. SetUp() loads tables and record before a
 * test adds managers, and restart() replaces the entry object while the save record stays.
 */
#include "StateWorld.h"

#include "framework/core/Tools.h"
#include "game/state/mAutoIncreaseItem.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"

namespace colony::test {

const char* StateWorld::defaultTables() {
    return R"({
      "item_db": {
        "1": {"id": "1", "initCount": 10, "type": 1},
        "2": {"id": "2", "initCount": 5, "type": 1},
        "3": {"id": "3", "initCount": 5, "type": 2},
        "4": {"id": "4", "initCount": 10, "type": 2},
        "5": {"id": "5", "initCount": 0, "type": 3},
        "6": {"id": "6", "initCount": 0, "type": 3},
        "8": {"id": "8", "initCount": 3, "type": 4},
        "9": {"id": "9", "initCount": 12, "type": 4},
        "511": {"id": "511", "initCount": 1, "type": 5}
      },
      "item_add_sub_statis_db": [
        {"index": 0, "bAddItem": true}, {"index": 1, "bAddItem": false}, {"index": 2, "bAddItem": true},
        {"index": 3, "bAddItem": true}, {"index": 4, "bAddItem": false}, {"index": 5, "bAddItem": true},
        {"index": 6, "bAddItem": true}
      ],
      "auto_increase_db": {
        "3": {"itemId": "3", "maxCheckItemId": "4", "maxAmount": -1, "increaseCount": 1, "increaseDelta": 300},
        "511": {"itemId": "511", "maxCheckItemId": "", "maxAmount": 1, "increaseCount": 1, "increaseDelta": 300,
                "bAdPause": true},
        "6": {"itemId": "6", "maxAmount": 5, "increaseCount": 1, "increaseDelta": 60, "bAdPause": true},
        "8": {"itemId": "8", "maxAmount": 10, "increaseDelta": 0, "dayUpdate": true},
        "9": {"itemId": "9", "maxAmount": 10, "increaseDelta": 0, "dayUpdate": true, "bDisableGreaterThenMax": true}
      },
      "stage_db": {"1": {"id": "1"}, "2": {"id": "2"}}
    })";
}

void StateWorld::SetUp() {
    World::SetUp();
    // The wall clock moves only when a test moves it.
    engine::WallClock::setFollowFrames(false);
    loadTables(defaultTables());
    bool ok = false;
    FileRecord::init([&](bool r) { ok = r; });
    ASSERT_TRUE(ok);
}

void StateWorld::loadTables(const std::string& json) {
    tables_ = nlohmann::ordered_json::parse(json);
    db::_allDbs = db::AllDbType::fromJson(engine::Json::parse(json));
}

// Replaces whole tables: an item_db with one row leaves just that row. patchTables() merges
// instead, so the other rows stay.
void StateWorld::withTables(const std::string& json) {
    const auto added = nlohmann::ordered_json::parse(json);
    for (const auto& [k, v] : added.items()) tables_[k] = v;
    db::_allDbs = db::AllDbType::parse(tables_.dump());
}

void StateWorld::patchTables(const std::string& json) {
    tables_.merge_patch(nlohmann::ordered_json::parse(json));
    db::_allDbs = db::AllDbType::parse(tables_.dump());
}

engine::GameObject* StateWorld::mainObject() {
    // Also makes a new object when the old one was destroyed, so the pointer isn't reused after
    // its object has ended.
    if (!main_ || !main_->alive()) {
        main_ = engine::GameObject::create("Main");
        main_->addComponent<Main>();
    }
    return main_;
}

// Use once per entry object, as it adds the components without looking for existing ones. The
// frame at the end lets them start before the test goes on.
void StateWorld::startInventory(bool withGame) {
    auto* obj = mainObject();
    obj->addComponent<mItem>();
    obj->addComponent<mAutoIncreaseItem>();
    if (withGame) obj->addComponent<mgrGame>();
    frames(1);
}

// The order matters: the old components end and a frame passes before the clock moves, so they
// don't see the jump. The new ones start after it and find secondsLater already gone by, for
// instance 600 s, two steps of the 300 s refill of item 3.
void StateWorld::restart(double secondsLater, bool withGame) {
    host->destroy(mainObject(), true);
    main_ = nullptr;
    frames(1);
    // Done even without mgrGame in the run, as static state would otherwise outlive the destroyed
    // object.
    mgrGame::resetStatics();
    engine::WallClock::advanceSeconds(secondsLater);
    startInventory(withGame);
}

int64_t StateWorld::now() { return Tools::nowSecond(); }

}  // namespace colony::test
