/*
 * Builds small PNG and JPEG headers byte by byte and checks what the header reader makes of them.
 * The helpers assemble valid pieces, and the table then cuts, reorders or corrupts them to reach
 * the error cases. There is no pixel data, so a readable size must come from the header alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/ImageHeader.h"

namespace {

// High byte first, as both formats store numbers: 640 is 0x0280 and gives the bytes 02 80.
std::string be16(unsigned v) { return {char(v >> 8 & 0xFF), char(v & 0xFF)}; }
std::string be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// The last four bytes stand where the checksum belongs and are zero, so these cases rely on the
// reader not verifying it. Cutting at 20 bytes keeps signature (8), length (4), type (4) and width
// (4), but loses the height.
std::string png(unsigned w, unsigned h, const std::string& chunk = "IHDR") {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(w) + be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// The stored length includes its own two bytes: a payload of 20 is written as 22.
std::string segment(unsigned char marker, const std::string& payload) {
    return std::string{char(0xFF), char(marker)} + be16(unsigned(payload.size() + 2)) + payload;
}

// Height comes before width. Cut to 7 bytes after the start marker, a frame ends just before its
// height.
std::string frame(unsigned char sof, unsigned w, unsigned h) {
    return segment(sof, "\x08" + be16(h) + be16(w) + std::string("\x01\x01\x11\x00", 4));
}

const std::string kSoi("\xFF\xD8", 2);
const std::string kApp0 = segment(0xE0, std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));

struct Case {
    const char* name;
    std::string bytes;
    const char* format;
    int width, height;
    const char* error;  // "" when the header reads
};

TEST(ImageHeader, ReadsTheSizeOrSaysWhyNot) {
    const Case cases[] = {
        {"png", png(4, 3), "png", 4, 3, ""},
        {"png at the limit of its fields", png(0x7fffffff, 1), "png", 0x7fffffff, 1, ""},
        {"png of size 0 reads as written", png(0, 0), "png", 0, 0, ""},
        {"baseline jpeg after APP0", kSoi + kApp0 + frame(0xC0, 640, 480), "jpeg", 640, 480, ""},
        // A table segment (C4) is no frame header; fill bytes before a marker are skipped.
        {"progressive jpeg after a table",
         kSoi + segment(0xC4, std::string(20, '\0')) + "\xFF\xFF" + frame(0xC2, 17, 2049), "jpeg", 17, 2049, ""},
        {"png cut in its header", png(4, 3).substr(0, 20), "png", 0, 0, "truncated image header"},
        {"png signature only, cut", std::string("\x89PN", 3), "png", 0, 0, "truncated image header"},
        {"png whose first chunk is not IHDR", png(4, 3, "IDAT"), "png", 0, 0, "malformed PNG header"},
        {"png width past 31 bits", png(0x80000000u, 1), "png", 0, 0, "malformed PNG header"},
        {"jpeg cut inside its frame header", (kSoi + frame(0xC0, 10, 10)).substr(0, 7), "jpeg", 0, 0,
         "truncated image header"},
        {"jpeg cut after a segment", kSoi + kApp0, "jpeg", 0, 0, "truncated image header"},
        {"jpeg scan before a frame", kSoi + segment(0xDA, "xx"), "jpeg", 0, 0, "JPEG without a frame header"},
        {"jpeg with garbage between segments", kSoi + "x" + frame(0xC0, 1, 1), "jpeg", 0, 0,
         "malformed JPEG header"},
        {"gif", "GIF89a\x01\x00\x01\x00", "", 0, 0, "unknown image format"},
        {"text", "<html>not found</html>", "", 0, 0, "unknown image format"},
        {"nothing", "", "", 0, 0, "unknown image format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::ImageHeader h = net::ImageHeader::read(c.bytes);
        EXPECT_EQ(h.error, c.error);
        EXPECT_EQ(h.ok(), std::string(c.error).empty());
        // A recognised format is still reported when the header is cut or malformed, with the size
        // left at 0.
        EXPECT_EQ(h.format, c.format);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
    }
}

}  // namespace
