#pragma once
// Downloads a batch of files from the remote bundle base (AssetBundleManager's
// m_BaseDownloadingURLResPath + file name), at most 10 at a time, stores each through the
// SDK facade's byte operations and in the preload table, then calls its callback once and
// destroys itself. A component created for one batch.
//
// A file name must be a plain file name (no "/", "\" or ".."); others are refused with a
// log. A name the manifest lists ("<bundle>_<md5>") is stored only when the MD5 of the
// downloaded bytes matches its suffix. Failed downloads are logged and not retried; each
// download ends by ResSettings::downloadTimeout at the latest. A file whose bytes the
// storage does not take is not counted as downloaded: it stays in flight while its write is
// tried again (RetriedWrite, one engine::WriteRetry shared by every batch) and counts as
// failed when it still cannot be stored after ResSettings::downloadTimeout.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "sdk/core/MavSdkMiddleware.h"

class LimitCountDownloader : public engine::Component {
public:
    static constexpr int kMaxParallel = 10;

    std::deque<std::string> bundleNames;
    int32_t curCount = 0;
    std::function<void()> callback;

    void StartDownlod(std::vector<std::string> names, std::function<void()> onDone);

private:
    void next();
    void download(const std::string& name);
    void onDownloaded(const std::string& name, const std::string& error, const std::string& body);
    void store(const std::string& name, MavSdkMiddleware::Bytes bytes);
    bool finished_ = false;
};
