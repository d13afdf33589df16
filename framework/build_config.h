#pragma once
// Build settings.
#include <string>

struct build_config {
    // Nothing sets it in a shipped build; while on, the channel manager answers its own
    // channel requests with fake results.
    static inline bool DEBUG_MODE = false;
    // Developer builds only: the resource recorder's key shortcut (Ctrl, then P or W).
    // Off by default, since opening the recorder clears the player's save record.
    static inline bool DEVELOPER_KEYS = false;
    // The game's id on the maker's platform.
    static inline std::string GAME_ID = "943";
    // The resource host of the packaged content (a setting; empty: none).
    static inline std::string RES_HOST;
    // The remote base of the packaged content: RES_HOST + "/h5_games_res/" + GAME_ID +
    // "/android/StreamingAssets/". Nothing reads it.
    static std::string url_path() { return RES_HOST + "/h5_games_res/" + GAME_ID + "/android/StreamingAssets/"; }

    static void reset() {
        DEBUG_MODE = false;
        DEVELOPER_KEYS = false;
        GAME_ID = "943";
        RES_HOST.clear();
    }
};
