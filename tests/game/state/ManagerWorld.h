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

    // The tables loaded so far (at first the defaults) with `json`'s tables added; a
    // table of the same name replaces the earlier one.
    void withTables(const std::string& json);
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

    std::vector<Event> events;

private:
    nlohmann::ordered_json tables_;  // rows keep the order they are written in
    std::function<void(engine::GameObject*)> add_;
    bool withGame_ = false;
};

}  // namespace colony::test
