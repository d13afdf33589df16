/*
 * Turns the JSON text of a bundle into an index of entries and builds engine assets from it on
 * demand. Parsing checks the outline and each entry's name and type but leaves the payload alone,
 * so a malformed payload shows only when its asset is first asked for. Lookups go from a
 * lower-cased key to positions in the entry list, then through one caching step that runs the
 * builder at most once per entry. Several entries may share a key, and file order decides which
 * comes first.
 */
#include "framework/res/AssetBundle.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string toLowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: a byte such as 0xAF must index digits[10] and digits[15], giving
    // "af", where a signed char could make the index negative.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Two digits make one byte: "4a" gives 4 * 16 + 10 = 74. An odd length or a non-hex character
// rejects the whole text, while empty text gives an empty string.
std::optional<std::string> fromHex(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

std::shared_ptr<AssetBundle> AssetBundle::fromBytes(const std::string& bytes) {
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object and
    // so ends in null below.
    auto root = nlohmann::json::parse(bytes, nullptr, false);
    if (!root.is_object() || root.value("format", "") != kFormat || !root.contains("assets") ||
        !root["assets"].is_array())
        return nullptr;
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name_ = root.value("name", "");
    for (auto& item : root["assets"]) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) return nullptr;
        auto kind = assetKindByName(item.value("type", ""));
        if (!kind) return nullptr;
        Entry e;
        e.name = toLowerAscii(item["name"].get<std::string>());
        e.path = item.value("path", "");
        e.kind = *kind;
        // Moving empties the item, so its name, path and type have to be read before this.
        e.json = std::move(item);
        size_t index = bundle->entries_.size();
        bundle->byName_[e.name].push_back(index);
        if (!e.path.empty()) {
            auto lowerPath = toLowerAscii(e.path);
            // Listing an entry twice under one key would make LoadAssetWithSubAssets return it
            // twice.
            if (lowerPath != e.name) bundle->byName_[lowerPath].push_back(index);
        }
        bundle->entries_.push_back(std::move(e));
    }
    return bundle;
}

engine::AssetPtr AssetBundle::LoadAsset(const std::string& assetName, AssetType type) {
    auto it = byName_.find(toLowerAscii(assetName));
    if (it == byName_.end()) return nullptr;
    for (size_t index : it->second) {
        Entry& e = entries_[index];
        // With a texture at index 0 and a sprite at index 1 under one name, a request for the
        // sprite skips 0 and builds 1. An empty type takes the first entry. A match that fails to
        // build ends the search with null.
        if (type && e.kind != *type) continue;
        return built(e);
    }
    return nullptr;
}

engine::AssetPtr AssetBundle::built(Entry& e) {
    // Success and failure are both remembered. The failed flag is needed because json is null
    // after the first try, and the value() calls in buildAsset throw on a null JSON value.
    if (!e.built && !e.failed) {
        e.built = buildAsset(e.json);
        e.failed = !e.built;
        e.json = nullptr;  // the built asset holds the data from now on
    }
    return e.built;
}

std::vector<engine::AssetPtr> AssetBundle::LoadAssetWithSubAssets(const std::string& assetName) {
    std::vector<engine::AssetPtr> out;
    auto it = byName_.find(toLowerAscii(assetName));
    if (it == byName_.end()) return out;
    for (size_t index : it->second)
        if (auto a = built(entries_[index])) out.push_back(std::move(a));
    return out;
}

bool AssetBundle::Contains(const std::string& assetName) const { return byName_.count(toLowerAscii(assetName)) > 0; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.path.empty() ? e.name : toLowerAscii(e.path));
    return out;
}

engine::AssetPtr AssetBundle::buildAsset(const nlohmann::json& entry) {
    using engine::AssetKind;
    const std::string name = entry.value("name", "");
    auto kind = assetKindByName(entry.value("type", ""));
    // "text" wins over "hex", and having neither means empty content; only bad hex gives nullopt,
    // which leads to the malformed log line.
    auto bytesOf = [&]() -> std::optional<std::string> {
        if (auto t = entry.find("text"); t != entry.end() && t->is_string()) return t->get<std::string>();
        if (auto h = entry.find("hex"); h != entry.end() && h->is_string()) return fromHex(h->get<std::string>());
        return std::string();
    };
    auto jsonOf = [&]() -> const nlohmann::json* {
        auto j = entry.find("json");
        return j == entry.end() ? nullptr : &*j;
    };
    int width = entry.value("width", 0), height = entry.value("height", 0);
    switch (kind.value_or(AssetKind::Other)) {
        case AssetKind::Text: {
            auto b = bytesOf();
            if (!b) break;
            return std::make_shared<engine::TextAsset>(name, std::move(*b));
        }
        case AssetKind::Prefab:
            if (auto* j = jsonOf(); j && j->is_object()) return std::make_shared<engine::PrefabAsset>(name, *j);
            break;
        case AssetKind::Texture: return std::make_shared<engine::Texture2D>(name, width, height);
        case AssetKind::Sprite:
            return std::make_shared<engine::Sprite>(name, std::make_shared<engine::Texture2D>(name, width, height),
                                                    engine::Rect{0, 0, float(width), float(height)});
        case AssetKind::Manifest: {
            auto* j = jsonOf();
            if (!j || !j->is_object() || !j->contains("bundles") || !(*j)["bundles"].is_object()) break;
            std::map<std::string, std::vector<std::string>> deps;
            bool ok = true;
            for (auto& [file, list] : (*j)["bundles"].items()) {
                auto& d = deps[file];
                if (!list.is_array()) {
                    // The break below leaves only the loop, so ok carries the failure out to the
                    // switch.
                    ok = false;
                    break;
                }
                for (auto& dep : list)
                    if (dep.is_string()) d.push_back(dep.get<std::string>());
            }
            if (!ok) break;
            return std::make_shared<AssetBundleManifest>(name, std::move(deps));
        }
        default: {
            auto b = bytesOf();
            if (!b) break;
            const auto* j = jsonOf();
            return std::make_shared<RawAsset>(name, kind.value_or(AssetKind::Other), std::move(*b),
                                              j ? *j : nlohmann::json());
        }
    }
    engine::Log::error("bundle asset " + name + " (" + entry.value("type", "") + ") is malformed");
    return nullptr;
}
