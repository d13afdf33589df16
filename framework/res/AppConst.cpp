/*
 * Builds content paths from the engine's folders afresh on each call; only AppContentPath varies
 * by platform.
 */
#include "framework/res/AppConst.h"

#include "platform/engine/Application.h"

std::string AppConst::StreamingAssetsPath() { return engine::Application::dataPath() + "/StreamingAssets/"; }

std::vector<std::string> AppConst::EditorBuildResourcePath() {
    const auto& data = engine::Application::dataPath();
    return {data + "/Game", data + "/Artist", data + "/Art"};
}

std::string AppConst::AppContentPath() {
    using engine::Application;
    using engine::RuntimePlatform;
    switch (Application::platform()) {
        case RuntimePlatform::IPhonePlayer: return Application::dataPath() + "/Raw/";
        // Android keeps packaged assets inside the app archive, so the location is a jar URL whose
        // "!" separates the archive from the path within it.
        case RuntimePlatform::Android: return "jar:file://" + Application::dataPath() + "!/assets/";
        default: return "file://" + Application::streamingAssetsPath() + "/";
    }
}
