#pragma once
// Test fixture: a fresh world per test. Fresh statics, a fresh Host, a temporary
// persistent folder, a fake wall clock (2026-03-02 10:00:00, a Monday, moving with the
// frames), a seeded random generator and a log capture.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace colony::test {

class World : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps n frames of dt.
    void frames(int n, float dt = engine::Host::kDefaultDelta);
    // Steps frames until `seconds` of real time have passed.
    void seconds(float s, float dt = engine::Host::kDefaultDelta);
    // Steps frames, with a short real-time pause each, until cond holds; false once
    // `wallSeconds` of real time passed without it (for answers from other threads).
    bool pumpUntil(const std::function<bool()>& cond, double wallSeconds = kWaitSeconds);
    // The bound on every wait for another thread (a server, the writer, a work queue):
    // generous, as a loaded machine may take seconds for what takes a millisecond idle.
    static constexpr double kWaitSeconds = 60;
    // Root of the repository (for content under test).
    static std::string sourceDir();

    std::unique_ptr<engine::Host> host;
    std::unique_ptr<engine::LogCapture> log;
    std::string persistentDir;
};

}  // namespace colony::test
