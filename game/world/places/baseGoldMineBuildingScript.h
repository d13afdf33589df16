#pragma once
// The gold mine (building type 23): once it has its id it loads one money tree per entry
// of its goldOutputItemArr (a blue tree for diamonds, item 1, else a yellow one) under
// its unlock object, gives each its item and index, places it at the mark of that index
// under the dig area's "buildingHolder" and enables its fell area's collider.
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

private:
    void onTreeLoaded(engine::GameObject* tree, int32_t itemId, int32_t index);
};
