/*
 * Sends tagged lines to the engine log and to the added loggers while the debug switch is on. The
 * three public log calls differ only in the level they hand to write(), which holds the shared
 * logic. The switch and the logger list live in g_state under one mutex, and reset() returns both
 * to their starting values.
 */
#include "sdk/core/MavLog.h"

#include <exception>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {

enum class Level { Info, Warning, Error };

struct LogState {
    bool isDebug = false;
    std::vector<std::shared_ptr<DelegateLogger>> loggerList;
    std::mutex mutex;  // the work queues log from pool threads
};

LogState g_state;
// Registers the reset during static initialisation; it stands after g_state, so the state is
// already constructed by then.
const bool registered = engine::StaticReset::add("MavLog", [] { MavLog::reset(); });

void write(Level level, const std::string& tag, const std::string& msg) {
    std::vector<std::shared_ptr<DelegateLogger>> loggers;
    {
        std::lock_guard<std::mutex> lock(g_state.mutex);
        if (!g_state.isDebug) return;
        // The list is copied so that the loggers run without the lock. A logger may therefore call
        // MavLog without deadlocking, and the copied pointers keep it alive if reset() clears the
        // list meanwhile.
        loggers = g_state.loggerList;
    }
    std::string line = MavLog::BASE_TAG + tag + MavLog::TAG_SPLIT + msg;
    switch (level) {
        case Level::Info: engine::Log::info(line); break;
        case Level::Warning: engine::Log::warning(line); break;
        case Level::Error: engine::Log::error(line); break;
    }
    // A logger that throws ends this call; the loggers after it receive nothing.
    try {
        // The engine log gets the full line with base tag, while loggers get the bare tag and a
        // message such as "info:ready".
        for (auto& logger : loggers) {
            switch (level) {
                case Level::Info: logger->logInfo(tag, "info:" + msg); break;
                case Level::Warning: logger->logWarning(tag, "warning:" + msg); break;
                case Level::Error: logger->logError(tag, "error:" + msg); break;
            }
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("MavSDK/MavLog: logger failed: ") + e.what());
    } catch (...) {
        engine::Log::error("MavSDK/MavLog: logger failed");
    }
}

}  // namespace

bool MavLog::isDebug() {
    std::lock_guard<std::mutex> lock(g_state.mutex);
    return g_state.isDebug;
}

void MavLog::setDebug(bool on) {
    std::lock_guard<std::mutex> lock(g_state.mutex);
    g_state.isDebug = on;
}

void MavLog::addLogger(std::shared_ptr<DelegateLogger> logger) {
    if (!logger) return;
    std::lock_guard<std::mutex> lock(g_state.mutex);
    g_state.loggerList.push_back(std::move(logger));
}

void MavLog::logInfo(const std::string& tag, const std::string& msg) { write(Level::Info, tag, msg); }
void MavLog::logWarning(const std::string& tag, const std::string& msg) { write(Level::Warning, tag, msg); }
void MavLog::logError(const std::string& tag, const std::string& msg) { write(Level::Error, tag, msg); }

void MavLog::reset() {
    std::lock_guard<std::mutex> lock(g_state.mutex);
    g_state.isDebug = false;
    g_state.loggerList.clear();
}
