// The actor base and the main ant: carry limit, stacking flights, the full flag and its
// offers, discards, hit points with the bar and the death notice, animation requests and
// the clip choice, items "512"/"511", send-home and the delayed callback.
#include <gtest/gtest.h>

#include "game/world/ActorWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/res/ResLoader.h"
#include "framework/view/Director.h"
#include "platform/engine/Time.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/progressHorObjectScript.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"
#include "platform/tween/Tweens.h"

using colony::test::ActorWorld;

namespace {
// Starts recording four messages before a test creates its ant, so that eventsOf can later return
// what was sent, in order. The helpers look the bar and the flag up anew at each call.
struct ActorTest : ActorWorld {
    void SetUp() override {
        ActorWorld::SetUp();
        watch({BASE_MSG::MSG_ROLE_TYPE_DEAD, BASE_MSG::MSG_GEN_ENEMY_DEAD_FOOD, BASE_MSG::MSG_MAIN_ROLE_CARRYED_FOOD,
               BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD});
    }
    progressHorObjectScript* bar() { return player->scriptHpProgress.get(); }
    engine::GameObject* fullFlag() { return player->gameObject()->findInDescendants("Guadian_full"); }
    // The two frames let the disposal finish, so a later findPanel reports a newly opened dialog
    // and not the one just closed.
    void closeDialogs() {
        if (auto* p = Director::findPanel<PanelSuperRevivalDialog>()) p->dispose();
        if (auto* p = Director::findPanel<PanelAdMainPropertyUpDialog>()) p->dispose();
        frames(2);
    }
};
}  // namespace

TEST_F(ActorTest, CarryLimitSumsPropertyRoleOwnedDressesAndDebug) {
    makePlayer();
    EXPECT_EQ(player->roleType, 1);
    EXPECT_EQ(player->getMaxCarryCount(), 1 + 2 + 1);
    // Owning the dress is enough to raise the limit by 5, from 4 to 9. The debug value is then
    // added on top: 9 + 100 = 109.
    mgrCherryTree::addDress("302");  // owned, not worn
    EXPECT_EQ(player->getMaxCarryCount(), 9);
    mgrDebug::appendPlayerCarryCount = 100;
    EXPECT_EQ(player->getMaxCarryCount(), 109);
}

