/*
 * Supplies local time as 100 ns ticks counted from 0001-01-01, and a separate monotonic
 * millisecond count. Both come from the system clocks or, after setFake, from counters that frames
 * and explicit calls move. The two fake counters are kept apart so that the date can be set back
 * while the monotonic count holds its course. Dates and ticks are converted by calendar arithmetic
 * on whole days.
 */
#include "platform/engine/WallClock.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace engine {
namespace {
bool g_fake = false;
// Governs the fake date only; the fake monotonic count moves with the frames either way.
bool g_follow = true;
int64_t g_fakeTicks = 0;
double g_fraction = 0;  // sub-tick remainder of frame deltas
int64_t g_monoTicks = 0;  // the monotonic clock under the fake clock
double g_monoFraction = 0;
int64_t g_monoLast = 0;   // last value handed out (never goes back across mode changes)

int64_t steadyTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count() /
           100;
}

// Days since 0001-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so the leap day comes last and the month formula needs no
    // leap case. January and February belong to the year before.
    y -= m <= 2;
    // The calendar repeats every 400 years, or 146097 days. Subtracting 399 first makes the
    // division round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: for 1 April the month term is (153 * 1 + 2) / 5 = 31,
    // the length of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0001-01-01 gives era 0 and day 306, and 306 - 719468 + 719162 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 1970 epoch -> year 1
}

// Inverse of daysFromCivil, by way of the same March-based year.
void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z -= 719162;  // to 1970 epoch
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March, so 9 is December and 10 becomes January, which the next line moves into
    // the following calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}
}  // namespace

// The local offset changes only at whole minutes, so one localtime_r per minute of UTC
// (per thread) is enough.
int64_t WallClock::nowTicks() {
    if (g_fake) return g_fakeTicks;
    struct OffsetCache {
        // No real minute has this value, so the first call on each thread fills the cache.
        std::time_t minute = std::numeric_limits<std::time_t>::min();
        int64_t offsetTicks = 0;  // local ticks minus UTC seconds in ticks
    };
    thread_local OffsetCache cache;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Rounds down before 1970 too: second -1 falls in minute -1, not 0.
    std::time_t minute = t >= 0 ? t / 60 : (t - 59) / 60;
    if (minute != cache.minute) {
        std::tm local{};
        localtime_r(&t, &local);
        // Reading the local fields as a date and subtracting the UTC seconds leaves the offset;
        // one hour ahead of UTC gives 3600 seconds in ticks.
        cache.offsetTicks = fromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec) -
                            static_cast<int64_t>(t) * kTicksPerSecond;
        cache.minute = minute;
    }
    auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000;
    if (sub < 0) sub += 1'000'000'000;
    return static_cast<int64_t>(t) * kTicksPerSecond + cache.offsetTicks + sub / 100;
}

// If the source is behind the last value handed out, that value is repeated until the source
// passes it.
int64_t WallClock::monotonicMilliseconds() {
    const int64_t ms = (g_fake ? g_monoTicks : steadyTicks()) / kTicksPerMillisecond;
    if (ms > g_monoLast) g_monoLast = ms;
    return g_monoLast;
}

void WallClock::setFake(int64_t ticks) {
    // Entering fake mode continues from the last monotonic value. Later calls add forward jumps of
    // the date, while backward jumps leave the monotonic count alone.
    if (!g_fake)
        g_monoTicks = g_monoLast * kTicksPerMillisecond;
    else if (ticks > g_fakeTicks)
        g_monoTicks += ticks - g_fakeTicks;
    g_fake = true;
    g_fakeTicks = ticks;
    g_fraction = 0;
}
void WallClock::setFakeDate(int year, int month, int day, int hour, int minute, int second) {
    setFake(fromDate(year, month, day, hour, minute, second));
}
void WallClock::advanceSeconds(double seconds) {
    // Starts the fake clock at the present time if the system clock was in use.
    if (!g_fake) setFake(nowTicks());
    const auto delta = static_cast<int64_t>(seconds * kTicksPerSecond);
    g_fakeTicks += delta;
    if (delta > 0) g_monoTicks += delta;
}
void WallClock::setFollowFrames(bool on) { g_follow = on; }
void WallClock::useSystem() {
    g_fake = false;
    g_follow = true;
}
bool WallClock::isFake() { return g_fake; }

void WallClock::onFrame(float realDelta) {
    if (!g_fake) return;
    // Part of a tick is carried to the next frame, so truncation does not add up over many frames.
    g_monoFraction += static_cast<double>(realDelta) * kTicksPerSecond;
    const auto monoWhole = static_cast<int64_t>(g_monoFraction);
    g_monoTicks += monoWhole;
    g_monoFraction -= static_cast<double>(monoWhole);
    if (!g_follow) return;
    g_fraction += static_cast<double>(realDelta) * kTicksPerSecond;
    auto whole = static_cast<int64_t>(g_fraction);
    g_fakeTicks += whole;
    g_fraction -= static_cast<double>(whole);
}

LocalDate WallClock::toDate(int64_t ticks) {
    LocalDate d;
    int64_t days = ticks / kTicksPerDay;
    int64_t rem = ticks % kTicksPerDay;
    // Division truncates toward zero, so tick -1 needs this to become the last tick of day -1.
    if (rem < 0) {
        rem += kTicksPerDay;
        --days;
    }
    civilFromDays(days, d.year, d.month, d.day);
    int64_t ms = rem / kTicksPerMillisecond;
    d.hour = static_cast<int>(ms / 3'600'000);
    d.minute = static_cast<int>(ms / 60'000 % 60);
    d.second = static_cast<int>(ms / 1000 % 60);
    d.millisecond = static_cast<int>(ms % 1000);
    // 0001-01-01 was a Monday.
    d.weekday = static_cast<int>(((days % 7) + 7 + 1) % 7);
    d.dayOfYear = static_cast<int>(days - daysFromCivil(d.year, 1, 1)) + 1;
    return d;
}

// Nothing is range checked, and day and time parts simply add up: second 60 is the start of the
// next minute.
int64_t WallClock::fromDate(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * kTicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond +
           static_cast<int64_t>(millisecond) * kTicksPerMillisecond;
}

bool WallClock::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int WallClock::daysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month numbers wrap: 0 is read as December and 13 as January, with the year unchanged.
    return m == 2 && isLeapYear(y) ? 29 : d[(m - 1 + 12) % 12];
}

}  // namespace engine
