// colony: boots the game headless on a content pack and plays it for a while.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"

namespace {

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: colony [--content DIR] [--seconds N] [--help]\n"
                 "  --content DIR   content pack to load (default: content)\n"
                 "  --seconds N     seconds of game time to run (default: 10)\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = "content";
    double seconds = 10;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        }
        if ((a == "--content" || a == "--seconds") && i + 1 >= argc) {
            std::fprintf(stderr, "colony: %s needs a value\n", a.c_str());
            return 2;
        }
        if (a == "--content") {
            content = argv[++i];
        } else if (a == "--seconds") {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (!end || *end != '\0' || seconds < 0) {
                std::fprintf(stderr, "colony: --seconds takes a non-negative number, got '%s'\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "colony: unknown option '%s'\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::fprintf(stderr, "colony: content folder '%s' not found\n", content.c_str());
        return 2;
    }
    std::string root = std::filesystem::absolute(content).string();
    engine::Application::setDataPath(root);
    engine::Application::setStreamingAssetsPath(engine::Files::join(root, "StreamingAssets"));
    engine::Application::setPersistentDataPath(std::filesystem::absolute("build/persistent").string());

    engine::Host host;
    host.run(static_cast<float>(seconds));
    std::printf("colony: ran %lld frames, %.2f s of game time, %zu objects\n",
                static_cast<long long>(engine::Time::frameCount()), engine::Time::time(), host.objects().size());
    return 0;
}
