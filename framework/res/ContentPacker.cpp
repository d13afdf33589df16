/*
 * Turns a content folder into bundle files plus one manifest. Each source file becomes one or two
 * JSON entries, grouped by the bundle name derived from its path; prefab templates first have
 * their includes expanded in place. Writing then serializes each group, names the file after the
 * digest of its bytes, and maps the declared dependencies to those file names in the manifest.
 * Per-file settings must be made before the files are added, and dependencies before writing.
 * Failures come back as an empty result with a message in the optional error string.
 */
#include "framework/res/ContentPacker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/res/AppConst.h"
#include "framework/res/AssetBundle.h"
#include "framework/res/BundleNames.h"
#include "platform/engine/Files.h"
#include "sdk/core/MavTools.h"

namespace fs = std::filesystem;

namespace {
std::string extensionOf(const std::string& file) {
    // A leading dot does not start an extension: ".hidden" has none, and its stem is the whole
    // name. The extension keeps its dot and is lower-cased, so "Logo.PNG" gives ".png".
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : toLowerAscii(file.substr(dot));
}
std::string stemOf(const std::string& file) {
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}
// Well-formed UTF-8 (the table of well-formed byte sequences of the Unicode standard: no
// overlong forms, no surrogates, nothing past U+10FFFF, no sequence cut short), which is
// what the JSON serializer takes in a string.
bool isUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = p + s.size();
    while (p < end) {
        if (end - p >= 8) {  // plain ASCII, eight bytes at a time
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // ASCII bytes have their top bit clear, so one mask tests eight at once. memcpy makes
            // the read valid at any alignment.
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        ptrdiff_t more;  // continuation bytes after the lead byte
        // Some lead bytes narrow this range. For example, ED A0 80 would encode the surrogate
        // U+D800 and fails because A0 is above the limit 9F that ED sets.
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the first of them
        if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if (c == 0xE0) more = 2, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC) more = 2;
        else if (c == 0xED) more = 2, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF) more = 2;
        else if (c == 0xF0) more = 3, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) more = 3;
        else if (c == 0xF4) more = 3, hi = 0x8F;
        else return false;
        // The length test comes first so that no byte past the end is read: a lead byte with two
        // continuation bytes needs end - p to be at least 3.
        if (end - p <= more || p[1] < lo || p[1] > hi) return false;
        for (ptrdiff_t i = 2; i <= more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += more + 1;
    }
    return true;
}
// The JSON dump throws on malformed UTF-8, so other bytes are stored as hex, at twice their
// length. The key, "text" or "hex", tells a reader which form it has.
void putBytes(nlohmann::json& entry, const std::string& bytes) {
    if (isUtf8(bytes))
        entry["text"] = bytes;
    else
        entry["hex"] = toHex(bytes);
}
// Width and height of a PNG from its header; zero for other pictures.
std::pair<int, int> pictureSize(const std::string& b) {
    static const std::string sig("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes cover the 8-byte signature, the length and type of the first chunk (4 each), and
    // then width at 16 and height at 20.
    if (b.size() < 24 || b.compare(0, 8, sig) != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        // The uint8_t casts keep a byte of 0x80 or more from being sign-extended and spoiling the
        // higher bits.
        return int((uint8_t(b[at]) << 24) | (uint8_t(b[at + 1]) << 16) | (uint8_t(b[at + 2]) << 8) | uint8_t(b[at + 3]));
    };
    return {be32(16), be32(20)};
}
// The entries as a list, moved in (a braced list would copy each entry's whole tree).
template <class... E>
std::vector<nlohmann::json> entryList(E&&... entries) {
    std::vector<nlohmann::json> out;
    out.reserve(sizeof...(entries));
    (out.push_back(std::move(entries)), ...);
    return out;
}
std::optional<std::string> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Only a file that cannot be opened gives nullopt; an empty file gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- template includes ----

struct IncludeExpander {
    // Held by reference, so the reader must outlive the expander.
    const ContentPacker::IncludeReader& read;
    std::string* error;
    bool changed = false;

    static std::string join(const std::string& prefix, const std::string& name) {
        return prefix.empty() ? name : prefix + "/" + name;
    }

    // Points every {"ref": p} inside v at the include's place.
    static void rewriteRefs(nlohmann::json& v, const std::string& place) {
        if (v.is_object()) {
            auto it = v.find("ref");
            // An object counts as a reference only if "ref" is a string and there is at most one
            // other key. With place "Panel/Btn", "Icon" becomes "Panel/Btn/Icon", while "." or an
            // empty path becomes "Panel/Btn".
            if (it != v.end() && it->is_string() && v.size() <= 2) {
                const std::string p = it->get<std::string>();
                *it = p.empty() || p == "." ? place : join(place, p);
            }
            for (auto& [k, child] : v.items())
                if (k != "ref") rewriteRefs(child, place);
        } else if (v.is_array()) {
            for (auto& child : v) rewriteRefs(child, place);
        }
    }

    static void mergeOverrides(nlohmann::json& into, const nlohmann::json& node) {
        // The including node wins over the template for these keys. Apart from "components" and
        // "children", handled below, its other keys are not carried over.
        for (const char* key : {"name", "position", "rotation", "scale", "active", "layer", "tag"})
            if (node.contains(key)) into[key] = node[key];
        if (auto it = node.find("components"); it != node.end() && it->is_array()) {
            auto& comps = into["components"];
            if (!comps.is_array()) comps = nlohmann::json::array();
            for (const auto& c : *it) {
                const std::string type = c.value("type", "");
                auto same = std::find_if(comps.begin(), comps.end(),
                                         [&](const nlohmann::json& e) { return e.value("type", "") == type; });
                // A component of a new type, or without a type, is appended. One whose type is
                // already there is merged key by key into the first match:
                // {"type":"Image","color":1} over {"type":"Image","sprite":"a"} keeps the sprite
                // and gains the color.
                if (type.empty() || same == comps.end()) {
                    comps.push_back(c);
                    continue;
                }
                for (auto& [k, v] : c.items()) (*same)[k] = v;
            }
        }
        if (auto it = node.find("children"); it != node.end() && it->is_array()) {
            auto& kids = into["children"];
            if (!kids.is_array()) kids = nlohmann::json::array();
            // Added children go after the template's own and are not matched by name, so one with
            // an existing name stands beside it.
            for (const auto& c : *it) kids.push_back(c);
        }
    }

    // Expands node in place; prefix is the path of its parent from the file's root, place
    // the node's own path ("" for the root).
    bool expand(nlohmann::json& node, const std::string& place, std::vector<std::string>& stack, bool isRoot) {
        if (!node.is_object()) return true;
        if (auto inc = node.find("include"); inc != node.end()) {
            if (!inc->is_string()) return fail("an include names no asset path");
            const std::string path = inc->get<std::string>();
            // The stack holds only the includes open on this branch, so two siblings may include
            // the same template. The file being packed is not on it: if A includes B and B
            // includes A, the error comes one round later, as "B -> A -> B".
            if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
                std::string chain;
                for (const auto& s : stack) chain += s + " -> ";
                return fail("cyclic include " + chain + path);
            }
            auto text = read(path);
            if (!text) return fail("missing include " + path + (stack.empty() ? "" : " (in " + stack.back() + ")"));
            auto included = nlohmann::json::parse(*text, nullptr, false);
            if (!included.is_object()) return fail("include " + path + " is not a template");
            stack.push_back(path);
            // The template is expanded as a root of its own first, so references from its nested
            // includes are already relative to its root when they are moved to the final place
            // below.
            const bool ok = expand(included, "", stack, true);
            stack.pop_back();
            if (!ok) return false;
            std::string finalPlace = place;
            if (!isRoot) {
                // A name on the including node overrides the template's, and paths must use the
                // name the node ends up with.
                const std::string name = node.contains("name") ? node["name"].get<std::string>()
                                                               : included.value("name", std::string());
                // Replaces the last path segment with the final name. An unnamed child of "Panel"
                // arrives as "Panel/"; with the template name "Btn" it becomes "Panel/Btn".
                // Directly under the root there is no slash, and the name alone is the path.
                finalPlace = place.substr(0, place.rfind('/') == std::string::npos ? 0 : place.rfind('/'));
                finalPlace = join(finalPlace, name);
                // Must run before the merge: references brought by the including node are already
                // relative to the outer file and must not get the prefix. At the root no prefix is
                // needed, since the template takes the root's place.
                rewriteRefs(included, finalPlace);
            }
            mergeOverrides(included, node);
            node = std::move(included);
            changed = true;
            // The template's own children are already expanded, but those the merge has just added
            // may still hold includes.
            return expandChildren(node, isRoot ? "" : finalPlace, stack);
        }
        return expandChildren(node, place, stack);
    }

    bool expandChildren(nlohmann::json& node, const std::string& place, std::vector<std::string>& stack) {
        auto kids = node.find("children");
        if (kids == node.end() || !kids->is_array()) return true;
        for (auto& child : *kids) {
            if (!child.is_object()) continue;
            const std::string name = child.value("name", std::string());
            // Paths leave out the root's name: a child "Btn" of the root is "Btn", and its child
            // "Icon" is "Btn/Icon".
            if (!expand(child, join(place, name), stack, false)) return false;
        }
        return true;
    }

    bool fail(const std::string& why) {
        if (error) *error = why;
        return false;
    }
};
}  // namespace

