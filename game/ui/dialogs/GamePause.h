#pragma once
// The game pause of the pausing dialogs: the time scale is 0 while any of them holds the
// pause (from its load to its disposal) and back to 1 when the last one lets go.
#include <cstdint>

class GamePause {
public:
    // Each holder calls hold() once and release() once; a release without a hold is ignored.
    static void hold();
    static void release();
    static int32_t holders() { return holders_; }
    static void reset() { holders_ = 0; }

    // A panel's share of the pause: taken at most once, given back at most once.
    class Hold {
    public:
        void take() {
            if (held_) return;
            held_ = true;
            GamePause::hold();
        }
        void give() {
            if (!held_) return;
            held_ = false;
            GamePause::release();
        }
        bool held() const { return held_; }

    private:
        bool held_ = false;
    };

private:
    static inline int32_t holders_ = 0;
};
