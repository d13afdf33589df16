#pragma once
// Fault injection for bundle requests (tests). A key names a bundle either by its file name
// or by its name without the MD5 suffix.
#include <map>
#include <set>
#include <string>

struct BundleFaults {
    static inline std::set<std::string> missing;   // answered as "Cannot read file"
    static inline std::set<std::string> invalid;   // delivered bytes that are no bundle
    static inline std::set<std::string> dropped;   // never answered (ends by time-out)
    static inline std::map<std::string, int> delayFrames;                  // extra frames before the answer
    static inline std::map<std::string, std::set<std::string>> missingAssets;  // asset names taken out

    static bool matches(const std::string& key, const std::string& fileName);
    static bool in(const std::set<std::string>& keys, const std::string& fileName);
    static int delayOf(const std::string& fileName);
    static std::set<std::string> missingAssetsOf(const std::string& fileName);
    static void reset();
};
