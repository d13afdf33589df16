#pragma once
// A back end of the SDK facade: starts the SDK, passes command texts on, delivers reply
// texts, and reads, writes and deletes the game's files.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "sdk/core/MavBytes.h"

class MavSDKBridge {
public:
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;
    // Text of a file; nothing when the back end has no such file.
    using FileTextCallback = std::function<void(const std::optional<std::string>&)>;
    using FileBytesCallback = std::function<void(const std::optional<MavBytes>&)>;

    virtual ~MavSDKBridge() = default;

    // Starts the back end; `callback` gets whether it is ready, `resCallback` every later reply.
    virtual void initSDK(BoolCallback callback, TextCallback resCallback) = 0;
    virtual void request(const std::string& cmd, TextCallback callback) = 0;
    virtual void readFile(const std::string& file, FileTextCallback callback) = 0;
    virtual void readFile(const std::string& file, FileBytesCallback action) = 0;
    virtual std::optional<std::string> readFileSync(const std::string& file) = 0;
    virtual std::optional<MavBytes> readFileByteSync(const std::string& file) = 0;
    // False when the file could not be written (the old file stays whole).
    virtual bool writeFile(const std::string& file, const std::string& data) = 0;
    virtual bool writeFile(const std::string& file, const MavBytes& data) = 0;
    // Writes the text `bytes` makes; `done` gets whether it reached the disk, on the main
    // thread. This default makes, writes and reports before it returns; back ends with a
    // background writer may return first (and may then call `bytes` on another thread).
    virtual void writeFileInBackground(const std::string& file, std::function<std::string()> bytes,
                                       std::function<void(bool)> done) {
        const bool written = writeFile(file, bytes());
        if (done) done(written);
    }
    virtual void deleteFile(const std::string& file) = 0;
};

// What a back end raises for an operation it does not offer.
class MavNotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
