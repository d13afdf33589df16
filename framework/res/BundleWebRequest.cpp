/*
 * Reads a bundle file from disk while behaving like a network request. Sending only notes the time
 * and the frame in which the answer is due; the read itself happens inside the isDone call that
 * first finds it due, so a request makes no progress unless it is polled. Once done, its error and
 * bundle no longer change. The counts of sent requests are shared by all requests and kept per
 * file name.
 */
#include "framework/res/BundleWebRequest.h"

#include "framework/res/BundleFaults.h"
#include "platform/engine/Files.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace {
std::map<std::string, int>& counts() {
    static std::map<std::string, int> c;
    return c;
}
const bool registered = engine::StaticReset::add("BundleWebRequest", [] { BundleWebRequest::resetCounts(); });
}  // namespace

BundleWebRequest::BundleWebRequest(std::string url) : url_(std::move(url)) {
    size_t slash = url_.find_last_of("/\\");
    fileName_ = slash == std::string::npos ? url_ : url_.substr(slash + 1);
}

void BundleWebRequest::SendWebRequest() {
    // A second send does nothing: it neither counts again nor restarts the time-out.
    if (sent_) return;
    sent_ = true;
    ++counts()[fileName_];
    sentAt_ = engine::Time::unscaledTime();
    // Sent in frame 10 with an injected delay of 2, the request answers from frame 13 on. Delay
    // and drop are fixed here, while the other faults are looked up when the file is read.
    answerFrame_ = engine::Time::frameCount() + 1 + BundleFaults::delayOf(fileName_);
    dropped_ = BundleFaults::in(BundleFaults::dropped, fileName_);
}

bool BundleWebRequest::isDone() {
    if (done_ || !sent_) return done_;
    // Checked before the answer, so a request first polled after its time-out ends with the error
    // even if its answer frame has passed. For a dropped request this is the only way to end.
    if (timeout > 0 && engine::Time::unscaledTime() - sentAt_ >= timeout) {
        error_ = "Request timeout";
        done_ = true;
        return true;
    }
    if (dropped_ || engine::Time::frameCount() < answerFrame_) return false;
    finish();
    done_ = true;
    return true;
}

void BundleWebRequest::finish() {
    static const std::string scheme = "file://";
    if (url_.compare(0, scheme.size(), scheme) != 0) {
        error_ = "Unsupported URL";
        return;
    }
    const std::string path = url_.substr(scheme.size());
    auto bytes = BundleFaults::in(BundleFaults::missing, fileName_) ? std::nullopt : engine::Files::readText(path);
    if (!bytes) {
        error_ = "Cannot read file " + path;
        return;
    }
    if (BundleFaults::in(BundleFaults::invalid, fileName_)) bytes->insert(0, "\x01\x02");
    // Bytes that are no bundle leave the error empty, so a caller must test the bundle for null as
    // well as the error.
    bundle_ = AssetBundle::fromBytes(*bytes);
    if (bundle_)
        for (const auto& name : BundleFaults::missingAssetsOf(fileName_)) bundle_->dropAsset(name);
}

int BundleWebRequest::requestCount(const std::string& fileName) {
    auto it = counts().find(fileName);
    return it == counts().end() ? 0 : it->second;
}

void BundleWebRequest::resetCounts() { counts().clear(); }
