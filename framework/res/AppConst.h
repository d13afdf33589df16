#pragma once
// Constants of the app read at start-up and by the bundle manager: content locations and
// the name of the bundle manifest.
#include <string>
#include <vector>

struct AppConst {
    static constexpr bool H5Mode = false;
    static constexpr const char* kSimulateAssetBundles = "SimulateAssetBundles";
    static inline int m_SimulateAssetBundleInEditor = -1;
    // Always false; setting it has no effect.
    static bool SimulateAssetBundleInEditor() { return false; }
    static void setSimulateAssetBundleInEditor(bool) {}

    // The name of the bundle manifest handed to the bundle manager.
    static constexpr const char* PublishAssetDirName = "StreamingAssets";
    static constexpr const char* ResourceNameSplit = "_";

    // The application's data folder + "/StreamingAssets/".
    static std::string StreamingAssetsPath();
    // Data folder + "/Game", "/Artist" and "/Art".
    static std::vector<std::string> EditorBuildResourcePath();
    // Base location of the packaged content: "<data>/Raw/" on iOS,
    // "jar:file://<data>!/assets/" on Android, else "file://<streaming assets>/".
    static std::string AppContentPath();
};
