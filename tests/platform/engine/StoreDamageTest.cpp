// The preferences store under damaged files, failing writes and bursts of changes; the
// atomic writer's leftovers; the JSON limits for outside text.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/OutsideText.h"
#include "support/World.h"

namespace colony::test {
namespace {

namespace fs = std::filesystem;

// Replaces the whole file behind the store's back; binary mode keeps the bytes as given, which the
// byte-for-byte comparisons rely on.
void writeRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class Store : public World {
protected:
    std::string prefs() const { return engine::Files::join(persistentDir, "prefs.json"); }
    // The first copy has no number: bad(1) ends in ".bad", bad(2) in ".bad.2".
    std::string bad(int n) const { return prefs() + ".bad" + (n == 1 ? "" : "." + std::to_string(n)); }
    // A store file as the game leaves it: the record, the device id and the statistics.
    std::string intactFile() {
        engine::Preferences::setString("record_game943", R"({"__age__":"3","__version__":"1","mgrGame":"{\"a\":1}"})");
        engine::Preferences::setString("device", "d-1");
        engine::Preferences::setString("key_game_statistics", R"([{"p":"x"}])");
        // Dropping the loaded store here means the next access has to start from the file.
        engine::Preferences::reset();
        return engine::Files::readText(prefs()).value_or("");
    }
    // A start on the file: the store is loaded again.
    void restart() { engine::Preferences::reset(); }
};

// A fixed seed gives the same bytes on every run, so a failing case can be repeated.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

TEST_F(Store, ADamagedFileIsKeptAsideByteForByteAndEveryLaterDamageAddsACopy) {
    const std::string intact = intactFile();
    ASSERT_FALSE(intact.empty());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases cover broken text as well as valid JSON whose root is not an object; both count as
    // damage.
    const std::vector<Case> cases = {
        {"cut after one byte", intact.substr(0, 1)},
        {"cut in the middle", intact.substr(0, intact.size() / 2)},
        {"cut before the last byte", intact.substr(0, intact.size() - 1)},
        {"empty", ""},
        {"random bytes", randomBytes(300, 7)},
        {"an array", "[1,2,3]"},
        {"a string", "\"prefs\""},
        {"a number", "42"},
        {"nested too deep", std::string(100000, '[')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies left by the previous case would shift the numbering, so each case starts with
        // none.
        for (int n = 1; n <= 2; ++n) fs::remove(bad(n));
        engine::LogCapture log;
        writeRaw(prefs(), c.bytes);
        restart();
        EXPECT_FALSE(engine::Preferences::hasKey("device")) << "the store starts empty";
        // A missing copy reads as no value, which differs even from an empty string, so the
        // "empty" case also proves that the copy exists.
        EXPECT_EQ(engine::Files::readText(bad(1)), c.bytes) << "the old bytes exactly";
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "kept as " + bad(1)));
        // The game goes on and writes; the file is damaged again before the next start.
        engine::Preferences::setString("device", "d-2");
        EXPECT_EQ(engine::Preferences::getString("device"), "d-2");
        // The suffix makes this damage differ from the first; identical bytes would not get a
        // second copy.
        const std::string second = c.bytes + "#second";
        writeRaw(prefs(), second);
        restart();
        EXPECT_FALSE(engine::Preferences::hasKey("device"));
        EXPECT_EQ(engine::Files::readText(bad(1)), c.bytes) << "the first copy is never replaced";
        EXPECT_EQ(engine::Files::readText(bad(2)), second);
    }
}

// First a value is changed across restarts and the other two must survive with no copy made; then
// one damaged file is loaded twice.
TEST_F(Store, AnIntactFileLosesNothingAndTheSameDamageTwiceKeepsOneCopy) {
    const std::string intact = intactFile();
    restart();
    engine::Preferences::setString("device", "d-2");
    restart();
    EXPECT_EQ(engine::Preferences::getString("device"), "d-2");
    EXPECT_EQ(engine::Preferences::getString("key_game_statistics"), R"([{"p":"x"}])");
    EXPECT_NE(engine::Preferences::getString("record_game943").find("mgrGame"), std::string::npos);
    EXPECT_FALSE(engine::Files::exists(bad(1)));

    writeRaw(prefs(), "{\"cut");
    // The lookup after each restart makes sure the file has been read. Nothing is set in between,
    // so the second load meets the same damaged bytes.
    restart();
    (void)engine::Preferences::hasKey("x");
    restart();
    (void)engine::Preferences::hasKey("x");
    EXPECT_TRUE(engine::Files::exists(bad(1)));
    EXPECT_FALSE(engine::Files::exists(bad(2))) << "the same untouched bytes are not copied again";
}

// The byte 0xFF can't occur in UTF-8. It comes back as the replacement character U+FFFD, bytes EF
// BF BD, while the text around it and the keys set later survive. The problem is logged once
// although two more values are set after it.
TEST_F(Store, AValueWithInvalidUtf8NeverBlocksLaterWrites) {
    engine::LogCapture log;
    engine::Preferences::setString("key_game_statistics", std::string("bad \xff byte"));
    engine::Preferences::setString("record_game943", "{\"__age__\":\"1\"}");
    engine::Preferences::setString("device", "d-3");
    restart();
    EXPECT_EQ(engine::Preferences::getString("record_game943"), "{\"__age__\":\"1\"}");
    EXPECT_EQ(engine::Preferences::getString("device"), "d-3");
    EXPECT_EQ(engine::Preferences::getString("key_game_statistics"), "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(log.count("invalid UTF-8"), 1) << log.dump();
}

TEST_F(Store, ABurstOfChangesInOneFrameIsOneWriteAtTheEndOfTheFrame) {
    engine::Preferences::setString("before", "1");
    // A change made outside a frame is expected on disk right away, so this is the state before
    // the burst.
    const std::string atStart = engine::Files::readText(prefs()).value_or("");
    std::string seenInFrame;
    // The hook runs inside the frame, so its read after the 200 changes shows whether any of them
    // reached the disk early.
    int id = host->addHook(engine::Phase::Input, [&] {
        for (int i = 0; i < 200; ++i) engine::Preferences::setString("k" + std::to_string(i), std::to_string(i));
        seenInFrame = engine::Files::readText(prefs()).value_or("");
    });
    frames(1);
    // The hook captures locals of this test and must not run again.
    host->removeHook(id);
    EXPECT_EQ(seenInFrame, atStart) << "nothing was written while the frame ran";
    // Loading from disk again proves that the last change of the burst was written, not just held
    // in memory.
    restart();
    EXPECT_EQ(engine::Preferences::getString("k199"), "199");
    EXPECT_EQ(engine::Preferences::getString("before"), "1");
}

// The change and the explicit flush are the two failed attempts. The value stays pending in
// memory, and the five frames that follow must add no further log line.
TEST_F(Store, AFailedWriteKeepsTheChangesAndWritesThemOnceTheDiskIsBack) {
    engine::LogCapture log;
    engine::Files::setWriteFault(true);
    engine::Preferences::setString("record_game943", "v1");
    EXPECT_TRUE(engine::Preferences::writeFailing());
    EXPECT_FALSE(engine::Preferences::flush());
    frames(5);
    EXPECT_EQ(log.count("preferences: cannot write"), 1) << "once per run of failures";
    engine::Files::setWriteFault(false);
    // Stepping frames is enough to trigger the retry; no new change or flush is needed.
    seconds(2.1f);  // the retry gap after two failures
    EXPECT_FALSE(engine::Preferences::writeFailing());
    restart();
    EXPECT_EQ(engine::Preferences::getString("record_game943"), "v1");
}

TEST_F(Store, LeftoversOfInterruptedWritesGoWhenTheFolderIsOpened) {
    // A process that is gone, and one that still runs (this one).
    pid_t child = ::fork();
    // The child leaves at once through _exit, which skips the exit handlers and buffered output it
    // inherited from the test process. Once waitpid has reaped it, its process id belongs to no
    // running process.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The name carries the writer's process id, and that decides the leftover's fate: the dead
    // child's file goes, while this process's file could still be in use and stays.
    const std::string dead = prefs() + ".tmp~" + std::to_string(child) + "-3";
    const std::string live = prefs() + ".tmp~" + std::to_string(::getpid()) + "-9";
    writeRaw(dead, "{\"half");
    writeRaw(live, "{\"in progress");
    // This name contains ".tmp~" too but doesn't begin with the store's file name, so the cleanup
    // must leave it alone.
    writeRaw(engine::Files::join(persistentDir, "notes.tmp~x"), "not ours");
    restart();
    (void)engine::Preferences::hasKey("x");
    EXPECT_FALSE(engine::Files::exists(dead));
    EXPECT_TRUE(engine::Files::exists(live));
    EXPECT_TRUE(engine::Files::exists(engine::Files::join(persistentDir, "notes.tmp~x")));
}

TEST_F(World, RunStepsNoFramesForACountThatIsNotAFinitePositiveNumber) {
    engine::LogCapture log;
    // NaN fails every ordinary comparison, so it needs its own place beside the infinities, the
    // negative number and zero.
    for (float s : {std::nanf(""), INFINITY, -INFINITY, -3.0f, 0.0f}) {
        host->run(s);
        EXPECT_EQ(engine::Time::frameCount(), 0) << s;
    }
    host->run(0.5f);
    // Half a second at 60 frames a second is 30 frames; the refused calls before it added none.
    EXPECT_EQ(engine::Time::frameCount(), 30);
}

TEST(JsonLimits, NestingAndSizeAreCheckedBeforeParsing) {
    // The limits are shared state, so the test sets the defaults first and restores them at the
    // end for whatever runs next.
    engine::JsonLimits::reset();
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // A depth of exactly 256 is still accepted; 257 is the first refused.
    EXPECT_FALSE(engine::jsonLimitBreach(nested(256)));
    EXPECT_TRUE(engine::jsonLimitBreach(nested(257)));
    EXPECT_FALSE(engine::jsonLimitBreach("[\"" + std::string(1000, '[') + "\"]")) << "brackets in a string";
    // The escaped quote doesn't end the string, so the braces after it are still text and add no
    // depth.
    EXPECT_FALSE(engine::jsonLimitBreach("[\"\\\"" + std::string(1000, '{') + "\"]")) << "after an escaped quote";
    EXPECT_TRUE(engine::jsonLimitBreach(std::string(100000, '{')));

    engine::JsonLimits::current().maxDepth = 2;
    engine::JsonLimits::current().maxBytes = 10;
    // Each line breaks one limit only: this text is three levels deep but 6 bytes long, the next
    // has no nesting but is 13 bytes long.
    EXPECT_TRUE(engine::jsonLimitBreach("[[[]]]"));
    EXPECT_TRUE(engine::jsonLimitBreach("\"01234567890\""));
    // Breaking a limit throws here, whereas the discarding variant below logs a warning under the
    // given label and returns a discarded value.
    EXPECT_THROW(engine::parseLimitedJson<engine::Json>("[[[1]]]"), engine::JsonRefused);
    EXPECT_EQ(engine::parseLimitedJson<engine::Json>("[[1]]"), engine::Json::parse("[[1]]"));
    {
        engine::LogCapture log;
        EXPECT_TRUE(engine::parseLimitedJsonOrDiscarded<engine::Json>("[[[1]]]", "test text").is_discarded());
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "test text: JSON refused, nesting deeper than the limit of 2"));
    }
    // This text is within both limits but malformed, so a plain syntax error also ends as a
    // discarded value instead of an exception.
    EXPECT_TRUE(engine::parseLimitedJsonOrDiscarded<engine::Json>("[1", "test text").is_discarded());
    engine::JsonLimits::reset();
}

TEST(CutForLog, CutsOnACharacterBoundaryAndSaysHowLongTheTextWas) {
    // The Chinese character takes three bytes in UTF-8, numbers 2048 to 2050. The cut must drop it
    // whole rather than keep part of it, leaving 2047 letters. The length reported is that of the
    // full text, 2047 + 3 + 100 = 2150 bytes.
    std::string text = std::string(2047, 'a') + "蚁" + std::string(100, 'b');
    std::string cut = engine::cutForLog(text);
    EXPECT_EQ(cut, std::string(2047, 'a') + "...(" + std::to_string(text.size()) + " bytes)");
    // Short text comes back unchanged, with no length added.
    EXPECT_EQ(engine::cutForLog("short"), "short");
}

}  // namespace
}  // namespace colony::test
