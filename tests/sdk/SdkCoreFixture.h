#pragma once
// Fixture for the in-process SDK road: the facade with the in-process back end, a local
// "cConfig", the replies collected as JSON, the SDK dialog templates and a stand-in for
// the UI toolkit's stage driver.
#include <string>
#include <vector>

#include "MavServiceFixture.h"
#include "platform/engine/Canvas.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace colony::test {

// Stand-in for the UI toolkit's stage driver ("StageEngine" on "Stage").
class SdkStageEngine : public engine::Component {};

class SdkCoreFixture : public MavServiceFixture {
protected:
    void SetUp() override;

    // The offline configuration with the demo and gift-code modules; `extra` is laid over it.
    static MavJson baseConfig();
    void useConfig(const MavJson& extra = MavJson::object());
    // respone(collect) + initMavsdk() through the facade.
    void startSdk();
    void send(const std::string& cmd, const MavJson& data = MavJson::object());
    // Replies received so far named cmd, oldest first.
    std::vector<MavJson> replies(const std::string& cmd) const;
    // Index of the first reply named cmd in arrival order, -1 when none.
    int indexOf(const std::string& cmd) const;
    // Steps frames until a reply named cmd arrived (false after maxFrames).
    bool waitFor(const std::string& cmd, int maxFrames = 120);

    // "MavDialogOne" and "MavDialogTwo" as resources.
    static void addDialogTemplates();
    engine::GameObject* addStage();
    bool stageInputOn() const;

    std::vector<MavJson> received;
    std::vector<double> receivedAt;  // real time of each reply
    engine::Ref<engine::GameObject> stage;
};

}  // namespace colony::test
