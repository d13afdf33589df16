#pragma once
// Reads the configuration file once into db::_allDbs and derives the rows the file does
// not hold: an adv_db row for every adv_banner_int_db row, and an item_db row for every
// building and every skin.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"

using SuccessCallback = std::function<void(bool)>;

struct CfgLoader {
    static constexpr const char* CFG_PATH = "Assets/Game/cfg/allCfgDb.json";

    // The tables come from the one merged file (the only supported source).
    static inline bool merged_cfg = true;
    // The packed text form; never set.
    static inline bool compress_cfg = false;
    // The tables are in memory.
    static inline bool loaded = false;

    // Loads the tables once. `callback` gets true once they are in memory, false when the
    // file is missing or the JSON reader rejects it; "CFG_LOAD_FINISH" is sent after every
    // load attempt. When already loaded: callback(true) at once, nothing sent. Calls made
    // while a load is in flight share it.
    static void init(SuccessCallback callback);

    // Parses the text into db::_allDbs and derives the extra rows; false (logged with the
    // reader's message) when the text is not JSON. Logs the two timing lines.
    static bool initCfg(const std::string& text);
    // The derivation over the loaded tables.
    static void processCfg();

    // Where the file's text comes from: the resource loader unless set (tests give their
    // own source). Called with the resource key; answers the text asset or null.
    using TextSource =
        std::function<void(const std::string& key, std::function<void(std::shared_ptr<engine::TextAsset>)> done)>;
    static inline TextSource textSource;

    static void reset();

private:
    static void onCfgLoaded(const std::string* text);
    static inline std::vector<SuccessCallback> waiting_;
};