TEST_F(ActorTest, PickUpsFlyOntoTheAnchorStackByHeightAndStopAtTheLimit) {
    makePlayer();
    std::vector<engine::GameObject*> objs{food(7001), food(7003), food(7001), food(7003)};
    // The limit is 4 here, so these four fill the stack. A return of 0 means refused, which is
    // what both a fifth block and a null object get.
    for (auto* o : objs) EXPECT_NE(player->tryDoHitCarryObject(o), 0);
    EXPECT_TRUE(player->isMaxCarryed());
    auto* extra = food(7001);
    EXPECT_EQ(player->tryDoHitCarryObject(extra), 0);
    EXPECT_EQ(player->tryDoHitCarryObject(nullptr), 0);
    EXPECT_EQ(extra->transform().parent(), &stageObject->transform());

    // On the stack at once, still flying; each lands at the heights below it + half its own.
    EXPECT_EQ(player->carryedGameObjestList.size(), 4u);
    // The block becomes a child of the anchor at pick-up, before its flight is over. The full flag
    // works differently: the count is already 4, yet the flag stays down until the landing.
    EXPECT_EQ(objs[0]->transform().parent(), &anchor()->transform());
    EXPECT_TRUE(tween::isTweening(&objs[3]->transform()));
    EXPECT_FALSE(fullFlag()->activeSelf());
    seconds(0.3f);
    // Food 7001 is 0.3 high and 7003 is 0.25. The bases are therefore 0, 0.3, 0.55 and 0.85, and
    // each block's centre lies half its own height above its base.
    const float expected[] = {0.15f, 0.3f + 0.125f, 0.55f + 0.15f, 0.85f + 0.125f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(objs[i]->transform().localPosition().y, expected[i], 1e-4) << i;
    EXPECT_EQ(player->getCarryingFoodCount(7003), 2);
    EXPECT_EQ(player->getCarryingFoodCount(7002), 0);
    // The flag goes up when the last one has landed.
    EXPECT_TRUE(fullFlag()->activeSelf());
    // The messages are read after one more frame, which gives queued ones time to arrive. A
    // pick-up carries the food id as an int32_t, while a drop carries it as a string.
    frames(1);
    const auto carried = eventsOf(BASE_MSG::MSG_MAIN_ROLE_CARRYED_FOOD);
    ASSERT_EQ(carried.size(), 4u);
    EXPECT_EQ(std::any_cast<int32_t>(carried[1].payload), 7003);
}

TEST_F(ActorTest, FullStackOffersTheCarryPropertyOrSuperRevivalAfterTwoAndAHalfSeconds) {
    makePlayer();
    auto* holder = engine::GameObject::create("holder");
    // Building 8002 locked: the flag shows, no offer.
    for (int i = 0; i < 4; ++i) player->tryDoHitCarryObject(food(7001));
    // Long enough for the flights to end, since the flag and the offers depend on the landing and
    // not on the pick-up.
    seconds(0.3f);
    EXPECT_TRUE(fullFlag()->activeSelf());
    EXPECT_EQ(Director::findPanel<PanelAdMainPropertyUpDialog>(), nullptr);
    EXPECT_EQ(Director::findPanel<PanelSuperRevivalDialog>(), nullptr);

    // Unlocked, "554" above 0: the carry-property offer at once when the stack fills.
    mgrBuilding::markUnlockedBuildingId(8002);
    mItem::Inst->setItem("554", 1);
    // Food id 0 stands for whatever is on top. The stack falls to 3, which lowers the flag, so the
    // next pick-up fills it again and can trigger the offer.
    player->tryDiscardCarryObject(holder, 0);
    seconds(0.3f);
    EXPECT_FALSE(fullFlag()->activeSelf());
    player->tryDoHitCarryObject(food(7001));
    seconds(0.3f);
    auto* offer = Director::findPanel<PanelAdMainPropertyUpDialog>();
    ASSERT_NE(offer, nullptr);
    // Property 1 is the carry limit; the offer made for an emptied stack names property 2.
    EXPECT_EQ(std::any_cast<PanelAdMainPropertyUpDialogContext>(offer->context).propertyId, 1);
    // Without this, the null checks further down would find the panel of this step.
    closeDialogs();

    // "554" at 0: super revival 2.5 s after the landing, even after a drop meanwhile.
    mItem::Inst->setItem("554", 0);
    player->tryDiscardCarryObject(holder, 0);
    seconds(0.3f);
    player->tryDoHitCarryObject(food(7001));
    seconds(0.3f);
    // The drop comes after the landing, so the wait is already running, and a stack that is no
    // longer full does not cancel it.
    player->tryDiscardCarryObject(holder, 0);
    // Now 2.3 s after the pick-up, still short of the 2.5 s wait. The next 0.4 s brings it to 2.7
    // s, past the landing plus 2.5 s.
    seconds(2.0f);
    EXPECT_EQ(Director::findPanel<PanelSuperRevivalDialog>(), nullptr);
    seconds(0.4f);
    auto* dialog = Director::findPanel<PanelSuperRevivalDialog>();
    ASSERT_NE(dialog, nullptr);
    auto ctx = std::any_cast<PanelSuperRevivalDialogContext>(dialog->context);
    EXPECT_FALSE(ctx.bTipAgain);
    // Accepting through the callback sets item "512" to 0, the amount that makes the ant larger.
    ctx.callback(true);
    EXPECT_EQ(mItem::Inst->getItemAmount("512"), 0);
}

TEST_F(ActorTest, DiscardTakesTheTopmostOfAFoodPoolsItAndOffersSpeedWhenEmpty) {
    // The offers depend on this building being unlocked, so it is marked before the ant exists.
    mgrBuilding::markUnlockedBuildingId(8002);
    makePlayer();
    auto* a = food(7001);
    auto* b = food(7003);
    auto* c = food(7003);
    for (auto* o : {a, b, c}) player->tryDoHitCarryObject(o);
    seconds(0.3f);
    closeDialogs();
    auto* holder = engine::GameObject::create("holder");
    // A food that is not on the stack gives false and leaves all three blocks in place.
    EXPECT_FALSE(player->tryDiscardCarryObject(holder, 7002));
    EXPECT_EQ(player->carryedGameObjestList.size(), 3u);
    // Both b and c are food 7003; c was picked up later and lies higher, so c goes and b becomes
    // the top.
    EXPECT_TRUE(player->tryDiscardCarryObject(holder, 7003));
    EXPECT_EQ(c->transform().parent(), &holder->transform());
    EXPECT_EQ(player->carryedGameObjestList.back().get(), b);
    seconds(0.2f);
    // Landed: detached, inactive and pooled under its food's carry key.
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(Pool::Inst().countByKey("carryFoodObject7003"), 1u);
    EXPECT_EQ(Director::findPanel<PanelAdMainPropertyUpDialog>(), nullptr);

    EXPECT_TRUE(player->tryDiscardCarryObject(holder, 0));
    EXPECT_TRUE(player->tryDiscardCarryObject(holder, 0));
    EXPECT_FALSE(player->isCarrying());
    // No time passes between the last discard and this check: the offer opens as soon as the stack
    // is empty, without waiting for the landing.
    auto* panel = Director::findPanel<PanelAdMainPropertyUpDialog>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(std::any_cast<PanelAdMainPropertyUpDialogContext>(panel->context).propertyId, 2);
    EXPECT_FALSE(player->tryDiscardCarryObject(holder, 0));
    frames(1);
    const auto drops = eventsOf(BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD);
    // Five discards were tried, but the one for 7002 and the one on the empty stack failed, and a
    // failed discard sends no message.
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_EQ(std::any_cast<std::string>(drops[0].payload), "7003");
}

TEST_F(ActorTest, HomeGuideUnfinishedStartsTheAntWithOneBlock) {
    // With the guide left unfinished the ant begins with one block of food 7001; in the other
    // tests it begins with an empty stack.
    makePlayer(false);
    ASSERT_EQ(player->carryedGameObjestList.size(), 1u);
    EXPECT_EQ(player->carryedGameObjestList[0]->getComponent<carryFoodObjectScript>()->getFoodId(), 7001);
}

TEST_F(ActorTest, DamageToZeroAnnouncesTheDeathOnceAndTheBarFollows) {
    makePlayer();
    EXPECT_EQ(player->totalHp(), 100);
    EXPECT_EQ(player->currHp(), 100);
    EXPECT_FALSE(bar()->gameObject()->activeSelf());
    player->beAttacked(30);
    EXPECT_EQ(player->currHp(), 70);
    EXPECT_TRUE(bar()->gameObject()->activeSelf());
    // The bar's value is in hit points, while its fill is scaled by the share left: 70 of 100
    // gives 0.7.
    EXPECT_FLOAT_EQ(bar()->progressValue(), 70);
    EXPECT_FLOAT_EQ(bar()->fillObject->transform().localScale().x, 0.7f);

    // A loss larger than what is left stops at 0. The two hits after it land on a dead ant and
    // must not send a second notice, hence the single death event below.
    player->addHp(-500);
    EXPECT_EQ(player->currHp(), 0);
    player->addHp(-5);
    player->beAttacked(5);
    frames(1);
    const auto deaths = eventsOf(BASE_MSG::MSG_ROLE_TYPE_DEAD);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(textOf(deaths[0].payload), "1001," + std::to_string(player->currUniqueId));
    // The main ant's death opens the revival offer; declining walks it home.
    closeDialogs();

    // Refilling works from 0 as well, and it hides the bar at once because the ant is at full hit
    // points again.
    player->fullHp();
    EXPECT_EQ(player->currHp(), 100);
    EXPECT_FALSE(bar()->gameObject()->activeSelf());
}

TEST_F(ActorTest, TheBarHidesMoreThanThreeSecondsAfterTheLastChange) {
    makePlayer();
    player->beAttacked(10);
    // The two waits enclose the limit: at 2.9 s the bar is still up, at 3.2 s it is gone.
    seconds(2.9f);
    EXPECT_TRUE(bar()->gameObject()->activeSelf());
    seconds(0.3f);
    EXPECT_FALSE(bar()->gameObject()->activeSelf());
}

TEST_F(ActorTest, EnemySpawnedWithRoleIdGetsFullHitPointsAndItsOwnDeathAsksForFood) {
    auto* obj = engine::GameObject::create("enemy", stageObject);
    auto* enemy = obj->addComponent<baseRoleScript>();
    auto* other = engine::GameObject::create("other", stageObject)->addComponent<baseRoleScript>();
    // Unique ids are handed out in order of creation, so two roles created one after the other
    // differ by exactly 1.
    EXPECT_EQ(other->currUniqueId, enemy->currUniqueId + 1);
    enemy->setRoleId(5001);
    frames(1);
    EXPECT_EQ(enemy->roleType, 5);
    EXPECT_EQ(enemy->totalHp(), 50);  // ratio 2 x 25, no research for enemies
    EXPECT_EQ(enemy->currHp(), 50);
    enemy->addHp(-50);
    frames(2);
    const auto food = eventsOf(BASE_MSG::MSG_GEN_ENEMY_DEAD_FOOD);
    ASSERT_EQ(food.size(), 1u);
    // The payload is a reference to the enemy itself, not its id, and it still resolves two frames
    // after the death.
    EXPECT_EQ(std::any_cast<engine::Ref<baseRoleScript>>(food[0].payload).get(), enemy);
}

TEST_F(ActorTest, BaseAnimationRequestsCrossFadeRestartAttackAndSwitchAtOnceAfterIt) {
    // The role id comes from the template's initRoleId here, so no setRoleId call is needed. The
    // three states loop, so none of them ends by itself during the test.
    auto* obj = engine::instantiate(engine::Json::parse(R"({"name": "ant", "components": [
        {"type": "baseRoleScript", "initRoleId": 2001}],
      "children": [{"name": "model", "components": [{"type": "Animator", "defaultState": "idle",
        "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "run", "length": 1, "loop": true},
                   {"name": "attack", "length": 1, "loop": true}]}]}]})"),
                                    stageObject);
    auto* ant = obj->getComponent<baseRoleScript>();
    frames(1);
    auto* anim = ant->mainRoleAnimator.get();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(ant->getMaxCarryCount(), 4);  // floor(1.5 x 3)
    ant->playRun();
    // Asking for the state that is already running does nothing, so the cross-fade count stays at
    // 1. Attack is the exception and restarts.
    ant->playRun();
    EXPECT_EQ(anim->crossFadeCount(), 1);
    // The baseline is taken after the run requests, so plays made while starting up do not enter
    // the counts below.
    const int plays = anim->playCount();
    ant->playAttack();
    EXPECT_EQ(anim->crossFadeCount(), 2);  // from run: a cross-fade
    ant->playAttack();
    EXPECT_EQ(anim->playCount(), plays + 1);  // attack again: restarted at once
    EXPECT_EQ(anim->requests().back().state, "attack");
    ant->playIdle();
    EXPECT_EQ(anim->playCount(), plays + 2);  // after an attack the next state plays at once
    EXPECT_EQ(anim->crossFadeCount(), 2);
    EXPECT_EQ(anim->requests().back().state, "idle");
    EXPECT_EQ(anim->requests().back().kind, engine::AnimatorRequest::Kind::Play);
}