bool ContentPacker::resolveIncludes(nlohmann::json& tmpl, const IncludeReader& read, std::string* error,
                                    bool* changed) {
    // Expansion works on tmpl itself, so after a failure it may be partly expanded, and `changed`
    // is filled in either way.
    IncludeExpander ex{read, error};
    std::vector<std::string> stack;
    const bool ok = ex.expand(tmpl, "", stack, true);
    if (changed) *changed = ex.changed;
    return ok;
}

std::vector<nlohmann::json> ContentPacker::entriesForFile(const std::string& assetPath, const std::string& bytes,
                                                          nlohmann::json* parsed) {
    const std::string file = BundleNames::fileNameOf(assetPath);
    // Hidden and ".meta" files give no entries, and addFile then creates no bundle for them.
    if (file.empty() || file[0] == '.') return {};
    const std::string ext = extensionOf(file);
    if (ext == ".meta") return {};
    nlohmann::json entry = {{"name", toLowerAscii(stemOf(file))}, {"path", assetPath}};
    auto withJson = [&](const char* type) -> std::vector<nlohmann::json> {
        // A given `parsed` is moved from, so the caller must not use its content afterwards.
        // Without one, the bytes are parsed with exceptions off, and bad JSON comes back as a
        // discarded value.
        auto j = parsed ? std::move(*parsed) : nlohmann::json::parse(bytes, nullptr, false);
        if (j.is_discarded()) {
            entry["type"] = engine::assetKindName(engine::AssetKind::Text);  // kept readable as text
            putBytes(entry, bytes);
            return entryList(std::move(entry));
        }
        entry["type"] = type;
        entry["json"] = std::move(j);
        return entryList(std::move(entry));
    };
    using engine::AssetKind;
    if (ext == ".prefab") return withJson(engine::assetKindName(AssetKind::Prefab));
    if (ext == ".scene") return withJson(engine::assetKindName(AssetKind::Scene));
    if (ext == ".spriteatlas") return withJson(engine::assetKindName(AssetKind::SpriteAtlas));
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        auto [w, h] = pictureSize(bytes);
        entry["width"] = w;
        entry["height"] = h;
        // One picture gives two entries, so it can be looked up as a texture or as a sprite. They
        // carry the path and size but not the picture's bytes; the size is 0 by 0 for anything
        // without a PNG header. The copy is made before the type is set.
        nlohmann::json sprite = entry;
        entry["type"] = engine::assetKindName(AssetKind::Texture);
        sprite["type"] = engine::assetKindName(AssetKind::Sprite);
        return entryList(std::move(entry), std::move(sprite));
    }
    // Any extension not singled out here or above is packed as text, ".json" included, without
    // being parsed.
    AssetKind kind = AssetKind::Text;
    if (ext == ".mp3" || ext == ".ogg" || ext == ".wav") kind = AssetKind::AudioClip;
    if (ext == ".mat") kind = AssetKind::Material;
    if (ext == ".shadervariants") kind = AssetKind::ShaderVariants;
    entry["type"] = engine::assetKindName(kind);
    putBytes(entry, bytes);
    return entryList(std::move(entry));
}

