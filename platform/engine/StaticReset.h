#pragma once
// Every class that keeps static state registers one reset here; test fixtures call
// resetAll() so each test starts from a fresh world.
//   static const bool reg = engine::StaticReset::add("mgrGame", [] { mgrGame::resetStatics(); });
#include <functional>
#include <string>

namespace engine {

struct StaticReset {
    static bool add(const std::string& name, std::function<void()> fn);
    // Runs every reset in registration order.
    static void resetAll();
};

}  // namespace engine
