// The movie record: its stage id is at least 1 after loading, and saved.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "game/state/mgrMovie.h"

using colony::test::ManagerWorld;

namespace {

// Stores a record, calls mgrMovie::loadRecord and checks the stage id both in currSaveInfo and in
// the text that loading wrote back.
struct mgrMovieTest : ManagerWorld {};

TEST_F(mgrMovieTest, LoadRaisesTheStageToOneAndSaves) {
    struct Case {
        const char* stored;
        int32_t stageId;
    } cases[] = {{nullptr, 1}, {R"({"stageId": 0})", 1}, {R"({"stageId": 4, "unlockedStageIdDict": {"4": true}})", 4},
                 {R"({"stageId": true})", 1}};
    for (const auto& c : cases) {
        // The null case has to stay first: each load leaves a saved record behind, so later in the
        // list it would read that one instead of none.
        if (c.stored) FileRecord::setData("mgrMovie", c.stored);
        mgrMovie::loadRecord();
        EXPECT_EQ(mgrMovie::currSaveInfo.stageId, c.stageId) << (c.stored ? c.stored : "none");
        EXPECT_NE(FileRecord::getData("mgrMovie").value_or("").find("\"stageId\":" + std::to_string(c.stageId)),
                  std::string::npos);
    }
}

}  // namespace
