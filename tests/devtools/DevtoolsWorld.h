#pragma once
// Fixture of the developer-tool tests: the dialog world with the demo content's "debug"
// package, stand-in items for the settings and yes/no dialogs, the registered editor
// widgets, a running inventory and a record of the toasts and queued events.
#include <string>
#include <vector>

#include "framework/view/Director.h"
#include "game/ui/UiGameWorld.h"
#include "platform/ui/List.h"

namespace colony::test {

class DevtoolsWorld : public UiGameWorld {
protected:
    void SetUp() override;

    // Opens T through the Director and runs frames until it has loaded.
    template <class T>
    T* open(std::any context = {}) {
        T* p = Director::openPanel<T>(std::move(context));
        frames(2);
        return p;
    }
    // Taps the shown item of a list that renders data index `index`; false when none does.
    bool tapItem(ui::List* list, int index);
    // Taps a node and runs the frame that delivers it.
    bool tapNode(ui::Node* node);

    std::vector<std::string> toasts;
    // Queued game events seen by the pump, by id.
    std::vector<std::string> events;
};

}  // namespace colony::test