TEST_F(ActorTest, MainAntPlaysAtOnceWithTheRunClipOfItsLevel) {
    makePlayer();
    auto* anim = bodyAnimator();
    EXPECT_EQ(player->mainRoleAnimator.get(), anim);
    player->playRun();
    EXPECT_TRUE(anim->isCurrentState("run"));
    // The main ant differs from the base role here: it switches with a direct play, and the
    // cross-fade count stays 0 through run, idle and attack alike.
    EXPECT_EQ(anim->crossFadeCount(), 0);
    player->playIdle();
    // The clip is chosen at the moment playRun is called, so a level set while the ant idles shows
    // with the next run: level 3 of property 2 gives "run2".
    mgrMainRole::setCurrPropertyLevel("2", 3);
    player->playRun();
    EXPECT_TRUE(anim->isCurrentState("run2"));
    player->playAttack();
    player->playAttack();
    EXPECT_TRUE(anim->isCurrentState("attack"));
    EXPECT_EQ(anim->crossFadeCount(), 0);
}

TEST_F(ActorTest, ItemsDriveSizeAnimationSpeedsAndTheReminder) {
    makePlayer();
    auto* anim = bodyAnimator();
    EXPECT_FLOAT_EQ(anim->getFloat("PlayerAtkSpeed"), 1.4f);  // 0.7 x 2
    EXPECT_FLOAT_EQ(anim->getFloat("PlayerRunSpeed"), 2.0f);  // 3 / 1.5
    auto* root = player->rootObject.get();
    // The change is handled inside setItem, so the sizes and speeds can be checked without running
    // a frame.
    mItem::Inst->setItem("512", 0);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.6f);
    // The anchor is scaled by 1 / 1.6 = 0.625 to cancel the growth of the root, so carried blocks
    // keep their size. The attack speed rises by half, from 1.4 to 2.1.
    EXPECT_FLOAT_EQ(anchor()->transform().localScale().x, 0.625f);
    EXPECT_FLOAT_EQ(anim->getFloat("PlayerAtkSpeed"), 2.1f);
    // Back to 1 while the guides are unfinished: shrinks and reminds.
    mItem::Inst->setItem("512", 1);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.0f);
    // The size is back at once, but the reminder is looked for only after a frame.
    frames(1);
    auto* dialog = Director::findPanel<PanelSuperRevivalDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(std::any_cast<PanelSuperRevivalDialogContext>(dialog->context).bTipAgain);
}

