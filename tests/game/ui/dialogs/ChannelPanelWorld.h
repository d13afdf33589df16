#pragma once
// Fixture of the channel panels: the dialog world (inventory, game manager, invitation
// manager, the demo content's UI packages) with the command bridge over a scripted SDK
// back end, the ad-point manager and its panel hooks, and web pictures answered from a
// table of sizes (an address missing from it fails to load).
#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../UiGameWorld.h"
#include "framework/view/Director.h"
#include "game/channel/ChannelWorld.h"
#include "platform/engine/Ref.h"

namespace colony::test {

class ChannelPanelWorld : public UiGameWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class P>
    engine::Ref<P> open(std::any ctx = {}) {
        engine::Ref<P> p(Director::openPanel<P>(std::move(ctx)));
        frames(2);
        return p;
    }
    // Runs past the close animation, after which the Director disposes the panel.
    void pastClose();
    // The commands sent under that name, parsed.
    std::vector<engine::Json> sent(const std::string& cmd) const { return backend->sent(cmd); }
    int sentCount(const std::string& cmd) const { return static_cast<int>(backend->sent(cmd).size()); }
    // Taps the node below `from` and runs a few frames; false when it cannot be tapped.
    bool tapNode(const ui::Node* from, const std::string& path);
    // Why the last tapNode could not tap.
    std::string tapWhy;

    std::shared_ptr<ScriptedBackend> backend;
    // Web pictures: address -> width and height.
    std::map<std::string, std::pair<int, int>> pictures;
    std::vector<std::string> pictureRequests;
};

}  // namespace colony::test
