#pragma once
// The gold mine (building type 23): once it has its id it loads one money tree per entry
// of its goldOutputItemArr (a blue tree for diamonds, item 1, else a yellow one) under
// its unlock object, gives each its item and index, places it at the mark of that index
// under the dig area's "buildingHolder" and enables its fell area's collider. While the
// mine's guard (goldGuardId) is not killed it also loads the guard under the unlock object,
// gives it its role and the mine's id, and stands it at the first mark of the dig area's
// "enemyFightHolder", facing the holder.
#include <functional>
#include <string>

#include "game/world/places/baseBuildingScript.h"

class yaoqianshuScript;

class baseGoldMineBuildingScript : public baseBuildingScript {
public:
    std::string pathYellowYaoqianshu = "Assets/Game/res/prefab/gold/yellowYaoqianshu.prefab";
    std::string pathBlueYaoqianshu = "Assets/Game/res/prefab/gold/blueYaoqianshu.prefab";
    bool bInitedGoldTrees = false;

    // No tip node is looked up.
    void awake() override {}
    void onBuildingIdInited() override;
    // Every tree below the unlock object takes the place of its mark.
    void adaptTreesPos();
    // Loads the guard unless the mine has none or it was killed.
    void tryGenGoldGuard();
    // The first guard below the unlock object goes to the first mark of "enemyFightHolder".
    void adaptGuardPos();

private:
    // Loads a template through the download queue and hands its activated instance under
    // the unlock object to `placed`, unless the mine is gone by then.
    void loadUnderUnlockObject(const std::string& path,
                               std::function<void(baseGoldMineBuildingScript&, engine::GameObject*)> placed);
    void onTreeLoaded(engine::GameObject* tree, int32_t itemId, int32_t index);
    void onGuardLoaded(engine::GameObject* guard);
};
