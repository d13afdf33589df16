#include "platform/engine/StaticReset.h"

#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, std::function<void()>>>& resets() {
    static std::vector<std::pair<std::string, std::function<void()>>> r;
    return r;
}
}  // namespace

bool StaticReset::add(const std::string& name, std::function<void()> fn) {
    resets().emplace_back(name, std::move(fn));
    return true;
}

void StaticReset::resetAll() {
    Time::reset();
    Input::reset();
    Screen::reset();
    Application::reset();
    Preferences::reset();
    Files::setFailBeforeRename(false);
    Files::setWriteFault(false);
    JsonLimits::reset();
    Resources::reset();
    SceneManager::reset();
    MainThread::clear();
    WallClock::useSystem();
    Log::setEnabled(true);
    for (auto& [name, fn] : resets()) fn();
    // The resets above stop the worker threads (HTTP jobs, the SDK's pool); what they posted
    // while finishing belongs to the run that is over, not to the next one.
    MainThread::clear();
}

}  // namespace engine
