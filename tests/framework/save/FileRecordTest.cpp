// The save record: loading and replacing bad records, the throttled writes on the 0.5 s
// timer, the cloud push gate, and deleting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/config/tez_db.h"
#include "framework/save/FileRecord.h"
#include "sdk/core/MavSdkMiddleware.h"
#include "support/World.h"

using colony::test::World;

namespace {

// Every value is a string, the age and version too, and mgrGame holds JSON escaped inside a
// string. Tests count changes from age 3.
constexpr const char* kValidRecord = R"({"__age__":"3","__files__":"","__version__":"1","mgrGame":"{\"a\":1}"})";

// Fixture that plays one run of the game on a simulated clock. A test puts the file in place,
// loads it with initRecord(), changes the record and lets run() step the frames in which the timer
// writes; fileRecord() then checks the disk, not the memory.
struct Save : World {
    // Counted by run() alone: a write made outside its steps, as by writeMarkedNow(), is not seen
    // here.
    int writes = 0;
    double lastWriteAt = -1;

    void TearDown() override {
        // The fault switch is static, so a test that stops at a failed ASSERT would otherwise
        // leave it on for the next one.
        engine::Files::setFailBeforeRename(false);
        World::TearDown();
    }
    std::string gamePath(const std::string& name) const { return persistentDir + "/game/" + name; }
    std::optional<std::string> fileText(const std::string& name = FileRecord::RECORD_FILE_NAME) const {
        return engine::Files::readText(gamePath(name));
    }
    void putFile(const std::string& text, const std::string& name = FileRecord::RECORD_FILE_NAME) {
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(engine::Files::writeAtomic(gamePath(name), text));
    }
    void initRecord() {
        // Checked with no frame stepped, so init() has to answer before it returns. It answers
        // true for a new record as well, since the tests with missing or damaged files also load
        // through here.
        bool answered = false;
        FileRecord::init([&](bool ok) { answered = ok; });
        ASSERT_TRUE(answered);
    }
    double now() const { return engine::Time::unscaledTime(); }
    // Steps frames for `s` seconds, counting writes (the mark cleared by the timer).
    void run(float s) {
        double end = now() + s;
        while (now() < end) {
            // The mark is sampled before the step because the step may clear it. Set before and
            // clear after counts as one write; a failed write leaves the mark set and is not
            // counted.
            bool marked = FileRecord::bNeedFlush;
            host->step();
            if (marked && !FileRecord::bNeedFlush) {
                ++writes;
                lastWriteAt = now();
            }
        }
    }
    FileRecord::Record fileRecord() {
        FileRecord::Record r;
        auto text = fileText();
        EXPECT_TRUE(text.has_value());
        // Without a file the text is nullopt, the && skips the decoding, and the caller gets an
        // empty record along with the failures.
        EXPECT_TRUE(text && FileRecord::decodeSavedData(*text, r)) << text.value_or("<none>");
        return r;
    }
};

TEST_F(Save, BeforeInitNothingIsReadOrStored) {
    EXPECT_FALSE(FileRecord::getData("mgrGame").has_value());
    FileRecord::setData("mgrGame", "{}");
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "setData before the record is loaded"));
    EXPECT_EQ(FileRecord::getLocalAge(), 0);
    putFile(kValidRecord);
    initRecord();
    // The value and the age of 3 both come from the file: the refused setData above left no trace.
    EXPECT_EQ(FileRecord::getData("mgrGame"), "{\"a\":1}");
    EXPECT_EQ(FileRecord::getLocalAge(), 3);
    EXPECT_TRUE(log->contains("rprecord_game943"));
    EXPECT_TRUE(log->contains("---> 读取存档！"));
    EXPECT_FALSE(FileRecord::isNewRecord);
}

TEST_F(Save, TwoSetsOfTheSameValueAddTwoToTheAgeAndWriteOnce) {
    putFile(kValidRecord);
    initRecord();
    FileRecord::setData("sound", "1");
    FileRecord::setData("sound", "1");
    run(3);
    EXPECT_EQ(writes, 1);
    auto r = fileRecord();
    // Each set adds one even when the value is unchanged: 3 + 1 + 1 = 5. Both sets come before any
    // frame is stepped, so one write covers them.
    EXPECT_EQ(r["__age__"], "5");
    EXPECT_EQ(r["sound"], "1");
    EXPECT_EQ(r["mgrGame"], "{\"a\":1}");
}

