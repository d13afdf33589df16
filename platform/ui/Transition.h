#pragma once
// A named transition of a component with a duration. Playing runs on the UI toolkit's
// timer service (real time) and calls the completion callback at the end; nothing is
// called once the component is disposed.
#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/TimerService.h"

namespace ui {

class Component;

class Transition : public engine::Lifetime {
public:
    Transition(Component* owner, std::string name, float duration);
    ~Transition() override;

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    Component* owner() const { return owner_; }

    // Plays `times` times (0 or less: endless) after `delay` seconds; a transition that is
    // playing is stopped first (without its callback).
    void play(std::function<void()> onComplete = {}, int times = 1, float delay = 0);
    // Stops; with processCallback the completion callback runs.
    void stop(bool processCallback = false);
    bool playing() const { return playing_; }
    int playCount() const { return plays_; }

private:
    void finishRound();
    void cancelTimer();

    Component* owner_;
    std::string name_;
    float duration_;
    bool playing_ = false;
    int remaining_ = 0;
    int plays_ = 0;
    std::function<void()> onComplete_;
    TimerService::Handle timer_ = 0;
    TimerService* service_ = nullptr;
};

}  // namespace ui