void ContentPacker::addFile(const std::string& assetPath, const std::string& bytes, nlohmann::json* parsed) {
    auto entries = entriesForFile(assetPath, bytes, parsed);
    if (entries.empty()) return;
    // A per-file bundle name is lower-cased as a whole, since fileBundle keeps the file name's
    // case: "Assets/Game/cfg/allCfgDb.json" goes to "assets_game_cfg_allcfgdb_json", or to
    // "assets_game_cfg" when it is not marked per file.
    std::string bundle = perFile_.count(assetPath) ? toLowerAscii(BundleNames::fileBundle(assetPath))
                                                   : BundleNames::directoryBundle(assetPath);
    auto& list = bundles_[bundle];
    for (auto& e : entries) list.push_back(std::move(e));
}

void ContentPacker::addEntry(const std::string& bundleName, nlohmann::json entry) {
    // The bundle name is taken as it is, without the path rules that addFile applies, and the
    // bundle is created on first use.
    bundles_[bundleName].push_back(std::move(entry));
}

void ContentPacker::addDependency(const std::string& bundleName, const std::string& dependencyBundleName) {
    // Both are names without a digest. They are not checked until write, so the order in which
    // bundles and dependencies are added does not matter.
    deps_[bundleName].insert(dependencyBundleName);
}

