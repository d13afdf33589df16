#pragma once
// Small records that several game-state and world classes pass around and save. Every
// field starts at its type's zero.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

// A running research: which one and the millisecond stamp at which it completes.
struct ResearchInfo {
    std::string researchId;
    int64_t completeTime = 0;
    static const engine::FieldList& fieldList();
};

// The result of the offline reward: coins and the minutes paid for.
struct OfflineRewardInfo {
    int32_t rewardCount = 0;
    int32_t rewardMinute = 0;
    static const engine::FieldList& fieldList();
};

// One incubator building: per egg hole (index text) the eggs dropped, whether its ant
// hatched and the millisecond stamp at which incubation completes.
struct RecordBuildingInfo {
    std::map<std::string, int32_t> dropedEggIndexDict;
    std::map<std::string, bool> unlockedAntIndexDict;
    std::map<std::string, int64_t> buildingIndexCompleteTimeDict;
    static const engine::FieldList& fieldList();
};

// One money tree.
struct RecordDiamondTreeInfo {
    int32_t downItemId = 0;
    int32_t currDiamondCount = 0;
    int32_t maxDiamondCount = 0;
    int32_t goldTreeIndex = 0;
    int64_t lastGenDiamondTime = 0;  // second it last emptied or refilled
    static const engine::FieldList& fieldList();
};

// What a drop area reports for a count bar. The two transforms are held by their
// scene objects' handles.
struct DropCountBarFoodInfo {
    int32_t buildingId = 0;
    int32_t lineNo = 0;
    int32_t stepNo = 0;
    int32_t foodId = 0;
    int32_t currCount = 0;
    int32_t maxCount = 0;
    engine::Ref<engine::GameObject> target;        // the drop area
    engine::Ref<engine::GameObject> targetBamboo;  // the stack holder
};

// Declared for features this game does not have; nothing creates or reads them.
struct BoxInfo {
    int32_t boxId = 0;
    int32_t boxType = 0;
    std::map<std::string, int32_t> managerInfoDict;
    std::map<std::string, int32_t> itemInfoDict;
    int32_t managerCount = 0;
    int32_t itemCount = 0;
    int32_t totalCount = 0;
};

struct ExchangeShopItemBoughtInfo {
    std::string shopId;
    int64_t lastBoughtTime = 0;
    int32_t dailyBoughtCount = 0;
    bool bFreeGot = false;
};

struct MapDecoUnitLoadInfo {
    engine::Ref<engine::GameObject> templateObject;
    engine::Ref<engine::GameObject> unitHolderTrans;
    engine::Ref<engine::GameObject> unitObject;
    bool bLoaded = false;
};

struct TmpMapDecoForeachUseInfo {
    std::string name;
    std::map<int32_t, std::map<int32_t, std::vector<MapDecoUnitLoadInfo>>> dict;
};

struct BambooForestLoadBambooInfo {
    engine::Ref<engine::GameObject> templateObject;
    engine::Ref<engine::GameObject> unitHolderTrans;
    int32_t lineNo = 0;
};
