#pragma once
// What the sign-in dialog is opened with.
#include <functional>

struct PanelSignContext {
    // Called when the dialog is disposed; may be null.
    std::function<void()> callback;
};
