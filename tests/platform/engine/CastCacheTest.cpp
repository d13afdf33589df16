// Component lookups answer from remembered casts: derived classes, classes with the
// Component part second, cross casts to interfaces, casts that fail, the table growing, and
// lookups while components come and go.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/CastCache.h"
#include "support/World.h"

using colony::test::World;

namespace {

struct Tagged {
    virtual ~Tagged() = default;
    virtual int tag() const = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};

struct Base : engine::Component {
    int base = 1;
};
struct Mid : Base {
    int mid = 2;
};
struct Leaf : Mid {
    int leaf = 3;
};
// The Component part is not at the start of these.
struct TaggedFirst : Tagged, engine::Component {
    int tag() const override { return 10; }
};
struct PaddedLeaf : Padding, Leaf, Tagged {
    int tag() const override { return 20; }
};
// The interface after the Component part.
struct TaggedSecond : engine::Component, Tagged {
    int tag() const override { return 30; }
};
struct Unrelated : engine::Component {};
// Two Component parts: the same class seen from two places in it.
struct PartA : engine::Component {
    int a = 5;
};
struct PartB : engine::Component {
    int b = 6;
};
struct TwoParts : PartA, PartB {};

template <int N>
struct Numbered : engine::Component {};
template <int N>
struct NumberedMid : Mid {};

// Every wanted class against every component, by the cache and by dynamic_cast.
template <class Wanted>
void expectSameAsDynamicCastFor(engine::CastCache& cache, const std::vector<engine::Component*>& comps,
                                const char* step) {
    for (size_t i = 0; i < comps.size(); ++i)
        EXPECT_EQ(static_cast<void*>(cache.cast<Wanted>(comps[i])), static_cast<void*>(dynamic_cast<Wanted*>(comps[i])))
            << step << ": component " << i << " as " << typeid(Wanted).name();
}
template <class... Wanted>
void expectSameAsDynamicCast(engine::CastCache& cache, const std::vector<engine::Component*>& comps, const char* step) {
    (expectSameAsDynamicCastFor<Wanted>(cache, comps, step), ...);
}

template <int... N>
std::vector<std::unique_ptr<engine::Component>> numbered(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<engine::Component>> out;
    (out.push_back(std::make_unique<Numbered<N>>()), ...);
    (out.push_back(std::make_unique<NumberedMid<N>>()), ...);
    return out;
}

}  // namespace

TEST(CastCache, GivesWhatDynamicCastGivesOnEveryShapeOfClass) {
    Base base;
    Mid mid;
    Leaf leaf;
    TaggedFirst first;
    PaddedLeaf padded;
    TaggedSecond second;
    Unrelated unrelated;
    std::vector<engine::Component*> comps{&base, &mid, &leaf, &first, &padded, &second, &unrelated};
    // The Component part really is away from the start where it should be.
    ASSERT_NE(dynamic_cast<void*>(static_cast<engine::Component*>(&first)),
              static_cast<void*>(static_cast<engine::Component*>(&first)));
    ASSERT_NE(dynamic_cast<void*>(static_cast<engine::Component*>(&padded)),
              static_cast<void*>(static_cast<engine::Component*>(&padded)));

    engine::CastCache cache;
    for (const char* round : {"first casts", "remembered casts"})
        expectSameAsDynamicCast<engine::Component, engine::Object, Base, Mid, Leaf, Tagged, Padding, TaggedFirst,
                                PaddedLeaf, TaggedSecond, Unrelated>(cache, comps, round);
    // The results are usable objects, not just equal addresses.
    EXPECT_EQ(cache.cast<Tagged>(&first)->tag(), 10);
    EXPECT_EQ(cache.cast<Tagged>(&padded)->tag(), 20);
    EXPECT_EQ(cache.cast<Tagged>(&second)->tag(), 30);
    EXPECT_EQ(cache.cast<Mid>(&padded)->mid, 2);
    EXPECT_EQ(cache.cast<Padding>(&padded)->pad[2], 3);
    EXPECT_EQ(cache.cast<const Leaf>(&padded)->leaf, 3);
    // The answer depends on which Component part of the object is asked.
    TwoParts two;
    std::vector<engine::Component*> parts{static_cast<engine::Component*>(static_cast<PartA*>(&two)),
                                          static_cast<engine::Component*>(static_cast<PartB*>(&two))};
    for (const char* round : {"first casts of both parts", "remembered casts of both parts"})
        expectSameAsDynamicCast<PartA, PartB, Base, Tagged>(cache, parts, round);
    EXPECT_EQ(cache.cast<PartB>(parts[0])->b, 6);
    EXPECT_EQ(cache.cast<PartA>(parts[1])->a, 5);
    // A second object of a class reads the answers of the first.
    PaddedLeaf padded2;
    const size_t remembered = cache.size();
    EXPECT_EQ(cache.cast<Tagged>(&padded2), static_cast<Tagged*>(&padded2));
    EXPECT_EQ(cache.cast<TaggedFirst>(&padded2), nullptr);
    EXPECT_EQ(cache.size(), remembered);
}

