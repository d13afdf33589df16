// The manager pattern: loading with fall-back to defaults, saving in field order, the
// start-up order, the static reset, and missing table rows logged once.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "StateWorld.h"
#include "game/state/ManagerBase.h"

using colony::test::StateWorld;

namespace {

// A small manager that counts its hooks so the tests can observe them. The counters are static
// because the record is loaded through a static call, often without a component, and they run on
// across the cases of a test, which is why the tests compare differences.
class mgrProbe : public ManagerBase<mgrProbe> {
public:
    static constexpr const char* RECORD_KEY = "mgrProbe";
    // The defaults of level and name differ from the zero values, so a fall-back to 7 and "ant"
    // can be told from a record that was merely cleared.
    struct SaveInfo {
        int32_t level = 7;
        std::string name = "ant";
        std::map<std::string, int32_t> counts;
        bool flag = false;
        // The list is built once, at the first call, and its order is the order of the members in
        // the saved text. Moving an entry here changes the string that the save test compares.
        static const engine::FieldList& fieldList() {
            static const engine::FieldList f{engine::field("level", &SaveInfo::level),
                                             engine::field("name", &SaveInfo::name),
                                             engine::field("counts", &SaveInfo::counts),
                                             engine::field("flag", &SaveInfo::flag)};
            return f;
        }
    };
    // Defined after the class, because the default member initialisers of the nested SaveInfo
    // can't be used until mgrProbe is complete.
    static SaveInfo currSaveInfo;

    static inline int afterLoads = 0;
    static inline int starts = 0;
    // No record in these tests holds -1, so this value means that onManagerStart has not run since
    // the last reset.
    static inline int32_t levelSeenAtStart = -1;
    static inline int resets = 0;
    static void afterLoadRecord() { ++afterLoads; }
    // Clears the other counters but counts itself up, so a test can still see the call after the
    // reset is over.
    static void resetStatics() {
        ++resets;
        afterLoads = starts = 0;
        levelSeenAtStart = -1;
    }
    static void setLevel(int32_t v) {
        currSaveInfo.level = v;
        saveRecord();
    }

protected:
    // Copies the level at this moment, which lets a test prove that the record was loaded before
    // the start and not just some time later.
    void onManagerStart() override {
        ++starts;
        levelSeenAtStart = currSaveInfo.level;
    }
};
inline mgrProbe::SaveInfo mgrProbe::currSaveInfo;

struct ManagerBaseTest : StateWorld {};

TEST_F(ManagerBaseTest, LoadKeepsDefaultsForMissingMembersAndFallsBackOnBadText) {
    // Absent and empty text give the defaults silently, while unreadable text gives them with an
    // error line. In "wrong type" the level 9 is valid but name is a number, and 7 is expected:
    // one bad member sends the whole record back to its defaults, not just that member.
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        int32_t level;
        std::string nameField;
        bool logged;
    } cases[] = {
        {"absent", std::nullopt, 7, "ant", false},
        {"empty", std::string(""), 7, "ant", false},
        {"one member", std::string(R"({"level":3})"), 3, "ant", false},
        {"unknown member ignored", std::string(R"({"level":4,"other":1})"), 4, "ant", false},
        {"not JSON", std::string(R"({"level":)"), 7, "ant", true},
        {"not an object", std::string("[1,2]"), 7, "ant", true},
        {"JSON null", std::string("null"), 7, "ant", true},
        {"wrong type", std::string(R"({"level":9,"name":5})"), 7, "ant", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // 99 is neither the default nor a stored level, so a load that left the old record in
        // place would fail the check.
        mgrProbe::currSaveInfo.level = 99;
        // The absent case needs the key gone and not empty. The record pointer is tested first
        // because it may be null.
        if (c.stored) FileRecord::setData("mgrProbe", *c.stored);
        else if (FileRecord::record) FileRecord::record->erase("mgrProbe");
        int before = mgrProbe::afterLoads;
        mgrProbe::loadRecord();
        EXPECT_EQ(mgrProbe::currSaveInfo.level, c.level);
        EXPECT_EQ(mgrProbe::currSaveInfo.name, c.nameField);
        EXPECT_EQ(log->contains(engine::LogLevel::Error, "mgrProbe.loadRecord error"), c.logged) << log->dump();
        EXPECT_EQ(mgrProbe::afterLoads, before + 1) << "the hook runs after every load";
    }
}

TEST_F(ManagerBaseTest, ErrorLineIsKeyThenTextThenMessageWithoutSeparators) {
    FileRecord::setData("mgrProbe", "{oops");
    mgrProbe::loadRecord();
    ASSERT_FALSE(log->lines().empty());
    const std::string& line = log->lines().back().text;
    // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
    // with".
    EXPECT_EQ(line.rfind("mgrProbe.loadRecord error", 0), 0u) << line;
    EXPECT_GT(line.size(), std::string("mgrProbe.loadRecord error").size()) << "the reader's message follows";
}

TEST_F(ManagerBaseTest, ADamagedPartIsNamedInTheLogAndKeptAsideWhetherBrokenOrNestedTooDeep) {
    // Brackets that match but nest 100000 deep: the text is well formed, so it is the depth that
    // has to be refused. With over 200000 characters it also puts the log limit below to the test.
    const std::string deep = R"({"level":3,"counts":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"broken", R"({"level":)"}, {"nested too deep", deep}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // The second case runs with the first one's copy still under "mgrProbe.bad", so it also
        // shows that newer damaged text replaces an older copy.
        FileRecord::setData("mgrProbe", c.text);
        mgrProbe::loadRecord();
        EXPECT_EQ(mgrProbe::currSaveInfo.level, 7) << "the defaults";
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "mgrProbe.loadRecord error")) << log->dump();
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "kept as \"mgrProbe.bad\""));
        for (const auto& line : log->lines()) EXPECT_LT(line.text.size(), 2200u) << "the text is cut in the log";
        EXPECT_EQ(FileRecord::getData("mgrProbe.bad"), c.text) << "kept aside whole";
        // The save goes to "mgrProbe" and must leave the key with the ".bad" suffix untouched.
        mgrProbe::setLevel(8);  // the next save of the part does not lose the damaged text
        EXPECT_EQ(FileRecord::getData("mgrProbe.bad"), c.text);
    }
}

