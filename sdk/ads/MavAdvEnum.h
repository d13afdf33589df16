#pragma once
// The advertisement framework's enumerations, the names they take in counter keys and
// statistics, and the launch cool-downs per advertisement type.
#include <string>
#include <vector>

struct MavAdvEnum {
    enum class AdvType {
        all = 0,
        splash = 1,
        inter = 2,
        video = 3,
        intervideo = 4,
        banner = 5,
        custom = 6,
        embed = 7,
        url = 8,
        paster = 9,
        icon = 10,
        grid = 11,
        share = 12,
    };
    // When a request's reward is given.
    enum class RewardType { show = 0, click = 1, CloseNotSkip = 2 };
    // Counted events: requests, shows, clicks, failures, closes by the player.
    enum class CountExp { rc = 0, sc = 1, cc = 2, fc = 3, mcc = 4 };
    enum class CdExp { rcd = 0, scd = 1, ecd = 2 };
    // Counter periods: "t" counts like "d".
    enum class DateExp { t = 0, d = 1, w = 2, m = 3, y = 4 };
    // How an object loads; `both` is what an object that supports either reports.
    enum class LoadType { ordinary = 1, preload = 2, both = 3 };
    enum class StatisType {
        totalAdvRequest = 0,
        branchAdvRequest = 1,
        success = 2,
        failed = 3,
        clicked = 4,
        playStart = 5,
        playCompletion = 6,
        loadAdvRequest = 7,
        loadAdvSuccess = 8,
        loadAdvFailed = 9,
        close = 10,
        hide = 11,
    };

    // Names as written in counter keys and statistics rows; "" for a value outside the table.
    static const std::string& name(AdvType type);
    static const std::string& name(CountExp count);
    static const std::string& name(DateExp date);
    static const std::string& name(CdExp cd);
    static const std::string& name(StatisType type);

    // Every value in declaration order (for building the counter key list).
    static const std::vector<AdvType>& allAdvTypes();
    static const std::vector<CountExp>& allCountExps();
    static const std::vector<DateExp>& allDateExps();

    // The type's name as statistics rows carry it: "inter" as "interstitial", "embed" as
    // "embedded", "intervideo" as "fullscreen".
    static std::string statisAdvType(AdvType type);

    // Milliseconds after the SDK's start before an object of that type may play (the
    // configuration's launch cool-down; 0 for types without one).
    static int getLaunchCd(AdvType type);
};
