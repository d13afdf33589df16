/*
 * Passes start, commands and text file operations to the shared MavSdkHandler instance. The byte
 * operations and synchronous reads throw from one helper instead. initSDK has to run first,
 * because it sets up the handler that the other calls go through.
 */
#include "sdk/core/WebBridge.h"

#include "sdk/core/MavSdkHandler.h"

using MavSDK::Wasm::MavSdkHandler;

namespace {
// Being noreturn, it lets the value-returning methods below consist of this call without a return
// statement.
[[noreturn]] void notImplemented(const char* op) {
    throw MavNotImplementedError(std::string("WebBridge.") + op + " is not implemented");
}
}  // namespace

void WebBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
    MavSdkHandler::Init();
    MavSdkHandler::Instance().Init(std::move(callback), std::move(resCallback));
}

void WebBridge::request(const std::string& cmd, TextCallback) { MavSdkHandler::Instance().Request(cmd); }

void WebBridge::readFile(const std::string& file, FileTextCallback callback) {
    // The callback moves into the lambda because the answer may come after this call has returned;
    // an empty one is tolerated.
    MavSdkHandler::Instance().ReadFile(file, [callback = std::move(callback)](const std::string& text) {
        if (callback) callback(text);
    });
}

// The page reports nothing back; the write is taken as done.
bool WebBridge::writeFile(const std::string& file, const std::string& data) {
    MavSdkHandler::Instance().WriteFile(file, data);
    return true;
}
void WebBridge::deleteFile(const std::string& file) { MavSdkHandler::Instance().DeleteFile(file); }

void WebBridge::readFile(const std::string&, FileBytesCallback) { notImplemented("readFile(bytes)"); }
std::optional<std::string> WebBridge::readFileSync(const std::string&) { notImplemented("readFileSync"); }
std::optional<MavBytes> WebBridge::readFileByteSync(const std::string&) { notImplemented("readFileByteSync"); }
bool WebBridge::writeFile(const std::string&, const MavBytes&) { notImplemented("writeFile(bytes)"); }
