/*
 * Holds one process-wide set of host facts in static inline members, so all code that includes it
 * shares the same values without a separate definition. The host writes through the setters, other
 * code reads the values back, and reset() restores the starting state.
 */
#pragma once
// Application folders and platform kind, set by the host program (runner or test fixture).
#include <string>

namespace engine {

enum class RuntimePlatform { IPhonePlayer, Android, WindowsPlayer, OSXPlayer, LinuxPlayer, WebGLPlayer, Editor };

struct Application {
    static RuntimePlatform platform() { return platform_; }
    static void setPlatform(RuntimePlatform p) { platform_ = p; }
    static bool isMobilePlatform() {
        // Only the two phone players count as mobile; Editor and WebGLPlayer give false.
        return platform_ == RuntimePlatform::IPhonePlayer || platform_ == RuntimePlatform::Android;
    }
    // The content pack: built-in resources live under dataPath()/Resources.
    static const std::string& dataPath() { return dataPath_; }
    // Returns a reference to the shared string, so a later setter or reset() changes what a held
    // reference reads. Copy it to keep a value.
    static const std::string& streamingAssetsPath() { return streamingAssetsPath_; }
    static const std::string& persistentDataPath() { return persistentDataPath_; }
    static void setDataPath(std::string p) { dataPath_ = std::move(p); }
    static void setStreamingAssetsPath(std::string p) { streamingAssetsPath_ = std::move(p); }
    static void setPersistentDataPath(std::string p) { persistentDataPath_ = std::move(p); }
    static const std::string& version() { return version_; }
    static void setVersion(std::string v) { version_ = std::move(v); }
    static bool isFocused() { return focused_; }
    static void setFocused(bool f) { focused_ = f; }
    // Requests to quit are recorded; the runner ends its loop on them.
    static void quit() { quitRequested_ = true; }
    // Stays true once quit() has run, until reset() clears it.
    static bool quitRequested() { return quitRequested_; }
    // These values repeat the member initialisers below; a new or changed member must be kept
    // equal in both places.
    static void reset() {
        platform_ = RuntimePlatform::LinuxPlayer;
        dataPath_.clear();
        streamingAssetsPath_.clear();
        persistentDataPath_.clear();
        version_ = "1.0.0";
        focused_ = true;
        quitRequested_ = false;
    }

private:
    static inline RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    static inline std::string dataPath_;
    static inline std::string streamingAssetsPath_;
    static inline std::string persistentDataPath_;
    static inline std::string version_ = "1.0.0";
    static inline bool focused_ = true;
    static inline bool quitRequested_ = false;
};

}  // namespace engine
