/*
 * Keeps one selected index into a page list set at construction and tells listeners when it
 * changes. Selecting by name is turned into an index first, so both routes share the same range
 * check, change test and notification.
 */
#include "platform/ui/Controller.h"

#include "platform/engine/Log.h"

namespace ui {

Controller::Controller(Component* owner, std::string name, std::vector<std::string> pages)
    : owner_(owner), name_(std::move(name)), pages_(std::move(pages)) {}

std::string Controller::pageName(int index) const {
    if (index < 0 || index >= pageCount()) return {};
    return pages_[static_cast<size_t>(index)];
}

int Controller::pageIndex(std::string_view page) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page) return static_cast<int>(i);
    return -1;
}

void Controller::setSelectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        engine::Log::error("ui: controller " + name_ + " has no page " + std::to_string(index));
        return;
    }
    if (index == selected_) return;
    previous_ = selected_;
    selected_ = index;
    // Listeners may destroy the controller or add listeners, so the loop runs over a copy and
    // checks the life token before each call.
    auto token = lifeToken();
    auto fns = listeners_;
    for (auto& f : fns) {
        if (!token->alive) return;
        f(*this);
    }
}

void Controller::setSelectedPage(std::string_view page) {
    int i = pageIndex(page);
    if (i < 0) {
        engine::Log::error("ui: controller " + name_ + " has no page " + std::string(page));
        return;
    }
    setSelectedIndex(i);
}

}  // namespace ui
