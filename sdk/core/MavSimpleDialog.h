#pragma once
// A message with one button on its own SDK canvas (template "MavDialogOne"). The button
// calls the listeners; the owner closes the dialog with Dismiss().
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/MavUiFragment.h"

class MavSimpleDialog : public MavUiFragment {
public:
    static inline const std::string TEMPLATE = "MavDialogOne";
    static inline const std::string CONTENT_PATH = "Scroll View/Viewport/MavDialogContent";

    // A text left empty (nullopt) keeps the template's.
    MavSimpleDialog(std::optional<std::string> title, std::optional<std::string> content,
                    std::optional<std::string> btnContent);

    void Show(std::function<void()> listener);
    void Show(std::function<void(MavSimpleDialog&)> listener);
    static std::shared_ptr<MavSimpleDialog> ShowDialog(std::optional<std::string> title,
                                                       std::optional<std::string> content,
                                                       std::optional<std::string> btnContent,
                                                       std::function<void(MavSimpleDialog&)> listener);
    void Dismiss() { Destroy(); }

    engine::Ref<engine::GameObject> dialogObject, titleObject, contentObject, btnObject, btnTextObject;
    std::optional<std::string> title, content, btnContent;
    std::function<void()> confirmListener;
    std::function<void(MavSimpleDialog&)> confirmListener2;

private:
    void show();
    bool wired_ = false;
};
