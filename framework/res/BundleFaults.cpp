/*
 * Decides which injected faults apply to a bundle file. The lookups all go through one key
 * comparison, which accepts the full file name or the name without its digest. The fault tables
 * are static and shared, so a fault stays in force until the reset that is registered here with
 * engine::StaticReset runs.
 */
#include "framework/res/BundleFaults.h"

#include "framework/res/BundleNames.h"
#include "platform/engine/StaticReset.h"

namespace {
const bool registered = engine::StaticReset::add("BundleFaults", [] { BundleFaults::reset(); });
}  // namespace

bool BundleFaults::matches(const std::string& key, const std::string& fileName) {
    if (key == fileName) return true;
    auto name = BundleNames::withoutDigest(fileName);
    return name && *name == key;
}

bool BundleFaults::in(const std::set<std::string>& keys, const std::string& fileName) {
    for (const auto& k : keys)
        if (matches(k, fileName)) return true;
    return false;
}

// Matching entries add up: 2 frames under "a" and 3 under "a_<md5>" delay that file by 5.
int BundleFaults::delayOf(const std::string& fileName) {
    int total = 0;
    for (const auto& [k, frames] : delayFrames)
        if (matches(k, fileName)) total += frames;
    return total;
}

// Unites the names of all matching keys, so a name listed under both forms of the bundle name
// appears once.
std::set<std::string> BundleFaults::missingAssetsOf(const std::string& fileName) {
    std::set<std::string> out;
    for (const auto& [k, names] : missingAssets)
        if (matches(k, fileName)) out.insert(names.begin(), names.end());
    return out;
}

void BundleFaults::reset() {
    missing.clear();
    invalid.clear();
    dropped.clear();
    delayFrames.clear();
    missingAssets.clear();
}