TEST_F(ActorTest, BackHomeAndDelayedCallback) {
    makePlayer();
    player->transform().setPosition({3, 0, 0.11f});
    player->beAttacked(40);
    int called = 0;
    player->backHome([&] { ++called; });
    // The callback has run by the time backHome returns. The call also resets the ant: z goes to
    // -1.13, the 40 lost hit points come back and the model turns to 180 degrees.
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(player->transform().position().z, -1.13f, 1e-5);
    EXPECT_EQ(player->currHp(), 100);
    EXPECT_NEAR(player->rootObject->transform().localEulerAngles().y, 180, 1e-3);

    // The delay is in milliseconds: 250.9 is still pending after 0.2 s and has fired by 0.3 s.
    player->startWaitActionProgress(250.9f, [&] { ++called; });
    seconds(0.2f);
    EXPECT_EQ(called, 1);
    seconds(0.1f);
    EXPECT_EQ(called, 2);
}

// A change of skin pools the old model under its key and mounts the new one; taking the
// skin off destroys the model; the carried stack stays with the ant throughout.
TEST_F(ActorTest, SkinChangesPoolTheOldModelAndKeepTheCarriedStack) {
    // Both skin templates are cached before the ant exists, so addSkin finds them by path. Each
    // has its own carry mount, which forces the anchor to move with every change.
    for (const char* id : {"301", "302"}) {
        const std::string key = std::string("Assets/Game/res/role/skin/skin") + id + ".prefab";
        auto tmpl = engine::Json::parse(std::string(R"({"name": "skin)") + id +
                                        R"(", "children": [{"name": "mount", "components": [{"type": "baseGuandianCarryScript"}]}]})");
        ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(key, "")] =
            ResObject{"test", std::make_shared<engine::PrefabAsset>("tmpl", tmpl), 1};
    }
    makePlayer();
    engine::GameObject* skinHolder = player->skinMainBody.get();
    ASSERT_NE(skinHolder, nullptr);
    for (int32_t foodId : {7001, 7003}) player->tryDoHitCarryObject(food(foodId));
    seconds(0.3f);
    ASSERT_EQ(player->carryedGameObjestList.size(), 2u);
    // True when both blocks still exist and hang somewhere below the ant. The parent itself may
    // change, because the anchor moves from model to model.
    auto stackKept = [&] {
        for (const auto& c : player->carryedGameObjestList)
            if (!c || !c->transform().isChildOf(&player->transform())) return false;
        return player->carryedGameObjestList.size() == 2u;
    };

    // Wears the skin: its model is the one mounted, with the carry anchor in it.
    auto wear = [&](int32_t id) {
        player->addSkin(id);
        frames(2);
        EXPECT_EQ(skinHolder->childCount(), 1);
        // The reference becomes empty when its object is destroyed. That is how the checks below
        // tell a pooled model from a destroyed one.
        engine::Ref<engine::GameObject> model(skinHolder->childCount() ? skinHolder->child(0) : nullptr);
        EXPECT_TRUE(model && model->name() == "skin" + std::to_string(id));
        // anchor() is evaluated again here, so this tests the anchor in use after the change and
        // not the one of the old model.
        EXPECT_TRUE(model && anchor()->transform().isChildOf(&model->transform()));
        EXPECT_TRUE(stackKept());
        return model;
    };

    engine::Ref<engine::GameObject> modelA = wear(301);
    engine::Ref<engine::GameObject> modelB = wear(302);
    // A pooled model still exists but is inactive and has no parent, ready to be worn again.
    ASSERT_TRUE(modelA) << "A's model is pooled, not destroyed";
    EXPECT_FALSE(modelA->activeSelf());
    EXPECT_EQ(modelA->parent(), nullptr);

    // Id 0 means no skin: the anchor returns to the ant's original body and the stack goes with
    // it.
    player->addSkin(0);
    frames(2);
    EXPECT_FALSE(modelB) << "a skin taken off is destroyed";
    EXPECT_TRUE(anchor()->transform().isChildOf(&player->originMainBody->transform()));
    EXPECT_TRUE(stackKept());
}

