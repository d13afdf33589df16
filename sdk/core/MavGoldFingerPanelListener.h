#pragma once
// What the SDK developer panel reports to its owner.
#include <string>

class MavGoldFingerPanelListener {
public:
    virtual ~MavGoldFingerPanelListener() = default;
    // type 0: the communication log; 1: the advertisement log. data is not used.
    virtual void onClick(int type, const std::string* data) = 0;
    virtual void onClose() = 0;
    virtual void onKeyBoardSwitchClick() = 0;
    virtual void onKeyboardClick(const std::string& value) = 0;
    virtual void onGameVersionClick() = 0;
    // 0: the local defaults, 1: the service's answer, 2: the merged remote configuration.
    virtual void onTezClick(int type) = 0;
    virtual void onCityIdSelect(const std::string& cityIdFull) = 0;
    virtual void onTemplateIdChanged(const std::string& templateId) = 0;
    virtual void onTezDebugSwitchClick(bool isTezDebugOpen) = 0;
    virtual void onTestStatisticSwitchClick(bool isTestStatisticsOpen) = 0;
    virtual void onTestUserIdChanged(const std::string& testUserId) = 0;
    virtual void onGameGoldFingerVerifyClick() = 0;
    virtual void onCConfigClick() = 0;
};
