/*
 * Splits absolute URLs into the parts a request needs and converts text to and from percent
 * encoding. Url::parse cuts the text from left to right into scheme, authority and tail, returns
 * nothing at the first part that breaks a rule, and passes the tail through escapeTarget.
 * httpUrlError builds on parse and adds the limit to http and https, since parse itself accepts
 * other schemes. The functions share no mutable state.
 */
#include "platform/net/Url.h"

#include <cctype>

namespace net {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The parameter is unsigned because std::isalnum is undefined for negative char values; callers
// cast first.
bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~'; }

// Returns -1 for a character that is no hex digit, which the decoders use to recognise a malformed
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The high half of the byte comes first: 0x2F has halves 2 and 15 and gives "%2F".
void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Characters allowed as they stand in a request target (RFC 3986 pchar, "/" and "?").
bool allowedInTarget(unsigned char c) {
    if (isUnreserved(c)) return true;
    switch (c) {
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
        case ';': case '=': case ':': case '@': case '/': case '?':
            return true;
        default:
            return false;
    }
}

// Escapes already in the text are kept, so they are not encoded twice: "/a%20b c" becomes
// "/a%20b%20c". A "%" without two hex digits behind it is itself escaped, so "/5%" becomes
// "/5%25".
std::string escapeTarget(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        auto c = static_cast<unsigned char>(raw[i]);
        if (c == '%' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 &&
            hexValue(raw[i + 2]) >= 0) {
            out += raw.substr(i, 3);
            i += 2;
        } else if (allowedInTarget(c)) {
            out += static_cast<char>(c);
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

// A bracketed host may hold only hex digits, colons and dots; this is a check of characters, not
// of a well-formed address. Outside brackets a colon is refused, so an IPv6 literal must be
// bracketed.
bool validHost(std::string_view h) {
    if (h.empty()) return false;
    if (h.front() == '[') {
        if (h.size() < 3 || h.back() != ']') return false;
        for (char c : h.substr(1, h.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        return true;
    }
    for (char c : h) {
        auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '-' && c != '.' && c != '_') return false;
    }
    return true;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    for (char c : text.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    // Once this matches, colon + 3 is at most the text's size, so the later substr cannot throw.
    if (text.substr(colon + 1, 2) != "//") return std::nullopt;
    Url url;
    for (char c : text.substr(0, colon)) url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    std::string_view rest = text.substr(colon + 3);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // Taking the last "@" drops the user info whole, even when it contains an "@" itself.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);

    std::string_view host = authority, port;
    // Brackets are handled first because the colons inside them do not introduce a port.
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (size_t pc = authority.rfind(':'); pc != std::string_view::npos) {
        host = authority.substr(0, pc);
        port = authority.substr(pc + 1);
    }
    if (!validHost(host)) return std::nullopt;
    url.host = std::string(host);
    if (!port.empty()) {
        // Five digits at most keep p at or below 99999, so the sum cannot overflow before the
        // range check.
        if (port.size() > 5) return std::nullopt;
        int p = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            p = p * 10 + (c - '0');
        }
        if (p < 1 || p > 65535) return std::nullopt;
        url.port = p;
    } else {
        url.port = url.scheme == "https" ? 443 : url.scheme == "http" ? 80 : 0;
    }

    // The fragment must go before escaping, which would turn its "#" into "%23" and make it part
    // of the target.
    if (size_t hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
    std::string target = escapeTarget(tail);
    // A URL with a query but no path needs the slash put in front: "?a=1" becomes "/?a=1".
    if (target.empty() || target.front() != '/') target.insert(0, "/");
    url.target = std::move(target);
    return url;
}

std::string Url::origin() const { return scheme + "://" + host + ":" + std::to_string(port); }

std::string httpUrlError(std::string_view text) {
    auto url = Url::parse(text);
    if (!url) return "Invalid URL: " + std::string(text);
    if (url->scheme != "http" && url->scheme != "https") return "Unsupported protocol: " + url->scheme;
    return {};
}

// Works byte by byte, so a multi-byte UTF-8 character yields one escape per byte. A space becomes
// "%20", and a "%" in the input is escaped again.
std::string encodeQueryComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) out += ch;
        else appendEscaped(out, c);
    }
    return out;
}

// Differs from the query form in three characters: space becomes "+", "*" is kept and "~" becomes
// "%7E".
std::string encodeFormComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') out += ch;
        else if (c == ' ') out += '+';
        else appendEscaped(out, c);
    }
    return out;
}

// Each escape is decoded once and its result is not looked at again, so "%2B" gives a plus even
// when plusAsSpace is set, and "%2541" gives "%41".
std::string decodeComponent(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace net
