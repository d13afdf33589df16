#pragma once
// Node binding of views and custom components: ONE declaration per class lists the
// nodes it binds; binding (the class's getExportNodeNames) and click handler lookup
// follow from it.
//
//   class PanelLoading : public PanelBase {
//       ...
//       engine::Ref<ui::Image> imageBg;             // node "cc_imageBg"
//       engine::Ref<ui::TextField> labelProgress;   // node "CC_labelProgress"
//       engine::Ref<ui::Button> buttonAgeTip;       // node "CC_buttonAgeTip"
//       engine::Ref<ScaleButton> buttonGo;          // node "cc_buttonGo", press-scaled
//       void on_click_buttonAgeTip();
//       void on_click_buttonGo();
//
//       EXPORT_NODES(PanelLoading,
//                    EXPORT_NODE(cc, imageBg),
//                    EXPORT_NODE(CC, labelProgress),
//                    EXPORT_CLICK(CC, buttonAgeTip),
//                    EXPORT_CLICK(cc, buttonGo))
//   };
//
// Each entry names the node's prefix as the package writes it (cc or CC) and the field;
// the node name is prefix + "_" + field, the field's type is the member's type, and an
// EXPORT_CLICK entry binds the method on_click_ + field (void(), no arguments).
// EXPORT_NODES(Class, entries...) defines the class's getExportNodeNames() override;
// EXPORT_NODES_WITH_BASE(Class, Base, entries...) binds Base's nodes first. It declares
// no access specifier: write it in any section of the class. Fields and handlers may be
// members of a base class.
//
// Binding, for every entry in order:
//  1. the first node of that exact name in the view's own tree (Component::findChild:
//     depth first, pre-order; for a panel the search starts at the panel itself);
//  2. the field gets the node when it is of the field's type, else null (a missing node
//     leaves it null and the view goes on);
//  3. a ScaleButton field attaches a new ScaleButton to the node's display object and
//     holds it;
//  4. an EXPORT_CLICK entry binds a click on the node to the handler through
//     ExportViewTool::bindClickFunc (debounce, click sound, propagation stopped); a click
//     entry whose node is missing is logged as an error.
// Handlers hold a handle of the view: a click after the view is gone calls nothing.
//
// Field types: engine::Ref<T> (preferred) or T*, T being a UI node class (ui::Button,
// ui::TextField, ui::RichTextField, ui::TextInput, ui::Image, ui::Loader, ui::List,
// ui::Group, ui::Graph, ui::Component, ui::ProgressBar, ui::Slider, ui::ComboBox, a
// registered custom component class) or ScaleButton.
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/view/ExportViewTool.h"
#include "framework/view/ScaleButton.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Component.h"

namespace export_detail {

template <class F>
struct FieldOf;
template <class T>
struct FieldOf<T*> {
    using type = T;
    static void set(T*& f, T* v) { f = v; }
};
template <class T>
struct FieldOf<engine::Ref<T>> {
    using type = T;
    static void set(engine::Ref<T>& f, T* v) { f = v; }
};

void logMissingClickNode(const std::string& view, const std::string& nodeName);
bool validNodeName(const std::string& name);
void logBadNodeName(const std::string& name);

}  // namespace export_detail

template <class C>
struct ExportNode {
    std::string nodeName;
    // Stores the found node (or null) in the field.
    std::function<void(C&, ui::Node*)> assign;
    // The click handler, when the class handles clicks on the node.
    void (C::*onClick)() = nullptr;
};

template <class C, class M, class F>
ExportNode<C> exportNode(std::string nodeName, F M::*field) {
    static_assert(std::is_base_of_v<M, C>, "the field is a member of the view's class");
    using Traits = export_detail::FieldOf<F>;
    using T = typename Traits::type;
    ExportNode<C> e;
    e.nodeName = std::move(nodeName);
    e.assign = [field](C& view, ui::Node* node) {
        if constexpr (std::is_same_v<T, ScaleButton>) {
            Traits::set(view.*field, ScaleButton::attach(node));
        } else {
            static_assert(std::is_base_of_v<ui::Node, T>, "a bound field holds a UI node class or ScaleButton");
            Traits::set(view.*field, dynamic_cast<T*>(node));
        }
    };
    return e;
}

template <class C, class M, class F, class H>
ExportNode<C> exportNode(std::string nodeName, F M::*field, void (H::*onClick)()) {
    static_assert(std::is_base_of_v<H, C>, "the handler is a member of the view's class");
    ExportNode<C> e = exportNode<C>(std::move(nodeName), field);
    e.onClick = onClick;
    return e;
}

template <class C>
class ExportNodeList {
public:
    ExportNodeList(std::initializer_list<ExportNode<C>> nodes) : nodes_(nodes) {
        for (const auto& n : nodes_)
            if (!export_detail::validNodeName(n.nodeName)) export_detail::logBadNodeName(n.nodeName);
    }

    void bind(C& view) const {
        engine::Ref<C> self(&view);
        for (const auto& n : nodes_) {
            ui::Node* node = view.findChild(n.nodeName);
            n.assign(view, node);
            if (!n.onClick) continue;
            if (!node) {
                export_detail::logMissingClickNode(view.getSourceName(), n.nodeName);
                continue;
            }
            ExportViewTool::bindClickFunc(node, [self, h = n.onClick] {
                if (C* v = self.get()) (v->*h)();
            });
        }
    }
    const std::vector<ExportNode<C>>& nodes() const { return nodes_; }

private:
    std::vector<ExportNode<C>> nodes_;
};

#define EXPORT_NODE(prefix, field) ::exportNode<ExportSelf>(#prefix "_" #field, &ExportSelf::field)
#define EXPORT_CLICK(prefix, field) \
    ::exportNode<ExportSelf>(#prefix "_" #field, &ExportSelf::field, &ExportSelf::on_click_##field)

#define EXPORT_NODES(Class, ...)                                           \
    using ExportSelf = Class;                                              \
    static const ::ExportNodeList<Class>& exportNodeList() {               \
        static const ::ExportNodeList<Class> list{__VA_ARGS__};            \
        return list;                                                       \
    }                                                                      \
    void getExportNodeNames() override { exportNodeList().bind(*this); }

#define EXPORT_NODES_WITH_BASE(Class, Base, ...)                           \
    using ExportSelf = Class;                                              \
    static const ::ExportNodeList<Class>& exportNodeList() {               \
        static const ::ExportNodeList<Class> list{__VA_ARGS__};            \
        return list;                                                       \
    }                                                                      \
    void getExportNodeNames() override {                                   \
        Base::getExportNodeNames();                                        \
        exportNodeList().bind(*this);                                      \
    }
