#pragma once
// Advertisement types of the ad points (adv_db advType) and the kinds of advertisement click.
struct AdvType {
    static constexpr const char* video = "video";
    static constexpr const char* interstitial = "interstitial";
    static constexpr const char* banner = "banner";
    static constexpr const char* url = "url";
    static constexpr const char* embedded = "embedded";
    static constexpr const char* custom = "custom";
};

struct ADV_CLICK_TYPE {
    static constexpr int DEFAULT = 0;
    static constexpr int BUTTON = 1;
    static constexpr int PANEL = 2;
    static constexpr int SCREEN = 3;
    static constexpr int CONTENT = 4;
};
