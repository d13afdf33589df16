#pragma once
// Fixture of the game-state tests: a fresh world with a loaded save record, small tables
// and the entry object, on which the tests add the managers. restart() ends the run's
// components and starts fresh ones on the same save record, later on the wall clock.
#include <string>

#include <nlohmann/json.hpp>

#include "framework/Main.h"
#include "framework/config/db.h"
#include "framework/save/FileRecord.h"
#include "support/World.h"

namespace colony::test {

class StateWorld : public World {
protected:
    // Items 1 diamonds, 2 coins, 3 energy (refilled every 300 s up to item 4), 4 energy
    // max, 5, 511 (ad cool-down, cap 1, paused by videos), 6 (every 60 s, cap 5), 8 and 9
    // (daily top-up to 10; 9 also lowers). Statistics rows: reasons 0, 2, 3, 5, 6 count as
    // additions, 1 and 4 as subtractions. Two stages.
    static const char* defaultTables();

    void SetUp() override;
    // Replaces the tables.
    void loadTables(const std::string& json);
    // The tables loaded so far (at first the defaults) with `json`'s tables added; a table
    // of the same name replaces the earlier one.
    void withTables(const std::string& json);
    // The tables loaded so far with `json` merged in (a JSON merge patch): the rows and
    // columns it gives are set, the others kept, a null removes. Fixtures built on one
    // another add only the rows they need this way.
    void patchTables(const std::string& json);
    // Makes the entry object with Main (once) and returns it.
    engine::GameObject* mainObject();
    // Adds mItem and mAutoIncreaseItem (and mgrGame when asked) and runs one frame so
    // they start.
    void startInventory(bool withGame = false);
    // Ends every component of the entry object, moves the wall clock on and starts the
    // same components again on the save record.
    void restart(double secondsLater, bool withGame = false);

    static int64_t now();

    engine::GameObject* main_ = nullptr;

private:
    nlohmann::ordered_json tables_;  // rows keep the order they are written in
};

}  // namespace colony::test
