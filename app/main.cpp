// colony: boots the game headless on a content pack and plays it for a while.
//
// The content folder's assets are packed into bundles under build/run/StreamingAssets at
// every start (so the pack always matches the content); the save record and the SDK's
// storage live in build/run/persistent and are reused by the next run.
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/CfgLoader.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "framework/view/Director.h"
#include "game/startup/GameBoot.h"
#include "game/startup/GameTimeline.h"
#include "game/startup/ScriptPlayer.h"
#include "game/state/mItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/OutsideText.h"
#include "platform/net/Http.h"
#include "platform/ui/Probe.h"

namespace {

constexpr const char* kWorkDir = "build/run";
// Longest run --seconds accepts: one day of game time.
constexpr double kMaxSeconds = 86400;
// The exit code of a run whose last write did not reach the disk.
constexpr int kExitNotSaved = 3;

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: colony [--content DIR] [--seconds N] [--script FILE] [--seed N] [--fresh | --record FILE]\n"
                 "              [--channel FILE] [--dump-ui] [--help]\n"
                 "  --content DIR   content pack to load (default: content)\n"
                 "  --seconds N     seconds of frame time to run, 0 to 86400 (default: 10; with a script,\n"
                 "                  until 1 s after its last line)\n"
                 "  --script FILE   plays an input script, timed from the moment the map is ready\n"
                 "  --seed N        seeds the random generator\n"
                 "  --fresh         starts from an empty save record\n"
                 "  --record FILE   starts from a copy of a prepared save record\n"
                 "  --channel FILE  merges a JSON object into the content's channel configuration for this run\n"
                 "  --dump-ui       prints the UI tree at the end of the run\n");
}

