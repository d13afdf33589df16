#pragma once
// The local wall clock: 100-ns ticks of local time since 0001-01-01 00:00:00, and the
// local calendar. The one place that reads the system clock. Tests switch it to a fake
// clock that they set forwards and back; by default the fake clock also moves with the
// frames (each Host::step adds its real delta).
#include <cstdint>

namespace engine {

struct LocalDate {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int weekday = 1;  // 0 Sunday .. 6 Saturday
    int dayOfYear = 1;
};

struct WallClock {
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;

    static int64_t nowTicks();
    // The one monotonic clock of waits within a run (rings, settling times, bar hides), in
    // milliseconds. On the system clock it is the steady clock; under the fake clock it
    // moves with every frame's real delta and with every forward step of the fake clock
    // (setFake, advanceSeconds) and stays put when the fake clock is set back. It never
    // goes back. Stored times keep the wall clock (nowTicks).
    static int64_t monotonicMilliseconds();

    // Fake clock
    static void setFake(int64_t ticks);
    static void setFakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static void advanceSeconds(double seconds);
    static void setFollowFrames(bool on);
    static void useSystem();
    static bool isFake();

    static LocalDate toDate(int64_t ticks);
    static int64_t fromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0);
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    static void onFrame(float realDelta);
};

}  // namespace engine
