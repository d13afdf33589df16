#pragma once
// What a writer does about writes that fail (a full or read-only disk): the changes are
// kept, and the next try waits a gap on the monotonic clock that starts at FIRST_GAP_MS and
// doubles after every further failure up to MAX_GAP_MS. A run of failures costs two log
// lines: an error when it starts (naming what could not be written and why) and an info
// line when a write works again. Main thread only.
#include <cstdint>
#include <string>

namespace engine {

class WriteRetry {
public:
    static constexpr int64_t FIRST_GAP_MS = 1000;
    static constexpr int64_t MAX_GAP_MS = 30000;

    // `writer` opens the log lines ("preferences", "[FileRecord]").
    explicit WriteRetry(std::string writer) : writer_(std::move(writer)) {}

    // The last write failed and no later one worked yet.
    bool failing() const { return failures_ > 0; }
    // A try may run now: nothing failed, or the gap after the last failure has passed.
    bool due() const;
    // Failures in the current run, and the reason of the last one.
    int failures() const { return failures_; }
    const std::string& reason() const { return reason_; }

    // A write of `what` failed because of `why`: the first of a run logs it; the gap grows.
    void failed(const std::string& what, const std::string& why);
    // A write of `what` worked: the end of a run of failures is logged.
    void written(const std::string& what);
    // Forgets the run (a fresh store), without a log line.
    void reset();

private:
    std::string writer_;
    int failures_ = 0;
    int64_t gapMs_ = 0;
    int64_t nextTryMs_ = 0;
    std::string reason_;
};

}  // namespace engine
