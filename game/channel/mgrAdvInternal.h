#pragma once
// Shared between the ad-point manager's play and panel files.
#include <string>

namespace mgrAdvLocal {
// A banner play: the local banner panel is shown, or opened when there is none.
void openBannerNativeAdv();
// A banner close: the local banner panel is hidden and emptied once loaded, then the
// point's native advertisement is closed.
void closeBannerNativeAdv(const std::string& advName);
}  // namespace mgrAdvLocal
