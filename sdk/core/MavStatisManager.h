#pragma once
// Statistics records for the maker's statistics service: records are validated and laid
// out by type (the SDK's own values at fixed positions, the caller's values in between),
// queued in MavStatisStorage and uploaded in batches of at most 100, every 5 s while
// statistics are on, at start-up, on pause and after each online-time record.
// A commonEvent record dispatches "/sdk/commonEventIdPost" with a MavJson param
// {"commonEventId": <first game value>}.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/MavSingleton.h"
#include "sdk/core/MavStatisEnum.h"

class MavTimer;

class MavStatisManager : public MavSingleton<MavStatisManager> {
public:
    static inline const std::string TAG = "Statis/MavStatisManager";
    // Test uploads go to this path on the statistics host.
    static inline const std::string DEFAULT_TEST_STATISTICS_PATH = "/batchtestmodedataupload";
    static inline const std::string DEFAULT_TEST_STATISTICS_ID = "1";
    static inline const std::string DEFAULT_TEST_USER_ID = "testUserId";
    static constexpr float kUploadInterval = 5.0f;

    static std::string DEFAULT_TEST_STATISTICS_ADDREES();

    static void startWork();

    // First element: an accepted name; the rest are the game values.
    bool postStatisTypeNameData(const std::vector<std::string>& data);
    // First element: a type id "1".."12".
    bool postVastRel(const std::vector<std::string>& data);
    bool postVastrelWithType(MavStatisReportType type, std::vector<std::string> values);
    // The remote configuration result: a result text on success, else the failure message.
    void reportTezResultWithFailMsg(const std::optional<std::string>& result, const std::string& failMsg);
    void ReportLaunchSence(const std::string& scene);
    // Uploads one batch (at most one upload in flight).
    void tryUploadToServer();

    // Assembled record text: {"typeid": appid-typeid, "updata": [...]}.
    std::string recordText(MavStatisReportType type, const std::vector<std::string>& positions) const;

    std::string userId;
    int MavStatis_vastrel_max_count = 100;
    bool isStartStatis = false;
    std::string statisAppid;
    std::string mavsdkVersion;
    std::string accountAddr;
    bool isVastrelEncrypt = true;
    std::shared_ptr<MavTimer> timer;
    std::string gameStartTimeFormattedStr;
    std::map<std::string, int64_t> levelStartMsgList;  // level -> local ticks of its start
    std::map<std::string, std::string> level_2_isGuide;
    int64_t isGameShowDate = 0;  // local ticks
    bool isGameShow = true;
    std::map<std::string, int> tezFailMsgCountMap;


protected:
    void Init() override;

private:
    void applySettings();
    void onOnlineTimer();
    void onGamePause();
    void onGameResume();
    std::vector<std::string> sdkValues(MavStatisReportType type, const std::string& duration) const;
    void onUploadDone(bool ok, bool encrypted);

    std::shared_ptr<MavTimer> onlineTimer;
};
