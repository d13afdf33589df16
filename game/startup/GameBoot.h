#pragma once
// Boots the game headless from a content folder: packs its assets into bundles (the
// content pack format of framework/res/ContentPacker.h) under a work folder, points the
// application folders at them (data: the content folder, streaming assets: the packed
// bundles, persistent: the work folder's "persistent") and loads the boot scene, whose
// entry component runs the start-up. The runner, the end-to-end tests and the start-up
// benchmark all boot through here.
//
// It also watches the start-up: panels opened and closed, "RES_LOAD_PROGRESS" values and
// the hand-over "WAIT_LOADING_CLOSE", with the frame and real time of each.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Host;
}
class ScriptPlayer;
class GameTimeline;

class GameBoot {
public:
    static constexpr const char* BOOT_SCENE = "boot";
    // The channel configuration of the SDK, under the content folder.
    static constexpr const char* CHANNEL_CONFIG = "Resources/cConfig.json";

    struct Event {
        std::string kind;  // "open", "close", "progress", "handover", "error"
        std::string text;  // panel name, progress value or message
        double value = 0;  // the progress value
        int64_t frame = 0;
        double realTime = 0;
    };

    // Packs contentDir/Assets into workDir/StreamingAssets and sets the folders. False (with
    // *error) when the content folder, its channel configuration (missing, not a JSON
    // object) or the pack cannot be used.
    static bool prepare(const std::string& contentDir, const std::string& workDir, std::string* error);
    // prepare in two halves: the checks, the work folders and the application folders
    // first, so that a save record can be put in place (useRecord) before the pack's time;
    // then the pack into the streaming folder.
    static bool useFolders(const std::string& contentDir, const std::string& workDir, std::string* error);
    static bool pack(std::string* error);
    // The save record the next boot starts from (after useFolders): none (a fresh player)
    // when recordText is nullopt, else that record text; on the disk when this returns.
    static void useRecord(const std::optional<std::string>& recordText);
    // Lays overlayText (a JSON object, merged as a JSON merge patch: nested objects key by
    // key) over the content's channel configuration for the next boot (after useFolders),
    // so that a run can start on a
    // channel that differs from the content's own (a privacy prompt, start by touch).
    // False (with *error) when the text is no JSON object.
    static bool useChannel(const std::string& overlayText, std::string* error);
    // The runner's local clock: the system time (whole seconds, so that runs of the same
    // seed and script match) moving with the frames from here on.
    static void startFrameClock();
    // Starts watching and loads the boot scene on the current host. False (with *error)
    // when the boot scene is missing.
    static bool boot(std::string* error);

    // Steps frames after boot, counting frame time (the sum of the frames' deltas): with
    // `seconds` that long, else (with a script) until 1 s after the script's last line,
    // counted from the map-ready event (at most 120 s while the map is not ready), else
    // 10 s. Plays the script from the map-ready event and polls the timeline after each
    // frame. `afterFrame`, when given, runs after each frame and ends the run early by
    // answering false. Returns the frame time run.
    static double play(engine::Host& host, ScriptPlayer* script, GameTimeline* timeline,
                       std::optional<double> seconds, const std::function<bool()>& afterFrame = {});
    static constexpr double DEFAULT_SECONDS = 10;
    static constexpr double SCRIPT_MAP_WAIT = 120;
    // The runner's orderly end, after play: what the platform does when the app goes away
    // (the focus loss, then the pause notice, to every active component; the SDK turns the
    // focus loss into "/sdk/onGamePause"), then the save record's last changes written at
    // once, whatever its write gap or retry gap, and so are the store's pending changes.
    // Writes may still be on the file writer's thread: lastWrite() or stopping it waits
    // for them.
    static void leave(engine::Host& host);

    // Whether the last writes of the save record and the store reached the disk, after
    // leave(): waits for the writes still on the file writer's thread first.
    struct LastWrite {
        bool written = true;
        std::string reason;                // why not, when not
        int64_t ageInMemory = 0;           // "__age__" of the record in memory
        std::optional<int64_t> ageOnDisk;  // of the record the disk holds; none when none
    };
    static LastWrite lastWrite();
    // "__age__" of the save record as the disk holds it (read from the file, not from the
    // store in memory); nothing when there is none or it cannot be read.
    static std::optional<int64_t> recordAgeOnDisk();

    // What happened since boot, in order.
    static const std::vector<Event>& events();
    // "WAIT_LOADING_CLOSE" was sent; the frame it was sent in.
    static std::optional<int64_t> handoverFrame();
    static std::vector<float> progressValues();
    // Where the save record is kept: the in-process SDK's demo channel keeps game text
    // files in the preferences file, other back ends under the game folder.
    static std::string saveRecordLocation();
    // Called for each event as it happens (the runner prints them).
    static inline std::function<void(const Event&)> onEvent;

    static void reset();
};
