/*
 * Checks two pools reached through Inst(). Pool keeps stacks by string key or by type and hands
 * entries back last in, first out; a keyed stack refuses an object it holds at that moment, while
 * a type stack takes duplicates. PoolManager hands out objects by pool id and key, limits them by
 * a maximum count and calls their init, reuse and unuse hooks. Shared pointer use counts show
 * where an entry has really let go of its object.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Pool.h"
#include "framework/core/PoolManager.h"
#include "support/World.h"

namespace {

using colony::test::World;

struct Coin {
    int value = 0;
};

TEST_F(World, PutByKeyRefusesDuplicatesAndEmptyKeys) {
    auto c = std::make_shared<Coin>();
    auto& pool = Pool::Inst();
    EXPECT_TRUE(pool.putByKey(POOL_KEY_TYPE::qian, c));
    EXPECT_FALSE(pool.putByKey(POOL_KEY_TYPE::qian, c));
    EXPECT_FALSE(pool.putByKey<std::shared_ptr<Coin>>("", std::make_shared<Coin>()));
    EXPECT_EQ(pool.countByKey(""), 0u);
    // POOL_KEY_TYPE::qian and the text "qian" lead to the same stack.
    EXPECT_EQ(pool.getByKey<std::shared_ptr<Coin>>("qian", false), c);
    EXPECT_EQ(pool.getByKey<std::shared_ptr<Coin>>("qian", false), nullptr);
    // The stack is empty again; with true the call makes a new object where false just returned
    // null.
    auto fresh = pool.getByKey<std::shared_ptr<Coin>>("qian", true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, c);
}

TEST_F(World, PutByKeyComparesWithWhatTheStackHoldsNow) {
    auto& pool = Pool::Inst();
    auto c = std::make_shared<Coin>();
    EXPECT_TRUE(pool.putByKey("k", c));
    EXPECT_EQ(pool.getByKey<std::shared_ptr<Coin>>("k", false), c);
    EXPECT_TRUE(pool.putByKey("k", c)) << "taken out, it may go in again";
    EXPECT_FALSE(pool.putByKey("k", c));
    EXPECT_TRUE(pool.putByKey("other", c)) << "each key has its own stack";

    // Refs whose objects are gone all read as null; a held one refuses a null ref, and an
    // object made later (perhaps at a freed address) is a new one.
    auto* a = engine::GameObject::create("a");
    auto* b = engine::GameObject::create("b");
    EXPECT_TRUE(pool.putByKey("dead", engine::Ref<engine::GameObject>(a)));
    EXPECT_TRUE(pool.putByKey("dead", engine::Ref<engine::GameObject>(b)));
    engine::destroyImmediate(a);
    engine::destroyImmediate(b);
    EXPECT_FALSE(pool.putByKey("dead", engine::Ref<engine::GameObject>()));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pool.putByKey("dead", engine::Ref<engine::GameObject>(engine::GameObject::create("new"))));
    // Two dead entries plus four new ones: later puts do not sweep out entries whose objects are
    // gone.
    EXPECT_EQ(pool.countByKey("dead"), 6u);
}

TEST_F(World, TypeStacksKeepDuplicatesLastInFirstOut) {
    auto& pool = Pool::Inst();
    auto x = std::make_shared<Coin>(), y = std::make_shared<Coin>();
    pool.put(x);
    pool.put(x);
    pool.put(y);
    EXPECT_EQ(pool.get<std::shared_ptr<Coin>>(false), y);
    EXPECT_EQ(pool.get<std::shared_ptr<Coin>>(false), x);
    EXPECT_EQ(pool.get<std::shared_ptr<Coin>>(false), x);
    EXPECT_EQ(pool.get<std::shared_ptr<Coin>>(false), nullptr);

    std::vector<std::shared_ptr<Coin>> cleared;
    // Clearing a type without a stack must not call the handler, so any call fails the test.
    pool.clear<std::shared_ptr<std::string>>([](std::shared_ptr<std::string>) { FAIL(); });  // never pooled
    // The gets above emptied the stack, so the clear below sees only these two, the newest first.
    pool.put(x);
    pool.put(y);
    pool.clear<std::shared_ptr<Coin>>([&](std::shared_ptr<Coin> c) { cleared.push_back(c); });
    EXPECT_EQ(cleared, (std::vector<std::shared_ptr<Coin>>{y, x}));
}

TEST_F(World, PooledSceneObjectsAndTypeErrors) {
    auto& pool = Pool::Inst();
    auto* go = engine::GameObject::create("coin");
    EXPECT_TRUE(pool.putByKey("qian", engine::Ref<engine::GameObject>(go)));
    EXPECT_EQ(pool.getByKey<engine::Ref<engine::GameObject>>("qian", false).get(), go);
    auto made = pool.getByKey<engine::Ref<engine::GameObject>>("qian", true);
    EXPECT_TRUE(made);
    // A key is not bound to one type when something is put in. The mismatch shows only on the way
    // out, when the entry is read as another type.
    pool.putByKey("qian", std::make_shared<Coin>());
    EXPECT_THROW(pool.getByKey<engine::Ref<engine::GameObject>>("qian", false), std::bad_any_cast);
}

// Counts the hooks: init runs when the manager creates an object, unuse when it is returned and
// reuse when it is handed out again.
struct Reusable : ReuseImp {
    int inits = 0, reuses = 0, unuses = 0;
    void init() override { ++inits; }
    void reuse() override { ++reuses; }
    void unuse() override { ++unuses; }
};

TEST_F(World, PoolManagerHandsOutUpToMaxCountAndRefusesBadReturns) {
    auto& pm = PoolManager::Inst();
    // With a maximum of 2 and no overloading, a and b use up the allowance, and the third get
    // answers null instead of creating another object.
    pm.registerPool("p", 2, false);
    auto a = pm.get<Reusable>("p");
    auto b = pm.get<Reusable>("p");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->poolKey, "__default_pool_key__");
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(pm.get<Reusable>("p"), nullptr);  // not overloadable and at its maximum
    EXPECT_TRUE(pm.put(a));
    EXPECT_EQ(a->unuses, 1);
    // The object is already cached, so a second put is refused; accepting it would let two later
    // gets share one object.
    EXPECT_FALSE(pm.put(a));
    EXPECT_TRUE(log->contains("PoolManager.put obj is already in pool![p] key:[__default_pool_key__]"));
    auto again = pm.get<Reusable>("p");
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->reuses, 1);

    EXPECT_FALSE(pm.put(nullptr));
    EXPECT_TRUE(log->contains("PoolManager.put node is nil!"));
    // Made outside the manager, this object has no pool id, which get would have filled in.
    // Setting the id by hand passes that check and reaches the next one, the lookup of the pool's
    // configuration.
    auto stray = std::make_shared<Reusable>();
    EXPECT_FALSE(pm.put(stray));
    EXPECT_TRUE(log->contains("PoolManager.put poolId not found!"));
    stray->poolId = "nope";
    stray->poolKey = "k";
    EXPECT_FALSE(pm.put(stray));
    EXPECT_TRUE(log->contains("PoolManager.put config not found! poolId:[nope] key:[k]"));

    pm.registerPool("p", 5, true);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "poolId已存在:p"));
}

TEST_F(World, PoolManagerFullStackDisposesAndUnregisteredIdsAutoRegister) {
    auto& pm = PoolManager::Inst();
    auto n = pm.get<Reusable>("auto", "k");
    EXPECT_TRUE(log->contains("PoolManager.get class is not register. poolId:auto"));
    EXPECT_EQ(pm.poolConfigs["auto"].maxCount, 1000);
    // A maximum of 0 makes the stack full before anything is in it. The put still answers true,
    // but the object is disposed and not cached.
    pm.poolConfigs["auto"].maxCount = 0;
    EXPECT_TRUE(pm.put(n));
    EXPECT_TRUE(n->isDisposed);
    EXPECT_TRUE(log->contains("PoolManager.put pool:[auto] key:[k] is full!"));

    pm.poolConfigs["auto"].maxCount = 10;
    auto m = pm.get<Reusable>("auto", "k");
    pm.put(m);
    // The object is back in its stack by now, so clean disposes it and the debug line shows 0 both
    // for cached and for used.
    pm.clean();
    EXPECT_TRUE(m->isDisposed);
    pm.debugInfo();
    EXPECT_TRUE(log->contains("pool:auto    key:k    cached:0    used:0"));
}

}  // namespace

namespace {

TEST_F(World, PoolEntriesKeepTheirOrderAndOwnershipAcrossGrowthAndTypes) {
    auto& pool = Pool::Inst();
    std::vector<engine::GameObject*> objs;
    for (int i = 0; i < 50; ++i) {
        objs.push_back(engine::GameObject::create("o"));
        ASSERT_TRUE(pool.putByKey("many", engine::Ref<engine::GameObject>(objs.back())));
    }
    // Object 7 lies deep below the top of 50 entries, so the duplicate check has to cover the
    // whole stack and not just the newest entry.
    EXPECT_FALSE(pool.putByKey("many", engine::Ref<engine::GameObject>(objs[7]))) << "still held after growth";
    for (int i = 49; i >= 0; --i)
        EXPECT_EQ(pool.getByKey<engine::Ref<engine::GameObject>>("many", false).get(), objs[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.countByKey("many"), 0u);

    auto c = std::make_shared<Coin>();
    for (int i = 0; i < 40; ++i) pool.put(c);
    // Each of the 40 entries owns one reference, and the local handle makes 41. A count above 1
    // after the gets would mean that a popped slot still holds its object.
    EXPECT_EQ(c.use_count(), 41);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(pool.get<std::shared_ptr<Coin>>(false), c);
    EXPECT_EQ(c.use_count(), 1) << "every entry let go of its handle";

    // A type too big to keep inline still goes in and comes out in order.
    const std::string longA(100, 'a'), longB(200, 'b');
    // Strings of 100 and 200 characters also make a damaged copy visible, since both content and
    // order are compared at the end.
    pool.put(longA);
    pool.put(longB);
    EXPECT_EQ(pool.count<std::string>(), 2u);
    std::vector<std::string> out;
    pool.clear<std::string>([&](std::string s) { out.push_back(std::move(s)); });
    EXPECT_EQ(out, (std::vector<std::string>{longB, longA}));

    // One key, two types: the identity check passes over the other type, and popping it
    // as the wrong type drops it.
    auto* go = engine::GameObject::create("g");
    EXPECT_TRUE(pool.putByKey("mixed", c));
    EXPECT_TRUE(pool.putByKey("mixed", engine::Ref<engine::GameObject>(go)));
    EXPECT_FALSE(pool.putByKey("mixed", c));
    EXPECT_FALSE(pool.putByKey("mixed", engine::Ref<engine::GameObject>(go)));
    // The scene object went in last and comes out first, which leaves the Coin on top for the next
    // call.
    EXPECT_EQ(pool.getByKey<engine::Ref<engine::GameObject>>("mixed", false).get(), go);
    // The cast fails on the Coin, yet the entry is popped all the same: the count drops to 0 and c
    // is back to a single reference.
    EXPECT_THROW(pool.getByKey<engine::Ref<engine::GameObject>>("mixed", false), std::bad_any_cast);
    EXPECT_EQ(pool.countByKey("mixed"), 0u);
    EXPECT_EQ(c.use_count(), 1);
}

}  // namespace

namespace {

// Objects that went in and out keep nothing that refuses them later, across the sweeps
// of their forgotten counts; an object still held is refused throughout.
TEST_F(World, PutByKeyRefusesOnlyWhatIsHeldAcrossManyObjectsComingAndGoing) {
    auto& pool = Pool::Inst();
    auto held = std::make_shared<Coin>();
    ASSERT_TRUE(pool.putByKey("churn", held));
    std::vector<std::shared_ptr<Coin>> kept;  // alive, so no address comes back
    for (int round = 0; round < 3; ++round) {
        // Each object goes in, is refused while it is held and comes out again, so after a round
        // the stack is back to the single entry "held" while 1500 more objects have been seen.
        for (int i = 0; i < 1500; ++i) {
            auto c = std::make_shared<Coin>();
            kept.push_back(c);
            ASSERT_TRUE(pool.putByKey("churn", c));
            ASSERT_FALSE(pool.putByKey("churn", c));
            ASSERT_EQ(pool.getByKey<std::shared_ptr<Coin>>("churn", false), c);
        }
        // This entry has stayed at the bottom of the stack since the start, so it must still be
        // refused after all the traffic above it.
        EXPECT_FALSE(pool.putByKey("churn", held)) << "round " << round;
        // A few old ones go back in once and are refused a second time.
        for (size_t k = static_cast<size_t>(round); k < kept.size(); k += 700) {
            // k starts at the round number and steps by 700: round 0 puts back objects 0, 700 and
            // 1400, round 1 takes 1, 701 and so on up to 2801.
            EXPECT_TRUE(pool.putByKey("churn", kept[k]));
            EXPECT_FALSE(pool.putByKey("churn", kept[k]));
        }
        while (pool.countByKey("churn") > 1) pool.getByKey<std::shared_ptr<Coin>>("churn", false);
    }
    // The draining loop stops at one entry, and in a last in, first out stack that is the oldest
    // one. Once out, it may go in again.
    EXPECT_EQ(pool.getByKey<std::shared_ptr<Coin>>("churn", false), held);
    EXPECT_TRUE(pool.putByKey("churn", held));
}

}  // namespace
