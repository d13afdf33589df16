#pragma once
// Constants of the UI: the design size and the screen area that edge anchoring uses.
struct GConst {
    static constexpr int designWidth = 720;
    static constexpr int designHeight = 1280;
    static constexpr int maxUiWidth = 960;
    static constexpr int maxUiHeight = 1680;
};
