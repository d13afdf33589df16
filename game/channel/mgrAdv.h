#pragma once
// The ad-point manager: one component on the entry object, all state static. An ad point
// is a named place where the game may show an advertisement; its row in adv_db names its
// advertisement id, type and the remote-configuration lists (db::tez_db, read by name)
// that hold its percent ratio, its cool-down and its lifetime maximum of counted
// successes. This file holds the configuration (rules per type and per point, rebuilt by
// every hot fix) and the lifetime counts, persisted as "KEY_ADV_DATA" {"point": n}.
// Checks, playing and results: mgrAdvResults.cpp. The custom advertisement that follows
// the topmost listed panel, the local banner panel and the native advertisements:
// mgrAdvPanels.cpp.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/db_d.h"
#include "framework/core/IEventListener.h"
#include "game/channel/AdvType.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/SdkStruct.h"
#include "platform/engine/Component.h"

class mgrAdv : public engine::Component, public IEventListener {
public:
    static constexpr const char* KEY_ADV_DATA = "KEY_ADV_DATA";
    // Where a "KEY_ADV_DATA" text that does not parse is kept before the counts start empty.
    static constexpr const char* KEY_ADV_DATA_BAD = "KEY_ADV_DATA.bad";
    // The maximum of a counted point whose configured maximum is 0 or missing.
    static constexpr int32_t UNLIMITED_COUNT = 10000;

    // Rule of one advertisement type or one ad point.
    struct ADV_INFO {
        bool enable = true;
        float deltaTime = 0;  // cool-down in seconds
        float nextTime = 0;   // engine game time at which the cool-down ends; 0 = none
        int32_t maxCount = 0; // lifetime maximum (per point); 0 stands for UNLIMITED_COUNT
    };

    // An open panel that has an ad_banner_int_ui_db row.
    struct OpeningPanelInfo {
        std::string viewName;
        bool bCustomEnabled = false;
        bool bIgnoreCustom = false;
    };

    static inline bool bSoundPaused = false;
    // Lifetime success count per ad point; persisted.
    static inline std::map<std::string, int32_t> advData;
    // Rule per advertisement type.
    static inline std::map<std::string, ADV_INFO> advCnf;
    // Rule per ad point; rebuilt by every hot fix, empty before the first.
    static inline std::map<std::string, ADV_INFO> advPointCnf;
    // Ratio lists by db::tez_db field name.
    static inline std::map<std::string, std::vector<int32_t>> TEZ_RATIOS;
    static inline std::map<std::string, OpeningPanelInfo> openingPanelInfo;
    static inline std::optional<std::string> currCustomAdOwnerViewName;

    // Creation: the four advertisement replies, the type rules, then the saved counts.
    void awake() override;
    // The first frame: the panel notices.
    void start() override;
    bool isListenerValid() override { return true; }

    // Rebuilds the remote rules from db::tez_db; every running point cool-down ends.
    static void hotfixTez();
    static bool hasAdv(const std::string& advName);
    static const db_d::adv_db* getAdvDb(const std::string& advName);
    // Element idx of the ratio list under key, else defaultRate.
    static int32_t getTezRatByKey(const std::string& key, int32_t idx, int32_t defaultRate);
    static int32_t getMaxCount(const std::string& advName);
    // The point's count is below its maximum.
    static bool checkCount(const std::string& advName);
    // Counts one success of a point that has a count key, and saves.
    static void addCount(const std::string& advName);
    static void saveRecord();

    // ---- playing and results ----
    struct Dispatch {
        std::string advName;
        std::string param;
        bool ignoreCheck = false;
        bool showLoading = false;
    };
    // Plays the point: false for an empty name, a point without row or one that
    // checkActive refuses (unless ignoreCheck); true once the command is sent.
    // multitonRewardMsg (the reward lines, null from every caller today) goes into the
    // command unchanged.
    static bool dispatchAdv(const std::string& advName, const std::string& param = {}, bool ignoreCheck = false,
                            bool showLoading = false,
                            const std::optional<std::vector<std::string>>& multitonRewardMsg = std::nullopt);
    // The most recent requests to dispatchAdv (at most kDispatchLogCap), for tools and tests.
    static constexpr size_t kDispatchLogCap = 256;
    static inline std::vector<Dispatch> dispatched;

    static void onAdvShowResult_V6(const SdkStruct::R_openAdvResult& data);
    static void openNativeAdvResult(const SdkStruct::R_openNativeAdvResult& data);
    static void clickNativeAdvResult_V6(const SdkStruct::R_clickNativeAdvResult& data);
    static void clickAdvResult_V6(const SdkStruct::R_clickAdvResult& data);
    void onMsgViewManagerViewOpen(const std::any& payload);
    void onMsgViewManagerViewClose(const std::any& payload);

    static void reset();

    // ---- checks, per-panel and native advertisements ----
    // Whether the point may show now; the first refusal is logged. checkGuide has no effect.
    static bool checkActive(const std::string& advName, bool checkGuide = false);
    static void closeAdv(const std::string& advName);
    // The offer-shown statistic of a point with a tag.
    static void statisVideoShow(const std::string& advName);
    static void closeNativeAdv(const std::string& advName, bool bManualClose);
    static void onNativeAdvClick(const std::string& advName, AdvUserData* userData);
    static void showPanelGameGridAd() {}
    static void hidePanelGameGridAd() {}
    // Installs the panel base's advertisement hooks (dispatchAdv, checkActive, closeAdv,
    // onNativeAdvClick, findLocalBanner).
    static void installPanelHooks();
    // Plays that paused the music and are not answered yet (the music resumes at 0).
    static int32_t soundHoldCount();
    // Video plays that paused the refills and are not answered yet.
    static int32_t refillHoldCount();

private:
    static void loadRecord();
};
