#pragma once
// A UI texture: a name, the source size and, when there is one, the engine texture behind
// it. Who owns the engine texture decides what release() does (the release hook).
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Asset.h"

namespace ui {

class Texture {
public:
    Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    // Wraps an engine texture; `onRelease` runs once when the texture is released.
    static std::shared_ptr<Texture> wrap(std::shared_ptr<engine::Texture2D> native, std::function<void()> onRelease = {}) {
        int w = native ? native->width : 0, h = native ? native->height : 0;
        auto t = std::make_shared<Texture>(native ? native->name() : std::string(), w, h);
        t->native_ = std::move(native);
        t->onRelease_ = std::move(onRelease);
        return t;
    }

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::shared_ptr<engine::Texture2D>& native() const { return native_; }
    void setNative(std::shared_ptr<engine::Texture2D> n) { native_ = std::move(n); }
    void setReleaseHook(std::function<void()> fn) { onRelease_ = std::move(fn); }

    void release() {
        if (released_) return;
        released_ = true;
        if (auto fn = std::move(onRelease_)) fn();
        native_.reset();
    }
    bool released() const { return released_; }

private:
    std::string name_;
    int width_, height_;
    std::shared_ptr<engine::Texture2D> native_;
    std::function<void()> onRelease_;
    bool released_ = false;
};

}  // namespace ui
