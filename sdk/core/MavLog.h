#pragma once
// The SDK's tagged logger. While the switch is on, each line goes to the engine log as
// "MavSDK/<tag>: <msg>" and then to every added logger with its level prefix.
#include <memory>
#include <string>
#include <vector>

// A logger added to MavLog; receives (tag, "info:"/"warning:"/"error:" + msg).
class DelegateLogger {
public:
    virtual ~DelegateLogger() = default;
    virtual void logInfo(const std::string& TAG, const std::string& msg) = 0;
    virtual void logError(const std::string& TAG, const std::string& msg) = 0;
    virtual void logWarning(const std::string& TAG, const std::string& msg) = 0;
};

struct MavLog {
    static inline const std::string BASE_TAG = "MavSDK/";
    static inline const std::string TAG_SPLIT = ": ";

    static bool isDebug();
    static void setDebug(bool on);
    // Nothing removes a logger once added.
    static void addLogger(std::shared_ptr<DelegateLogger> logger);

    static void logInfo(const std::string& tag, const std::string& msg);
    static void logWarning(const std::string& tag, const std::string& msg);
    static void logError(const std::string& tag, const std::string& msg);

    static void reset();
};
