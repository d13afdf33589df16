/*
 * Prepares a content folder, loads the boot scene, steps the host's frames and reports what the
 * start-up announced and whether the save reached the disk. useFolders comes first, because pack,
 * useRecord and useChannel work with the folders it sets; then follow boot, play, leave and
 * lastWrite. The listeners set up by boot write through record into one static list, which events,
 * handoverFrame and progressValues read. Failing steps answer false and put the reason in *error
 * if the caller gave one.
 */
#include "game/startup/GameBoot.h"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/res/ContentPacker.h"
#include "framework/save/FileRecord.h"
#include "game/startup/GameTimeline.h"
#include "game/startup/ScriptPlayer.h"
#include "platform/engine/Host.h"
#include "platform/engine/OutsideText.h"
#include "framework/scene/SceneSplash.h"
#include "platform/engine/Application.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Files.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace {

const bool kReset = engine::StaticReset::add("GameBoot", [] { GameBoot::reset(); });

// A function-local static is built on first use, so it does not depend on the order in which
// static objects of different sources are initialised.
std::vector<GameBoot::Event>& eventList() {
    static std::vector<GameBoot::Event> e;
    return e;
}

void record(std::string kind, std::string text, double value = 0) {
    GameBoot::Event e{std::move(kind), std::move(text), value, engine::Time::frameCount(),
                      engine::Time::unscaledTime()};
    // Stored before the callback runs, so that onEvent already finds the event in events(). The
    // callback gets the local copy, which stays valid even if the list grows meanwhile.
    eventList().push_back(e);
    if (GameBoot::onEvent) GameBoot::onEvent(e);
}

// Why the content's channel configuration cannot be used, or nothing.
std::optional<std::string> channelConfigProblem(const std::string& root) {
    const std::string path = engine::Files::join(root, GameBoot::CHANNEL_CONFIG);
    auto text = engine::Files::readText(path);
    if (!text) return "the channel configuration '" + path + "' is missing";
    // Checked on the raw text, so that text over the limits does not reach the parser.
    if (auto breach = engine::jsonLimitBreach(*text)) return "the channel configuration '" + path + "' is refused: " + *breach;
    try {
        if (!nlohmann::json::parse(*text).is_object())
            return "the channel configuration '" + path + "' is not a JSON object";
    } catch (const std::exception& e) {
        return "the channel configuration '" + path + "' does not parse: " + engine::cutForLog(e.what(), 300);
    }
    return std::nullopt;
}

}  // namespace

bool GameBoot::prepare(const std::string& contentDir, const std::string& workDir, std::string* error) {
    // pack needs the folders set by useFolders and is skipped when that fails.
    return useFolders(contentDir, workDir, error) && pack(error);
}

bool GameBoot::useFolders(const std::string& contentDir, const std::string& workDir, std::string* error) {
    (void)kReset;
    // With an error code the test does not throw; a folder that cannot be examined is reported
    // like a missing one.
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(contentDir) / "Assets", ec)) {
        if (error) *error = "content folder '" + contentDir + "' has no Assets folder";
        return false;
    }
    // Made absolute, so that a later change of the working directory does not move the folders.
    const std::string root = std::filesystem::absolute(contentDir).lexically_normal().string();
    // The SDK would run on with an empty configuration and never start the game.
    if (auto why = channelConfigProblem(root)) {
        if (error) *error = *why;
        return false;
    }
    const std::string work = std::filesystem::absolute(workDir).lexically_normal().string();
    const std::string streaming = engine::Files::join(work, "StreamingAssets");
    const std::string persistent = engine::Files::join(work, "persistent");
    if (!engine::Files::makeDirs(streaming) || !engine::Files::makeDirs(persistent)) {
        if (error) *error = "cannot create the work folder '" + work + "'";
        return false;
    }
    // Set after every check has passed, so a failed call leaves the application's folders as they
    // were.
    engine::Application::setDataPath(root);
    engine::Application::setStreamingAssetsPath(streaming);
    engine::Application::setPersistentDataPath(persistent);
    return true;
}

bool GameBoot::pack(std::string* error) {
    const std::string root = engine::Application::dataPath();
    std::string packError;
    if (!ContentPacker::packFolder(root, engine::Application::streamingAssetsPath(), &packError)) {
        if (error) *error = "cannot pack '" + root + "': " + packError;
        return false;
    }
    return true;
}

