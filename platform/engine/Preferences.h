#pragma once
// Key-value preferences kept in "prefs.json" of the persistent data folder. Loaded on
// first use. A change made inside a frame is written once at the end of that frame (so a
// burst of changes costs one write); a change made outside a frame is written at once
// (unless a retry gap holds writes back).
//
// A file that does not parse as a JSON object is kept aside, byte for byte, as
// "prefs.json.bad" (later damaged starts add "prefs.json.bad.2", ".3", ..., never replacing
// an earlier copy), and the store starts empty. A failed write keeps the changes pending;
// the ends of frame try again at the growing gaps of engine::WriteRetry (an explicit flush
// tries at once), with one log line when the failures start and one when a write works
// again. Texts with invalid UTF-8 are written with the bad sequences replaced.
#include <functional>
#include <string>

namespace engine {

struct Preferences {
    static constexpr const char* FILE_NAME = "prefs.json";
    static constexpr const char* BAD_SUFFIX = ".bad";

    static bool hasKey(const std::string& key);
    static std::string getString(const std::string& key, const std::string& def = "");
    static int getInt(const std::string& key, int def = 0);
    static float getFloat(const std::string& key, float def = 0);
    static void setString(const std::string& key, const std::string& value);
    // As setString(key, make()), except that while the file writer's thread runs, the text
    // is made when it is first needed: by the store's next background write, on the writer's
    // thread, or by a read of the key. `make` runs once and must then be safe to call on
    // another thread. The store keeps the text it made and shares it with its writes until
    // the key changes again.
    static void setStringMadeLater(const std::string& key, std::function<std::string()> make);
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    // Writes pending changes now. True when nothing is pending afterwards; false when the
    // write failed (the changes stay pending).
    static bool flush();
    // Writes pending changes on the file writer's thread when it runs (FileWriter), else as
    // flush() does. `done` gets the result on the main thread. A failed background write
    // leaves the changes pending again (writeFailing() is then true) for the next flush.
    static void flushInBackground(std::function<void(bool written)> done = {});
    // The end of frame's write: flushInBackground() when changes are pending and no retry
    // gap holds writes back.
    static void flushWhenDue();
    // The last write failed and its changes are still pending; and why it failed ("" when
    // it did not).
    static bool writeFailing();
    static std::string writeFailureReason();
    // Forgets the loaded values and anything pending (tests; the next read loads the file
    // again).
    static void reset();
};

}  // namespace engine
