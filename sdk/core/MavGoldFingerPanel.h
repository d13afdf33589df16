#pragma once
// The SDK developer panel's view: the template "MavGoldFingerPanel" on the canvas
// "MavGoldFingerPanelCanvas", bound by node paths, with an on-screen keyboard that types
// into the text field that last took focus. Each setter keeps its value and shows it at
// once when its node exists; the panel is built once and then shown and hidden.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "sdk/core/MavGoldFingerPanelListener.h"
#include "sdk/core/MavUiFragment.h"

class MavGoldFingerPanel : public MavUiFragment {
public:
    static inline const std::string CANVAS_NAME = "MavGoldFingerPanelCanvas";
    static inline const std::string GOLD_FINGER_PANEL_PATH = "MavGoldFingerPanel";
    static inline const std::string KEYBOARD_CMD_DELETE = "DEL";
    static inline const std::string KEYBOARD_CMD_CLEAR = "CLR";
    // Below the template's instance; CONTENT_PATH is the scroll view's content panel.
    static inline const std::string CLOSE_PATH = "MavGoldFingerPanel/MavGoldFingerClose";
    static inline const std::string KEYBOARD_PATH = "MavGoldFingerPanel/MavGoldFingerKeyboard";
    static inline const std::string CONTENT_PATH = "MavGoldFingerPanel/MavGoldFingerScrollView/Viewport/Panel";

    // Builds the view.
    MavGoldFingerPanel();
    ~MavGoldFingerPanel() override = default;

    void SetCityId(const std::string& text);
    void SetCityIds(int showItem, const std::vector<std::string>& entries);
    void SetTemplateId(const std::string& id);
    void SetTezDebugOpen(bool open);
    void SetTestStatisticsStatus(bool open);
    void SetTestUserId(const std::string& id);
    void SetContentSecurityCheckStatus(bool pass);
    void SetGoldFingerPanelListener(std::shared_ptr<MavGoldFingerPanelListener> listener);
    void Show() { setVisible(true); }
    void Hide() { setVisible(false); }

    // The field on `input` (when it has one) becomes the one the keyboard types into.
    static void AttachFocusedInput(engine::GameObject* input);
    static void DetachFocusedInput(engine::GameObject* input);
    // "CLR" empties the focused field, "DEL" removes its last character, anything else is
    // appended; nothing without a focused field.
    static void InputValue(const std::string& value);
    // Showing the keyboard also drops the focus: a field must be touched again.
    void SwitchKeyboard(bool on);
    bool keyboardShown() const;
    // The field the keyboard types into, null when none (or it is gone).
    static engine::GameObject* focusedInput() { return focusedInputObject.get(); }
    static void resetStatics() { focusedInputObject.reset(); }

    engine::Ref<engine::GameObject> panelObject, closeObject, keyboardObject, keyboardSwitchButtonObject,
        gameVersionObject, communicationLogObject, adLogObject, templateIdInputFieldObject,
        tezDebugSwitchButtonObject, cityIdObject, cityIdsDropdownObject, defaultTezObject, remoteTezObject,
        effectiveTezObject, testStatisticsStatusTextObject, testStatisticsSwitchButtonObject,
        testUserIdInputFieldObject, gameGoldFingerVerifyObject, cConfigObject, contentSecurityCheckStatusObject;

    std::string templateId;
    bool isTezDebugOpen = false;
    std::string cityId;
    int cityIdShowItem = 0;
    std::vector<std::string> cityIds;
    bool isTestStatisticsOpen = false;
    std::string testUserId;
    bool isContentSecurityCheckPass = false;
    std::shared_ptr<MavGoldFingerPanelListener> listener;

private:
    using Report = void (MavGoldFingerPanelListener::*)(const std::string&);

    void build();
    void setUpKeyboard();
    engine::GameObject* node(const std::string& path) const;
    // Binds the button on obj to fn, run only while a listener is set.
    void bind(engine::GameObject* obj, std::function<void(MavGoldFingerPanelListener&)> fn);
    // Gives the field the focus-event component, puts a non-empty id in it and reports later
    // changes that differ from id.
    void bindInput(engine::GameObject* obj, const std::string& id, Report report);
    void applyCityId();
    void applyCityIds();
    void applyTezDebugOpen();
    void applyTestStatisticsStatus();
    void applyContentSecurityCheckStatus();
    // Runs fn when the panel still exists (the canvas may outlive it).
    std::function<void()> guarded(std::function<void(MavGoldFingerPanel&)> fn);

    engine::Ref<engine::GameObject> instance_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    static inline engine::Ref<engine::GameObject> focusedInputObject;
};
