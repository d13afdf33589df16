/*
 * Handles an advertisement picture in two independent steps: a text rewrite of its address, and a
 * size check of the loaded texture that swaps in the built-in nodes.
 */
#include "game/ui/dialogs/NativeAdvPicture.h"

#include <string_view>

namespace NativeAdvPicture {

void rewriteUrl(std::string& url) {
    static constexpr std::string_view kFrom = "jpg.short.webp";
    static constexpr std::string_view kTo = "jpg";
    // The search resumes behind the inserted text: "a.jpg.short.webp" matches at 2, becomes
    // "a.jpg", and the next search starts at 5.
    for (size_t at = url.find(kFrom); at != std::string::npos; at = url.find(kFrom, at + kTo.size()))
        url.replace(at, kFrom.size(), kTo);
}

bool isTinyPicture(const ui::Loader* advIcon) {
    if (!advIcon || advIcon->url().empty()) return false;
    const auto& texture = advIcon->texture();
    // 9 x 200 counts as tiny, 10 x 10 does not. No texture gives false.
    return texture && (texture->width() < kMinPictureSide || texture->height() < kMinPictureSide);
}

void checkPicture(const Nodes& nodes) {
    if (!isTinyPicture(nodes.advIcon)) return;
    nodes.advIcon->setVisible(false);
    if (nodes.spriteDefaultAdvIcon) nodes.spriteDefaultAdvIcon->setVisible(true);
    if (nodes.labelDefaultAdvDesc) {
        nodes.labelDefaultAdvDesc->setVisible(true);
        nodes.labelDefaultAdvDesc->setText(nodes.advDesc ? nodes.advDesc->text() : std::string());
    }
}

}  // namespace NativeAdvPicture