bool GameBoot::boot(std::string* error) {
    // Drops the events of an earlier boot, so that handoverFrame cannot answer with an old
    // hand-over.
    eventList().clear();
    // The pointer form of any_cast gives null for a payload of another type instead of throwing;
    // such an event is not recorded. The listeners below follow the same pattern.
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::VIEW_MANAGER_VIEW_OPEN, [](const std::any& p) {
        if (const auto* name = std::any_cast<std::string>(&p)) record("open", *name);
    });
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::VIEW_MANAGER_VIEW_CLOSE, [](const std::any& p) {
        if (const auto* name = std::any_cast<std::string>(&p)) record("close", *name);
    });
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::RES_LOAD_PROGRESS, [](const std::any& p) {
        // The text is cut to whole percent while the value stays exact: 0.256 is recorded as "25%"
        // with the value 0.256.
        if (const auto* v = std::any_cast<float>(&p)) record("progress", Format::format("{0}%", static_cast<int>(*v * 100.0f)), *v);
    });
    MavEventDispatcher::RegisterCommonEvent(SceneSplash::RES_LOAD_ERROR, [](const std::any& p) {
        if (const auto* msg = std::any_cast<std::string>(&p)) record("error", *msg);
    });
    MavEventDispatcher::RegisterCommonEvent(SceneSplash::WAIT_LOADING_CLOSE, [] { record("handover", ""); });
    // Loaded after the listeners are registered, so that events sent during the load are recorded
    // too.
    if (!engine::SceneManager::load(BOOT_SCENE)) {
        if (error) *error = std::string("the boot scene '") + BOOT_SCENE + "' cannot be loaded";
        return false;
    }
    return true;
}

void GameBoot::useRecord(const std::optional<std::string>& recordText) {
    std::error_code ec;
    // The record may lie in a game file or under a preferences key. The file is removed in both
    // cases, so that an old one cannot stand in for the record chosen here; a file that does not
    // exist is no error.
    std::filesystem::remove(MavSdkMiddleware::gameFilePath(FileRecord::RECORD_FILE_NAME), ec);
    if (recordText)
        engine::Preferences::setString(FileRecord::RECORD_FILE_NAME, *recordText);
    else
        engine::Preferences::deleteKey(FileRecord::RECORD_FILE_NAME);
}

bool GameBoot::useChannel(const std::string& overlayText, std::string* error) {
    // With exceptions off, bad text gives a discarded value, which the next line turns into an
    // error.
    nlohmann::json overlay = nlohmann::json::parse(overlayText, nullptr, false);
    if (overlay.is_discarded() || !overlay.is_object()) {
        if (error) *error = "the channel overlay is not a JSON object";
        return false;
    }
    const auto text = engine::Files::readText(engine::Files::join(engine::Application::dataPath(), CHANNEL_CONFIG));
    // A missing or unusable configuration counts as an empty object, so the overlay then stands
    // alone.
    nlohmann::json config = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
    if (!config.is_object()) config = nlohmann::json::object();
    // In a merge patch null removes a key: {"a":{"x":1,"y":2}} patched with {"a":{"y":null,"z":3}}
    // gives {"a":{"x":1,"z":3}}.
    config.merge_patch(overlay);
    // The SDK reads its configuration as the built-in resource "cConfig".
    const std::string name = std::filesystem::path(CHANNEL_CONFIG).stem().string();
    // The merged text is held as a resource in memory; the content's own file stays unchanged.
    engine::Resources::add(name, std::make_shared<engine::TextAsset>(name, config.dump()));
    return true;
}

void GameBoot::startFrameClock() {
    const int64_t now = engine::WallClock::nowTicks();
    // Takes off the part of the second already begun, so 12:00:07.9 becomes 12:00:07.
    engine::WallClock::setFake(now - now % engine::WallClock::kTicksPerSecond);
    engine::WallClock::setFollowFrames(true);
}

double GameBoot::play(engine::Host& host, ScriptPlayer* script, GameTimeline* timeline,
                      std::optional<double> seconds, const std::function<bool()>& afterFrame) {
    // Shared with the map-ready listener, which outlives this call.
    struct Clock {
        double frameTime = 0;
        std::optional<double> mapReadyAt;
        bool running = true;
    };
    auto clock = std::make_shared<Clock>();
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED, [clock] {
        // The first map-ready event fixes the script's zero point; later ones must not shift it,
        // and after play has returned they change nothing.
        if (clock->running && !clock->mapReadyAt) clock->mapReadyAt = clock->frameTime;
    });
    // With a script and no seconds this is a provisional limit, replaced below once the map is
    // ready.
    double end = seconds ? *seconds : script ? SCRIPT_MAP_WAIT : DEFAULT_SECONDS;
    for (;;) {
        // Until the map is ready the script is given the time since play began; from then on, the
        // time since the map-ready event.
        if (script && !clock->mapReadyAt) script->stepStart(clock->frameTime);
        if (script && clock->mapReadyAt) {
            // If the map is ready at 8 s and the script's last line is at 20 s, the run ends at 29
            // s.
            if (!seconds) end = *clock->mapReadyAt + script->lastTime() + 1;
            script->step(clock->frameTime - *clock->mapReadyAt);
        }
        // Tested after the script's step, so that lines due at the very end still run. The
        // tolerance absorbs rounding in the summed deltas, which could otherwise cost one extra
        // frame.
        if (clock->frameTime >= end - 1e-9) break;
        host.step(engine::Host::kDefaultDelta);
        clock->frameTime += engine::Host::kDefaultDelta;
        if (timeline) timeline->poll();
        // The frame just run is already counted in the returned time when afterFrame ends the run.
        if (afterFrame && !afterFrame()) break;
    }
    clock->running = false;
    return clock->frameTime;
}

