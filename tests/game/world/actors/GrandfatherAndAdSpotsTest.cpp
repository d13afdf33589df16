// Grandfathers (the spot rings, due times, stay and delayed leave), the ad reward spots
// and the order's arrival effect, the ad vehicle, speech bubbles, the guide talk and the
// emoji.
#include <gtest/gtest.h>

#include <set>

#include "game/world/ActorWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/res/ResLoader.h"
#include "game/state/constants/GRANDFATHER_POS_USE_TYPE.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/RoleTalkScripts.h"
#include "game/world/actors/adDriveScript.h"
#include "game/world/actors/emojiScript.h"
#include "game/world/actors/grandfatherScripts.h"
#include "game/world/places/AdNetOrderScript.h"
#include "game/world/places/AdSpotScripts.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

using namespace colony::test;

namespace {

// Step in seconds for the long waits, so that 44 s of game time takes 440 steps.
constexpr float kDt = 0.1f;

// The two %s take the object name and the script type, in that order. The root and the effect
// children start inactive, so a test that finds one active knows that the code under test switched
// it on.
const char* kGrandfatherTemplate = R"({"name": "%s", "active": false, "components": [{"type": "%s",
    "inEffObject": {"ref": "in"}}, {"type": "Animator", "states": [{"name": "idle", "length": 1}]}],
  "children": [{"name": "in", "active": false},
               {"name": "Guandian_out", "children": [{"name": "aded", "active": false}, {"name": "plain", "active": false}]},
               {"name": "Guadian_sa", "children": [{"name": "sa0", "active": false}, {"name": "sa1", "active": false}]}]})";


void cacheGrandfather(const std::string& path, const std::string& name, const std::string& type) {
    std::string json = kGrandfatherTemplate;
    json.replace(json.find("%s"), 2, name);
    // The same search works twice because the first replacement has removed the first %s, which
    // leaves the type's place as the next match. The name itself must therefore not contain %s.
    json.replace(json.find("%s"), 2, type);
    auto asset = std::make_shared<engine::PrefabAsset>(path, engine::Json::parse(json));
    // Puts the built prefab into the loader's cache under the key for its path, so a holder asking
    // for that path gets this small template and no asset file is needed.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(path, "")] = ResObject{"test", asset, 1};
}

struct GrandfatherAndAdSpotsTest : ActorWorld {
    void SetUp() override {
        ActorWorld::SetUp();
        // The table of used spots is static and outlives a test. Left alone, a spot taken in one
        // test would count as occupied in the next.
        mgrGame::grandFatherPosUsedDict.clear();
        // Recording has to be on before a test acts, since eventsOf is later used to count what
        // was sent and to read the payloads.
        watch({BASE_MSG::MSG_CLEAN_AD_SKIN, BASE_MSG::MSG_PAUSE_STAGE, BASE_MSG::MSG_RESUME_STAGE,
               BASE_MSG::MSG_AD_NET_ORDER_CHANGED, BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER_CHEST,
               BASE_MSG::MSG_SCENE_HIDE_GRAND_FATHER_CHEST, BASE_MSG::MSG_ENTER_AD_GRANDFATHER_CHEST_AREA});
        cacheGrandfather("Assets/Game/res/role/AdGrandfatherChest.prefab", "chest", "AdGrandfatherChestScript");
        cacheGrandfather("Assets/Game/res/role/AdGrandfatherDiamond.prefab", "diamond", "AdGrandfatherDiamondScript");
        cacheGrandfather("Assets/Game/res/role/AdGrandfather.prefab", "coin", "AdGrandfatherScript");
    }
    // The coin holder with one group of spots at these x, z.
    grandfatherHolderScript* coinHolder(const std::vector<engine::Vector2>& spots) {
        auto* obj = engine::GameObject::create("coinHolder", stageObject);
        auto* group = engine::GameObject::create("group", obj);
        // The Vector2's y becomes the world z. The spots are in place before the holder script is
        // added, and their order in the group gives the index recorded in grandFatherPosUsedDict,
        // starting at 0.
        for (auto s : spots) engine::GameObject::create("spot", group)->transform().setPosition({s.x, 0, s.y});
        auto* h = obj->addComponent<grandfatherHolderScript>();
        frames(1);
        return h;
    }
    template <class H>
    H* holder(const char* name) {
        auto* h = engine::GameObject::create(name, stageObject)->addComponent<H>();
        frames(1);
        return h;
    }
    void ready() {
        makePlayer();
        // The holders measure their rings from the main role, so the player must be registered
        // with the stage. Putting it at the origin makes a spot's coordinates equal to its offset
        // from the player.
        stage->mainRoleScript = engine::Ref<playerScript>(player);
        player->transform().setPosition({0, 0, 0});
    }
    engine::Collider& playerCollider() {
        // Reuses a collider that is already there, so an enter and a later exit report the same
        // one, as a real contact would.
        auto* c = player->gameObject()->getComponent<engine::SphereCollider>();
        return c ? *c : *player->gameObject()->addComponent<engine::SphereCollider>();
    }
};

