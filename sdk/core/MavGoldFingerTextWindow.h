#pragma once
// A full-screen scrolling text viewer for the developer panel, built in code: a grey close
// bar (screen height / 20) at the top and the text scrolling below it. Each Show opens a
// new window; its bar destroys that window alone.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/Ref.h"
#include "sdk/core/MavUiFragment.h"

class MavGoldFingerTextWindow : public MavUiFragment {
public:
    static inline const std::string NAME = "MavGoldFingerTextWindow";
    static constexpr int CLOSE_FONT_SIZE = 48;
    static constexpr int CONTENT_FONT_SIZE = 32;

    MavGoldFingerTextWindow();

    static std::shared_ptr<MavGoldFingerTextWindow> Show(const std::string& content,
                                                         std::function<void()> onClose = nullptr);
    void setContent(const std::string& text);
    void setOnCloseListener(std::function<void()> callback) { onClose = std::move(callback); }
    // Whole pixels of the close bar's height.
    static int closeBarHeight();

    std::function<void()> onClose;
    engine::Ref<engine::Text> textContentText;

private:
    void build();
    void wireClose();

    engine::Ref<engine::Button> closeButton_;
};
