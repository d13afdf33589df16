/*
 * Turns JSON descriptions into live game object trees, copies live trees, and fills C++ members
 * from JSON by way of field lists. Door and Hinge are registered as components so that the "type"
 * entries in kTemplate can find them, and each hands the engine its static field list through
 * templateFields(). The World tests build objects and then inspect the components they got; the
 * FieldList test needs no world and works on a plain struct.
 */
#include <nlohmann/json.hpp>

#include "support/World.h"

using colony::test::World;

namespace {

struct Door : engine::Component {
    int buildingId = 0;
    std::string label;
    std::vector<int> steps;
    engine::Vector3 offset;
    engine::Color tint;
    engine::Ref<engine::GameObject> holder;
    // Not in the field list, so no template key reaches it; awake() is its only writer.
    bool awokeWithHolder = false;

    const engine::FieldList* templateFields() const override { return &fieldList(); }
    // Built on the first call and kept until the program ends, so the pointer from
    // templateFields() stays valid. It holds member pointers, not object addresses, so one list
    // serves every Door.
    static const engine::FieldList& fieldList() {
        static const engine::FieldList f{engine::field("buildingId", &Door::buildingId),
                                         engine::field("label", &Door::label), engine::field("steps", &Door::steps),
                                         engine::field("offset", &Door::offset), engine::field("tint", &Door::tint),
                                         engine::field("holder", &Door::holder)};
        return f;
    }
    // The holder sits two levels below the Door, so this is true only if the children exist and
    // references are resolved before awake() runs.
    void awake() override { awokeWithHolder = static_cast<bool>(holder); }
};
ENGINE_REGISTER_COMPONENT(Door);

struct Hinge : engine::Component {
    // Refers to a component, not a game object: the template gives a path, and the Door found on
    // that object is stored.
    engine::Ref<Door> door;
    const engine::FieldList* templateFields() const override { return &fieldList(); }
    static const engine::FieldList& fieldList() {
        static const engine::FieldList f{engine::field("door", &Hinge::door)};
        return f;
    }
};
ENGINE_REGISTER_COMPONENT(Hinge);

// Paths in "ref" start at the template's root, wherever the component using them sits. "holder" is
// inactive, so resolving a reference must find inactive objects too.
const char* kTemplate = R"({
  "name": "room", "position": [1, 2, 3],
  "components": [ { "type": "Door", "buildingId": 8001, "label": "gate", "steps": [1, 2],
                    "offset": [0, 1, 0], "tint": "#FF000080", "holder": {"ref": "inner/holder"} },
                  { "type": "NotBuiltYet", "x": 1 } ],
  "children": [
    { "name": "inner", "layer": "Ground", "children": [ { "name": "holder", "active": false } ] },
    { "name": "hinge", "components": [ { "type": "Hinge", "door": {"ref": ""} } ] }
  ]
})";

}  // namespace

TEST_F(World, TemplateInstantiatesIndependentCopiesWithInnerReferences) {
    auto tmpl = nlohmann::json::parse(kTemplate);
    auto* a = engine::instantiate(tmpl);
    auto* b = engine::instantiate(tmpl);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // An unregistered type costs a warning with its name; the rest of the tree is still built.
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "NotBuiltYet"));

    auto* da = a->getComponent<Door>();
    auto* db = b->getComponent<Door>();
    ASSERT_TRUE(da && db);
    EXPECT_EQ(da->buildingId, 8001);
    EXPECT_EQ(da->label, "gate");
    EXPECT_EQ(da->steps, (std::vector<int>{1, 2}));
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, about 0.502.
    EXPECT_FLOAT_EQ(da->tint.a, 128 / 255.0f);
    EXPECT_TRUE(da->awokeWithHolder);  // fields are set before awake
    EXPECT_EQ(da->holder.get(), a->transform().find("inner/holder")->gameObject());
    EXPECT_EQ(db->holder.get(), b->transform().find("inner/holder")->gameObject());
    EXPECT_NE(da->holder, db->holder);
    EXPECT_FALSE(da->holder->activeSelf());
    EXPECT_EQ(a->childByName("inner")->layer(), engine::layerFromName("Ground"));
    EXPECT_EQ(a->childByName("hinge")->getComponent<Hinge>()->door.get(), da);
    EXPECT_EQ(b->childByName("hinge")->getComponent<Hinge>()->door.get(), db);
}

