#pragma once
// A part of the save record (an owner's text under its key) that its owner could not read:
// text that is not JSON, nested deeper than the outside-text limit, or holding a member
// that does not fit. The owner starts from its defaults; the damaged text is kept in the
// record under "<key>.bad" (replaced only by a different damaged text), so that the next
// write of the part does not lose it, and one error line names the part and the reason.
#include <string>

struct RecordPart {
    static constexpr const char* BAD_SUFFIX = ".bad";

    // Logs `opening` and `why` (cut as outside text is), then where the text was kept
    // ("; kept as "<key>.bad""), and keeps the text there.
    static void keepDamaged(const std::string& opening, const std::string& key, const std::string& text,
                            const std::string& why);
    static std::string badKey(const std::string& key) { return key + BAD_SUFFIX; }
};
