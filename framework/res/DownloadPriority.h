#pragma once
// Priorities of the background download queue; higher loads first.
struct DownloadPriority {
    static constexpr int priN20 = -20;
    static constexpr int priN10 = -10;
    static constexpr int priN5 = -5;
    static constexpr int pri0 = 0;
    static constexpr int pri5 = 5;
    static constexpr int pri10 = 10;
    static constexpr int pri20 = 20;
};