TEST_F(World, CopyOfLiveObjectRemapsInnerAndKeepsOuterReferences) {
    auto* outside = engine::GameObject::create("outside");
    auto* src = engine::instantiate(nlohmann::json::parse(kTemplate));
    auto* door = src->getComponent<Door>();
    // Differs from the template, so the copy can only get this text from the live object.
    door->label = "changed at run time";
    auto* hinge = src->childByName("hinge")->getComponent<Hinge>();
    ASSERT_NE(hinge, nullptr);
    // Added after the template's Door, so getComponents() returns it second, in the source and in
    // the copy.
    auto* extra = src->addComponent<Door>();
    extra->holder = outside;

    auto* copy = engine::instantiate(*src, nullptr);
    EXPECT_EQ(copy->name(), "room(Clone)");
    auto doors = copy->getComponents<Door>();
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0]->label, "changed at run time");
    EXPECT_EQ(doors[0]->holder.get(), copy->transform().find("inner/holder")->gameObject());
    EXPECT_EQ(doors[1]->holder.get(), outside);
    // The copy holds two Doors; the reference must go to the one matching the original's place,
    // not just to some Door.
    EXPECT_EQ(copy->childByName("hinge")->getComponent<Hinge>()->door.get(), doors[0]);
    engine::Vector3 p = copy->transform().localPosition();
    EXPECT_FLOAT_EQ(p.z, 3);
}

// The string "8001" is not converted to an int. One bad field does not stop the others: label is
// still set.
TEST_F(World, WrongTypedTemplateFieldKeepsDefaultAndIsLogged) {
    auto* go = engine::instantiate(
        nlohmann::json::parse(R"({"name":"x","components":[{"type":"Door","buildingId":"8001","label":"ok"}]})"));
    auto* d = go->getComponent<Door>();
    EXPECT_EQ(d->buildingId, 0);
    EXPECT_EQ(d->label, "ok");
    EXPECT_TRUE(log->contains("Door.buildingId"));
}

TEST(FieldList, RecordsMapFieldByField) {
    struct Row {
        int id = 7;
        int64_t big = 0;
        std::optional<std::string> name;
        std::string text = "keep";
        float ratio = 0.5f;
        std::vector<std::string> tags;
        static const engine::FieldList& fieldList() {
            static const engine::FieldList f{engine::field("id", &Row::id), engine::field("big", &Row::big),
                                             engine::field("name", &Row::name), engine::field("text", &Row::text),
                                             engine::field("ratio", &Row::ratio), engine::field("tags", &Row::tags)};
            return f;
        }
    };
    Row r;
    std::vector<std::string> bad;
    // 5000000000 exceeds the int maximum of 2147483647, so big must be read as 64 bits. The whole
    // number 2 is accepted for a float. One wrong element rejects the whole tags list, and the
    // callback gets the name of each rejected field.
    engine::fromJson(r, nlohmann::json::parse(R"({"big": 5000000000, "name": null, "ratio": 2, "id": 3.5,
                                                  "tags": ["a", 1], "unknown": true})"),
                     [&](const std::string& f, const nlohmann::json&) { bad.push_back(f); });
    EXPECT_EQ(r.id, 7);  // 3.5 does not fit an int
    EXPECT_EQ(r.big, 5000000000LL);
    EXPECT_FALSE(r.name.has_value());
    EXPECT_EQ(r.text, "keep");
    EXPECT_FLOAT_EQ(r.ratio, 2.0f);
    EXPECT_TRUE(r.tags.empty());
    // The missing "text" and the extra "unknown" are not errors and are not reported.
    EXPECT_EQ(bad, (std::vector<std::string>{"id", "tags"}));
    auto j = engine::toJson(r);
    EXPECT_EQ(j["name"], nullptr);
    EXPECT_EQ(j["big"], 5000000000LL);
    EXPECT_TRUE(Row::fieldList().setByName(&r, "name", ""));
    EXPECT_EQ(r.name, std::optional<std::string>(""));
    // The result tells whether a field of that name was set.
    EXPECT_FALSE(Row::fieldList().setByName(&r, "nope", 1));
}
