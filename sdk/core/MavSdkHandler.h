#pragma once
// The web-page adapter: calls the page's scripts with callback ids and takes the page's
// answers back by id. A start option keeps its reply sink for every later reply; a read
// option ends with its answer.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/MavBridge.h"

namespace MavSDK::Wasm {

class MavSdkHandler : public MavIBridge {
public:
    static inline const std::string TAG = "MavSdkHandler";

    struct InitOption {
        std::function<void(bool)> init;
        std::function<void(const std::string&)> response;
    };
    struct ReadFileOption {
        std::string file;
        std::function<void(const std::string&)> action;
    };

    // The process's handler (null after OnDestroy until the next use).
    static MavSdkHandler& Instance();
    // Makes the handler the adapter in use.
    static void Init();
    void OnDestroy();

    void Init(std::function<void(bool)> initAction, std::function<void(const std::string&)> responseAction);
    void Request(const std::string& cmd);
    void ReadFile(const std::string& file, std::function<void(const std::string&)> readAction);
    void WriteFile(const std::string& file, const std::string& data);
    void DeleteFile(const std::string& file);
    std::string GetOutConfig() override;

    // The page's answers: {"callbackId","type","res"} with res a JSON text. Text that does
    // not parse raises to the page's caller.
    void InitCallback(const std::string& msg);
    void ReadFileCallback(const std::string& msg);

    std::optional<std::map<std::string, InitOption>> InitOptionList;
    std::optional<std::map<std::string, ReadFileOption>> ReadFileOptionList;

    static void reset();

private:
    template <class Map>
    static std::string GetCallbackId(const Map& map);
};

}  // namespace MavSDK::Wasm
