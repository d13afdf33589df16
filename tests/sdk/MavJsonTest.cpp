// The SDK's JSON objects keep their key order and find and add keys through an index, so an
// object of many keys parses in time that grows with its size, not with its square.
#include "sdk/core/MavJson.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace {

// A key that counts how often it is compared.
struct CountedKey {
    static inline long comparisons = 0;
    std::string text;
    CountedKey(std::string t) : text(std::move(t)) {}
    CountedKey(std::string_view t) : text(t) {}
    operator std::string_view() const { return text; }
    friend bool operator==(const CountedKey& a, const CountedKey& b) {
        ++comparisons;
        return a.text == b.text;
    }
    friend bool operator==(const CountedKey& a, std::string_view b) {
        ++comparisons;
        return a.text == b;
    }
};

template <class T>
struct IsIndexed : std::false_type {};
template <class... A>
struct IsIndexed<mav_json::indexed_ordered_map<A...>> : std::true_type {};

TEST(MavJson, ObjectsAreTheIndexedOrderedMap) { static_assert(IsIndexed<MavJson::object_t>::value); }

TEST(MavJson, FindingAndAddingKeysCostsAboutOneComparisonEach) {
    constexpr int n = 4000;
    mav_json::indexed_ordered_map<CountedKey, int> map;
    CountedKey::comparisons = 0;
    for (int i = 0; i < n; ++i) map.emplace(CountedKey("k" + std::to_string(i)), int(i));
    for (int i = 0; i < n; ++i) ASSERT_EQ(map.find(std::string("k" + std::to_string(i)))->second, i);
    // A scan of the members would compare about n * n / 2 times.
    EXPECT_LT(CountedKey::comparisons, 8L * n);
}

TEST(MavJson, KeyOrderLookupsDuplicatesAndRemovalsBehaveAsTheOrderedType) {
    std::string text = "{";
    for (int i = 80000; i-- > 0;) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + (i ? "," : "");
    text += ",\"k5\":\"again\"}";
    MavJson j = MavJson::parse(text);
    ASSERT_EQ(j.size(), 80000u);
    EXPECT_EQ(j.begin().key(), "k79999") << "the order of the text";
    EXPECT_EQ(j["k0"], 0);
    EXPECT_EQ(j["k5"], "again") << "the last of a repeated key wins, in the first one's place";
    EXPECT_EQ(std::next(j.begin(), 79994).key(), "k5");

    MavJson o = MavJson::parse(R"({"z":1,"a":2,"m":3})");
    o.erase("a");
    o["b"] = 4;
    EXPECT_EQ(o.dump(), R"({"z":1,"m":3,"b":4})");
    EXPECT_TRUE(o.contains("m"));
    EXPECT_FALSE(o.contains("a"));
    MavJson copy = o;
    copy["z"] = 9;
    EXPECT_EQ(o["z"], 1) << "a copy has its own index";
    EXPECT_EQ(copy.dump(), R"({"z":9,"m":3,"b":4})");
    o.update(MavJson{{"q", 5}});
    EXPECT_EQ(o.value("q", 0), 5);
    o.erase(o.find("m"));
    EXPECT_EQ(o.dump(), R"({"z":1,"b":4,"q":5})");
    EXPECT_EQ(o.at("q"), 5) << "positions after a removal are found again";
}

}  // namespace
