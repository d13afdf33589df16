/*
 * Keeps two bounded queues, sound plays and other events, oldest first. Callers holding a record
 * add to it directly, while note finds the current host's record first and does nothing without a
 * host.
 */
#include "platform/engine/WorldRecord.h"

#include "platform/engine/Time.h"

namespace engine {

WorldRecord* WorldRecord::current() {
    Host* h = Host::current();
    return h ? &h->service<WorldRecord>() : nullptr;
}

// The caller fills in time and frame. The counter rises apart from the queue, so it stays right
// once old plays fall out.
void WorldRecord::addPlay(AudioPlayRecord r) {
    ++playCount_;
    plays_.push_back(std::move(r));
    if (plays_.size() > kCapacity) plays_.pop_front();
}

void WorldRecord::addEvent(std::string kind, std::string subject, std::string detail) {
    // Events, unlike plays, are stamped here, with unscaled time and the current frame.
    events_.push_back({std::move(kind), std::move(subject), std::move(detail), Time::unscaledTime(), Time::frameCount()});
    if (events_.size() > kCapacity) events_.pop_front();
}

void WorldRecord::note(std::string kind, std::string subject, std::string detail) {
    if (auto* r = current()) r->addEvent(std::move(kind), std::move(subject), std::move(detail));
}

int WorldRecord::playsOf(std::string_view clip) const {
    int n = 0;
    for (auto& p : plays_)
        if (p.clip == clip) ++n;
    return n;
}

// An empty subject matches events of the kind with any subject.
int WorldRecord::count(std::string_view kind, std::string_view subject) const {
    int n = 0;
    for (auto& e : events_)
        if (e.kind == kind && (subject.empty() || e.subject == subject)) ++n;
    return n;
}

void WorldRecord::clear() {
    plays_.clear();
    events_.clear();
    playCount_ = 0;
}

}  // namespace engine
