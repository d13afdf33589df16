#pragma once
// Absolute http(s) URLs and the percent encodings of queries and forms.
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct Url {
    std::string scheme;  // lower case
    std::string host;    // as written; IPv6 literals keep their brackets
    int port = 0;        // the scheme's default when not written
    std::string target;  // path and query, escaped for the request line; "/" at least

    // An absolute URL "scheme://host[:port][/path][?query]" (user info and fragment are
    // dropped); nothing for a relative or malformed text.
    static std::optional<Url> parse(std::string_view text);
    bool secure() const { return scheme == "https"; }
    // "scheme://host:port"
    std::string origin() const;
};

// "" for an absolute http or https URL; otherwise why it cannot be requested:
// "Invalid URL: <text>" or "Unsupported protocol: <scheme>".
std::string httpUrlError(std::string_view text);

// Query component: unreserved characters kept, everything else %XX (UTF-8, upper hex).
std::string encodeQueryComponent(std::string_view text);
// Form field text: letters, digits and "*-._" kept, space as "+", everything else %XX.
std::string encodeFormComponent(std::string_view text);
// Decodes %XX (and "+" as space when `plusAsSpace`); malformed escapes stay as written.
std::string decodeComponent(std::string_view text, bool plusAsSpace);

}  // namespace net
