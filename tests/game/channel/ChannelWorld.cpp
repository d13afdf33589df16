/*
 * Replaces the channel's SDK by a scripted backend and builds the managers that talk to it.
 * Commands sent by the code under test pile up in requests, where sent() finds them by name; a
 * test answers with reply(), which goes through the sink handed over in initSDK(). Files live in a
 * map, so saving and loading need no disk. SetUp installs the backend, and the tables, the record
 * and the managers are added by the tests that want them.
 */
#include "ChannelWorld.h"

#include "framework/config/db.h"
#include "framework/save/FileRecord.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace colony::test {

void ScriptedBackend::initSDK(BoolCallback callback, TextCallback resCallback) {
    ++initCalls;
    // Kept for the whole test, since later answers go through it; a reply() made before this is
    // dropped.
    sink = std::move(resCallback);
    if (callback) callback(true);
}

// The callback is ignored: an answer comes only when the test calls reply().
void ScriptedBackend::request(const std::string& cmd, TextCallback) { requests.push_back(cmd); }

void ScriptedBackend::readFile(const std::string& file, FileTextCallback callback) {
    auto it = files.find(file);
    // An unknown file gives nullopt, which differs from a file that exists with empty text.
    if (callback) callback(it == files.end() ? std::nullopt : std::optional<std::string>(it->second));
}

void ScriptedBackend::readFile(const std::string&, FileBytesCallback action) {
    if (action) action(std::nullopt);
}

std::optional<std::string> ScriptedBackend::readFileSync(const std::string& file) {
    auto it = files.find(file);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<MavBytes> ScriptedBackend::readFileByteSync(const std::string&) { return std::nullopt; }
bool ScriptedBackend::writeFile(const std::string& file, const std::string& data) {
    // A refused write leaves the earlier content in place, so a test can check what survives a
    // failed save.
    if (refusedFiles.count(file)) return false;
    files[file] = data;
    return true;
}
// Reports success but stores nothing, and byte reads find nothing either; only text files are
// kept.
bool ScriptedBackend::writeFile(const std::string&, const MavBytes&) { return true; }
void ScriptedBackend::deleteFile(const std::string& file) { files.erase(file); }

void ScriptedBackend::reply(const std::string& text) const {
    if (sink) sink(text);
}

void ScriptedBackend::reply(const std::string& cmd, const engine::Json& data) const {
    // For example, cmd "x" with data {"a":1} is sent as {"cmd":"x","data":{"a":1}}.
    reply(engine::Json{{"cmd", cmd}, {"data", data}}.dump());
}

std::vector<engine::Json> ScriptedBackend::sent(const std::string& cmd) const {
    std::vector<engine::Json> out;
    for (const auto& text : requests) {
        auto j = engine::Json::parse(text);
        // A request without a cmd counts as "", so it does not match a named command.
        if (j.value("cmd", "") == cmd) out.push_back(j);
    }
    return out;
}

void ChannelWorld::SetUp() {
    World::SetUp();
    backend = std::make_shared<ScriptedBackend>();
    // Installed before SdkBridge::init(), so that the bridge starts up against the scripted
    // backend.
    MavSdkMiddleware::setSdkBridge(backend);
    SdkBridge::init();
}

void ChannelWorld::loadTables(const std::string& json) {
    db::_allDbs = db::AllDbType::fromJson(engine::Json::parse(json));
}

void ChannelWorld::initRecord() {
    FileRecord::init(nullptr);
    // A failed ASSERT leaves just this function; the calling test goes on unless it checks for the
    // failure.
    ASSERT_TRUE(FileRecord::record.has_value());
}

void ChannelWorld::addMgrSdk() {
    // Both managers share one persistent object, created by whichever is added first, so they can
    // be added in either order.
    if (!entry) {
        entry = engine::GameObject::create("Main");
        entry->setPersistent(true);
    }
    entry->addComponent<mgrSdk>();
}

void ChannelWorld::addMgrAdv() {
    if (!entry) {
        entry = engine::GameObject::create("Main");
        entry->setPersistent(true);
    }
    entry->addComponent<mgrAdv>();
}

}  // namespace colony::test
