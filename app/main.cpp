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
#include <string>
#include <vector>

#include "framework/config/CfgLoader.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/save/FileRecord.h"
#include "framework/view/Director.h"
#include "game/startup/GameBoot.h"
#include "game/state/mItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OutsideText.h"
#include "platform/net/Http.h"

namespace {

constexpr const char* kWorkDir = "build/run";
// Longest run --seconds accepts: one day of game time.
constexpr double kMaxSeconds = 86400;

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: colony [--content DIR] [--seconds N] [--help]\n"
                 "  --content DIR   content pack to load (default: content)\n"
                 "  --seconds N     seconds of game time to run, 0 to 86400 (default: 10)\n");
}

void printEvent(const GameBoot::Event& e) {
    if (e.kind == "open")
        std::printf("[%7.2fs] panel opened: %s\n", e.realTime, e.text.c_str());
    else if (e.kind == "close")
        std::printf("[%7.2fs] panel closed: %s\n", e.realTime, e.text.c_str());
    else if (e.kind == "progress")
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
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        }
        if ((a == "--content" || a == "--seconds") && i + 1 >= argc) {
            std::fprintf(stderr, "colony: %s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--content") {
            content = argv[++i];
        } else if (a == "--seconds") {
            char* end = nullptr;
            const char* text = argv[++i];
            seconds = std::strtod(text, &end);
            if (end == text || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) {
                std::fprintf(stderr, "colony: --seconds takes a number from 0 to %.0f, got '%s'\n", kMaxSeconds, text);
                return 2;
            }
        } else {
            std::fprintf(stderr, "colony: unknown option '%s'\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::fprintf(stderr, "colony: content folder '%s' not found\n", content.c_str());
        return 2;
    }
    std::string error;
    if (!GameBoot::prepare(content, kWorkDir, &error)) {
        std::fprintf(stderr, "colony: %s\n", error.c_str());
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
    // The first held error that says more than the stop message itself.
    auto cause = [](const std::string& stop) {
        for (const auto& text : heldErrors)
            if (text != stop) return " (" + engine::cutForLog(text, 300) + ")";
        return std::string();
    };

    engine::Host host;
    GameBoot::onEvent = printEvent;
    if (!GameBoot::boot(&error)) {
        std::fprintf(stderr, "colony: %s%s\n", error.c_str(), cause(error).c_str());
        return 2;
    }
    const auto frames = static_cast<int64_t>(seconds / engine::Host::kDefaultDelta + 0.5);
    for (int64_t frame = 0; frame < frames; ++frame) {
        host.step();
        for (const auto& e : GameBoot::events()) {
            if (e.kind != "error") continue;
            std::fprintf(stderr, "colony: %s%s\n", e.text.c_str(), cause(e.text).c_str());
            net::Http::shutdown();
            return 2;
        }
        if (holdErrors && (CfgLoader::loaded || GameBoot::handoverFrame())) printHeld();
    }
    printHeld();

    std::printf("colony: ran %lld frames, %.2f s of game time, %zu objects\n",
                static_cast<long long>(engine::Time::frameCount()), engine::Time::time(), host.objects().size());
    std::string open;
    for (PanelBase* p : Director::getPanels()) open += (open.empty() ? "" : ", ") + p->viewName;
    std::printf("panels open: %s\n", open.empty() ? "(none)" : open.c_str());
    if (mItem::Inst)
        std::printf("coins: %lld  diamonds: %lld\n", static_cast<long long>(mItem::Inst->getItemCountIgnoreAdapt("2")),
                    static_cast<long long>(mItem::Inst->getItemCountIgnoreAdapt("1")));
    else
        std::printf("coins: -  diamonds: - (the inventory has not started)\n");
    std::printf("save record: %s (%s, age %lld)\n", GameBoot::saveRecordLocation().c_str(),
                !FileRecord::record ? "not loaded" : FileRecord::isNewRecord ? "new" : "reused",
                static_cast<long long>(FileRecord::getLocalAge()));
    bool handedOver = GameBoot::handoverFrame().has_value();
    net::Http::shutdown();
    if (!handedOver) {
        std::fprintf(stderr, "colony: start-up did not reach WAIT_LOADING_CLOSE within %.1f s\n", seconds);
        return 1;
    }
    return 0;
}