TEST_F(Save, FirstChangeIsWrittenAtLeastOneSecondLaterNotAtTheFirstVisit) {
    putFile(kValidRecord);
    initRecord();
    run(0.1f);
    double changedAt = now();
    FileRecord::setData("music", "0");
    // 0.6 s is longer than the 0.5 s between visits, so at least one visit falls in this stretch
    // whatever the timer's phase. It finds a change less than a second old and must leave the file
    // alone.
    run(0.6f);  // past the first 0.5 s visit
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(*fileText(), kValidRecord);
    run(2);
    ASSERT_EQ(writes, 1);
    EXPECT_GE(lastWriteAt - changedAt, 1.0);
    EXPECT_LE(lastWriteAt - changedAt, 2.1) << "every change reaches the file within about two seconds";
    EXPECT_EQ(fileRecord()["music"], "0");
}

TEST_F(Save, ChangeJustAfterAWriteIsWrittenLaterAndNotLost) {
    putFile(kValidRecord);
    initRecord();
    FileRecord::setData("k", "1");
    run(3);
    ASSERT_EQ(writes, 1);
    double firstWrite = lastWriteAt;
    run(0.2f);
    // The first write has cleared the mark. This set must raise it again, or the value 2 would
    // stay in memory only.
    FileRecord::setData("k", "2");
    run(3);
    ASSERT_EQ(writes, 2);
    EXPECT_GE(lastWriteAt - firstWrite, 1.0);
    EXPECT_EQ(fileRecord()["k"], "2");
    EXPECT_FALSE(FileRecord::bNeedFlush);
}

TEST_F(Save, ClockMovedBackAnHourDoesNotStopWrites) {
    putFile(kValidRecord);
    initRecord();
    FileRecord::setData("k", "1");
    run(3);
    ASSERT_EQ(writes, 1);
    // Moves the wall clock alone; run() measures unscaled engine time. A gap measured on the wall
    // clock would now see about -3600 s since the last write and stay closed for an hour.
    engine::WallClock::advanceSeconds(-3600);
    FileRecord::setData("k", "2");
    run(3);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(fileRecord()["k"], "2");
}

TEST_F(Save, UnusableFilesStartANewRecord) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // nullopt: no file
        const char* warning;
        // True where the text cannot be decoded: it is then copied to a file with ".bad" added to
        // the name. A record of another version is replaced without a copy.
        bool keptAside;
    };
    // A missing and an empty file count as the same thing, and an absent version as a changed one.
    // The last case is well-formed JSON, but its age is the number 9 instead of a string, which
    // makes it damaged.
    const Case cases[] = {
        {"missing", std::nullopt, "提示] FileRecord._readRecord 存档未找到！重置存档！", false},
        {"empty", std::string(), "提示] FileRecord._readRecord 存档未找到！重置存档！", false},
        {"version 2", std::string(R"({"__age__":"9","__version__":"2","mgrGame":"x"})"),
         "警告] FileRecord._readRecord 存档版本改变！重置存档！", false},
        {"no version", std::string(R"({"__age__":"9","mgrGame":"x"})"),
         "警告] FileRecord._readRecord 存档版本改变！重置存档！", false},
        {"damaged", std::string(R"({"__age__":"9","__version__":"1","mgrGame":)"),
         "警告] FileRecord._readRecord 存档数据损坏！重置存档！", true},
        {"not strings", std::string(R"({"__age__":9,"__version__":"1"})"),
         "警告] FileRecord._readRecord 存档数据损坏！重置存档！", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileRecord::reset();  // as at a new start
        // Also removes the ".bad" copy of the case before. With that left in place, the next
        // damaged text would be kept under another name and the comparison below would read the
        // old one.
        std::filesystem::remove_all(persistentDir + "/game");
        // Cases share warning texts, so an old line could satisfy the check for the next case.
        log->clear();
        writes = 0;
        if (c.text) putFile(*c.text);
        initRecord();
        EXPECT_TRUE(log->contains(engine::LogLevel::Warning, c.warning)) << log->dump();
        EXPECT_TRUE(FileRecord::isNewRecord);
        EXPECT_EQ(FileRecord::getLocalAge(), 0);
        EXPECT_FALSE(FileRecord::getData("mgrGame").has_value()) << "managers start fresh";
        EXPECT_EQ(FileRecord::getData("__version__"), "1");
        EXPECT_EQ(FileRecord::getData("__files__"), "");
        auto bad = fileText(std::string(FileRecord::RECORD_FILE_NAME) + ".bad");
        if (c.keptAside) {
            EXPECT_TRUE(log->contains(engine::LogLevel::Error, "FileRecord._decodeData "));
            EXPECT_EQ(bad, c.text);
        } else {
            EXPECT_FALSE(bad.has_value());
        }
        // No setData is called: starting a new record marks it by itself. That does not count as a
        // change, so the age on disk is still 0.
        run(2);
        EXPECT_EQ(writes, 1) << "the new record is written";
        auto r = fileRecord();
        EXPECT_EQ(r["__age__"], "0");
        EXPECT_EQ(r["__version__"], "1");
    }
}