TEST_F(GrandfatherAndAdSpotsTest, SpotSearchTakesTheInnermostRingWithHalfOpenXAndClosedZ) {
    ready();
    // The rings reach 5, 8 and 12 from the player. In x a ring holds px - r but not px + r; in z
    // both ends count. So (5, 0) fails 0 + 5 in ring 5 and is found in ring 8, while (-5, 0)
    // already lies in ring 5. At (12, 0) no wider ring is left to take it.
    struct Case {
        engine::Vector2 spot;
        bool found;
    } cases[] = {
        {{5, 0}, true},      // ring 8: x = px + 5 is outside ring 5
        {{-5, 0}, true},     // ring 5
        {{0, 5}, true},      // ring 5: z bound included
        {{0, -12}, true},    // ring 12
        {{12, 0}, false},    // x = px + 12 outside every ring
        {{0, 12.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spot.x << "," << c.spot.y);
        // Each case has a single spot with index 0, so an entry left from the case before could
        // affect the search.
        mgrGame::grandFatherPosUsedDict.clear();
        auto* h = coinHolder({c.spot});
        engine::Vector3 pos;
        EXPECT_EQ(h->getGenGrandfatherPos(GRANDFATHER_POS_USE_TYPE::grandfatherChest, pos), c.found);
        if (c.found) {
            EXPECT_EQ(pos, (engine::Vector3{c.spot.x, 0, c.spot.y}));
            EXPECT_EQ(mgrGame::grandFatherPosUsedDict[GRANDFATHER_POS_USE_TYPE::grandfatherChest], 0);
        }
        engine::destroy(h->gameObject());
        frames(1);
    }
    // Inner ring first: with spots in rings 8 and 5 the ring-5 spot is taken every time.
    auto* h = coinHolder({{7, 0}, {1, 1}});
    // Repeated because one call could hit the inner spot by luck if the rings were pooled and a
    // spot drawn from them.
    for (int i = 0; i < 5; ++i) {
        engine::Vector3 pos;
        ASSERT_TRUE(h->getGenGrandfatherPos(GRANDFATHER_POS_USE_TYPE::grandfather, pos));
        EXPECT_EQ(pos, (engine::Vector3{1, 0, 1}));
    }
}

TEST_F(GrandfatherAndAdSpotsTest, TwoKindsNeverShareASpotButAKindMayRetakeItsOwn) {
    ready();
    auto* h = coinHolder({{1, 0}, {2, 0}});
    engine::Vector3 a, b, c;
    ASSERT_TRUE(h->getGenGrandfatherPos(GRANDFATHER_POS_USE_TYPE::grandfatherChest, a));
    ASSERT_TRUE(h->getGenGrandfatherPos(GRANDFATHER_POS_USE_TYPE::grandfatherDiamond, b));
    EXPECT_NE(a, b);
    // Holds the indexes taken by the other kinds and leaves out the asking kind's own. That is
    // what lets a kind get its old spot again while it stays closed to the rest.
    EXPECT_EQ(h->getOtherUsedIndexDict(GRANDFATHER_POS_USE_TYPE::grandfatherChest),
              (std::set<int32_t>{mgrGame::grandFatherPosUsedDict[GRANDFATHER_POS_USE_TYPE::grandfatherDiamond]}));
    // The diamond kind holds the other spot, so the chest's own is the one choice left and each
    // repeat must return the same position.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(h->getGenGrandfatherPos(GRANDFATHER_POS_USE_TYPE::grandfatherChest, c));
        EXPECT_EQ(c, a);
    }
    // A third kind finds no free spot.
    EXPECT_FALSE(h->getGenGrandfatherPos(GRANDFATHER_POS_USE_TYPE::grandfather, c));
}

