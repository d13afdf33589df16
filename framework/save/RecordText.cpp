#include "framework/save/RecordText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// What escaping adds to a byte: 0 for a byte written as it is, 1 for the two-character
// escapes, 5 for "\u00XX", kLead for a byte >= 0x80 (a UTF-8 sequence to check).
constexpr uint8_t kLead = 0xFF;
struct Escapes {
    uint8_t extra[256] = {};
    char letter[256] = {};
    constexpr Escapes() {
        for (int c = 0; c < 0x20; ++c) extra[c] = 5;
        for (int c = 0x80; c < 0x100; ++c) extra[c] = kLead;
        const char named[][2] = {{'"', '"'}, {'\\', '\\'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}};
        for (const auto& n : named) {
            extra[static_cast<unsigned char>(n[0])] = 1;
            letter[static_cast<unsigned char>(n[0])] = n[1];
        }
    }
};
constexpr Escapes kEscapes;
constexpr size_t kMalformed = static_cast<size_t>(-1);

// Eight bytes at a time: a word's bytes that need a look get 0x80 in their place.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHigh = 0x8080808080808080ULL;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

uint64_t load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
// Bytes that are zero.
uint64_t zeroBytes(uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); }
// Bytes below 0x20.
uint64_t controlBytes(uint64_t w) { return ~((w & kLow7) + 0x60 * kOnes) & ~w & kHigh; }
// '"' and '\\' bytes.
uint64_t quoteBytes(uint64_t w) { return zeroBytes(w ^ ('"' * kOnes)) | zeroBytes(w ^ ('\\' * kOnes)); }
// How many bytes a mask marks (the multiplication adds the eight bits up in the top byte).
size_t marked(uint64_t mask) { return static_cast<size_t>(((mask >> 7) * kOnes) >> 56); }

// Length of `s` written as a JSON string, quotes included; kMalformed when it holds bytes
// that are not well-formed UTF-8.
size_t escapedLength(std::string_view s) {
    size_t n = s.size() + 2;
    const char* p = s.data();
    for (size_t i = 0; i < s.size();) {
        if (i + 8 <= s.size()) {
            const uint64_t w = load8(p + i);
            if (((w & kHigh) | controlBytes(w)) == 0) {
                n += marked(quoteBytes(w));
                i += 8;
                continue;
            }
        }
        // Byte by byte through this word (a UTF-8 sequence may reach past it).
        for (const size_t end = i + 8; i < end && i < s.size();) {
            const uint8_t e = kEscapes.extra[static_cast<unsigned char>(p[i])];
            if (e == kLead) {
                const size_t k = utf8Length(s, i);
                if (k == 0) return kMalformed;
                i += k;
            } else {
                n += e;
                ++i;
            }
        }
    }
    return n;
}

char* writeEscape(char* d, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    *d++ = '\\';
    if (kEscapes.extra[c] == 1) {
        *d++ = kEscapes.letter[c];
        return d;
    }
    *d++ = 'u';
    *d++ = '0';
    *d++ = '0';
    *d++ = kHex[c >> 4];
    *d++ = kHex[c & 0xF];
    return d;
}

// Writes well-formed `s` as a JSON string at `d` (room for escapedLength(s) bytes); returns
// the end.
char* writeEscaped(char* d, std::string_view s) {
    const char* p = s.data();
    const size_t size = s.size();
    *d++ = '"';
    size_t i = 0;
    // While eight bytes are left, at least nine are still to be written (the closing
    // quote too), so a whole word can be stored ahead and the escaped byte written over.
    while (i + 8 <= size) {
        const uint64_t w = load8(p + i);
        uint64_t look = controlBytes(w) | quoteBytes(w);
        std::memcpy(d, &w, 8);
        if (look == 0) {
            d += 8;
            i += 8;
            continue;
        }
        // Every marked byte of this word: the bytes before it are in place, the escape
        // goes over it, and the rest of the word is stored again after the escape.
        const size_t word = i;
        size_t at = 0;  // bytes of the word handled
        while (look != 0) {
            const size_t k = static_cast<size_t>(__builtin_ctzll(look)) >> 3;
            look &= look - 1;
            d += k - at;
            d = writeEscape(d, static_cast<unsigned char>(p[word + k]));
            at = k + 1;
            if (at < 8) std::memcpy(d, p + word + at, 8 - at);
        }
        d += 8 - at;
        i = word + 8;
    }
    for (; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        const uint8_t e = kEscapes.extra[c];
        if (e == 0 || e == kLead)
            *d++ = static_cast<char>(c);
        else
            d = writeEscape(d, c);
    }
    *d++ = '"';
    return d;
}

}  // namespace

void appendString(std::string& out, std::string_view s, bool* replaced) {
    const size_t n = escapedLength(s);
    if (n == kMalformed) {
        appendByLibrary(out, s);
        if (replaced) *replaced = true;
        return;
    }
    const size_t at = out.size();
    out.resize(at + n);
    writeEscaped(out.data() + at, s);
}

std::string encode(const std::map<std::string, std::string>& record, bool* replaced) {
    // Lengths first, so the text is written in one buffer; a text with malformed UTF-8
    // sends the whole record down the appending road.
    // The braces, a ':' per entry and the ',' between entries.
    size_t size = 2 + record.size() + (record.empty() ? 0 : record.size() - 1);
    bool wellFormed = true;
    for (auto& [k, v] : record) {
        const size_t a = escapedLength(k), b = escapedLength(v);
        if (a == kMalformed || b == kMalformed) {
            wellFormed = false;
            break;
        }
        size += a + b;
    }
    std::string out;
    if (wellFormed) {
        out.resize(size);
        char* d = out.data();
        *d++ = '{';
        bool first = true;
        for (auto& [k, v] : record) {
            if (!first) *d++ = ',';
            first = false;
            d = writeEscaped(d, k);
            *d++ = ':';
            d = writeEscaped(d, v);
        }
        *d++ = '}';
        out.resize(static_cast<size_t>(d - out.data()));
        return out;
    }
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
