#include "framework/save/RecordText.h"

#include <nlohmann/json.hpp>

namespace record_text {
namespace {

// Length of the well-formed UTF-8 sequence at s[i] (lead byte >= 0x80), 0 when it is not
// one (overlong forms, surrogates and code points past U+10FFFF included).
size_t utf8Length(std::string_view s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    const size_t left = s.size() - i;
    auto cont = [&](size_t k) { return (at(k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
        const unsigned char c1 = at(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;
        if (c == 0xED && c1 > 0x9F) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        const unsigned char c1 = at(i + 1);
        if (c == 0xF0 && c1 < 0x90) return 0;
        if (c == 0xF4 && c1 > 0x8F) return 0;
        return 4;
    }
    return 0;
}

// The text as nlohmann/json writes it; used for the rare text with bytes that are not
// well-formed UTF-8, whose replacement rules are its own.
void appendByLibrary(std::string& out, std::string_view s) {
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void appendString(std::string& out, std::string_view s, bool* replaced) {
    static constexpr char kHex[] = "0123456789abcdef";
    const size_t mark = out.size();
    out.push_back('"');
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t n = utf8Length(s, i);
            if (n == 0) {
                out.resize(mark);
                appendByLibrary(out, s);
                if (replaced) *replaced = true;
                return;
            }
            i += n;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out.append(s.data() + run, i - run);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
        }
        run = ++i;
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

std::string encode(const std::map<std::string, std::string>& record, bool* replaced) {
    size_t size = 2;
    for (auto& [k, v] : record) size += k.size() + v.size() + 6;
    std::string out;
    out.reserve(size + size / 8);
    out.push_back('{');
    bool first = true;
    for (auto& [k, v] : record) {
        if (!first) out.push_back(',');
        first = false;
        appendString(out, k, replaced);
        out.push_back(':');
        appendString(out, v, replaced);
    }
    out.push_back('}');
    return out;
}

}  // namespace record_text
