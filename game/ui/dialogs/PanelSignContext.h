#pragma once
// What the sign-in dialog may be opened with.
#include <functional>

struct PanelSignContext {
    // Called when the dialog is disposed; may be empty.
    std::function<void()> callback;
};