std::string ContentPacker::bundleBytes(const std::string& bundleName, const std::vector<nlohmann::json>& entries) {
    // What the object {"format", "version", "name", "assets"} dumps as (its keys in order),
    // written in parts so that the entries are not copied into it first.
    std::string out = "{\"assets\":[";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ',';
        out += entries[i].dump();
    }
    out += "],\"format\":";
    out += nlohmann::json(AssetBundle::kFormat).dump();
    out += ",\"name\":";
    out += nlohmann::json(bundleName).dump();
    out += ",\"version\":";
    out += nlohmann::json(AssetBundle::kVersion).dump();
    out += '}';
    return out;
}

std::optional<std::vector<PackedBundle>> ContentPacker::write(const std::string& outDir, std::string* error) const {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<PackedBundle>> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) return fail("cannot create " + outDir + ": " + ec.message());

    std::vector<PackedBundle> packed;
    // Maps plain names to file names. A dependency is recorded by file name, which is known only
    // once that bundle's bytes are digested, so the manifest needs a second pass after this loop.
    std::map<std::string, std::string> fileOf;
    for (const auto& [name, entries] : bundles_) {
        std::string bytes = bundleBytes(name, entries);
        PackedBundle b;
        b.name = name;
        // The digest comes from the content, so an unchanged bundle keeps its file name from pack
        // to pack.
        b.md5 = MavTools::MD5(bytes);
        b.fileName = name + AppConst::ResourceNameSplit + b.md5;
        b.assetCount = entries.size();
        const std::string file = engine::Files::join(outDir, b.fileName);
        if (!engine::Files::writeAtomic(file, bytes))
            return fail("cannot write " + b.fileName + ": " + engine::Files::writeFailure(file).value_or(""));
        fileOf[name] = b.fileName;
        packed.push_back(std::move(b));
    }
    nlohmann::json bundles = nlohmann::json::object();
    for (auto& b : packed) {
        nlohmann::json deps = nlohmann::json::array();
        if (auto it = deps_.find(b.name); it != deps_.end())
            for (const auto& dep : it->second) {
                auto f = fileOf.find(dep);
                // The new bundle files are already on disk here, but the previous manifest is not
                // yet replaced and no old file is removed.
                if (f == fileOf.end()) return fail("bundle " + b.name + " depends on unknown bundle " + dep);
                // The returned list keeps plain bundle names, while the manifest gets file names
                // with digests.
                b.dependencies.push_back(dep);
                deps.push_back(f->second);
            }
        bundles[b.fileName] = deps;
    }
    nlohmann::json manifest = {{"name", toLowerAscii(AssetBundle::kManifestAssetName)},
                               {"path", AssetBundle::kManifestAssetName},
                               {"type", engine::assetKindName(engine::AssetKind::Manifest)},
                               {"json", {{"bundles", bundles}}}};
    const std::string manifestFile = engine::Files::join(outDir, AppConst::PublishAssetDirName);
    // The manifest goes out after the bundles, so the files it names exist before it does. Its own
    // file name carries no digest and stays the same between packs.
    if (!engine::Files::writeAtomic(manifestFile, bundleBytes(AppConst::PublishAssetDirName, {manifest})))
        return fail(std::string("cannot write ") + AppConst::PublishAssetDirName + ": " +
                    engine::Files::writeFailure(manifestFile).value_or(""));

    // Files of these bundles with another digest are left from earlier packs.
    for (const auto& it : fs::directory_iterator(outDir, ec)) {
        std::string file = it.path().filename().string();
        auto bundle = BundleNames::withoutDigest(file);
        // Files of bundles that this pack no longer produces are left alone, because fileOf does
        // not know them. A removal that fails does not fail the pack.
        if (bundle && fileOf.count(*bundle) && fileOf[*bundle] != file) fs::remove(it.path(), ec);
    }
    return packed;
}