TEST_F(GrandfatherAndAdSpotsTest, ChestGrandfatherComesAfterFiftySecondsStaysThirtyAndIsReused) {
    ready();
    coinHolder({{3, 3}});
    auto* h = holder<grandfatherChestHolderScript>("chestHolder");
    // The due time is bracketed: nothing at 44 s, present at 51 s.
    seconds(44, kDt);
    EXPECT_FALSE(h->grandfatherObject);
    seconds(7, kDt);
    ASSERT_TRUE(h->grandfatherObject);
    engine::GameObject* g = h->grandfatherObject.get();
    EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(g->transform().position(), (engine::Vector3{3, 0, 3}));
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER_CHEST).size(), 1u);
    // The last animation request is read, not the pose: the test checks what the script asked the
    // animator to play.
    EXPECT_EQ(g->getComponentInChildren<engine::Animator>(true)->requests().back().state, "in_qian");
    EXPECT_TRUE(g->findInDescendants("in")->activeSelf());
    seconds(3.2f, kDt);
    // The arrival effect is switched off again after about three seconds, while the character
    // stays.
    EXPECT_FALSE(g->findInDescendants("in")->activeSelf());
    auto* c = g->getComponent<AdGrandfatherChestScript>();
    EXPECT_FALSE(c->bOutStatus);
    // Now 30.2 s have passed since the character was first seen, just over its stay of thirty.
    seconds(27, kDt);
    EXPECT_TRUE(c->bOutStatus);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_SCENE_HIDE_GRAND_FATHER_CHEST).size(), 1u);
    EXPECT_EQ(g->getComponentInChildren<engine::Animator>(true)->requests().back().state, "out_qian");
    // Nothing reports the leaving clip: it stays in its last pose.
    seconds(5, kDt);
    EXPECT_TRUE(g->activeSelf());
    EXPECT_TRUE(h->bOutEffectCompleted);
    // Next appearance 80 s after the first began, with the same object.
    seconds(50, kDt);
    // The clock is at 51 + 3.2 + 27 + 5 + 50 = 136.2 s. The first visit began by 51 s, so the next
    // was due by 131 s at the latest.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_SCENE_SHOW_GRAND_FATHER_CHEST).size(), 2u);
    EXPECT_EQ(h->grandfatherObject.get(), g);
    // A single child shows that the second visit reactivated the first object instead of adding
    // another beside it.
    EXPECT_EQ(stageObject->findInDescendants("chestHolder")->childCount(), 1);
}

TEST_F(GrandfatherAndAdSpotsTest, StandingInTheAreaDelaysTheLeaveUntilTheAntStepsOut) {
    ready();
    coinHolder({{3, 3}});
    auto* h = holder<grandfatherDiamondHolderScript>("diamondHolder");
    // This holder has a shorter wait than the chest's: absent at 36 s, present at 42 s.
    seconds(36, kDt);
    EXPECT_FALSE(h->grandfatherObject);
    seconds(6, kDt);
    ASSERT_TRUE(h->grandfatherObject);
    auto* c = h->grandfatherObject->getComponent<AdGrandfatherDiamondScript>();
    // The handlers are called directly, so the test does not depend on physics to report the
    // player's contact.
    c->onTriggerEnter(playerCollider());
    EXPECT_TRUE(c->bEnterArea);
    // The stay has run out by now, but with the player in the area the leave is only noted in
    // bMarkedHideAd. Without that note the exit would not know that a leave is pending.
    seconds(32, kDt);
    EXPECT_FALSE(c->bOutStatus);
    EXPECT_TRUE(c->bMarkedHideAd);
    c->onTriggerExit(playerCollider());
    // The exit turns the pending leave into a real one and clears the mark, so it cannot trigger a
    // second leave.
    frames(2);
    EXPECT_TRUE(c->bOutStatus);
    EXPECT_FALSE(c->bMarkedHideAd);
    // Entering a leaving character sends no enter event and records nothing.
    c->onTriggerEnter(playerCollider());
    EXPECT_FALSE(c->bEnterArea);
}

