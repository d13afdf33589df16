#pragma once
// A question with two buttons on its own SDK canvas (template "MavDialogTwo"). The owner
// closes the dialog with Dismiss().
#include <functional>
#include <optional>
#include <string>

#include "sdk/core/MavUiFragment.h"

class MavChoiceDialog : public MavUiFragment {
public:
    static inline const std::string TEMPLATE = "MavDialogTwo";

    MavChoiceDialog(std::optional<std::string> title, std::optional<std::string> content,
                    std::optional<std::string> btnYesContent, std::optional<std::string> btnNoContent);

    void Show(std::function<void()> yesListener, std::function<void()> noListener);
    void Dismiss() { Destroy(); }

    engine::Ref<engine::GameObject> dialogObject, titleObject, contentObject, btnYesObject, btnYesTextObject,
        btnNoObject, btnNoTextObject;
    std::optional<std::string> title, content, btnYesContent, btnNoContent;
    std::function<void()> yesListener, noListener;

private:
    bool wired_ = false;
};
