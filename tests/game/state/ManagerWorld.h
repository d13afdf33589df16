#pragma once
// A StateWorld with tables added to its defaults, managers started on the entry object
// (again after a restart) and a record of the queued game events.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StateWorld.h"

namespace colony::test {

class ManagerWorld : public StateWorld {
protected:
    struct Event {
        std::string id;
        std::any payload;
    };

    // Adds the managers the test needs after the inventory (and mgrGame) and lets them
    // start; `restartAll` repeats the same after a restart `secondsLater`.
    void start(std::function<void(engine::GameObject*)> addManagers, bool withGame = false);
    void restartAll(double secondsLater);
    // Records every delivery of these ids from now on.
    void watch(const std::vector<std::string>& ids);
    // Ids of the recorded deliveries, in order; and those of one id.
    std::vector<std::string> eventIds() const;
    std::vector<Event> eventsOf(const std::string& id) const;
    static std::string textOf(const std::any& payload);
    // Makes these sound ids audible to soundsHeard(): sound_db rows naming a file of the
    // id, mgrSound started with the managers and a clip of each file ready. Call before start().
    void withSounds(const std::vector<std::string>& ids);
    // Registers the package "main" with empty full-screen items of these names, so that
    // the dialogs of that package can be built.
    static void withMainDialogs(const std::vector<std::string>& names) { withDialogs("main", names); }
    // The same for another package.
    static void withDialogs(const std::string& package, const std::vector<std::string>& names);
    // The sounds played so far, by id, in order.
    std::vector<std::string> soundsHeard() const;

    std::vector<Event> events;

private:
    std::function<void(engine::GameObject*)> add_;
    bool withGame_ = false;
    std::vector<std::string> sounds_;
    void startSounds();
    void readySounds();
};

}  // namespace colony::test