TEST_F(GrandfatherAndAdSpotsTest, GrandfatherWithoutSpotWaitsAndCoinGrandfatherOnlyComesOnAlert) {
    ready();
    // Both spots are far beyond the widest ring of 12 around the player at the origin, so the
    // chest that falls due at 50 s finds no place.
    auto* coin = coinHolder({{30, 30}, {31, 31}});
    auto* chest = holder<grandfatherChestHolderScript>("chestHolder");
    seconds(60, kDt);
    EXPECT_FALSE(chest->grandfatherObject);
    EXPECT_FALSE(coin->grandfatherObject);
    // From here the spots are 1 and 2 away on both axes, well inside ring 5. The overdue chest
    // must keep searching, because it appears within the next 6 s and does not wait for a new full
    // interval.
    player->transform().setPosition({29, 0, 29});
    seconds(6, kDt);
    ASSERT_TRUE(chest->grandfatherObject);
    // A spot is in reach during this whole minute, so the coin grandfather's absence is not for
    // want of a place.
    seconds(60, kDt);
    EXPECT_FALSE(coin->grandfatherObject) << "its timer only pushes its due time on";
    // On the alert it comes at once, on the spot the chest does not hold.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ALERT_COIN_GRAND_FATHER);
    frames(2);
    ASSERT_TRUE(coin->grandfatherObject);
    // The alert skips the waiting time but not the spot rules: with two spots and one recorded for
    // the chest, the other is the only one open.
    EXPECT_NE(coin->grandfatherObject->transform().position(), chest->grandfatherObject->transform().position());
}

TEST_F(GrandfatherAndAdSpotsTest, SkinSpotOffersOnceAndResumesWhenTheDialogCannotOpen) {
    ready();
    auto* spotObj = engine::GameObject::create("skinSpot", stageObject);
    // The skin id is set on the parent while the trigger script sits on the child, so the offer
    // has to fetch the id from above it.
    spotObj->addComponent<adSkinScript>()->skinId = 302;
    auto* trigger = engine::GameObject::create("trigger", spotObj)->addComponent<adSkinTriggerAreaScript>();
    frames(1);
    trigger->onTriggerEnter(playerCollider());
    // The offer waits a moment after the player steps in: not yet sent at 0.2 s, sent by 0.4 s.
    seconds(0.2f);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_CLEAN_AD_SKIN).empty());
    seconds(0.2f);
    auto clean = eventsOf(BASE_MSG::MSG_CLEAN_AD_SKIN);
    ASSERT_EQ(clean.size(), 1u);
    // The cast names the exact type, because any_cast throws when the payload holds another
    // integer type.
    EXPECT_EQ(std::any_cast<int32_t>(clean[0].payload), 302);
    ASSERT_EQ(eventsOf(BASE_MSG::MSG_PAUSE_STAGE).size(), 1u);
    EXPECT_EQ(textOf(eventsOf(BASE_MSG::MSG_PAUSE_STAGE)[0].payload), "ad_drive_trigger");
    // The dialog cannot open in this world, so the stage must be released by the failure path. The
    // resume has to carry the same tag as the pause, otherwise the two would not match.
    EXPECT_TRUE(pumpUntil([&] { return !eventsOf(BASE_MSG::MSG_RESUME_STAGE).empty(); }));
    EXPECT_EQ(textOf(eventsOf(BASE_MSG::MSG_RESUME_STAGE)[0].payload), "ad_drive_trigger");
    trigger->onTriggerEnter(playerCollider());
    // Longer than the 0.4 s that was enough for the first offer, so a second one would have been
    // recorded by now.
    seconds(0.5f);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_CLEAN_AD_SKIN).size(), 1u);
}

