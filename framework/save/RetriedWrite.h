#pragma once
// A write that its owner waits on before it counts the work as done (a downloaded file, a
// copy kept before something is replaced, a marker file). It is tried at once, or, while the
// given engine::WriteRetry is in a run of failures, at the first frame its gap allows; after
// a failure it is tried again each frame that the retry allows (its growing gaps on the
// monotonic clock). Writes sharing one retry take one try per gap between them, and a run
// of failures costs one log line when it starts and one when a write works again. `done(true)` runs once the write worked; `done(false)` once
// `giveUpSeconds` passed on the monotonic clock since the first try with every try failed
// (a bound of 0 or less: the tries go on until cancel or the owner is gone). Neither runs
// after cancel(), nor once `owner` (when given) is gone. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "framework/core/Timer.h"

namespace engine {
class WriteRetry;
}

class RetriedWrite {
public:
    using Ptr = std::shared_ptr<RetriedWrite>;
    // Makes the write and reports whether it reached the storage.
    using Write = std::function<bool()>;
    using Done = std::function<void(bool written)>;

    // `retry` names what failed in its log lines and must outlive the write; `what` is the
    // thing written as the log lines name it.
    static Ptr start(engine::WriteRetry& retry, std::string what, Write write, Done done, float giveUpSeconds,
                     const engine::Lifetime* owner = nullptr);

    void cancel();
    // Written, given up or cancelled.
    bool finished() const { return finished_; }

private:
    struct Key {};

public:
    explicit RetriedWrite(Key) {}

private:
    // One try when the retry allows it; true once the write is over either way.
    bool step();
    void finish(bool written);

    engine::WriteRetry* retry_ = nullptr;
    std::string what_;
    Write write_;
    Done done_;
    int64_t giveUpAtMs_ = 0;
    bool finished_ = false;
    std::weak_ptr<Timer> timer_;  // the running timer keeps this write alive
};