TEST_F(Save, WriteInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    putFile(kValidRecord);
    initRecord();
    FileRecord::setData("k", std::string(50000, 'x'));
    engine::Files::setFailBeforeRename(true);
    run(3);
    // The pending text has over 50,000 characters, yet the file must equal the old one byte for
    // byte; a write made in place would fail here.
    EXPECT_EQ(*fileText(), kValidRecord);
    engine::Files::setFailBeforeRename(false);

    // As after a restart: the old record is read back whole.
    FileRecord::reset();  // as at a new start
    initRecord();
    EXPECT_FALSE(FileRecord::isNewRecord);
    EXPECT_EQ(FileRecord::getLocalAge(), 3);
    EXPECT_FALSE(FileRecord::getData("k").has_value());
}

TEST_F(Save, TimerCountsRealTimeWhileTheGameIsPaused) {
    putFile(kValidRecord);
    initRecord();
    // Scale 0 stops scaled time, and a timer counting it would never come round. run() still ends
    // because it reads unscaled time.
    engine::Time::setTimeScale(0);
    FileRecord::setData("k", "1");
    run(3);
    EXPECT_EQ(writes, 1);
}

// Starts with every condition for a cloud push met, so a test can switch off one and know that it
// alone made the difference. The record is loaded first, then the hooks are set.
struct CloudSave : Save {
    std::vector<std::tuple<std::string, std::string, bool>> pushes;
    // The hook reads this through the fixture at each call, so a test can change it while the
    // record is in use.
    bool channelReady = true;

    void SetUp() override {
        Save::SetUp();
        putFile(kValidRecord);
        initRecord();
        FileRecord::cloudChannelReady = [this] { return channelReady; };
        FileRecord::cloudPush = [this](const std::string& d, const std::string& u, bool i) {
            pushes.emplace_back(d, u, i);
        };
        FileRecord::bCloudStorageStartupLoadedOnce = true;
        db::tez_db::isSupportUserCloudStorage = true;
        db::tez_db::b_custom_use_cloud_storage = 1;
    }
};

TEST_F(CloudSave, PushesTheLastWrittenTextAtMostOnceAMinute) {
    FileRecord::setData("k", "1");
    run(3);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(std::get<0>(pushes[0]), *fileText()) << "the cloud gets the text written to the file";
    EXPECT_EQ(std::get<1>(pushes[0]), "none");
    EXPECT_FALSE(std::get<2>(pushes[0]));
    double firstPush = now();

    run(5);
    EXPECT_EQ(pushes.size(), 1u) << "an unchanged text is not pushed again";

    FileRecord::setData("k", "2");
    // At most 3 s passed between the push and firstPush, and 5 + 40 s since then, so under 48 s in
    // all: still within the minute. The next 30 s go past it.
    run(40);
    EXPECT_EQ(pushes.size(), 1u);
    run(30);
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_GE(now() - firstPush, 60.0);
    EXPECT_NE(std::get<0>(pushes[1]).find("\"k\":\"2\""), std::string::npos);
}

