#pragma once
// The SDK developer panel's owner: opens the panel from SDK storage and the debug city list
// ("mavCityIds"), stores what the tester switches, lists the configuration texts and logs
// in text windows, and asks the SDK server whether this device or channel user is on the
// tester white list. The remote configuration and statistics read the stored switches at
// their own times.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/core/MavGoldFingerPanel.h"

class MavGoldFingerManager {
public:
    static inline const std::string TAG = "MavGoldFingerManager";
    static constexpr int TEZ_TYPE_DEFAULT = 0;
    static constexpr int TEZ_TYPE_REMOTE = 1;
    static constexpr int TEZ_TYPE_EFFECTIVE = 2;
    static constexpr int CLICK_TYPE_COMMUNICATION_LOG_BUTTON = 0;
    static constexpr int CLICK_TYPE_AD_LOG_BUTTON = 1;
    static inline const std::string CITY_IDS_FILE_NAME = "mavCityIds";
    static inline const std::string WHITE_LIST_PATH = "/checkwhiteuser";
    static inline const std::string WHITE_USER_RESULT_CMD = "/c/checkDebugWhiteUserResult";
    static inline const std::string SECURITY_CHECK_STATUS_EVENT = "/c/securityCheckStatus";

    // Builds the panel on the first call, refreshes it from storage and shows it.
    static void Show();
    static void AttachFocusedInput(engine::GameObject* input);
    static void DetachFocusedInput(engine::GameObject* input);

    // The city id of an entry "<id>_<name>": the text before the first "_" (all of it
    // without one).
    static std::string cityIdOf(const std::string& cityIdFull);
    // One line "【key】=【value】" per key of a JSON object text; nullopt (logged) when the
    // text is not an object.
    static std::optional<std::string> listJson(const std::string& jsonText);
    // The panel's text-window contents.
    static std::string communicationLogText();
    static std::string advertisementLogText();
    static std::string versionText();

    // The white-list check, started by the panel's verify button.
    static void verifyWhiteUser();

    static std::shared_ptr<MavGoldFingerPanel> goldFingerPanel;
    static bool isWhiteUser;
    static std::vector<std::string> cityIdList;
    static std::vector<std::string> cityIdsFull;
    static std::map<std::string, int> cityIdsMap;

    static void reset();

private:
    using Candidates = std::shared_ptr<std::vector<std::pair<std::string, std::string>>>;
    static void loadCityIds();
    static bool contentSecurityCheckPassed();
    static void checkNextCandidate(Candidates candidates);
    static void onWhiteListReply(const std::string& tag, const std::string& userId, const std::string& body,
                                 Candidates candidates);
    static void sendWhiteUserResult();
};

// The panel's listener: acts on every button, switch and field of the panel.
class MavGoldFingerPanelListenerImpl : public MavGoldFingerPanelListener {
public:
    void onClick(int type, const std::string* data) override;
    void onClose() override;
    void onKeyBoardSwitchClick() override;
    void onKeyboardClick(const std::string& value) override;
    void onGameVersionClick() override;
    void onTezClick(int type) override;
    void onCityIdSelect(const std::string& cityIdFull) override;
    void onTemplateIdChanged(const std::string& templateId) override;
    void onTezDebugSwitchClick(bool isTezDebugOpen) override;
    void onTestStatisticSwitchClick(bool isTestStatisticsOpen) override;
    void onTestUserIdChanged(const std::string& testUserId) override;
    void onGameGoldFingerVerifyClick() override;
    void onCConfigClick() override;
};
