#pragma once
// Item ids the code names (item_db keys; item ids are text throughout).

struct ITEM_ID {
    static constexpr const char* DIAMOND = "1";
    static constexpr const char* COIN = "2";
    static constexpr const char* ENERGY = "3";
    static constexpr const char* ENERGY_MAX = "4";
    static constexpr const char* SKIN_TICKET = "5";
    static constexpr const char* AD_DIRVE01 = "601";
    // Game speed-ups taken.
    static constexpr const char* GAME_SPEED_UP_ADED_COUNT = "510";
    // Ad cool-downs read as switches: 0 while the boost runs, refilled to their cap.
    static constexpr const char* MAIN_ROLE_AD_SPEED_UP_CD = "511";
    static constexpr const char* MAIN_ROLE_AD_SUPER_EVOLUTION_CD = "512";
    // Counters of panels already opened.
    static constexpr const char* HOLER_OPEN_RESEARCH_UI_COUNT = "550";
    static constexpr const char* HOLER_OPEN_ANT_SUPPORT_UI_COUNT = "551";
    static constexpr const char* HOLER_OPEN_MAKE_SPEED_UI_COUNT = "552";
    static constexpr const char* HOLER_OPEN_SIGN_UI_COUNT = "553";
    static constexpr const char* HOLER_OPEN_SUPER_REVIVAL_UI_COUNT = "554";
};
