// colony_pack: packs a content folder's asset directories into bundle files.
//
//   colony_pack [CONTENT_DIR [OUT_DIR]]
//
// CONTENT_DIR (default "content") holds "Assets/..." and optionally "bundles.json"
// (per-file bundles, dependencies, exclusions; see framework/res/ContentPacker.h). Every
// directory under Assets becomes one bundle named by the loader's rule, written to OUT_DIR
// (default CONTENT_DIR/StreamingAssets) as "<bundle>_<md5 of the file>", together with the
// manifest bundle "StreamingAssets" listing every file and its dependencies. Files of the
// same bundles left from an earlier pack (other digests) are removed. Prints one line per
// bundle and exits non-zero with a message when the pack cannot be written.
#include <cstdio>
#include <string>

#include "framework/res/ContentPacker.h"

int main(int argc, char** argv) {
    if (argc > 3 || (argc > 1 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: colony_pack [CONTENT_DIR [OUT_DIR]]\n");
        return 2;
    }
    const std::string content = argc > 1 ? argv[1] : "content";
    const std::string out = argc > 2 ? argv[2] : content + "/StreamingAssets";
    std::string error;
    auto packed = ContentPacker::packFolder(content, out, &error);
    if (!packed) {
        std::fprintf(stderr, "colony_pack: %s\n", error.c_str());
        return 1;
    }
    for (const auto& b : *packed) {
        std::printf("%s  %zu asset(s)", b.fileName.c_str(), b.assetCount);
        for (const auto& d : b.dependencies) std::printf("  needs %s", d.c_str());
        std::printf("\n");
    }
    std::printf("%zu bundle(s) and the manifest written to %s\n", packed->size(), out.c_str());
    return 0;
}