TEST_F(ActorTest, ActorStepRunsEveryThreeHundredMillisecondsOfGameTime) {
    // Replaces the periodic step with a counter, so the test sees how often the timer fires and
    // nothing else happens in a step.
    struct CountingRole : baseRoleScript {
        int steps = 0;
        void onTimerLoopCheck(float) override { ++steps; }
    };
    auto* role = engine::GameObject::create("r", stageObject)->addComponent<CountingRole>();
    role->startTimer();
    const std::string uid = role->currTimerUid;
    // A second start keeps the running timer and its id; a second timer would double the rate of
    // the steps.
    role->startTimer();
    EXPECT_EQ(role->currTimerUid, uid);
    seconds(1.0f);
    // One second holds 1.0 / 0.3 = 3.3 periods, so 3 or 4 steps are accepted depending on where
    // the frames fall.
    EXPECT_GE(role->steps, 3);
    EXPECT_LE(role->steps, 4);
    // Game time: with the game stopped no step runs, however much real time passes.
    engine::Time::setTimeScale(0);
    const int frozen = role->steps;
    seconds(1.0f);
    EXPECT_EQ(role->steps, frozen);
    // Time has to run again before the next wait: 0.35 s is longer than one period, so at least
    // one step must follow.
    engine::Time::setTimeScale(1);
    seconds(0.35f);
    EXPECT_GT(role->steps, frozen);
    role->stopTimer();
    const int steps = role->steps;
    // Two full periods pass after the stop without a step.
    seconds(0.6f);
    EXPECT_EQ(role->steps, steps);
}

