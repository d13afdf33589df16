#pragma once
// The in-process SDK core: one component on "DDOL" that loads the SDK configuration, the
// channel modules named by "s_sdk_module_list" (one at a time, each when the previous
// reported config success), starts the remote configuration, statistics and
// advertisements, and answers the game's command texts on the SDK event bus. Replies
// are queued until the game sent "/c/setVersion" and then sent every 0.1 s; the base
// channel information goes out directly after 0.05 s. Main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/MavAdvBase.h"
#include "sdk/core/MavDDOLSingleton.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavModuleBase.h"

class MavTimer;

class MavSdkManager : public MavDDOLSingleton<MavSdkManager> {
public:
    static inline const std::string TAG = "Base/MavSdkManager";
    static constexpr float kPumpInterval = 0.1f;
    static constexpr float kDirectReplyDelay = 0.05f;
    static constexpr float kStallLogInterval = 10.0f;
    static constexpr size_t kCommunicationLogLimit = 1000;
    static inline const std::string UNSUPPORTED_MSG = "vorla引擎暂未开通该功能，如要使用，请联系开发人员!";

    using TextCallback = std::function<void(const std::string&)>;
    using BoolCallback = std::function<void(bool)>;

    // Starts the core; `callback` gets true once every module loaded and the core runs;
    // `resCallback` gets every reply text. A second call starts nothing again: it only
    // replaces the reply sink and is called back when (or at once if) the core runs.
    static void Init(BoolCallback callback, TextCallback resCallback);
    // The advertisement classes of the loaded modules, in loading order.
    static std::vector<MavAdvClass> getAllAdvBaseTypes();

    // One command text {"cmd","data"} from the game. Never throws: a text that is not a
    // command, is beyond the JSON nesting or size limit, or a handler that throws, is logged
    // and answered with nothing.
    static void JsonAPI(const std::string& requestS);
    // Queues the reply (lineUp) or sends it after 0.05 s.
    static void SendMsgToGame(const std::string& cmd, const MavJson& data, bool lineUp);
    // Appends {"time","log"} with secrets masked; the last 1000 entries are kept.
    static void CacheCommunicationLog(const std::string& text);
    // The text as it may be logged: gift codes and cloud-save data replaced by "***", cut to
    // 2 KB (a text beyond the JSON limits that names such a command is masked whole).
    static std::string maskSecrets(const std::string& text);
    // Commands and replies whose data may hold the save record or a gift code.
    static bool isSecretBearing(std::string_view cmd);
    // Whether a text (perhaps not JSON) names one of them.
    static bool mentionsSecretBearing(std::string_view text);
    // Masks the secret members of such a command's data in place.
    static void maskSecretData(std::string_view cmd, MavJson& data);

    // Reply data built from the configuration and the channel capabilities.
    static MavJson baseChannelInfo();
    static MavJson channelInfo(const std::string& tezInfo);
    static MavJson tezInfo(const std::string& tezInfo);

    bool isSetVersion = false;
    TextCallback responeCallback;
    BoolCallback _initCallback;
    std::deque<std::string> responseCacheList;
    std::deque<MavJson> communicationLogList;
    std::vector<std::shared_ptr<MavModuleBase>> moduleObjectCache;
    std::vector<std::string> defaultModuleList{"MavModuleDefault"};
    bool isGameShow = false;
    // The core runs: modules loaded, services started, "/sdk/onGameStart" sent.
    bool running = false;
    // Init ran once; a later Init starts nothing again.
    bool initStarted = false;

    void awake() override;
    void onApplicationFocus(bool focus) override;

private:
    void loadModules();
    void loadNext(std::shared_ptr<std::deque<std::string>> names);
    void coreStart();
    void registerCoreListeners();
    void registerAfterVersionListeners();
    void pump();
    void deliver(const std::string& text);
    // Logs the reason at error level now and every 10 s until cleared.
    void setStall(std::string reason);
    void clearStall();

    std::shared_ptr<MavTimer> pumpTimer;
    std::shared_ptr<MavTimer> stallTimer;
    std::string stallReason;
};