TEST_F(CloudSave, NothingIsPushedUnlessEveryConditionHolds) {
    struct Case {
        const char* name;
        std::function<void(CloudSave&)> apply;
    };
    // Each entry breaks a single condition and leaves the others as SetUp made them.
    const Case cases[] = {
        {"no start-up cloud answer", [](CloudSave&) { FileRecord::bCloudStorageStartupLoadedOnce = false; }},
        {"channel capability off", [](CloudSave&) { db::tez_db::isSupportUserCloudStorage = false; }},
        {"custom switch 2", [](CloudSave&) { db::tez_db::b_custom_use_cloud_storage = 2; }},
        {"no channel information", [](CloudSave& s) { s.channelReady = false; }},
        {"no push hook", [](CloudSave&) { FileRecord::cloudPush = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(*this);
        FileRecord::setData("case", c.name);
        // With every condition met, 3 s is enough for the write and the push, as the first cloud
        // test shows. An empty list therefore means the condition held the push back.
        run(3);
        EXPECT_TRUE(pushes.empty());
        // Back to all conditions on (the hook too) for the next case.
        FileRecord::bCloudStorageStartupLoadedOnce = true;
        // No frame is stepped between this restore and the next apply, so nothing can be pushed in
        // the moment when all conditions hold.
        db::tez_db::isSupportUserCloudStorage = true;
        db::tez_db::b_custom_use_cloud_storage = 1;
        channelReady = true;
        FileRecord::cloudPush = [this](const std::string& d, const std::string& u, bool i) {
            pushes.emplace_back(d, u, i);
        };
        // Forgets both remembered texts, so that what was written in this case is not carried into
        // the next.
        FileRecord::_lastCloudWriteRecordStr.reset();
        FileRecord::_lastLocalWriteRecordStr.reset();
    }
}

TEST_F(CloudSave, AClockMovedBackDoesNotHoldPushesBack) {
    FileRecord::setData("k", "1");
    run(3);
    ASSERT_EQ(pushes.size(), 1u);
    engine::WallClock::advanceSeconds(-3600);
    FileRecord::setData("k", "2");
    // Just over the minute in engine time. Measured on the wall clock, which went back 3600 s, the
    // wait would be about an hour longer.
    run(62);
    EXPECT_EQ(pushes.size(), 2u);
}

TEST_F(Save, CloudRecordsAreDecodedAndUsedByAge) {
    putFile(kValidRecord);
    initRecord();
    FileRecord::Record cloud;
    ASSERT_TRUE(FileRecord::decodeSavedData(R"({"__age__":"8","__version__":"1","__files__":"","mgrGame":"c"})", cloud));
    EXPECT_EQ(FileRecord::getRecordAge(&cloud), 8);
    // No record and no age both give -1, which is below the 0 of a new record, so neither can win
    // the comparison by age.
    EXPECT_EQ(FileRecord::getRecordAge(nullptr), -1);
    FileRecord::Record noAge{{"__version__", "1"}};
    EXPECT_EQ(FileRecord::getRecordAge(&noAge), -1);
    FileRecord::Record other;
    EXPECT_FALSE(FileRecord::decodeSavedData(R"({"__age__":"8","__version__":"7"})", other));
    // A refused version leaves the output record empty, with no half-filled values to use by
    // mistake.
    EXPECT_TRUE(other.empty());

    ASSERT_GT(FileRecord::getRecordAge(&cloud), FileRecord::getLocalAge());
    FileRecord::useStorage(cloud);
    EXPECT_TRUE(FileRecord::bNeedFlush);
    EXPECT_EQ(FileRecord::getData("mgrGame"), "c");
    run(3);
    // Taking over the cloud record marks it for writing but keeps its age: 8, not 9.
    EXPECT_EQ(fileRecord()["__age__"], "8");
}

TEST_F(Save, DeleteAllDataMakesTheNextStartBeginANewRecord) {
    putFile(kValidRecord);
    putFile("victim", "../victim");  // refused by the store: nothing is written outside
    ASSERT_TRUE(engine::Files::writeAtomic(persistentDir + "/victim", "keep"));
    initRecord();
    FileRecord::setDataToFile("side1", "one");
    FileRecord::setDataToFile("side2", "two");
    FileRecord::setDataToFile("side1", "again");
    // side1 was written twice but is listed once, in the order of the first writes. This list
    // tells deletAllData which side files belong to the record.
    EXPECT_EQ(FileRecord::getData("__files__"), "side1;side2");
    EXPECT_EQ(fileText("side1"), "again");
    std::string got;
    FileRecord::getDataFromFile("side2", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "two");
    // Adds a name that leads out of the game folder: game/../victim is the file victim beside it.
    // Deletion must skip this entry and still remove the other two.
    FileRecord::setData("__files__", "side1;side2;../victim");
    run(3);
    // The mark has to be clear here, otherwise the later check could not tell whether deleting had
    // set it.
    ASSERT_FALSE(FileRecord::bNeedFlush);

    FileRecord::deletAllData(false);
    EXPECT_FALSE(fileText().has_value());
    EXPECT_FALSE(fileText("side1").has_value());
    EXPECT_FALSE(fileText("side2").has_value());
    EXPECT_EQ(engine::Files::readText(persistentDir + "/victim"), "keep") << "only plain names are deleted";
    EXPECT_FALSE(FileRecord::bNeedFlush) << "deleting does not mark the record";
    EXPECT_EQ(FileRecord::getData("mgrGame"), "{\"a\":1}") << "kept in memory without clear";

    // Memory still holds the old values, and this change writes them to disk again. What keeps
    // them from coming back is the version, which deleting replaced with one other than "1", so
    // the next start refuses the file.
    FileRecord::setData("k", "1");
    run(3);
    auto text = fileText();
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"__version__\":\"1123698745\""), std::string::npos);

    FileRecord::reset();  // as at a new start
    initRecord();
    EXPECT_TRUE(FileRecord::isNewRecord);
    EXPECT_TRUE(log->contains("存档版本改变"));
}

