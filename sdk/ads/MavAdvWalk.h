#pragma once
// The candidate search of a template (over its objects) or a scheme (over its templates)
// as a loop. Each opened candidate may fail at once, inside its own show step, or later;
// either way its failure asks the walk for the next draw. Asked while the walk is running,
// the draw is made when the open step returns; asked while it is idle, the walk runs here.
// One walk per opened level holds the one list of candidates of that request, so a long
// or repeated list costs memory and time in proportion to its length, and the stack
// stays flat however many candidates fail in a row.
//
// Counts that belong after a candidate's show step (the request count "rc") wait until
// the outermost running walk of the thread is done, and are then made newest first: the
// order in which they were made when each retry ran inside the show step of the
// candidate before it.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "sdk/ads/MavAdvDraw.h"

class MavAdvWalkRun {
public:
    // Runs `count` when the outermost walk is done (at once when none runs).
    static void afterWalks(std::function<void()> count);

protected:
    // Marks a walk running for its scope; the outermost one makes the waiting counts.
    struct Scope {
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

template <class C>
class MavAdvWalk : public MavAdvWalkRun {
public:
    MavAdvWalk(const std::vector<std::shared_ptr<C>>& candidates, const std::vector<int>& weights)
        : candidates_(candidates), pool_(weights) {}

    // Asks for one more draw, made by `step` (which takes the candidate through take()).
    void next(const std::function<void()>& step) {
        again_ = true;
        if (running_) return;
        Scope scope;
        running_ = true;
        struct Stop {
            bool& running;
            ~Stop() { running = false; }
        } stop{running_};
        while (again_) {
            again_ = false;
            step();
        }
    }

    // One weighted draw among the candidates left: the taken one, struck from later draws;
    // null when none is taken (none left, or all that are left weigh 0 or less).
    std::shared_ptr<C> take() {
        int i = pool_.draw();
        if (i < 0) return nullptr;
        pool_.strike(static_cast<size_t>(i));
        return std::move(candidates_[static_cast<size_t>(i)]);
    }

private:
    std::vector<std::shared_ptr<C>> candidates_;
    MavAdvDrawPool pool_;
    bool running_ = false;
    bool again_ = false;
};
