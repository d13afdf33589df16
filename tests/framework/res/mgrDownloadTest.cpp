/*
 * Runs a queue of asset loads against one packed bundle of six small text files. SetUp packs the
 * files, starts the manager and adds the mgrDownload component; the queue state itself is static.
 * Each answer appends to order, times and texts together, so one index in the three vectors
 * describes one answer. Requests may come before or after startDownload, and until() lets time
 * pass until the expected number of answers is in.
 */
#include <gtest/gtest.h>

#include "framework/res/BundleFaults.h"
#include "framework/res/ResFixture.h"
#include "framework/res/mgrDownload.h"

using colony::test::ResWorld;

namespace {

std::string key(int i) { return "Assets/Game/res/stage/item" + std::to_string(i) + ".txt"; }

class Downloads : public ResWorld {
protected:
    void SetUp() override {
        ResWorld::SetUp();
        for (int i = 0; i < 6; ++i) packer.addFile(key(i), "item" + std::to_string(i));
        pack();
        startManager();
        host->createObject("Managers")->addComponent<mgrDownload>();
    }
    // Requests key(i) with a priority; records the answer and its time.
    void request(int i, int priority) {
        mgrDownload::loadRes<engine::TextAsset>(
            key(i),
            [this, i](std::shared_ptr<engine::TextAsset> t) {
                order.push_back(i);
                times.push_back(engine::Time::unscaledTime());
                texts.push_back(t ? t->text() : "null");
            },
            priority);
    }
    std::vector<int> order;
    std::vector<double> times;
    std::vector<std::string> texts;
};

}  // namespace

TEST_F(Downloads, HigherPriorityFirstThenRequestOrderAndNothingBeforeStart) {
    request(1, DownloadPriority::pri10);
    request(2, DownloadPriority::pri0);
    request(3, DownloadPriority::pri10);
    seconds(1.0f);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(BundleWebRequest::requestCount(fileOf("assets_game_res_stage")), 0);
    mgrDownload::startDownload();
    ASSERT_TRUE(until([&] { return order.size() == 3; }));
    // Items 1 and 3 share pri10, so request order decides between them; item 2 was asked for
    // second but has pri0 and comes last.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(texts, (std::vector<std::string>{"item1", "item3", "item2"}));
    EXPECT_TRUE(mgrDownload::downloadQueneDict.empty());
    EXPECT_TRUE(mgrDownload::currLoadingQueneItemCacheKey.empty());
}

TEST_F(Downloads, AtMostOneLoadPerTenthOfASecond) {
    mgrDownload::startDownload();
    for (int i = 0; i < 6; ++i) request(i, DownloadPriority::pri0);
    ASSERT_TRUE(until([&] { return order.size() == 6; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The 1e-6 absorbs rounding in doubles: 0.3 - 0.2 comes out just under 0.1.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.1 - 1e-6) << i;
}

TEST_F(Downloads, OneKeySharesOneItemAndKeepsItsFirstPriority) {
    mgrDownload::startDownload();
    request(4, DownloadPriority::pri0);
    request(5, DownloadPriority::pri5);
    request(4, DownloadPriority::pri20);  // joins the existing item, priority 0 stays
    EXPECT_EQ(mgrDownload::downloadQueneDict.size(), 2u);
    ASSERT_TRUE(until([&] { return order.size() == 3; }));
    // Item 5 wins with 5 against 0. Had the later pri20 raised item 4, the order would be 4, 4, 5.
    EXPECT_EQ(order, (std::vector<int>{5, 4, 4}));
}

TEST_F(Downloads, CachedAssetsAndEmptyKeysAnswerInsideTheCall) {
    mgrDownload::startDownload();
    request(0, 0);
    ASSERT_TRUE(until([&] { return order.size() == 1; }));
    mgrDownload::stopDownload();
    request(0, 0);
    // No frame is stepped after the request, so the second answer must have come inside the call.
    EXPECT_EQ(order.size(), 2u);  // stopped or not
    bool empty = false;
    mgrDownload::loadRes<engine::TextAsset>("", [&](std::shared_ptr<engine::TextAsset> t) { empty = t == nullptr; });
    EXPECT_TRUE(empty);
}

TEST_F(Downloads, AFailedLoadDeliversNullAndTheQueueMovesOn) {
    BundleFaults::missingAssets["assets_game_res_stage"] = {"item1"};
    mgrDownload::startDownload();
    request(1, 0);
    request(2, 0);
    ASSERT_TRUE(until([&] { return order.size() == 2; }));
    // request() records a null asset as the text "null", so the failure keeps its place in the
    // order.
    EXPECT_EQ(texts, (std::vector<std::string>{"null", "item2"}));
}
