#pragma once
// One save shared by the changes of a frame. Records and counters of the SDK can come in
// bursts (a request over a long advertisement list reports several per candidate); writing
// the whole stored value once per change would cost time in proportion to the burst times
// the value. ask() runs the save at the next frame (at once without a frame loop), and
// asks meanwhile join it.
#include <functional>
#include <memory>

class MavTimer;

class MavSaveSoon {
public:
    explicit MavSaveSoon(std::function<void()> save) : save_(std::move(save)) {}
    ~MavSaveSoon();
    MavSaveSoon(const MavSaveSoon&) = delete;
    MavSaveSoon& operator=(const MavSaveSoon&) = delete;

    void ask();
    bool pending() const { return pending_; }

private:
    std::function<void()> save_;
    std::shared_ptr<MavTimer> timer_;
    bool pending_ = false;
};