TEST_F(GrandfatherAndAdSpotsTest, CoinSpotTurnsAndHidesItsContentForThirtySeconds) {
    auto* obj = engine::GameObject::create("coinSpot", stageObject);
    auto* content = engine::GameObject::create("content", obj);
    auto* drive = engine::GameObject::create("drive", obj);
    auto* spot = obj->addComponent<adMoneyScript>();
    spot->contentObject = engine::Ref<engine::GameObject>(content);
    spot->driveObject = engine::Ref<engine::GameObject>(drive);
    frames(1);
    // One full turn in 10 s.
    seconds(2.5f);
    // At 36 degrees per second, 2.5 s gives 90 and 7.5 s in all gives 270. The tolerance of 2
    // degrees is worth about 0.06 s and absorbs the frame steps.
    EXPECT_NEAR(drive->transform().localEulerAngles().y, 90, 2);
    seconds(5);
    EXPECT_NEAR(drive->transform().localEulerAngles().y, 270, 2);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_CLEAN_AD_MONEY);
    frames(1);
    EXPECT_FALSE(content->activeSelf());
    // Measured from the event: still hidden at 29.5 s, back at 30.5 s. The content is a child
    // object, so the spot's own script stays active and can bring it back.
    seconds(29.5f, kDt);
    EXPECT_FALSE(content->activeSelf());
    seconds(1, kDt);
    EXPECT_TRUE(content->activeSelf());
}

TEST_F(GrandfatherAndAdSpotsTest, OrderCountsItsStepsAndShowsItsArrivalEffectForThreeSeconds) {
    auto* obj = engine::GameObject::create("order", stageObject);
    auto* eff = engine::GameObject::create("eff", obj);
    eff->setActive(false);
    auto* order = obj->addComponent<AdNetOrderScript>();
    order->inEffObject = engine::Ref<engine::GameObject>(eff);
    // With no order data there is no item table, and callers get a null pointer instead of an
    // empty table.
    EXPECT_EQ(order->getNeedItemInfo(), nullptr);
    AdNetOrderGenDataInfo info;
    info.needStepToCountDict.set(3, {3, 0, 2});
    order->orderDataInfo = info;
    order->addGotStepCount(3);
    // The order has no step 9, so this leaves the count of step 3 at 1. A change event is sent all
    // the same, which is why two are expected below.
    order->addGotStepCount(9);
    frames(1);
    EXPECT_EQ(order->getNeedItemInfo()->begin()->second.currCount, 1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_AD_NET_ORDER_CHANGED).size(), 2u);
    order->showInEffect();
    seconds(2);
    // The second call starts the three seconds anew. The effect would have ended at 3 s, but it is
    // still on at 4.5 s and ends at 2 + 3 = 5 s, before the check at 5.2 s.
    order->showInEffect();
    seconds(2.5f);
    EXPECT_TRUE(eff->activeSelf());
    seconds(0.7f);
    EXPECT_FALSE(eff->activeSelf());
}

