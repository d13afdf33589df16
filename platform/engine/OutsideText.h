#pragma once
// Text that comes from outside the process (SDK replies and requests, configuration files,
// remote-configuration answers, cloud copies, stored files): JSON parsed under a nesting and
// a size limit, and log excerpts cut to a bounded length.
//
// The limits are checked by one pass over the text before any parser sees it, so a deeply
// nested or huge text is refused without being recursed into or built in memory.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
    // Deepest nesting of arrays and objects accepted.
    size_t maxDepth = 256;
    // Longest text accepted, in bytes.
    size_t maxBytes = size_t(8) << 20;

    // The process-wide record the runner and tests fill; main thread only.
    static JsonLimits& current();
    static void reset();
};

// Thrown by parseLimitedJson for a text beyond the limits.
struct JsonRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nothing when the text is within the limits, else why it is refused.
std::optional<std::string> jsonLimitBreach(std::string_view text, const JsonLimits& limits = JsonLimits::current());

// Logs that the outside text `what` was refused and why.
void logJsonRefused(std::string_view what, std::string_view why);

// Parses text under the limits: JsonRefused beyond them, the parser's own error for
// malformed text. J is the JSON type (engine::Json, MavJson).
template <class J>
J parseLimitedJson(std::string_view text) {
    if (auto why = jsonLimitBreach(text)) throw JsonRefused(*why);
    return J::parse(text);
}

// As parseLimitedJson, but a refused or malformed text gives a discarded value; a refusal
// logs one warning naming `what`.
template <class J>
J parseLimitedJsonOrDiscarded(std::string_view text, std::string_view what) {
    if (auto why = jsonLimitBreach(text)) {
        logJsonRefused(what, *why);
        return J(J::value_t::discarded);
    }
    return J::parse(text, nullptr, false);
}
// Longest excerpt of outside text written to the log.
inline constexpr size_t kLogExcerptBytes = 2048;

// The text as it may be logged: at most maxBytes bytes, never splitting a UTF-8 character,
// followed by "...(N bytes)" when it was cut.
std::string cutForLog(std::string_view text, size_t maxBytes = kLogExcerptBytes);

}  // namespace engine