TEST_F(ManagerBaseTest, SaveWritesEveryFieldInFieldOrderAndReadsBack) {
    mgrProbe::currSaveInfo.counts["8001"] = 2;
    mgrProbe::currSaveInfo.flag = true;
    mgrProbe::setLevel(12);
    auto text = FileRecord::getData("mgrProbe");
    ASSERT_TRUE(text);
    // The whole string is compared, so order, spacing and the presence of unchanged members such
    // as name all count.
    EXPECT_EQ(*text, R"({"level":12,"name":"ant","counts":{"8001":2},"flag":true})");
    EXPECT_TRUE(FileRecord::bNeedFlush) << "the save record is marked for its writer";

    // Back to the defaults first, otherwise the values checked below could be left over from
    // before the save.
    mgrProbe::currSaveInfo = {};
    mgrProbe::loadRecord();
    EXPECT_EQ(mgrProbe::currSaveInfo.level, 12);
    EXPECT_EQ(mgrProbe::currSaveInfo.counts.at("8001"), 2);
    EXPECT_TRUE(mgrProbe::currSaveInfo.flag);
}

namespace {
// The names run against the alphabet, zeta before alpha, so a writer that sorts its keys would
// fail the comparison.
struct Inner {
    int32_t zeta = 1;
    std::string alpha = "a";
    static const engine::FieldList& fieldList() {
        static const engine::FieldList f{engine::field("zeta", &Inner::zeta), engine::field("alpha", &Inner::alpha)};
        return f;
    }
};
struct Outer {
    Inner one;
    std::optional<Inner> maybe;
    std::vector<Inner> list;
    std::map<std::string, Inner> byId;
    static const engine::FieldList& fieldList() {
        static const engine::FieldList f{engine::field("one", &Outer::one), engine::field("maybe", &Outer::maybe),
                                         engine::field("list", &Outer::list), engine::field("byId", &Outer::byId)};
        return f;
    }
};
}  // namespace