TEST_F(GrandfatherAndAdSpotsTest, AdVehicleTurnsAndHidesOnlyAtADressChangeOnceOwned) {
    ready();
    // The row links the dress id to its prefab path. The cache entry below must use the same path,
    // or the vehicle would not be found.
    withTables(R"({"cherry_dress_shape_db": {"401": {"id": "401", "type": 4, "adPrefab": "Assets/Game/res/drive/ad401.prefab"}}})");
    auto asset = std::make_shared<engine::PrefabAsset>("ad401", engine::Json::parse(R"({"name": "car"})"));
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey("Assets/Game/res/drive/ad401.prefab", "")] =
        ResObject{"test", asset, 1};
    auto* obj = engine::GameObject::create("adDrive", stageObject);
    obj->transform().setPosition({4, 0, 4});
    auto* root = engine::GameObject::create("root", obj);
    // Starts hidden, so the later check shows that the script turned it on once the vehicle was
    // loaded.
    root->setActive(false);
    auto* table = engine::GameObject::create("table", obj);
    auto* drive = obj->addComponent<adDriveScript>();
    drive->driveId = 401;
    drive->rootObject = engine::Ref<engine::GameObject>(root);
    drive->driveContainerObject = engine::Ref<engine::GameObject>(table);
    frames(2);
    ASSERT_TRUE(drive->driveObject);
    EXPECT_EQ(drive->driveObject->transform().parent(), &table->transform());
    EXPECT_TRUE(root->activeSelf());
    // The vehicle has reached full size by 0.6 s; its scale is compared with a tolerance because
    // it is a computed float.
    seconds(0.6f);
    EXPECT_NEAR(drive->driveObject->transform().localScale().x, 1, 1e-3);
    // Standing at it opens nothing.
    auto* trigger = engine::GameObject::create("trigger", obj)->addComponent<adDriveTriggerAreaScript>();
    trigger->onTriggerEnter(playerCollider());
    frames(2);
    EXPECT_TRUE(trigger->bHiting);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_PAUSE_STAGE).empty());
    // Owning it hides it at the next dress change, not before.
    mgrCherryTree::currSaveInfo.ownedDressType2AllIdsDict["4"].push_back("401");
    // The save lists owned ids under the dress type as text, here "4" to match the row's type.
    // This check stops the test early if the entry is not recognised, since the hiding below
    // depends on it.
    ASSERT_TRUE(mgrCherryTree::isOwnedDress("401"));
    frames(2);
    // Ownership is not polled: two frames pass and nothing changes until the dress event makes the
    // script look again.
    EXPECT_TRUE(obj->activeSelf());
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED);
    frames(1);
    EXPECT_FALSE(obj->activeSelf());
    // Hiding also moves the object from (4, 0, 4) to the origin, so its old place is given up as
    // well.
    EXPECT_EQ(obj->transform().position(), (engine::Vector3{0, 0, 0}));
}

