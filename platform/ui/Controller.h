#pragma once
// A named controller of a component: pages (names) and the selected page. Nodes with a
// display gear on a controller are shown only on their pages.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"

namespace ui {

class Component;

class Controller : public engine::Lifetime {
public:
    Controller(Component* owner, std::string name, std::vector<std::string> pages);

    const std::string& name() const { return name_; }
    Component* owner() const { return owner_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<std::string>& pages() const { return pages_; }
    // Page name at an index; empty when out of range.
    std::string pageName(int index) const;
    int pageIndex(std::string_view page) const;

    int selectedIndex() const { return selected_; }
    // An index outside the pages is logged and ignored. Listeners run when it changes.
    void setSelectedIndex(int index);
    std::string selectedPage() const { return pageName(selected_); }
    void setSelectedPage(std::string_view page);
    int previousIndex() const { return previous_; }

    void onChanged(std::function<void(Controller&)> fn) { listeners_.push_back(std::move(fn)); }

private:
    Component* owner_;
    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = 0;
    int previous_ = -1;
    std::vector<std::function<void(Controller&)>> listeners_;
};

}  // namespace ui