TEST(CastCache, KeepsEveryAnswerWhileItGrows) {
    auto owned = numbered(std::make_integer_sequence<int, 48>{});
    std::vector<engine::Component*> comps;
    for (auto& c : owned) comps.push_back(c.get());
    Leaf leaf;
    TaggedSecond second;
    comps.push_back(&leaf);
    comps.push_back(&second);

    engine::CastCache cache;
    expectSameAsDynamicCast<Mid, Tagged, Numbered<7>, NumberedMid<40>>(cache, comps, "while growing");
    EXPECT_GE(cache.size(), comps.size() * 3);
    expectSameAsDynamicCast<Mid, Tagged, Numbered<7>, NumberedMid<40>>(cache, comps, "after growing");
}

TEST_F(World, ComponentLookupsFollowComponentsComingAndGoing) {
    auto* root = engine::GameObject::create("root");
    auto* child = engine::GameObject::create("child", root);
    auto* other = root->addComponent<Unrelated>();
    auto* first = root->addComponent<TaggedFirst>();
    auto* leaf = child->addComponent<PaddedLeaf>();

    EXPECT_EQ(root->getComponent<Base>(), nullptr);
    EXPECT_EQ(root->getComponent<Tagged>(), static_cast<Tagged*>(first));
    EXPECT_EQ(root->getComponentInChildren<Mid>(), static_cast<Mid*>(leaf));
    EXPECT_EQ(root->getComponentsInChildren<Tagged>(), (std::vector<Tagged*>{first, leaf}));
    EXPECT_EQ(child->getComponentInParent<TaggedFirst>(), first);
    EXPECT_EQ(root->getComponent<engine::Component>(), other);

    // A class already looked up, added later and earlier in the list than a match.
    auto* mid = root->addComponent<Mid>();
    EXPECT_EQ(root->getComponent<Base>(), static_cast<Base*>(mid));
    EXPECT_EQ(root->getComponentsInChildren<Base>(), (std::vector<Base*>{mid, leaf}));
    engine::destroyImmediate(first);
    EXPECT_EQ(root->getComponent<Tagged>(), nullptr);
    EXPECT_EQ(root->getComponentsInChildren<Tagged>(), (std::vector<Tagged*>{leaf}));
    engine::destroyImmediate(mid);
    frames(1);
    EXPECT_EQ(root->getComponent<Base>(), nullptr);
    auto* second = root->addComponent<TaggedSecond>();
    EXPECT_EQ(root->getComponent<Tagged>()->tag(), 30);
    EXPECT_EQ(root->getComponents<Tagged>(), (std::vector<Tagged*>{second}));
    engine::destroyImmediate(leaf);
    EXPECT_EQ(root->getComponentInChildren<Tagged>(), static_cast<Tagged*>(second));
    EXPECT_EQ(child->getComponent<Leaf>(), nullptr);
    auto* leaf2 = child->addComponent<PaddedLeaf>();
    EXPECT_EQ(child->getComponent<Leaf>(), static_cast<Leaf*>(leaf2));
    EXPECT_EQ(child->getComponent<Tagged>()->tag(), 20);
}
