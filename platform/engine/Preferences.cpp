/*
 * Holds key-value settings in one in-memory JSON object that is loaded from disk on first access
 * and written back as a whole. Setters update the object, drop any deferred text of the key, then
 * mark the store dirty; depending on the host's frame and the retry gap, that writes at once or
 * leaves it for a later flush. A background write works on its own snapshot, and its result comes
 * back through a callback that updates the shared state unless a reset came between.
 */
#include "platform/engine/Preferences.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Files.h"
#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/WriteRetry.h"

namespace engine {
namespace {
// A text made once, by whichever thread needs it first.
class LaterText {
public:
    explicit LaterText(std::function<std::string()> make) : make_(std::move(make)) {}
    const std::string& get() {
        // A second thread arriving while the text is being made waits here, so both the writer and
        // a reader get the finished text.
        std::call_once(once_, [this] {
            text_ = make_();
            // Drops whatever the maker captured as soon as the text exists.
            make_ = nullptr;
        });
        return text_;
    }

private:
    std::once_flag once_;
    std::function<std::string()> make_;
    std::string text_;
};
using LaterTexts = std::map<std::string, std::shared_ptr<LaterText>>;

struct PrefState {
    bool loaded = false;
    bool dirty = false;
    WriteRetry retry{"preferences"};
    bool warnedUtf8 = false;
    nlohmann::json values = nlohmann::json::object();
    // Keys set by setStringMadeLater; `values` holds "" for them meanwhile.
    LaterTexts later;
};
PrefState& st() {
    static PrefState s;
    return s;
}
// Counts resets, so that a background write's result does not reach a later store.
uint64_t g_generation = 0;
std::string prefsPath() { return Files::join(Application::persistentDataPath(), Preferences::FILE_NAME); }

// Keeps the damaged bytes under the first free name "<file>.bad", "<file>.bad.2", ...;
// nothing new when the latest copy already holds the same bytes.
std::string keepBadCopy(const std::string& path, const std::string& bytes) {
    std::string base = path + Preferences::BAD_SUFFIX;
    std::string latest;
    // With ".bad" and ".bad.2" present, n = 3 finds the free name and `latest` is ".bad.2"; equal
    // bytes there return that name, otherwise ".bad.3" is written. An empty result means the copy
    // could not be written.
    for (int n = 1;; ++n) {
        std::string name = n == 1 ? base : base + "." + std::to_string(n);
        if (!Files::exists(name)) {
            if (!latest.empty() && Files::readText(latest) == bytes) return latest;
            return Files::writeAtomic(name, bytes) ? name : std::string();
        }
        latest = name;
    }
}

void load() {
    auto& s = st();
    // Set before anything can return early, so a missing or damaged file is read once and not
    // again on each access.
    s.loaded = true;
    s.values = nlohmann::json::object();
    if (Application::persistentDataPath().empty()) return;
    Files::removeLeftoverTemps(Application::persistentDataPath());
    auto text = Files::readText(prefsPath());
    if (!text) return;
    std::string why;
    // Our own file: only the nesting is limited, whatever its size.
    JsonLimits limits = JsonLimits::current();
    limits.maxBytes = std::max(limits.maxBytes, text->size());
    if (auto breach = jsonLimitBreach(*text, limits)) {
        why = *breach;
    } else {
        // Parsing without exceptions: bad syntax gives a discarded value, which is not an object
        // and so falls through to the damage report. A valid "[1]" lands there too, as "JSON
        // array, not an object".
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object()) {
            s.values = std::move(j);
            return;
        }
        why = j.is_discarded() ? "not JSON" : std::string("JSON ") + j.type_name() + ", not an object";
    }
    std::string kept = keepBadCopy(prefsPath(), *text);
    Log::error("preferences file " + prefsPath() + " is damaged (" + why + "); " +
               (kept.empty() ? std::string("it could not be kept aside") : "kept as " + kept) + ", starting empty");
}

nlohmann::json& values() {
    if (!st().loaded) load();
    return st().values;
}

// The file's text: `values` with the texts made later in place of their keys' stand-ins
// (which are put back afterwards). Invalid UTF-8 in some value is written with the bad
// sequences replaced.
std::string dumpValues(nlohmann::json& values, const LaterTexts& later, bool& replaced) {
    // May run the makers, on whichever thread is encoding.
    for (const auto& [key, text] : later) values[key] = text->get();
    std::string out;
    try {
        // The JSON library throws here on invalid UTF-8; only then is the dump repeated with
        // replacement, in the same compact layout.
        out = values.dump();
    } catch (const nlohmann::json::type_error&) {
        replaced = true;
        out = values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    for (const auto& [key, text] : later) values[key] = std::string();
    return out;
}

void warnReplaced() {
    auto& s = st();
    if (s.warnedUtf8) return;
    s.warnedUtf8 = true;
    Log::warning("preferences: a value holds invalid UTF-8; it is written with the bad bytes replaced");
}

std::string encode() {
    bool replaced = false;
    std::string text = dumpValues(st().values, st().later, replaced);
    if (replaced) warnReplaced();
    return text;
}

void reportFailed() {
    const std::string path = prefsPath();
    st().retry.failed(path, Files::writeFailure(path).value_or(""));
}

void reportWritten() { st().retry.written(prefsPath()); }

void changed() {
    st().dirty = true;
    Host* host = Host::current();
    // Inside a frame the host writes once at its end; while writes fail, a later try does.
    if ((!host || !host->inFrame()) && st().retry.due()) Preferences::flush();
}
}  // namespace

bool Preferences::flush() {
    auto& s = st();
    if (!s.dirty) return true;
    // Without a data folder nothing can be written: the values stay in memory and stop counting as
    // pending.
    if (Application::persistentDataPath().empty()) {
        s.dirty = false;
        return true;
    }
    if (!Files::writeAtomic(prefsPath(), encode())) {
        reportFailed();
        return false;
    }
    reportWritten();
    // Cleared only after a successful write, so a failure leaves the changes pending for the next
    // try.
    s.dirty = false;
    return true;
}

void Preferences::flushInBackground(std::function<void(bool written)> done) {
    auto& s = st();
    if (!FileWriter::running() || !s.dirty || Application::persistentDataPath().empty()) {
        const bool written = flush();
        if (done) done(written);
        return;
    }
    // The values as they are now; their text is made on the writer thread. Texts made later
    // are shared, not copied.
    struct Pass {
        nlohmann::json values;
        LaterTexts later;
        bool replaced = false;
    };
    // Copying the values lets the main thread go on changing the store while the writer encodes
    // this snapshot.
    auto pass = std::make_shared<Pass>(Pass{s.values, s.later});
    // Cleared before the write is queued, not when it ends: a change made meanwhile sets it again
    // and gets its own write, which clearing it in the callback would lose.
    s.dirty = false;
    const uint64_t gen = g_generation;
    FileWriter::write(
        prefsPath(),
        [pass] {
            std::string text = dumpValues(pass->values, pass->later, pass->replaced);
            // Frees the snapshot once it is encoded, since the completion callback still holds the
            // pass and needs only `replaced`.
            pass->values = nullptr;
            pass->later.clear();
            return text;
        },
        [pass, gen, done = std::move(done)](bool written) {
            // After a reset the result belongs to a store that is gone, so it must not touch the
            // new one's dirty flag or retry state; `done` is still told.
            if (gen == g_generation) {
                if (pass->replaced) warnReplaced();
                if (written) {
                    reportWritten();
                } else {
                    st().dirty = true;
                    reportFailed();
                }
            }
            if (done) done(written);
        });
}

void Preferences::flushWhenDue() {
    if (st().dirty && st().retry.due()) flushInBackground();
}

bool Preferences::writeFailing() { return st().retry.failing(); }

std::string Preferences::writeFailureReason() { return st().retry.failing() ? st().retry.reason() : std::string(); }

bool Preferences::hasKey(const std::string& key) { return values().contains(key); }

std::string Preferences::getString(const std::string& key, const std::string& def) {
    auto& v = values();
    if (auto later = st().later.find(key); later != st().later.end()) return later->second->get();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : def;
}
int Preferences::getInt(const std::string& key, int def) {
    auto& v = values();
    auto it = v.find(key);
    // A number stored as a float does not count: after setFloat(key, 2.5f) this returns `def`,
    // while getFloat accepts integers as well.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : def;
}
float Preferences::getFloat(const std::string& key, float def) {
    auto& v = values();
    auto it = v.find(key);
    return it != v.end() && it->is_number() ? it->get<float>() : def;
}
void Preferences::setString(const std::string& key, const std::string& value) {
    values()[key] = value;
    // Must come before changed(), which may write at once: a deferred text left here would
    // overwrite the new value in the dump.
    st().later.erase(key);
    changed();
}
void Preferences::setStringMadeLater(const std::string& key, std::function<std::string()> make) {
    if (!FileWriter::running()) {
        setString(key, make());
        return;
    }
    values()[key] = std::string();
    st().later[key] = std::make_shared<LaterText>(std::move(make));
    changed();
}
void Preferences::setInt(const std::string& key, int value) {
    values()[key] = value;
    st().later.erase(key);
    changed();
}
void Preferences::setFloat(const std::string& key, float value) {
    values()[key] = value;
    st().later.erase(key);
    changed();
}
void Preferences::deleteKey(const std::string& key) {
    values().erase(key);
    st().later.erase(key);
    changed();
}
void Preferences::deleteAll() {
    values() = nlohmann::json::object();
    st().later.clear();
    changed();
}
void Preferences::reset() {
    st() = PrefState{};
    // Makes callbacks of writes queued before the reset fail their generation check.
    ++g_generation;
}

}  // namespace engine
