#pragma once
// The naming rule shared by the loader and the packer: an asset path's directory bundle and
// its per-file bundle.
#include <optional>
#include <string>

struct BundleNames {
    // The path's directory part ("Assets/Game/cfg" of "Assets/Game/cfg/allCfgDb.json").
    static std::string directoryOf(const std::string& assetPath);
    // The file name ("allCfgDb.json").
    static std::string fileNameOf(const std::string& assetPath);
    // The directory, lower-cased, with "\", "/", " " and "." turned into "_" ("assets_game_cfg").
    static std::string directoryBundle(const std::string& assetPath);
    // The directory bundle, "_" and the file name with "." turned into "_", case kept
    // ("assets_game_cfg_allCfgDb_json").
    static std::string fileBundle(const std::string& assetPath);
    // The bundle name of a file name "<bundle>_<32 lower-case hex digits>"; nullopt for
    // other names.
    static std::optional<std::string> withoutDigest(const std::string& fileName);
};
