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

class GameBoot {
public:
    static constexpr const char* BOOT_SCENE = "boot";

    struct Event {
        std::string kind;  // "open", "close", "progress", "handover", "error"
        std::string text;  // panel name, progress value or message
        double value = 0;  // the progress value
        int64_t frame = 0;
        double realTime = 0;
    };

    // Packs contentDir/Assets into workDir/StreamingAssets and sets the folders. False (with
    // *error) when the content folder or the pack cannot be used.
    static bool prepare(const std::string& contentDir, const std::string& workDir, std::string* error);
    // Starts watching and loads the boot scene on the current host. False (with *error)
    // when the boot scene is missing.
    static bool boot(std::string* error);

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
