#pragma once
// What the video-prompt dialog is opened with.
#include <functional>
#include <string>

struct PanelAdDialogContext {
    std::string desc;     // the offer text
    std::string advName;  // the ad point the dialog waits for
    std::function<void()> cancleCallback;  // after the dialog closed by its no button
    std::function<void()> sureCallback;    // after the dialog closed on the video's success
};