void GameBoot::leave(engine::Host& host) {
    host.sendApplicationFocus(false);
    host.sendApplicationPause(true);
    // Follows the two notices, so that what their handlers changed in the record is written as
    // well.
    FileRecord::writeMarkedNow();
    // What the pause notices stored, also while failed writes wait out their gap.
    engine::Preferences::flushInBackground();
}

GameBoot::LastWrite GameBoot::lastWrite() {
    // The failure flags and the file contents mean nothing until the writer's thread has finished,
    // so this wait comes before they are read.
    engine::FileWriter::waitIdle();
    LastWrite out;
    out.ageInMemory = FileRecord::getLocalAge();
    out.ageOnDisk = recordAgeOnDisk();
    // Without a record in memory there is nothing to write, so that does not count as a failure. A
    // record still marked for flushing does.
    const bool recordFailed = FileRecord::record && (FileRecord::bNeedFlush || FileRecord::writeFailing());
    if (!recordFailed && !engine::Preferences::writeFailing()) return out;
    out.written = false;
    // If both failed, the store's reason is the one given; the general text is used when the
    // record's file has no failure noted.
    if (engine::Preferences::writeFailing())
        out.reason = engine::Preferences::writeFailureReason();
    else if (auto why = engine::Files::writeFailure(MavSdkMiddleware::gameFilePath(FileRecord::RECORD_FILE_NAME)))
        out.reason = *why;
    else
        out.reason = "the storage did not write it";
    return out;
}

std::optional<int64_t> GameBoot::recordAgeOnDisk() {
    auto text = engine::Files::readText(engine::Files::join(engine::Application::persistentDataPath(),
                                                             engine::Preferences::FILE_NAME));
    std::optional<std::string> record;
    if (text) {
        // Broken preferences text gives a discarded value, which is no object, so the search goes
        // on with the game file.
        auto store = nlohmann::json::parse(*text, nullptr, false);
        if (store.is_object() && store.contains(FileRecord::RECORD_FILE_NAME) && store[FileRecord::RECORD_FILE_NAME].is_string())
            record = store[FileRecord::RECORD_FILE_NAME].get<std::string>();
    }
    if (!record) record = engine::Files::readText(MavSdkMiddleware::gameFilePath(FileRecord::RECORD_FILE_NAME));
    if (!record) return std::nullopt;
    auto map = nlohmann::json::parse(*record, nullptr, false);
    if (!map.is_object() || !map.contains(FileRecord::RECORD_AGE_KEY) || !map[FileRecord::RECORD_AGE_KEY].is_string())
        return std::nullopt;
    // A record holding just the age lets FileRecord::getRecordAge read it by its own rules; a
    // negative answer is passed on as no age.
    FileRecord::Record ages{{FileRecord::RECORD_AGE_KEY, map[FileRecord::RECORD_AGE_KEY].get<std::string>()}};
    const int64_t age = FileRecord::getRecordAge(&ages);
    if (age < 0) return std::nullopt;
    return age;
}

const std::vector<GameBoot::Event>& GameBoot::events() { return eventList(); }

std::optional<int64_t> GameBoot::handoverFrame() {
    for (const auto& e : eventList())
        if (e.kind == "handover") return e.frame;
    return std::nullopt;
}

std::vector<float> GameBoot::progressValues() {
    std::vector<float> out;
    // The value began as a float, so the way back from double is exact.
    for (const auto& e : eventList())
        if (e.kind == "progress") out.push_back(static_cast<float>(e.value));
    return out;
}

std::string GameBoot::saveRecordLocation() {
    if (engine::Preferences::hasKey(FileRecord::RECORD_FILE_NAME))
        return engine::Files::join(engine::Application::persistentDataPath(), "prefs.json") + " (key " +
               FileRecord::RECORD_FILE_NAME + ")";
    return MavSdkMiddleware::gameFilePath(FileRecord::RECORD_FILE_NAME);
}

void GameBoot::reset() {
    eventList().clear();
    // Dropped as well, so that a callback from an earlier run is not called with events of the
    // next.
    onEvent = nullptr;
}