// Digits with an optional fraction ("10", "2.5", ".5"): no sign, blanks, exponent or hex.
bool isDecimal(const char* text) {
    size_t digits = 0, points = 0;
    for (const char* p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            ++digits;
        else if (*p == '.' && ++points == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

void printEvent(const GameBoot::Event& e) {
    // Panels are printed by the timeline.
    if (e.kind == "progress")
        std::printf("[%7.2fs] loading %s\n", e.realTime, e.text.c_str());
    else if (e.kind == "handover")
        std::printf("[%7.2fs] WAIT_LOADING_CLOSE (frame %lld)\n", e.realTime, static_cast<long long>(e.frame));
    else if (e.kind == "error")
        std::printf("[%7.2fs] start-up stopped: %s\n", e.realTime, e.text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = "content";
    double seconds = 10;
    bool secondsGiven = false;
    std::string scriptFile, recordFile, channelFile;
    std::optional<uint32_t> seed;
    bool fresh = false;
    bool dumpUi = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        }
        if ((a == "--content" || a == "--seconds" || a == "--script" || a == "--seed" || a == "--record" ||
             a == "--channel") &&
            i + 1 >= argc) {
            std::fprintf(stderr, "colony: %s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--content") {
            content = argv[++i];
        } else if (a == "--seconds") {
            const char* text = argv[++i];
            seconds = isDecimal(text) ? std::strtod(text, nullptr) : -1;
            if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) {
                std::fprintf(stderr, "colony: --seconds takes a number from 0 to %.0f, got '%s'\n", kMaxSeconds, text);
                return 2;
            }
            secondsGiven = true;
        } else if (a == "--script") {
            scriptFile = argv[++i];
        } else if (a == "--record") {
            recordFile = argv[++i];
        } else if (a == "--channel") {
            channelFile = argv[++i];
        } else if (a == "--fresh") {
            fresh = true;
        } else if (a == "--dump-ui") {
            dumpUi = true;
        } else if (a == "--seed") {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(argv[++i], &end, 10);
            if (!end || *end != '\0' || argv[i][0] == '-' || v > std::numeric_limits<uint32_t>::max()) {
                std::fprintf(stderr, "colony: --seed takes a whole number from 0 to 4294967295, got '%s'\n", argv[i]);
                return 2;
            }
            seed = static_cast<uint32_t>(v);
        } else {
            std::fprintf(stderr, "colony: unknown option '%s'\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (fresh && !recordFile.empty()) {
        std::fprintf(stderr, "colony: --fresh and --record exclude each other\n");
        return 2;
    }
    ScriptPlayer script;
    std::string error;
    if (!scriptFile.empty() && !script.load(scriptFile, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // The text of an optional file argument; false (with the line on stderr) when it is
    // given but cannot be read.
    auto readArg = [](const std::string& file, const char* what, std::optional<std::string>& text) {
        if (file.empty()) return true;
        text = engine::Files::readText(file);
        if (!text) std::fprintf(stderr, "colony: cannot read the %s '%s'\n", what, file.c_str());
        return text.has_value();
    };
    std::optional<std::string> recordText, channelText;
    if (!readArg(recordFile, "save record", recordText) || !readArg(channelFile, "channel overlay", channelText))
        return 2;
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::fprintf(stderr, "colony: content folder '%s' not found\n", content.c_str());
        return 2;
    }
    engine::Screen::setOrientation(engine::ScreenOrientation::Portrait);
    // Only errors of the engine log; the start-up events are printed below. Errors of the
    // start-up are held until it got past loading the content, so that content which
    // cannot load ends the run with one line.
    engine::Log::setConsole(false);
    static std::vector<std::string> heldErrors;
    static bool holdErrors = true;
    auto printHeld = [] {
        holdErrors = false;
        for (const auto& text : heldErrors) std::fprintf(stderr, "error: %s\n", text.c_str());
        heldErrors.clear();
    };
    engine::Log::addSink([](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Error) return;
        if (holdErrors)
            heldErrors.push_back(line.text);
        else
            std::fprintf(stderr, "error: %s\n", line.text.c_str());
    });
    if (!GameBoot::useFolders(content, kWorkDir, &error)) {
        std::fprintf(stderr, "colony: %s\n", error.c_str());
        return 2;
    }
    // The chosen record is on the disk before anything else runs, so that a run stopped
    // early leaves it for the next start.
    if (fresh || recordText) GameBoot::useRecord(recordText);
    if (channelText && !GameBoot::useChannel(*channelText, &error)) {
        std::fprintf(stderr, "colony: %s: %s\n", channelFile.c_str(), error.c_str());
        return 2;
    }
    if (!GameBoot::pack(&error)) {
        std::fprintf(stderr, "colony: %s\n", error.c_str());
        return 2;
    }
    // The first held error that says more than the stop message itself.
    auto cause = [](const std::string& stop) {
        for (const auto& text : heldErrors)
            if (text != stop) return " (" + engine::cutForLog(text, 300) + ")";
        return std::string();
    };

    // Save record and store writes reach the disk on the file writer's thread; leaving main
    // waits for the last of them (the guard ends after the host).
    struct WriterRun {
        WriterRun() { engine::FileWriter::start(); }
        ~WriterRun() { engine::FileWriter::stop(); }
    } writerRun;
    engine::Host host;
    GameBoot::startFrameClock();
    if (seed) engine::Random::seed(*seed);
    GameBoot::onEvent = printEvent;
    if (!GameBoot::boot(&error)) {
        std::fprintf(stderr, "colony: %s%s\n", error.c_str(), cause(error).c_str());
        return 2;
    }
    GameTimeline timeline;
    timeline.onEntry = [](const GameTimeline::Entry& e) { std::printf("[%7.2fs] %s\n", e.t, e.text.c_str()); };
    timeline.start();
    bool stoppedOnError = false;
    size_t eventsSeen = 0;  // the events looked at in earlier frames: none of them an error
    const double frameTime = GameBoot::play(
        host, scriptFile.empty() ? nullptr : &script, &timeline,
        secondsGiven ? std::optional<double>(seconds) : std::nullopt, [&] {
            const auto& events = GameBoot::events();
            if (eventsSeen > events.size()) eventsSeen = 0;
            for (; eventsSeen < events.size(); ++eventsSeen) {
                const auto& e = events[eventsSeen];
                if (e.kind != "error") continue;
                std::fprintf(stderr, "colony: %s%s\n", e.text.c_str(), cause(e.text).c_str());
                stoppedOnError = true;
                return false;
            }
            if (holdErrors && (CfgLoader::loaded || GameBoot::handoverFrame())) printHeld();
            return true;
        });
    if (stoppedOnError) {
        net::Http::shutdown();
        return 2;
    }
    printHeld();
    // As when the app goes away: the pause notices, and the record's last changes written.
    GameBoot::leave(host);

    if (dumpUi) std::fputs(ui::dumpTree().c_str(), stdout);
    std::printf("colony: ran %lld frames, %.2f s of frame time, %.2f s of game time, %zu objects\n",
                static_cast<long long>(engine::Time::frameCount()), frameTime, engine::Time::time(),
                host.objects().size());
    std::string open;
    for (PanelBase* p : Director::getPanels()) open += (open.empty() ? "" : ", ") + p->viewName;
    std::printf("panels open: %s\n", open.empty() ? "(none)" : open.c_str());
    if (mItem::Inst)
        std::printf("coins: %lld  diamonds: %lld\n", static_cast<long long>(mItem::Inst->getItemCountIgnoreAdapt("2")),
                    static_cast<long long>(mItem::Inst->getItemCountIgnoreAdapt("1")));
    else
        std::printf("coins: -  diamonds: - (the inventory has not started)\n");
    std::printf("rooms unlocked: %s\n", GameTimeline::roomsUnlocked().c_str());
    std::printf("guide row: %s\n", GameTimeline::guideRow().c_str());
    std::printf("ant stack: %s\n", GameTimeline::antStack().c_str());
    const GameBoot::LastWrite last = GameBoot::lastWrite();
    const char* origin = !FileRecord::record ? "not loaded" : FileRecord::isNewRecord ? "new" : "reused";
    const std::string onDisk = last.ageOnDisk ? "age " + std::to_string(*last.ageOnDisk) : std::string("no record");
    if (last.written)
        std::printf("save record: %s (%s, age %lld)\n", GameBoot::saveRecordLocation().c_str(), origin,
                    static_cast<long long>(last.ageInMemory));
    else
        std::printf("save record: %s (%s, age %lld in memory) NOT WRITTEN: %s; the disk holds %s\n",
                    GameBoot::saveRecordLocation().c_str(), origin, static_cast<long long>(last.ageInMemory),
                    last.reason.c_str(), onDisk.c_str());
    bool handedOver = GameBoot::handoverFrame().has_value();
    net::Http::shutdown();
    if (!last.written) {
        std::fprintf(stderr, "colony: the last write of the save record failed (%s); the disk holds %s, not age %lld\n",
                     last.reason.c_str(), onDisk.c_str(), static_cast<long long>(last.ageInMemory));
        return kExitNotSaved;
    }
    if (!handedOver) {
        std::fprintf(stderr, "colony: start-up did not reach WAIT_LOADING_CLOSE within %.1f s\n", seconds);
        return 1;
    }
    return 0;
}
