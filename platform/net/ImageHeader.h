#pragma once
// Pixel size of a downloaded image, read from its header without decoding the pixels.
// PNG (IHDR) and JPEG (the first frame header) are known.
#include <string>
#include <string_view>

namespace net {

struct ImageHeader {
    std::string format;  // "png" or "jpeg"; empty when the header could not be read
    int width = 0;
    int height = 0;
    std::string error;  // why the header could not be read; empty on success

    bool ok() const { return error.empty(); }

    // Reads the header at the start of `bytes`. Unknown formats and truncated or
    // malformed headers report an error; a size of 0 is read as written.
    static ImageHeader read(std::string_view bytes);
};

}  // namespace net