// Every loss of hit points plays the hit effect at the actor: a copy of the stage root's
// "943_hit_01" the first time, then the pooled one; each goes back to the pool 0.5 s later.
TEST_F(ActorTest, HitsPlayThePooledHitEffectAtTheActorForHalfASecond) {
    auto* container = engine::GameObject::create("effects", stage->gameObject());
    engine::GameObject::create("943_hit_01", container)->addComponent<engine::ParticleSystem>();
    // The effect template is looked up in this container, so it has to be assigned before the
    // first hit.
    stage->effectCollectionContainerObject = engine::Ref<engine::GameObject>(container);
    const std::string key = mgrGame::getStageEffectObject("943_hit_01");
    auto* enemyObj = engine::GameObject::create("enemy", stageObject);
    enemyObj->transform().setPosition({2, 0, 3});
    auto* enemy = enemyObj->addComponent<baseRoleScript>();
    enemy->setRoleId(5001);
    frames(1);
    // The effects placed at the stage root (the container aside).
    auto placed = [&] {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < stage->gameObject()->childCount(); ++i)
            if (stage->gameObject()->child(i) != container) out.push_back(stage->gameObject()->child(i));
        return out;
    };

    enemy->addHp(-5);
    ASSERT_EQ(placed().size(), 1u);
    engine::GameObject* eff = placed()[0];
    EXPECT_TRUE(eff->activeSelf());
    // The enemy stands at (2, 0, 3), so the effect is placed 0.6 above it and 0.3 further along z.
    const engine::Vector3 at = eff->transform().position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 0.6f);
    EXPECT_FLOAT_EQ(at.z, 3.3f);
    auto* ps = eff->getComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->playCount(), 1);
    EXPECT_TRUE(container->child(0)->activeSelf()) << "the template itself stays where it is";

    enemy->addHp(5);  // healing plays nothing
    EXPECT_EQ(placed().size(), 1u);
    // The effect is still active at 0.4 s and back in the pool by 0.6 s, on either side of its 0.5
    // s.
    seconds(0.4f);
    EXPECT_TRUE(eff->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(eff->activeSelf());
    EXPECT_EQ(Pool::Inst().countByKey(key), 1u);

    // The pool holds one effect, which is taken out: the pool count drops to 0 and no new object
    // appears.
    enemy->addHp(-5);
    EXPECT_EQ(placed().size(), 1u) << "the pooled effect is taken again";
    EXPECT_TRUE(eff->activeSelf());
    EXPECT_EQ(Pool::Inst().countByKey(key), 0u);
    // The pool is empty at this point, so another copy of the template is made. Both go back
    // later, which leaves 2 in the pool.
    enemy->addHp(-5);  // while the first still plays: a second copy
    EXPECT_EQ(placed().size(), 2u);
    seconds(0.6f);
    EXPECT_EQ(Pool::Inst().countByKey(key), 2u);
}

