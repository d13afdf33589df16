/*
 * Derives bundle names from asset paths, and the plain name back from a file name with a digest,
 * by string work alone. Both "/" and "\" count as separators, and a path without one has an empty
 * directory part.
 */
#include "framework/res/BundleNames.h"

namespace {
size_t lastSeparator(const std::string& p) { return p.find_last_of("/\\"); }
}  // namespace

std::string BundleNames::directoryOf(const std::string& assetPath) {
    size_t slash = lastSeparator(assetPath);
    return slash == std::string::npos ? std::string() : assetPath.substr(0, slash);
}

std::string BundleNames::fileNameOf(const std::string& assetPath) {
    size_t slash = lastSeparator(assetPath);
    return slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
}

std::string BundleNames::directoryBundle(const std::string& assetPath) {
    std::string dir = directoryOf(assetPath);
    for (char& c : dir) {
        // Only ASCII letters are lowered; other bytes, such as those of UTF-8 characters, pass
        // through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '\\' || c == '/' || c == ' ' || c == '.') c = '_';
    }
    return dir;
}

std::string BundleNames::fileBundle(const std::string& assetPath) {
    std::string file = fileNameOf(assetPath);
    for (char& c : file)
        if (c == '.') c = '_';
    return directoryBundle(assetPath) + "_" + file;
}

std::optional<std::string> BundleNames::withoutDigest(const std::string& fileName) {
    // 34 is the shortest possible length: one name character, "_" and 32 digits. Testing the size
    // first also keeps the index from wrapping below zero. For "a_" plus 32 digits the "_" is at
    // 34 - 33 = 1 and the result is "a".
    if (fileName.size() < 34 || fileName[fileName.size() - 33] != '_') return std::nullopt;
    for (size_t i = fileName.size() - 32; i < fileName.size(); ++i) {
        char c = fileName[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    return fileName.substr(0, fileName.size() - 33);
}
