#pragma once
// The scrambles the SDK shares with its remote services, each with its inverse.
#include <cstdint>
#include <string>
#include <string_view>

struct MavCipher {
    // The key byte of a scrambled body: derived from the body length, never zero.
    static uint8_t bodyKey(size_t length);
    // Every byte XOR the key byte; the same call unscrambles.
    static std::string scrambleBody(std::string_view bytes);
    static std::string unscrambleBody(std::string_view bytes) { return scrambleBody(bytes); }
};
