#pragma once
// What a run did, with the frame time of each step: guide rows started and completed,
// dig labels, rooms paid and unlocked, coins, the main ant's stack, the queen's level and
// meat, the snail helper hired and come, dead-enemy food holders, gold guards standing and
// killed, money trees' units and looks, researches started, sped up and completed, the
// vibration and screen-recording switches, the recording's state, ads shown, the channel's
// answers to a share, and the panels opened and closed. The runner prints it and tests/e2e assert on it; a run with the same seed,
// script and starting record gives the same timeline.
//
// Sources are a table of watchers (events and per-frame polls): a later subsystem adds
// its row to watchers().
#include <functional>
#include <map>
#include <string>
#include <vector>

class GameTimeline {
public:
    struct Entry {
        double t = 0;  // frame time (seconds since start)
        std::string text;
    };
    // A per-frame poll: its state lives in the watcher; emit adds an entry.
    using Poll = std::function<void(const std::function<void(std::string)>& emit)>;

    // Registers the event watchers (call after the boot registered its own listeners).
    void start();
    // Runs the per-frame polls; call after each frame.
    void poll();
    void add(std::string text);

    const std::vector<Entry>& entries() const { return entries_; }
    // Texts in order (for tests).
    std::vector<std::string> texts() const;
    std::function<void(const Entry&)> onEntry;

    // The per-frame polls of a timeline, each made fresh for a new timeline.
    static std::vector<std::function<Poll()>>& watchers();

    // Summary lines: rooms unlocked, guide row, the main ant's stack.
    static std::string roomsUnlocked();
    static std::string guideRow();
    static std::string antStack();

private:
    std::vector<Entry> entries_;
    std::vector<Poll> polls_;
};