TEST_F(Save, DeleteAllDataWithClearEmptiesTheRecord) {
    putFile(kValidRecord);
    initRecord();
    FileRecord::deletAllData(true);
    EXPECT_FALSE(FileRecord::getData("mgrGame").has_value());
    EXPECT_EQ(FileRecord::getData("__age__"), "0");
    // A cleared record differs from a new one in this value: a new record has version "1", while
    // this one has the same version as after a deletion without clear.
    EXPECT_EQ(FileRecord::getData("__version__"), "1123698745");
    EXPECT_EQ(FileRecord::getData("__files__"), "");
}

TEST_F(Save, EncodedRecordIsOneObjectOfStrings) {
    putFile(kValidRecord);
    initRecord();
    // The literal is split because a hex escape takes every hex digit that follows, and "\xffb"
    // would be read as one escape. Byte FF cannot occur in valid UTF-8.
    FileRecord::setData("bad utf8", std::string("a\xff" "b"));
    FileRecord::setData("quote", "say \"hi\"\n");
    auto j = engine::Json::parse(FileRecord::encodeRecord());
    ASSERT_TRUE(j.is_object());
    // A value that is not a string would make the whole record count as damaged when it is next
    // read.
    for (auto& [k, v] : j.items()) EXPECT_TRUE(v.is_string()) << k;
    EXPECT_EQ(j["quote"], "say \"hi\"\n");
}

