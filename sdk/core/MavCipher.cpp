/*
 * XORs a body with one length-derived byte; the length stays the same, so a second pass restores
 * it.
 */
#include "sdk/core/MavCipher.h"

// A length of 10 gives 1400 % 255 + 1 = 126.
uint8_t MavCipher::bodyKey(size_t length) { return static_cast<uint8_t>((length * 131 + 0x5A) % 255 + 1); }

std::string MavCipher::scrambleBody(std::string_view bytes) {
    std::string out(bytes);
    uint8_t key = bodyKey(bytes.size());
    for (auto& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    return out;
}
