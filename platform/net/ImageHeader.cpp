/*
 * Reads an image's pixel size from its leading bytes and works on the view it is given, decoding
 * no pixels. ImageHeader::read picks a reader by the opening bytes; the PNG reader looks at fixed
 * offsets, while the JPEG reader walks from marker to marker until a frame header turns up. Each
 * reader checks the length before it indexes, because the big-endian helpers do not.
 */
#include "platform/net/ImageHeader.h"

#include <cstdint>

namespace net {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Going through uint8_t keeps bytes of 0x80 and above from being sign-extended. Callers must
// ensure that at + 1 is inside the view.
uint32_t be16(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]);
}
uint32_t be32(std::string_view b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }

ImageHeader failure(std::string format, std::string error) {
    ImageHeader h;
    h.format = std::move(format);
    h.error = std::move(error);
    return h;
}

ImageHeader readPng(std::string_view b) {
    // signature, chunk length, "IHDR", width, height, depth, colour type, compression,
    // filter, interlace
    constexpr size_t kHeaderEnd = 8 + 8 + 13;
    if (b.size() < kHeaderEnd) return failure("png", "truncated image header");
    if (be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return failure("png", "malformed PNG header");
    uint32_t w = be32(b, 16), h = be32(b, 20);
    // Larger values would not fit the int fields.
    if (w > 0x7fffffffu || h > 0x7fffffffu) return failure("png", "malformed PNG header");
    ImageHeader out;
    out.format = "png";
    out.width = int(w);
    out.height = int(h);
    return out;
}

// Frame headers that carry the image size (baseline, extended, progressive, lossless,
// hierarchical and arithmetic variants); C4, C8 and CC are other tables.
bool isFrameHeader(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Markers without a length field.
bool standsAlone(uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD8); }

ImageHeader readJpeg(std::string_view b) {
    // Starts behind the two bytes FF D8 that read has already matched.
    size_t at = 2;
    while (true) {
        if (at >= b.size()) return failure("jpeg", "truncated image header");
        if (uint8_t(b[at]) != 0xFF) return failure("jpeg", "malformed JPEG header");
        while (at < b.size() && uint8_t(b[at]) == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) return failure("jpeg", "truncated image header");
        uint8_t marker = uint8_t(b[at++]);
        if (marker == 0x00) return failure("jpeg", "malformed JPEG header");
        if (standsAlone(marker)) continue;
        if (marker == 0xD9 || marker == 0xDA) return failure("jpeg", "JPEG without a frame header");
        if (at + 2 > b.size()) return failure("jpeg", "truncated image header");
        // The length counts its own two bytes, so adding it to `at` lands on the next marker: with
        // `at` 4 and length 16 the walk continues at 20. A length below 2 could not cover its own
        // field.
        uint32_t length = be16(b, at);
        if (length < 2) return failure("jpeg", "malformed JPEG header");
        if (isFrameHeader(marker)) {
            // length, precision, height, width
            if (length < 8) return failure("jpeg", "malformed JPEG header");
            if (at + 7 > b.size()) return failure("jpeg", "truncated image header");
            ImageHeader out;
            out.format = "jpeg";
            out.height = int(be16(b, at + 3));
            out.width = int(be16(b, at + 5));
            return out;
        }
        // This may step past the end; the check at the top of the loop then reports truncation.
        at += length;
    }
}

}  // namespace

ImageHeader ImageHeader::read(std::string_view bytes) {
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return readPng(bytes);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8) return readJpeg(bytes);
    // A non-empty input shorter than the signature that matches its beginning counts as a cut-off
    // PNG, not as an unknown format.
    if (bytes.size() < kPngSignature.size() && kPngSignature.substr(0, bytes.size()) == bytes && !bytes.empty())
        return failure("png", "truncated image header");
    return failure("", "unknown image format");
}

}  // namespace net
