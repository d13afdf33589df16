#pragma once
// What the offline-reward dialog is opened with.
#include <functional>

struct PanelOfflineRewardContext {
    // Called when the dialog is disposed; may be null.
    std::function<void()> callback;
};
