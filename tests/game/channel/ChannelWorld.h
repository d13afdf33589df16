#pragma once
// Fixture of the channel tests: a fresh world whose SDK facade talks to a scripted back
// end (every command text kept, replies delivered through the back end's sink, game files
// in memory), with the command bridge started.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/World.h"

#include "platform/engine/Fields.h"
#include "sdk/core/MavSDKBridge.h"

namespace colony::test {

class ScriptedBackend : public MavSDKBridge {
public:
    int initCalls = 0;
    std::vector<std::string> requests;
    std::map<std::string, std::string> files;
    // Game files whose writes fail (a full disk).
    std::set<std::string> refusedFiles;
    TextCallback sink;

    void initSDK(BoolCallback callback, TextCallback resCallback) override;
    void request(const std::string& cmd, TextCallback callback) override;
    void readFile(const std::string& file, FileTextCallback callback) override;
    void readFile(const std::string& file, FileBytesCallback action) override;
    std::optional<std::string> readFileSync(const std::string& file) override;
    std::optional<MavBytes> readFileByteSync(const std::string& file) override;
    bool writeFile(const std::string& file, const std::string& data) override;
    bool writeFile(const std::string& file, const MavBytes& data) override;
    void deleteFile(const std::string& file) override;

    // Delivers one reply text the way the back end would.
    void reply(const std::string& text) const;
    void reply(const std::string& cmd, const engine::Json& data) const;
    // The commands sent with this name, parsed.
    std::vector<engine::Json> sent(const std::string& cmd) const;
};

class ChannelWorld : public World {
protected:
    void SetUp() override;

    // Loads tables from JSON text ({"adv_db": {...}}).
    static void loadTables(const std::string& json);
    // The save record, loaded from the back end's files.
    void initRecord();
    // The channel manager on a persistent entry object.
    void addMgrSdk();
    void addMgrAdv();

    std::shared_ptr<ScriptedBackend> backend;
    engine::GameObject* entry = nullptr;
};

}  // namespace colony::test
