/*
 * Screens outside text before it is parsed and shortens it for the log. One scan tracks bracket
 * depth outside string literals and stops at the first breach, returning the reason that the
 * header's parse templates throw or log.
 */
#include "platform/engine/OutsideText.h"

#include "platform/engine/Log.h"

namespace engine {

JsonLimits& JsonLimits::current() {
    static JsonLimits limits;
    return limits;
}

void JsonLimits::reset() { current() = JsonLimits{}; }

std::optional<std::string> jsonLimitBreach(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "text of " + std::to_string(text.size()) + " bytes, more than the limit of " +
               std::to_string(limits.maxBytes);
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields just the next character: in "a\"[" the escaped quote does not
            // end the string, so the bracket after it is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limits.maxDepth)
                    return "nesting deeper than the limit of " + std::to_string(limits.maxDepth);
                break;
            case ']':
            case '}':
                // Keeps the unsigned depth from wrapping below zero on a stray closer; malformed
                // text is left to the parser.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

void logJsonRefused(std::string_view what, std::string_view why) {
    Log::warning(std::string(what) + ": JSON refused, " + std::string(why));
}

std::string cutForLog(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[end] is the first byte cut off. For "a€" (4 bytes) and maxBytes 2 it is a continuation
    // byte, so end drops to 1 and the result is "a...(4 bytes)".
    size_t end = maxBytes;
    // Back off continuation bytes so that no character is split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...(" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