TEST_F(GrandfatherAndAdSpotsTest, SpeechBubbleBreaksLongTextInCodePoints) {
    // The limit counts characters, not bytes. Eight Chinese characters take 24 bytes in UTF-8 and
    // still fit a limit of 8; the ninth opens a new line. In the last case the text holds a
    // backslash and an n as two characters, which are dropped before counting, so three remain.
    // The return value tells whether a break was put in.
    struct Case {
        const char* in;
        int32_t maxWord;
        const char* out;
        bool broken;
    } cases[] = {
        {"12345678", 8, "12345678", false},
        {"123456789", 8, "12345678\n9", true},
        {"一二三四五六七八", 8, "一二三四五六七八", false},
        {"一二三四五六七八九", 8, "一二三四五六七八\n九", true},
        {"一二\\n三", 8, "一二三", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string out;
        EXPECT_EQ(baseRoleTalkScript::layoutText(c.in, c.maxWord, out), c.broken);
        EXPECT_EQ(out, c.out);
    }
}

struct TalkWorld : GrandfatherAndAdSpotsTest {
    baseRoleTalkScript* bubble() {
        auto* obj = engine::GameObject::create("talk", stageObject);
        auto* content = engine::GameObject::create("bubble", obj);
        // The text and both faces are children of this inactive object, so they become visible
        // only when the script opens the bubble.
        content->setActive(false);
        auto* text = engine::GameObject::create("text", content)->addComponent<engine::TextMesh>();
        auto* happy = engine::GameObject::create("happy", content);
        auto* angry = engine::GameObject::create("angry", content);
        auto* talk = obj->addComponent<baseRoleTalkScript>();
        talk->roleWordTipContent = engine::Ref<engine::GameObject>(content);
        talk->wordTextMesh = engine::Ref<engine::TextMesh>(text);
        talk->emoHappyObj = engine::Ref<engine::GameObject>(happy);
        talk->emoAngryObj = engine::Ref<engine::GameObject>(angry);
        frames(1);
        return talk;
    }
};

TEST_F(TalkWorld, BubbleShowsForItsTimeAndTalkChanceFollowsTheRatio) {
    withTables(R"({"role_talk_db": {"1": {"id": "1", "roleType": 2, "status": 1, "word": "嗨", "ratio": 100, "emoType": 1}}})");
    auto* talk = bubble();
    engine::GameObject* content = talk->roleWordTipContent.get();
    talk->showWordTip("你好", 1, 2, 8);
    EXPECT_TRUE(content->activeSelf());
    EXPECT_TRUE(talk->emoAngryObj->activeSelf());
    EXPECT_FALSE(talk->emoHappyObj->activeSelf());
    // Two characters need no line break, and text on one line is centred.
    EXPECT_EQ(talk->wordTextMesh->alignment, engine::TextAlignment::Center);
    // Still open after 1.2 s and closed by 1.4 s. The empty timer id afterwards shows that no hide
    // timer is left that could close a later bubble early.
    seconds(1.2f);
    EXPECT_TRUE(content->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_TRUE(talk->currWordTipTimerUid.empty());

    // The last argument is the chance. 0 keeps the bubble shut although the row has ratio 100,
    // while -1 in the next call falls back to the row's own ratio and opens it.
    talk->showTalk(2, 1, "", -1, 0);
    EXPECT_FALSE(content->activeSelf());
    talk->showTalk(2, 1, "", -1, -1);
    EXPECT_TRUE(content->activeSelf());
    EXPECT_EQ(talk->wordTextMesh->text, "嗨");
    // The face comes from the row: its emoType of 1 selects the happy one.
    EXPECT_TRUE(talk->emoHappyObj->activeSelf());
    talk->hideWordTip();
    // No row has role type 3, so even a chance of 100 has nothing to say and the bubble stays
    // closed.
    talk->showTalk(3, 1, "", -1, 100);
    EXPECT_FALSE(content->activeSelf());
}

TEST_F(TalkWorld, GuideTalkPlaysALineEveryThreeSecondsUntilOneIsMissing) {
    // Lines are looked up by talk id and then by index. There is no index 3, and that gap is what
    // ends the talk.
    withTables(R"({"grandfather_guide_talk_db": {"1": {"1": {"id": "1", "index": "1", "word": "第一句"},
                                                        "2": {"id": "1", "index": "2", "word": "第二句"}}}})");
    ready();
    auto* obj = engine::GameObject::create("guide", stageObject);
    auto* guide = obj->addComponent<grandfatherGuideTalkScript>();
    guide->scriptTalk = engine::Ref<baseRoleTalkScript>(bubble());
    frames(1);
    guide->startTalk();
    // The talk brings its own grandfather, built from the cached coin prefab, without an alert or
    // a wait for a due time.
    frames(2);
    ASSERT_TRUE(guide->grandfatherObject);
    auto* c = guide->grandfatherObject->getComponent<AdGrandfatherScript>();
    EXPECT_FALSE(c->bOutStatus);
    // The first line is up within 1.1 s; the next check at 4.1 s and the last at 7.1 s follow the
    // three-second rhythm.
    seconds(1.1f);
    EXPECT_EQ(guide->scriptTalk->wordTextMesh->text, "第一句");
    seconds(3);
    EXPECT_EQ(guide->scriptTalk->wordTextMesh->text, "第二句");
    EXPECT_FALSE(c->bOutStatus);
    seconds(3);
    // talkId has moved on to the missing line, and that failed lookup sends the grandfather away.
    EXPECT_EQ(guide->talkId, 3);
    EXPECT_TRUE(c->bOutStatus);
    // Nothing sends the out-complete event: the talk object stays.
    seconds(4);
    EXPECT_TRUE(obj->activeSelf());
}

