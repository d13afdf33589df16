#pragma once
// What the two native advertisement panels share about the advertisement's picture: the
// address rewrite of webp thumbnails and the per-frame fallback to the built-in icon when
// the downloaded picture is unusable (under 10 pixels wide or high).
#include <string>

#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

namespace NativeAdvPicture {

inline constexpr int kMinPictureSide = 10;

// Every "jpg.short.webp" in the address becomes "jpg".
void rewriteUrl(std::string& url);

// The loader has an address and a loaded picture smaller than kMinPictureSide on a side.
bool isTinyPicture(const ui::Loader* advIcon);

// The nodes of the fallback: the downloaded picture, the built-in icon, the built-in
// description and the advertisement's description.
struct Nodes {
    ui::Loader* advIcon = nullptr;
    ui::Loader* spriteDefaultAdvIcon = nullptr;
    ui::TextField* labelDefaultAdvDesc = nullptr;
    ui::TextField* advDesc = nullptr;
};
// When advIcon holds a tiny picture: hides it, shows the built-in icon and description,
// the latter with the text of advDesc.
void checkPicture(const Nodes& nodes);

}  // namespace NativeAdvPicture