// totalHp and the carry limit are read from the current level and research each time; a
// change of either leaves the current hit points as they are. Enemies take no research.
TEST_F(ActorTest, TotalHpAndCarryLimitFollowLevelAndResearchWithoutTouchingCurrentHp) {
    // The whole level table is replaced, so the enemy's row has to be repeated next to the two
    // feeder levels.
    withTables(R"({
      "role_type_level_db": {
        "20": {"id": "20", "roleType": 2, "level": 0, "propertyHp": 10, "propertyCarryCount": 3},
        "21": {"id": "21", "roleType": 2, "level": 1, "propertyHp": 20, "propertyCarryCount": 4},
        "50": {"id": "50", "roleType": 5, "level": 0, "roleId": "5001", "propertyHp": 25}
      },
      "research_template_db": {
        "1": {"id": "1", "layerIndex": 0, "type": 2, "typeResearchLevel": 0, "typeValue": 50},
        "2": {"id": "2", "layerIndex": 0, "type": 6, "typeResearchLevel": 0, "typeValue": 2}
      }
    })");
    auto* feeder = engine::GameObject::create("feeder", stageObject)->addComponent<baseRoleScript>();
    feeder->setRoleId(2001);  // ratio 1.5
    auto* enemy = engine::GameObject::create("enemy", stageObject)->addComponent<baseRoleScript>();
    enemy->setRoleId(5001);  // ratio 2
    frames(1);
    // Base value times the role's ratio: 10 x 1.5 = 15 hit points, and 3 x 1.5 = 4.5 blocks,
    // rounded down to 4.
    EXPECT_FLOAT_EQ(feeder->totalHp(), 15);
    EXPECT_EQ(feeder->getMaxCarryCount(), 4);  // floor(4.5)
    feeder->addHp(-3);
    ASSERT_FLOAT_EQ(feeder->currHp(), 12);

    // Level 1 gives 20 x 1.5 = 30 hit points and 4 x 1.5 = 6 blocks. The current hit points stay
    // at 12, so a level-up does not heal.
    mgrMainRole::setRoleTypeLevel(2, 1);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ROLE_TYPE_LEVEL_CHANGED);
    EXPECT_FLOAT_EQ(feeder->totalHp(), 30);
    EXPECT_EQ(feeder->getMaxCarryCount(), 6);
    EXPECT_FLOAT_EQ(feeder->currHp(), 12);

    // Research is applied after the ratio: 30 x 1.5 = 45 hit points and 6 + 2 = 8 blocks. The
    // flags are written straight into the save data, and the message names just item "2", yet both
    // take effect because the values are worked out on each call.
    mgrResearch::currSaveInfo.researchedDict["1"] = true;  // hit points +50 %
    mgrResearch::currSaveInfo.researchedDict["2"] = true;  // feeders carry 2 more
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, std::string("2"));
    EXPECT_FLOAT_EQ(feeder->totalHp(), 45);
    EXPECT_EQ(feeder->getMaxCarryCount(), 8);
    EXPECT_FLOAT_EQ(feeder->currHp(), 12);
    EXPECT_FLOAT_EQ(enemy->totalHp(), 50) << "no research for enemies";
    EXPECT_FLOAT_EQ(enemy->currHp(), 50);
}

