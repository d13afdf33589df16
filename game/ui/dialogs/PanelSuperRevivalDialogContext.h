#pragma once
// What the super-revival offer is opened with.
#include <functional>

struct PanelSuperRevivalDialogContext {
    // Opened from the HUD's super-evolution button.
    bool bHub = false;
    // Opened again as a reminder.
    bool bTipAgain = false;
    // Called when the dialog is disposed, with whether the reward was earned.
    std::function<void(bool)> callback;
};
