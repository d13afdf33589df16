/*
 * Plays the channel's side of the cloud save exchange through the scripted back end and checks
 * which save record the game ends up with. start() loads the local record, lets the channel offer
 * cloud storage and begins the start-up wait; cloudReply() then hands in the cloud copy this wait
 * is for. The outcome is read from the record's "marker" value, the ready flag, the files in
 * memory and the upload commands sent. Limits and switches are set before start(), refused files
 * before the reply that leads to the write.
 */
#include "ChannelWorld.h"

#include "framework/config/tez_db.h"
#include "framework/save/FileRecord.h"
#include "game/channel/ChannelSettings.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mgrDebug.h"

namespace colony::test {
namespace {

using engine::Json;
using engine::LogLevel;

// extra is merged last, so one of its keys would replace a standard one of the same name. The age
// is text, which lets a case hold an age that is no number, such as "abc".
std::string recordText(const std::string& age, const std::string& marker, Json extra = Json::object()) {
    Json j{{"__age__", age}, {"__version__", "1"}, {"__files__", ""}, {"marker", marker}};
    j.update(extra);
    return j.dump();
}

class CloudSaveWorld : public ChannelWorld {
protected:
    // The save file (none when nullopt), the record, the channel manager and a channel
    // information that offers cloud storage.
    void start(const std::optional<std::string>& localFile, bool channelHasCloud = true) {
        // The file has to be there before initRecord() reads it. Without one the local age counts
        // as 0, which the no_local_file case sees as "l=0".
        if (localFile) backend->files[FileRecord::RECORD_FILE_NAME] = *localFile;
        initRecord();
        addMgrSdk();
        mgrSdk::setVersion();
        // The channel's answer is in before the wait starts. With false the cloud part is skipped
        // and ready turns true inside start(); with true, and the remote switch on, ready stays
        // false until a cloud reply or the time-out.
        backend->reply("/c/channelInfoResult", Json{{"isSupportUserCloudStorage", channelHasCloud}});
        mgrSdk::waitForStartup([this] { ready = true; });
        frames(2);
    }
    void cloudReply(int code, const Json& data) {
        // Code 1 hands over data; code 0 is a refusal, whose data is not used even when it holds a
        // newer record.
        backend->reply("/c/getUserCloudStorageResult", Json{{"code", code}, {"userData", "none"}, {"data", data}});
        frames(2);
    }
    size_t pushes() const { return backend->sent("/c/setUserCloudStorage").size(); }
    bool ready = false;
};

struct AgeCase {
    const char* name;
    std::optional<std::string> local;
    int code;
    // Holds the record as one JSON string, not as an object, so a case can also pass an empty or
    // broken text.
    Json cloud;
    const char* expectMarker;
    const char* expectInfo;
};

class CloudAgeTest : public CloudSaveWorld, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(CloudAgeTest, StartUpLoadKeepsTheOlderCopyOut) {
    const AgeCase& c = GetParam();
    start(c.local);
    ASSERT_EQ(backend->sent("/c/getUserCloudStorage").size(), 1u);
    EXPECT_EQ(backend->sent("/c/getUserCloudStorage")[0]["data"], (Json{{"userData", "none"}}));
    // The request is out but unanswered, so start-up must still be waiting; otherwise the game
    // could begin on a record that is about to be replaced.
    EXPECT_FALSE(ready);
    cloudReply(c.code, c.cloud);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(FileRecord::bCloudStorageStartupLoadedOnce);
    EXPECT_EQ(FileRecord::getData("marker").value_or("<none>"), c.expectMarker);
    if (c.expectInfo) {
        EXPECT_EQ(mgrDebug::cloundInfoStr, c.expectInfo);
    }
    bool replaced = std::string(c.expectMarker) == "cloud";
    // A backup is expected just when the cloud copy won and there was a local file to lose. For
    // no_local_file, replaced is true but c.local is empty, so the backup must be absent.
    EXPECT_EQ(backend->files.count(mgrSdk::CLOUD_REPLACED_BACKUP) == 1, replaced && c.local.has_value());
    if (replaced && c.local) {
        EXPECT_NE(backend->files[mgrSdk::CLOUD_REPLACED_BACKUP].find("\"local\""), std::string::npos);
    }
}

// The cloud copy has to be strictly newer: 121 beats 120, but 121 against 121 keeps the local
// record. "c=-1" marks a copy without a usable age: an empty or broken text, the age "abc", or
// version "2" even with age 900. In the two cases with a broken inner text the age is read
// ("c=300") and the copy is still turned down. records_parse shows that a plain value such as "x"
// in bAgree does not block it.
INSTANTIATE_TEST_SUITE_P(
    Ages, CloudAgeTest,
    ::testing::Values(
        AgeCase{"newer_cloud", recordText("120", "local"), 1, recordText("121", "cloud"), "cloud", "l=120c=121"},
        AgeCase{"equal", recordText("121", "local"), 1, recordText("121", "cloud"), "local", "l=121c=121"},
        AgeCase{"older_cloud", recordText("121", "local"), 1, recordText("120", "cloud"), "local", "l=121c=120"},
        AgeCase{"no_local_file", std::nullopt, 1, recordText("5", "cloud"), "cloud", "l=0c=5"},
        AgeCase{"empty_cloud", recordText("120", "local"), 1, "", "local", "l=120c=-1"},
        AgeCase{"refused", recordText("120", "local"), 0, recordText("121", "cloud"), "local", nullptr},
        AgeCase{"unreadable_age", recordText("120", "local"), 1, recordText("abc", "cloud"), "local", "l=120c=-1"},
        AgeCase{"not_a_record", recordText("120", "local"), 1, "{broken", "local", "l=120c=-1"},
        AgeCase{"other_version", recordText("120", "local"), 1,
                Json{{"__age__", "900"}, {"__version__", "2"}}.dump(), "local", "l=120c=-1"},
        AgeCase{"manager_record_broken", recordText("120", "local"), 1,
                recordText("300", "cloud", Json{{"mgrGame", "{not json"}}), "local", "l=120c=300"},
        AgeCase{"adv_counts_broken", recordText("120", "local"), 1,
                recordText("300", "cloud", Json{{"KEY_ADV_DATA", "[1,"}}), "local", "l=120c=300"},
        AgeCase{"records_parse", recordText("120", "local"), 1,
                recordText("300", "cloud", Json{{"mgrGame", "{\"a\":1}"}, {"items_data", "{}"}, {"bAgree", "x"}}),
                "cloud", "l=120c=300"}),
    [](const auto& info) { return std::string(info.param.name); });

class CloudSaveTest : public CloudSaveWorld {};

TEST_F(CloudSaveTest, ChannelWithoutCloudStorageNeverAsks) {
    start(recordText("3", "local"), false);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(backend->sent("/c/getUserCloudStorage").empty());
    EXPECT_EQ(mgrSdk::cloudLoadWait(), mgrSdk::WaitState::Skipped);
    FileRecord::setData("k", "1");
    // In the upload test below a change goes out within 2 s, so 3 s without a push means that none
    // is coming.
    seconds(3);
    EXPECT_EQ(pushes(), 0u);
}

TEST_F(CloudSaveTest, RemoteSwitchOffMeansNoCloud) {
    // The channel does offer cloud storage here, so this switch alone has to stop the request.
    db::tez_db::b_custom_use_cloud_storage = 0;
    start(recordText("3", "local"));
    EXPECT_TRUE(ready);
    EXPECT_TRUE(backend->sent("/c/getUserCloudStorage").empty());
}

TEST_F(CloudSaveTest, UploadsOnlyChangedTextsAtMostOncePerMinuteUnlessImmediate) {
    start(recordText("3", "local"));
    // An empty cloud answer ends the start-up load and keeps the local record. Uploads need that
    // load to be over: after a time-out none are sent.
    cloudReply(1, "");
    FileRecord::setData("k", "1");
    seconds(2);
    ASSERT_EQ(pushes(), 1u);
    auto first = backend->sent("/c/setUserCloudStorage")[0]["data"];
    EXPECT_EQ(first["immediately"], "0");
    EXPECT_EQ(first["data"], backend->files[FileRecord::RECORD_FILE_NAME]) << "the text last written to disk";

    FileRecord::setData("k", "2");
    // The first push came within the first 2 s, so at most 32 s have passed since then. The next
    // 31 s bring that to at least 61 s, past the gap.
    seconds(30);
    EXPECT_EQ(pushes(), 1u) << "within the gap";
    seconds(31);
    EXPECT_EQ(pushes(), 2u) << "more than 59 s after the first";

    FileRecord::setData("k", "3");
    seconds(2);
    EXPECT_EQ(pushes(), 2u) << "within the gap again";
    FileRecord::trySaveCloudStorage(true);
    ASSERT_EQ(pushes(), 3u);
    EXPECT_EQ(backend->sent("/c/setUserCloudStorage")[2]["data"]["immediately"], "1");
    // 70 s is longer than the gap, so only the unchanged text can hold back a fourth push.
    seconds(70);
    EXPECT_EQ(pushes(), 3u) << "nothing changed";
}

TEST_F(CloudSaveTest, UploadRepliesCountInTheDebugCounters) {
    start(recordText("3", "local"));
    backend->reply("/c/setUserCloudStorageResult", Json{{"code", 1}});
    backend->reply("/c/setUserCloudStorageResult", Json{{"code", 0}, {"msg", "full"}});
    // A reply without a code counts as a failure, which makes two with the "full" one.
    backend->reply("/c/setUserCloudStorageResult", Json::object());
    EXPECT_EQ(mgrDebug::saveCloudStorageSuccessCount, 1);
    EXPECT_EQ(mgrDebug::saveCloudStorageFaildCount, 2);
}

TEST_F(CloudSaveTest, ReplyAfterTheStartUpLoadIsIgnored) {
    start(recordText("10", "local"));
    cloudReply(1, recordText("5", "cloud"));
    // Age 500 would beat the local 10 if it were compared, so the unchanged marker shows that the
    // first reply closed the load.
    cloudReply(1, recordText("500", "cloud"));
    EXPECT_EQ(FileRecord::getData("marker"), "local");
    EXPECT_TRUE(log->contains(LogLevel::Info, "cloud save reply outside the start-up load, ignored"));
}

TEST_F(CloudSaveTest, SilentCloudTimesOutWithTheLocalRecordAndNoPushes) {
    ChannelSettings::cloudLoadTimeout = 2.0f;
    start(recordText("10", "local"));
    seconds(1.0f);
    EXPECT_FALSE(ready);
    seconds(1.2f);
    EXPECT_TRUE(ready);
    EXPECT_EQ(mgrSdk::cloudLoadWait(), mgrSdk::WaitState::TimedOut);
    EXPECT_TRUE(log->contains(LogLevel::Error, "no cloud save within 2 s"));
    EXPECT_FALSE(FileRecord::bCloudStorageStartupLoadedOnce);

    cloudReply(1, recordText("500", "cloud"));
    EXPECT_EQ(FileRecord::getData("marker"), "local") << "a late reply is ignored";
    FileRecord::setData("k", "1");
    seconds(3);
    // The load never completed, so the cloud's copy was not compared with the local one; a push
    // now could overwrite a newer save.
    EXPECT_EQ(pushes(), 0u);
}

TEST_F(CloudSaveTest, ANewerCloudCopyWaitsUntilTheLocalRecordsCopyIsWritten) {
    start(recordText("120", "local"));
    backend->refusedFiles.insert(mgrSdk::CLOUD_REPLACED_BACKUP);
    // Cleared so that the count below covers just the failed writes of this run.
    log->clear();
    cloudReply(1, recordText("121", "cloud"));
    seconds(10);  // tries at the growing gaps
    EXPECT_FALSE(ready);
    EXPECT_FALSE(FileRecord::bCloudStorageStartupLoadedOnce);
    EXPECT_EQ(FileRecord::getData("marker"), "local") << "not replaced while its copy is not kept";
    EXPECT_EQ(log->count("mgrSdk: cannot write the copy of the local record"), 1) << "one line for the run";
    cloudReply(1, recordText("500", "cloud"));  // a second answer changes nothing
    EXPECT_EQ(FileRecord::getData("marker"), "local");

    // The storage takes the copy again: the cloud copy replaces the record.
    backend->refusedFiles.clear();
    // Long enough to reach the next try, whose gap has grown during the 10 s of failures.
    seconds(16);
    EXPECT_TRUE(ready);
    EXPECT_EQ(mgrSdk::cloudLoadWait(), mgrSdk::WaitState::Done);
    EXPECT_TRUE(FileRecord::bCloudStorageStartupLoadedOnce);
    EXPECT_EQ(FileRecord::getData("marker"), "cloud");
    ASSERT_TRUE(backend->files.count(mgrSdk::CLOUD_REPLACED_BACKUP));
    EXPECT_NE(backend->files[mgrSdk::CLOUD_REPLACED_BACKUP].find("\"local\""), std::string::npos);
    EXPECT_TRUE(log->contains(LogLevel::Info, "written again"));
}

TEST_F(CloudSaveTest, ACopyThatIsNeverWrittenKeepsTheLocalRecordAtTheTimeOut) {
    ChannelSettings::cloudLoadTimeout = 5.0f;
    start(recordText("120", "local"));
    backend->refusedFiles.insert(mgrSdk::CLOUD_REPLACED_BACKUP);
    cloudReply(1, recordText("121", "cloud"));
    seconds(6);
    EXPECT_TRUE(ready);
    EXPECT_EQ(mgrSdk::cloudLoadWait(), mgrSdk::WaitState::TimedOut);
    EXPECT_FALSE(FileRecord::bCloudStorageStartupLoadedOnce);
    // Writing works again from here, so the missing backup after 40 s shows that the tries
    // stopped, not that they kept failing.
    backend->refusedFiles.clear();
    seconds(40);
    EXPECT_EQ(FileRecord::getData("marker"), "local");
    EXPECT_EQ(backend->files.count(mgrSdk::CLOUD_REPLACED_BACKUP), 0u) << "no tries after the time-out";
}

}  // namespace
}  // namespace colony::test
