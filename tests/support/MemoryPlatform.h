#pragma once
// A platform side kept in memory for tests that boot the game: start-up succeeds, the
// game's files live in `files`, every command sent is kept in `requests`, and nothing is
// answered unless the test replies as the platform side would.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/core/MavSDKBridge.h"

namespace colony::test {

class MemoryPlatform : public MavSDKBridge {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> requests;
    TextCallback sink;

    void initSDK(BoolCallback callback, TextCallback resCallback) override {
        sink = std::move(resCallback);
        callback(true);
    }
    void request(const std::string& cmd, TextCallback) override { requests.push_back(cmd); }
    void readFile(const std::string& file, FileTextCallback cb) override { cb(readFileSync(file)); }
    void readFile(const std::string&, FileBytesCallback cb) override { cb(std::nullopt); }
    std::optional<std::string> readFileSync(const std::string& file) override {
        auto it = files.find(file);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<MavBytes> readFileByteSync(const std::string&) override { return std::nullopt; }
    bool writeFile(const std::string& file, const std::string& data) override {
        files[file] = data;
        return true;
    }
    bool writeFile(const std::string&, const MavBytes&) override { return true; }
    void deleteFile(const std::string& file) override { files.erase(file); }

    // A reply as the platform side writes it.
    void reply(const std::string& cmd, const nlohmann::json& data) const {
        if (sink) sink(nlohmann::json{{"cmd", cmd}, {"data", data}}.dump());
    }
    // How many commands of that name were sent.
    size_t sentCount(const std::string& cmd) const {
        size_t n = 0;
        for (const auto& text : requests)
            if (nlohmann::json::parse(text).value("cmd", "") == cmd) ++n;
        return n;
    }
};

}  // namespace colony::test