TEST_F(Save, GameFilesArePlainNamesUnderTheGameFolder) {
    // Starts as a text no read would give, so an empty result proves that the callback ran.
    std::string got = "unset";
    MavSdkMiddleware::readFile("never", [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "") << "a missing file reads as empty text, before readFile returns";
    // Read as bytes, a missing file is nullopt; read as text, it looks the same as an empty one.
    EXPECT_FALSE(MavSdkMiddleware::readFileByteSync("never").has_value());
    MavSdkMiddleware::writeFile("bytes", MavSdkMiddleware::Bytes{0, 1, 255});
    EXPECT_EQ(MavSdkMiddleware::readFileByteSync("bytes"), (MavSdkMiddleware::Bytes{0, 1, 255}));
    // Two dots are refused anywhere in a name, even in "x..y", which has no separator. For a
    // refused name the path is empty, so callers must check it before use.
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "x..y"}) {
        EXPECT_FALSE(MavSdkMiddleware::isPlainFileName(name)) << name;
        EXPECT_EQ(MavSdkMiddleware::gameFilePath(name), "") << name;
    }
    MavSdkMiddleware::writeFile("../escape", std::string("no"));
    // game/../escape would resolve to this path, so this is where a file that got out would
    // appear.
    EXPECT_FALSE(engine::Files::exists(persistentDir + "/escape"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "not a plain file name"));
    MavSdkMiddleware::deleteFile("bytes");
    EXPECT_FALSE(MavSdkMiddleware::readFileByteSync("bytes").has_value());
}

}  // namespace

namespace {

// Two ways a write fails: the files layer's fault hook, and a game folder that cannot be
// made (a plain file stands in its place, which stops root as well).
TEST_F(Save, WriteMarkedNowWritesTheLastChangeWhateverTheGapAndOnlyAMarkedRecord) {
    putFile(kValidRecord);
    initRecord();
    FileRecord::setData("k", "1");  // no gap started yet
    FileRecord::writeMarkedNow();
    // No frame has been stepped since the set, so the write happened inside the call.
    EXPECT_FALSE(FileRecord::bNeedFlush);
    EXPECT_EQ(fileRecord()["k"], "1");
    run(0.6f);
    FileRecord::setData("k", "2");  // within the gap of that write
    FileRecord::writeMarkedNow();
    EXPECT_FALSE(FileRecord::bNeedFlush);
    EXPECT_EQ(fileRecord()["k"], "2");
    run(3);
    // Both writes were made outside run(), so the counter stays at 0 unless the timer writes once
    // more.
    EXPECT_EQ(writes, 0) << "nothing left to write";

    // Puts the old text under the record while memory holds k = 2, so that any write at all would
    // show as a difference.
    putFile(kValidRecord);
    FileRecord::writeMarkedNow();
    EXPECT_EQ(*fileText(), kValidRecord) << "unmarked: not written";
    FileRecord::writeEnable = false;
    // The change is marked even though writing is off. The failing write below needs that mark: an
    // unmarked record would not be tried and nothing would be logged.
    FileRecord::setData("k", "3");
    FileRecord::writeMarkedNow();
    EXPECT_EQ(*fileText(), kValidRecord) << "writing is off";
    FileRecord::writeEnable = true;

    engine::Files::setWriteFault(true);
    FileRecord::writeMarkedNow();
    engine::Files::setWriteFault(false);
    EXPECT_TRUE(FileRecord::bNeedFlush) << "a failed write leaves it marked";
    EXPECT_EQ(log->count("cannot write the record"), 1);
    EXPECT_EQ(*fileText(), kValidRecord);
}

// One way to make writes fail, with the step that undoes it. Both get the game folder's path, and
// mend must run before the next case starts.
struct WriteFailure {
    const char* name;
    std::function<void(const std::string& gameDir)> fail;
    std::function<void(const std::string& gameDir)> mend;
};
const std::vector<WriteFailure>& writeFailures() {
    static const std::vector<WriteFailure> all = {
        {"fault hook", [](const std::string&) { engine::Files::setWriteFault(true); },
         [](const std::string&) { engine::Files::setWriteFault(false); }},
        {"folder not writable",
         [](const std::string& dir) {
             // Takes the record away with the folder. mend removes only the file in the way, so
             // the next successful write has to create the folder again.
             std::filesystem::remove_all(dir);
             std::ofstream(dir) << "in the way";
         },
         [](const std::string& dir) { std::filesystem::remove(dir); }},
    };
    return all;
}

TEST_F(Save, AFailedWriteKeepsTheMarkAndTheRecordIsWrittenOnceWritingWorksAgain) {
    for (const auto& f : writeFailures()) {
        SCOPED_TRACE(f.name);
        FileRecord::reset();
        std::filesystem::remove_all(persistentDir + "/game");
        initRecord();
        // Gets the first write out of the way while writing still works, so the failures start
        // from a clean mark.
        run(2.5f);  // the new record's first write
        ASSERT_TRUE(fileText().has_value());
        log->clear();
        f.fail(persistentDir + "/game");
        FileRecord::setData("mgrGame", "{\"gold\":7}");
        // Long enough for the timer to come round several times, yet the error may be logged only
        // once.
        run(4);
        EXPECT_TRUE(FileRecord::bNeedFlush) << "still marked";
        EXPECT_EQ(log->count("cannot write the record"), 1) << "once per run of failures";
        f.mend(persistentDir + "/game");
        run(4.5f);  // the retry gap after the failures of the last 4 s
        EXPECT_FALSE(FileRecord::bNeedFlush);
        // The value set during the failures arrives without another setData, because the mark
        // outlived them.
        EXPECT_EQ(fileRecord()["mgrGame"], "{\"gold\":7}");
        EXPECT_TRUE(log->contains("the record record_game943 written again"));
    }
}

TEST_F(Save, ASideFileThatCouldNotBeWrittenIsNotListed) {
    initRecord();
    engine::Files::setWriteFault(true);
    // The fault covers just this call: the file is written and the list updated before it returns.
    FileRecord::setDataToFile("side_a", "A");
    engine::Files::setWriteFault(false);
    EXPECT_EQ(FileRecord::getData("__files__"), "");
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "side_a could not be written, not listed"));
    FileRecord::setDataToFile("side_b", "B");
    // The name stands alone, with no leading semicolon, so the failed file left nothing in the
    // list.
    EXPECT_EQ(FileRecord::getData("__files__"), "side_b");
}