TEST_F(GrandfatherAndAdSpotsTest, EmojiCyclesItsFramesAndSkipsAnEmptyArray) {
    auto* obj = engine::GameObject::create("emoji", stageObject);
    auto* r = obj->addComponent<engine::SpriteRenderer>();
    auto* emoji = obj->addComponent<emojiScript>();
    emoji->ViewRenderer = engine::Ref<engine::SpriteRenderer>(r);
    // The texture stays null on purpose: the sprites are only compared by identity here and never
    // drawn.
    auto tex = std::shared_ptr<engine::Texture2D>();
    for (int i = 0; i < 3; ++i)
        emoji->idleSpriteArr1.push_back(std::make_shared<engine::Sprite>("f" + std::to_string(i), tex, engine::Rect{}));
    emoji->play(0, {});
    EXPECT_TRUE(emoji->currTimerUid.empty());  // before it first became active
    frames(1);
    bool done = false;
    // The same call that was ignored above works after one frame, so the object has to be active
    // before play can start a timer.
    emoji->play(0, [&] { done = true; });
    seconds(0.2f);
    ASSERT_TRUE(r->sprite);
    // Called by hand, so each call moves on by exactly one frame. With three frames in the array,
    // two calls in a row must show different sprites.
    emoji->onTimerLoop(0);
    // A copy of the pointer, because the next call replaces the renderer's own.
    const auto a = r->sprite;
    emoji->onTimerLoop(0);
    EXPECT_NE(r->sprite, a);
    // Index 1 selects the second array, which this test leaves empty. The loop must then keep the
    // sprite already shown and not take a frame from an array of size zero.
    emoji->play(1, [&] { done = true; });
    const auto shown = r->sprite;
    seconds(0.2f);
    EXPECT_EQ(r->sprite, shown);  // the second array is empty
    seconds(3);
    // An empty array does not stop the playing time from running out: the callback still fires,
    // the timer id is cleared and the object is shrunk to scale 0.
    EXPECT_TRUE(done);
    EXPECT_TRUE(emoji->currTimerUid.empty());
    EXPECT_EQ(obj->transform().localScale().x, 0);
}

TEST_F(GrandfatherAndAdSpotsTest, EmojiSpriteArraysAreSetByTheTemplate) {
    const auto tex = std::shared_ptr<engine::Texture2D>();
    // The sprites are registered before the template is instantiated, since its arrays name them
    // by path. The path has the prefix "emoji/", but the sprite's own name does not, hence "b0" in
    // the final check.
    for (const char* name : {"a0", "b0", "b1", "c0"})
        engine::Resources::add(std::string("emoji/") + name, std::make_shared<engine::Sprite>(name, tex, engine::Rect{}));
    auto* obj = engine::instantiate(engine::Json::parse(R"({"name": "emoji",
        "components": [{"type": "SpriteRenderer"},
                       {"type": "emojiScript", "ViewRenderer": {"ref": ""}, "idleSpriteArr1": ["emoji/a0"],
                        "idleSpriteArr2": ["emoji/b0", "emoji/b1"], "idleSpriteArr3": ["emoji/c0"]}]})"),
                                    stageObject);
    frames(1);
    auto* emoji = obj->getComponent<emojiScript>();
    // The three arrays are gathered in one list, and play picks from it by index, so 1 means
    // idleSpriteArr2.
    ASSERT_EQ(emoji->idleArrList.size(), 3u);
    EXPECT_EQ(emoji->idleSpriteArr1.size(), 1u);
    EXPECT_EQ(emoji->idleSpriteArr3.size(), 1u);
    emoji->play(1, {});
    std::set<std::string> shown;
    // Samples the renderer six times over 0.3 s. The set ignores order and repeats, so the result
    // does not depend on which frame comes first, but a frame from another array would still show.
    for (int i = 0; i < 6; ++i) {
        seconds(0.05f);
        // The renderer may have no sprite until the first timer tick, so an empty one is passed
        // over.
        if (auto& sprite = obj->getComponent<engine::SpriteRenderer>()->sprite) shown.insert(sprite->name());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"b0", "b1"})) << "the frames of the second array";
}

}  // namespace
