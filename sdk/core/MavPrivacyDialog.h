#pragma once
// A privacy notice with links on its own SDK canvas (template "MavPrivacyDialogOne" or
// "MavPrivacyDialogTwo"); the yes and no buttons are optional in the template.
#include <functional>
#include <string>

#include "sdk/core/MavUiFragment.h"

class MavPrivacyDialog : public MavUiFragment {
public:
    static constexpr int contentFontSize = 36;
    static inline const std::string TYPE_ONE = "MavPrivacyDialogOne";
    static inline const std::string TYPE_TWO = "MavPrivacyDialogTwo";
    static inline const std::string CONTENT_PANEL_PATH =
        "MavPrivacyDialogScrollView/Viewport/MavPrivacyDialogContentPanel";

    explicit MavPrivacyDialog(const std::string& type);

    void Show(std::function<void()> yesListener, std::function<void()> noListener);
    void Show(std::function<void()> yesListener) { Show(std::move(yesListener), nullptr); }
    // One link line under "MavPrivacyDialogPrivacyList"; a click calls action(name, url).
    void AddPrivacyItem(const std::string& name, const std::string& url,
                        std::function<void(const std::string&, const std::string&)> action);
    void Dismiss() { Destroy(); }

    engine::Ref<engine::GameObject> dialogObject, titleObject, contentPannelObject, contentFirstParagraphObject,
        privacyListObject, contentSecondParagraphObject, contentThirdParagraphObject, yesButtonObject, noButtonObject;
    std::function<void()> yesListener, noListener;
    std::string type;

private:
    bool wired_ = false;
};
