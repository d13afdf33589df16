#pragma once
// Fixture of the first-room tests: the actor world with dig values, rooms 8001 (3 blocks,
// built in 5 s, a template of its own), 8002 (after 8001), 8007-8009 (feature rooms),
// 8010 (after 8001 and 8002), a food store 2201, items 551-553, and helpers that build a
// dig area, a dig ant that records its releases and a building template in the cache.
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/places/carryUnlockAreaScript.h"

namespace colony::test {

// A dig ant that records the calls of its releases.
struct RecordingAnt : baseAssistantPlayerScript {
    std::vector<bool> releases;
    void completeCurrentAreaDig(bool blocksLeft) override { releases.push_back(blocksLeft); }
};

class RoomsWorld : public ActorWorld {
protected:
    static constexpr const char* ROOM_PREFAB = "Assets/Game/res/prefab/building/test_room.prefab";
    void SetUp() override;
    // A dig area for the building under the stage root, with ring template, holder,
    // number display, sign, container, building holder (two marks) and a collider.
    carryUnlockAreaScript* makeArea(int32_t buildingId, bool cameraGuide = false, engine::Vector3 pos = {0, 0, 0});
    // A dig ant of role 2201 (type 3) under the stage root.
    RecordingAnt* makeDigAnt(int32_t roleId = 2201);
    // The room template of 8001: a building with "moneyUnlockHolder" at (1, 0, 2) and two
    // egg holes of index 1 and 5.
    static void cacheRoomTemplate();
    engine::Collider& colliderOf(baseRoleScript* role);
};

}  // namespace colony::test
