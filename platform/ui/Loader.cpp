#include "platform/ui/Loader.h"

#include "platform/engine/Resources.h"
#include "platform/ui/Component.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"

namespace ui {

void Loader::setUrl(const std::string& url) {
    // This also holds after a failed load: setting the same url again does not retry it.
    if (url == url_) return;
    clearContent();
    url_ = url;
    loadContent();
}

Component* Loader::component() const { return dynamic_cast<Component*>(content_.get()); }

void Loader::setTexture(std::shared_ptr<Texture> t) {
    clearContent();
    // Forgetting the url lets a later setUrl with the same value load again.
    url_.clear();
    applyTexture(std::move(t));
}

void Loader::applyTexture(std::shared_ptr<Texture> t) {
    texture_ = std::move(t);
    failed_ = false;
    if (autoSize_ && texture_) setSize(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
}

void Loader::loadContent() {
    failed_ = false;
    if (url_.empty()) return;
    if (url_.rfind("ui://", 0) != 0) {
        external_ = true;
        loadExternal();
        return;
    }
    const PackageItem* item = Packages::getItemByURL(url_);
    if (!item) {
        failed_ = true;
        return;
    }
    // An image needs only its texture, so no node is made; external_ stays false and clearContent
    // drops the reference without releasing the texture.
    if (item->type == "image") {
        applyTexture(item->texture());
        return;
    }
    Node* n = ObjectFactory::newObject(*item);
    if (!n) {
        failed_ = true;
        return;
    }
    content_ = n;
    // The content's display object hangs under the loader's.
    if (auto* t = n->displayTransform(); t && displayTransform()) t->setParent(displayTransform(), false);
    if (autoSize_) setSize(n->width(), n->height());
}

void Loader::clearContent() {
    if (auto* n = content_.get()) n->dispose();
    content_.reset();
    if (texture_ && external_) freeExternal(texture_);
    texture_.reset();
    external_ = false;
    failed_ = false;
}

void Loader::loadExternal() {
    auto sprite = engine::Resources::loadSprite(url_);
    if (!sprite) {
        onExternalLoadFailed();
        return;
    }
    int w = sprite->texture ? sprite->texture->width : static_cast<int>(sprite->rect.width);
    int h = sprite->texture ? sprite->texture->height : static_cast<int>(sprite->rect.height);
    auto t = std::make_shared<Texture>(sprite->name(), w, h);
    t->setNative(sprite->texture);
    onExternalLoadSuccess(std::move(t));
}

void Loader::freeExternal(std::shared_ptr<Texture> texture) {
    if (texture) texture->release();
}

void Loader::onExternalLoadSuccess(std::shared_ptr<Texture> texture) {
    // A result for a disposed loader is freed at once, since dispose will not run clearContent a
    // second time.
    if (isDisposed()) {
        if (texture) freeExternal(texture);
        return;
    }
    external_ = true;
    applyTexture(std::move(texture));
}

void Loader::onExternalLoadFailed() {
    if (isDisposed()) return;
    texture_.reset();
    failed_ = true;
}

void Loader::dispose() {
    if (isDisposed()) return;
    clearContent();
    Node::dispose();
}

void Loader::setup(const nlohmann::json& j) {
    Node::setup(j);
    if (!j.is_object()) return;
    // Read before the url, because loading uses it to decide whether to take the content's size.
    autoSize_ = j.value("autoSize", autoSize_);
    if (auto it = j.find("url"); it != j.end() && it->is_string()) setUrl(it->get<std::string>());
}

}  // namespace ui