std::optional<std::vector<PackedBundle>> ContentPacker::packFolder(const std::string& contentDir,
                                                                   const std::string& outDir, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<PackedBundle>> {
        if (error) *error = why;
        return std::nullopt;
    };
    const fs::path root(contentDir);
    const fs::path assets = root / "Assets";
    if (!fs::is_directory(assets)) return fail("no Assets folder in " + contentDir);

    ContentPacker packer;
    std::vector<std::string> exclude;
    // The configuration is optional: without it there are no exclusions or dependencies, and files
    // are grouped by directory. List items that are not strings are skipped.
    if (auto cfgText = readAll(root / "bundles.json")) {
        auto cfg = nlohmann::json::parse(*cfgText, nullptr, false);
        if (!cfg.is_object()) return fail("bundles.json is not a JSON object");
        for (auto& p : cfg.value("perFile", nlohmann::json::array()))
            if (p.is_string()) packer.setPerFile(p.get<std::string>());
        for (auto& p : cfg.value("exclude", nlohmann::json::array()))
            if (p.is_string()) exclude.push_back(p.get<std::string>());
        // Kept in a variable because items() only refers to its object; called on the temporary
        // that value() returns, it would dangle during the loop.
        const auto deps = cfg.value("dependencies", nlohmann::json::object());
        for (auto& [bundle, list] : deps.items())
            for (auto& dep : list)
                if (dep.is_string()) packer.addDependency(bundle, dep.get<std::string>());
    }

    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assets, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
    // The walk ends both at the last file and on an error, so the error code has to be checked
    // afterwards to avoid packing a partial list.
    if (ec) return fail("cannot read " + assets.string() + ": " + ec.message());
    // Directory order is unspecified. Sorting fixes the order of the entries, and with it the
    // bytes and digests, so the same content gives the same file names.
    std::sort(files.begin(), files.end());
    for (const auto& rel : files) {
        // Exclusion is a plain prefix test on the path from the content root: "Assets/Game/cfg"
        // also leaves out "Assets/Game/cfg2/a.json". End the prefix with "/" to mean one folder.
        bool excluded = std::any_of(exclude.begin(), exclude.end(),
                                    [&](const std::string& p) { return rel.compare(0, p.size(), p) == 0; });
        if (excluded) continue;
        auto bytes = readAll(root / rel);
        if (!bytes) return fail("cannot read " + rel);
        if (extensionOf(rel) == ".prefab") {
            // The template goes in as parsed and expanded: the same JSON its text would give.
            auto tmpl = nlohmann::json::parse(*bytes, nullptr, false);
            std::string why;
            // Include paths start at the content root, as in "Assets/UI/Btn.prefab". The reader
            // goes straight to the disk, so an excluded template can still be included by others.
            const auto reader = [&root](const std::string& path) { return readAll(root / path); };
            // A prefab that is not valid JSON skips expansion and is packed as text from its
            // bytes, whereas a failed include stops the whole pack.
            if (!tmpl.is_discarded() && !resolveIncludes(tmpl, reader, &why)) return fail(rel + ": " + why);
            packer.addFile(rel, *bytes, &tmpl);
            continue;
        }
        packer.addFile(rel, *bytes);
    }
    return packer.write(outDir, error);
}
