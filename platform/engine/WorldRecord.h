#pragma once
// What the world played and drew: every sound played, and every particle, light-map and
// shader call, in order, with the time it happened. Tests assert on it; the world dump
// and the runner print it. The record keeps the latest kCapacity entries of each list
// (counts go on); it is a world service, so a fresh Host has an empty record.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/engine/Host.h"

namespace engine {

struct AudioPlayRecord {
    std::string clip;
    std::string source;  // the source object's name
    float volume = 1;    // effective volume: source volume times the one-shot scale
    bool loop = false;
    bool oneShot = false;
    double time = 0;     // real time of the call
    int64_t frame = 0;
};

struct WorldEvent {
    std::string kind;     // "audio.stop", "particle.play", "lightmaps.clear", "shaders.warmUp", ...
    std::string subject;  // object or asset name
    std::string detail;
    double time = 0;
    int64_t frame = 0;
};

class WorldRecord : public Service {
public:
    static constexpr size_t kCapacity = 4096;

    static WorldRecord& of(Host& host) { return host.service<WorldRecord>(); }
    // The record of the current host; null without a host.
    static WorldRecord* current();

    void addPlay(AudioPlayRecord r);
    void addEvent(std::string kind, std::string subject, std::string detail = {});
    // Records an event on the current host's record, when there is one.
    static void note(std::string kind, std::string subject, std::string detail = {});

    const std::deque<AudioPlayRecord>& plays() const { return plays_; }
    const std::deque<WorldEvent>& events() const { return events_; }
    int64_t playCount() const { return playCount_; }
    // Number of kept plays of the clip.
    int playsOf(std::string_view clip) const;
    // Number of kept events of the kind (and subject, when given).
    int count(std::string_view kind, std::string_view subject = {}) const;
    void clear();

private:
    std::deque<AudioPlayRecord> plays_;
    std::deque<WorldEvent> events_;
    int64_t playCount_ = 0;
};

}  // namespace engine