TEST_F(Save, AValueWithByteFFStillLetsTheRecordReachTheDisk) {
    putFile(kValidRecord);
    initRecord();
    FileRecord::setData("bad utf8", std::string("a\xff" "b"));
    FileRecord::setData("mgrGame", "{\"after\":1}");
    run(3);
    EXPECT_FALSE(FileRecord::bNeedFlush);
    auto r = fileRecord();
    EXPECT_EQ(r["mgrGame"], "{\"after\":1}");
    // The bad byte becomes U+FFFD, three bytes in UTF-8, and its neighbours stay. Refusing the
    // text instead would have kept the mgrGame change off the disk too.
    EXPECT_EQ(r["bad utf8"], "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(log->count("invalid UTF-8"), 1);
}

TEST_F(Save, ARecordBeyondTheJsonLimitsIsDamagedAndReplaced) {
    // 5000 opening brackets that are never closed. The text is broken JSON in any case, but the
    // parser has to stop at its depth limit before it reaches the end, and the record then counts
    // as damaged like any other.
    putFile("{\"__version__\":\"1\",\"x\":" + std::string(5000, '[') + "}");
    initRecord();
    EXPECT_TRUE(FileRecord::isNewRecord);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "nesting deeper than the limit"));
    EXPECT_TRUE(log->contains("存档数据损坏"));
}

TEST_F(Save, EveryDamagedRecordIsKeptAsideWithoutReplacingAnEarlierCopy) {
    const std::string first = R"({"__version__":"1","mgrGame":)";
    // Cut inside a string, while the first is cut before its value; the texts differ, so the
    // checks can tell which copy is which.
    const std::string second = R"({"__version__":"1","mgrGame":"cut)";
    const std::string bad = std::string(FileRecord::RECORD_FILE_NAME) + ".bad";
    putFile(first);
    initRecord();
    FileRecord::reset();  // as at a new start
    putFile(second);
    initRecord();
    EXPECT_EQ(fileText(bad), first);
    // The first free name is used: ".bad" is taken by the earlier copy, so this one gets ".bad.2"
    // and both survive.
    EXPECT_EQ(fileText(bad + ".2"), second);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "kept as " + bad + ".2"));
}

}  // namespace

