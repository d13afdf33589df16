/*
 * Builds and dismantles the engine state around a test, and drives the host's frames in between.
 * The engine's statics are reset both before and after, so nothing set by one test reaches the
 * next. The paths, clock and random seed are set after the first reset and before the host is
 * created.
 */
#include "support/World.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace colony::test {

void World::SetUp() {
    engine::StaticReset::resetAll();
    log = std::make_unique<engine::LogCapture>();
    auto base = std::filesystem::temp_directory_path() / "colony-tests";
    std::filesystem::create_directories(base);
    std::string tmpl = (base / "XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    char* made = mkdtemp(tmpl.data());
    ASSERT_NE(made, nullptr);
    persistentDir = made;
    engine::Application::setPersistentDataPath(persistentDir);
    engine::Application::setDataPath(sourceDir() + "/content");
    engine::Application::setStreamingAssetsPath(sourceDir() + "/content/StreamingAssets");
    engine::WallClock::setFakeDate(2026, 3, 2, 10, 0, 0);
    engine::Random::seed(12345);
    host = std::make_unique<engine::Host>();
}

void World::TearDown() {
    // The host goes first, while the statics still exist; the log goes last, so that it can still
    // be printed for a failed test.
    host.reset();
    engine::StaticReset::resetAll();
    if (HasFailure() && log) std::fprintf(stderr, "---- log of the failed test ----\n%s", log->dump().c_str());
    log.reset();
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(persistentDir, ec);
}

void World::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) host->step(dt);
}

void World::seconds(float s, float dt) { host->run(s, dt); }

bool World::pumpUntil(const std::function<bool()>& cond, double wallSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is tested before any step, so one that already holds returns true without
    // advancing a frame.
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        host->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string World::sourceDir() {
    const char* env = std::getenv("COLONY_SOURCE_DIR");
    if (env && *env) return env;
    return std::filesystem::current_path().string();
}

}  // namespace colony::test
