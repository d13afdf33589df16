#pragma once
// Fixture of the end-to-end channel tests: the game's command bridge over the in-process
// SDK with its channel modules (the demo module unless told), the channel and ad-point
// managers on "Main", started past "/c/setVersion".
#include <functional>
#include <string>

#include "support/World.h"

namespace colony::test {

class InProcessWorld : public World {
protected:
    // Loads the tables (JSON text), starts the SDK with `modules` and the managers and waits
    // for the channel start-up; a failure is reported as a test failure.
    void startChannel(const std::string& tables, const std::string& modules = "MavModuleDemo");
    // Steps 0.05 s at a time until done holds, for at most `limit` seconds.
    bool until(const std::function<bool()>& done, float limit);
};

}  // namespace colony::test
