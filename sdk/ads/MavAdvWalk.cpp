#include "sdk/ads/MavAdvWalk.h"

#include <utility>

namespace {
struct Waiting {
    int depth = 0;
    std::vector<std::function<void()>> counts;
};
// The walks of one thread nest through show steps; the framework runs on one thread.
thread_local Waiting waiting;
}  // namespace

void MavAdvWalkRun::afterWalks(std::function<void()> count) {
    if (waiting.depth == 0) {
        if (count) count();
        return;
    }
    waiting.counts.push_back(std::move(count));
}

MavAdvWalkRun::Scope::Scope() { ++waiting.depth; }

MavAdvWalkRun::Scope::~Scope() {
    if (--waiting.depth > 0) return;
    // The counts may open nothing, but keep the outermost mark while they run.
    ++waiting.depth;
    while (!waiting.counts.empty()) {
        auto count = std::move(waiting.counts.back());
        waiting.counts.pop_back();
        if (count) count();
    }
    --waiting.depth;
}