// Item "511" at 0 shows the speed-up effect (loaded once, under the model root at scale 1),
// any other amount hides it. The no-money bubble grows in 0.3 s, holds 2 s and shrinks in
// 0.2 s; hiding it at once stops the show.
TEST_F(ActorTest, SpeedUpEffectFollowsItem511AndTheNoMoneyBubbleGrowsHoldsAndShrinks) {
    makePlayer();
    // Stored under the path the ant itself holds, so its load finds this bare object. It has to be
    // in place before item "511" drops to 0.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(player->effAdSpeedUp, "")] =
        ResObject{"test", std::make_shared<engine::PrefabAsset>("fx", engine::Json::parse(R"({"name": "speedUp"})")), 1};
    engine::GameObject* root = player->rootObject.get();
    const int before = root->childCount();
    mItem::Inst->setItem("511", 0);
    // Showing the effect for the first time involves a load, so two frames are allowed; hiding it
    // takes effect within setItem.
    frames(2);
    engine::GameObject* eff = player->adSpeedUpEffectObject.get();
    ASSERT_NE(eff, nullptr);
    EXPECT_EQ(eff->parent(), root);
    EXPECT_FLOAT_EQ(eff->transform().localScale().x, 1);
    EXPECT_TRUE(eff->activeSelf());
    mItem::Inst->setItem("511", 3);
    EXPECT_FALSE(eff->activeSelf());
    mItem::Inst->setItem("511", 0);
    frames(2);
    // The same object is switched on again, and the child count confirms that no second one was
    // added.
    EXPECT_EQ(player->adSpeedUpEffectObject.get(), eff);
    EXPECT_TRUE(eff->activeSelf());
    EXPECT_EQ(root->childCount(), before + 1) << "one effect object";

    engine::Transform& tip = player->noMoneyTipObject->transform();
    auto scale = [&tip] { return tip.localScale().x; };
    player->showNoMoneyTip();
    EXPECT_FLOAT_EQ(scale(), 0);
    // The checks fall at 0.15 s while growing, 0.4 s and 2.2 s while held, 2.4 s while shrinking
    // and 2.6 s when gone. The shrinking itself runs from 2.3 s to 2.5 s.
    seconds(0.15f);
    EXPECT_GT(scale(), 0.2f);
    seconds(0.25f);
    EXPECT_NEAR(scale(), 1, 1e-3f) << "grown at 0.3 s";
    seconds(1.8f);
    EXPECT_NEAR(scale(), 1, 1e-3f) << "held until 2.3 s";
    seconds(0.2f);
    EXPECT_GT(scale(), 0.05f);
    EXPECT_LT(scale(), 0.95f);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(scale(), 0);

    player->showNoMoneyTip();
    seconds(0.5f);
    // Called 0.5 s into the show, during the hold. The following second shows that no later part
    // of the sequence changes the scale again.
    player->hideNoMoneyTip(true);
    EXPECT_FLOAT_EQ(scale(), 0);
    seconds(1);
    EXPECT_FLOAT_EQ(scale(), 0) << "the show was stopped";
    // The scale is set to 1 by hand, since the bubble is at 0 now and the animated hide needs
    // something to shrink. It takes 0.2 s: partway at 0.1 s, at 0 by 0.25 s.
    tip.setLocalScale({1, 1, 1});
    player->hideNoMoneyTip(false);
    seconds(0.1f);
    EXPECT_GT(scale(), 0.05f);
    EXPECT_LT(scale(), 0.95f);
    seconds(0.15f);
    EXPECT_FLOAT_EQ(scale(), 0);
}