// Nested records keep their field order too, in every container; readers match by name.
TEST_F(ManagerBaseTest, NestedRecordsAreWrittenInFieldOrder) {
    Outer o;
    o.one = {2, "b"};
    o.list = {{3, "c"}};
    o.byId["8001"] = {4, "d"};
    const std::string text = RecordJson::write(o);
    // An empty optional is written as null and keeps its place; it is not left out.
    EXPECT_EQ(text, R"({"one":{"zeta":2,"alpha":"b"},"maybe":null,"list":[{"zeta":3,"alpha":"c"}],)"
                    R"("byId":{"8001":{"zeta":4,"alpha":"d"}}})");
    o.maybe = Inner{5, "e"};
    EXPECT_NE(RecordJson::write(o).find(R"("maybe":{"zeta":5,"alpha":"e"})"), std::string::npos);
    // Reads the text made before maybe was set, so it also covers reading a null into an optional.
    Outer back = RecordJson::read<Outer>(text);
    EXPECT_EQ(back.byId.at("8001").alpha, "d");
    EXPECT_EQ(back.list.at(0).zeta, 3);
}

// The record text of plain values is the serializer's own text, escapes, replaced bytes
// and the ends of the integer ranges included.
TEST_F(ManagerBaseTest, PlainValuesAreWrittenAsTheSerializerWritesThem) {
    // The length 5 keeps the zero byte and the x after it, which a plain literal would lose. In
    // the "bad" text, 0xff can't occur in UTF-8 and 0xc3 lacks its second byte, so both have to be
    // replaced.
    const std::vector<std::string> texts{"", "8001", "a b~", "quote\"", "back\\slash", "tab\tnl\n",
                                         std::string("nul\0x", 5), "\x01\x1f\x7f", "汉字", "bad\xff\xc3",
                                         "/slash"};
    for (const auto& t : texts) {
        std::string out;
        engine::writeText(t, out);
        EXPECT_EQ(out, engine::dumpText(engine::Json(t))) << t;
        // The same text again as a map key, since keys need the same escapes as values.
        std::map<std::string, bool> keyed{{t, true}};
        out.clear();
        engine::writeText(keyed, out);
        EXPECT_EQ(out, engine::dumpText(engine::Json(keyed))) << t;
    }
    // The argument's type is deduced, so the loops and calls below check int32_t, int64_t,
    // uint64_t and bool separately.
    auto same = [](auto v) {
        std::string out;
        engine::writeText(v, out);
        EXPECT_EQ(out, engine::dumpText(engine::Json(v))) << out;
    };
    for (int32_t v : {0, -1, 7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) same(v);
    // -63930000000 lies outside the 32-bit range, so a writer that narrowed the value would show
    // it.
    for (int64_t v : {int64_t{0}, int64_t{-63930000000}, std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max()})
        same(v);
    // This maximum is above that of int64_t and would come out as -1 if it were treated as signed.
    same(std::numeric_limits<uint64_t>::max());
    same(true);
    same(false);
}

TEST_F(ManagerBaseTest, ComponentLoadsAtFirstActivationBeforeItsOwnStart) {
    FileRecord::setData("mgrProbe", R"({"level":5})");
    // Adding the component must not start it yet; the start count is read before a frame has run.
    auto* probe = mainObject()->addComponent<mgrProbe>();
    EXPECT_EQ(mgrProbe::starts, 0) << "nothing before the first frame";
    frames(2);
    EXPECT_EQ(mgrProbe::starts, 1);
    EXPECT_EQ(mgrProbe::levelSeenAtStart, 5) << "the record is loaded before onManagerStart";
    EXPECT_TRUE(probe->isListenerValid());
}

TEST_F(ManagerBaseTest, StaticResetRestoresDefaultsAndCallsTheManagersReset) {
    mgrProbe::setLevel(30);
    // Taken after setLevel and before the reset, because the total may include resets from
    // elsewhere.
    int resets = mgrProbe::resets;
    engine::StaticReset::resetAll();
    EXPECT_EQ(mgrProbe::currSaveInfo.level, 7);
    EXPECT_EQ(mgrProbe::resets, resets + 1);
}

TEST_F(ManagerBaseTest, MissingRowsAndTablesAreLoggedOncePerKey) {
    // Row 77 is reported twice and logged once, while row 78 has its own line, so table and row
    // together form the key. The missing table is counted apart from its rows.
    ManagerLog::missingRow("item_db", "77");
    ManagerLog::missingRow("item_db", "77");
    ManagerLog::missingRow("item_db", "78");
    ManagerLog::missingTable("item_db");
    ManagerLog::missingTable("item_db");
    EXPECT_EQ(log->count("item_db has no row \"77\""), 1);
    EXPECT_EQ(log->count("item_db has no row \"78\""), 1);
    EXPECT_EQ(log->count("item_db is not loaded"), 1);
}

}  // namespace
