#pragma once
// A request for one bundle file of the content pack by URL ("file://<path>"). It answers no
// earlier than the frame after it was sent; BundleFaults can delay, drop or spoil the answer.
// A request that has not answered after `timeout` seconds of real time (0: never) ends
// with the error "Request timeout".
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/res/AssetBundle.h"

class BundleWebRequest {
public:
    explicit BundleWebRequest(std::string url);

    float timeout = 0;
    void SetRequestHeader(const std::string& name, const std::string& value) { headers_[name] = value; }
    const std::map<std::string, std::string>& headers() const { return headers_; }
    void SendWebRequest();

    const std::string& url() const { return url_; }
    bool isDone();
    // Empty while running and on success.
    const std::string& error() const { return error_; }
    // The bundle read, or null when the bytes were not a bundle (or the request failed).
    std::shared_ptr<AssetBundle> assetBundle() const { return bundle_; }

    // Requests sent for a file name since the last reset.
    static int requestCount(const std::string& fileName);
    static void resetCounts();

private:
    void finish();

    std::string url_;
    std::string fileName_;
    std::map<std::string, std::string> headers_;
    bool sent_ = false;
    bool done_ = false;
    int64_t answerFrame_ = 0;
    double sentAt_ = 0;
    bool dropped_ = false;
    std::string error_;
    std::shared_ptr<AssetBundle> bundle_;
};
