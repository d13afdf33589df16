#pragma once
// A loader shows the picture or component named by its url:
//  - "ui://pkg/item" of an image item: the item's texture (source size = item size);
//  - "ui://pkg/item" of a component item: that component, built through the object factory;
//  - any other url: loadExternal(), which a registered loader class overrides (the base
//    loads a built-in sprite resource of that path); it reports back with
//    onExternalLoadSuccess(texture) or onExternalLoadFailed().
// Changing the url or disposing the loader frees what it showed; an external texture goes
// through freeExternal(texture).
#include <memory>
#include <string>

#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"

namespace ui {

class Loader : public Node {
public:
    NodeKind kind() const override { return NodeKind::Loader; }

    const std::string& url() const { return url_; }
    void setUrl(const std::string& url);
    std::string text() const override { return {}; }

    // What is shown: a texture or a component (null when none).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Shows a texture directly (the url is cleared).
    void setTexture(std::shared_ptr<Texture> t);
    Component* component() const;

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a) { autoSize_ = a; }
    bool loaded() const { return static_cast<bool>(texture_) || component() != nullptr; }
    bool loadFailed() const { return failed_; }

    void dispose() override;
    void setup(const nlohmann::json& j) override;

protected:
    virtual void loadExternal();
    virtual void freeExternal(std::shared_ptr<Texture> texture);
    void onExternalLoadSuccess(std::shared_ptr<Texture> texture);
    void onExternalLoadFailed();

private:
    void loadContent();
    void clearContent();
    void applyTexture(std::shared_ptr<Texture> t);

    std::string url_;
    std::shared_ptr<Texture> texture_;
    bool external_ = false;
    bool failed_ = false;
    bool autoSize_ = false;
    engine::Ref<Node> content_;
};

}  // namespace ui
