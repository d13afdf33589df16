#pragma once
// Base of every view loaded on demand from a UI package (panels and stand-alone HUD
// views). create(callback) builds the view once:
//  1. already loaded or loading, or no source name ("AsyncObject.create: can't find
//     resourceName."): callback(false);
//  2. the item is looked up by URL; when absent ("异步加载资源:" + url) its package
//     "Assets/Game/kev/<pkg>/<pkg>" is loaded and the item looked up again;
//  3. no item, a node that cannot be built, or the view disposed meanwhile: callback(false);
//  4. onPrepareData(), then onAddPreLoadRes(job) and the job runs;
//  5. the job completes with true: loaded, resNode set, the view takes the node's size
//     and pivot, the node becomes its child, the nodes are bound, callback(true),
//     onCreate(), then the delayed calls in order. With false (or the view disposed
//     meanwhile): callback(false); the view stays unusable.
// When the package is loaded and nothing is preloaded, all of this happens inside create.
// A callback that disposes the view ends the sequence there (no onCreate).
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "framework/task/TaskManager.h"
#include "framework/view/IView.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Component.h"

namespace ui {
struct PackageItem;
}

class ViewBase : public ui::Component, public IView, public IEventListener {
public:
    ViewBase() = default;
    ~ViewBase() override = default;

    IView* bindObject(ui::Node* obj) override;
    bool isListenerValid() override { return !isDisposed(); }
    virtual void create(SuccessCallback callback);
    virtual void onPrepareData() {}
    virtual void onAddPreLoadRes(const TaskManager::Ptr& task) { (void)task; }
    void onCreate() override {}
    virtual void show() { setVisible(true); }
    virtual void hide() { setVisible(false); }
    virtual void setTop();
    virtual void setBottom();

    // Ignored once disposed; at once when loaded, otherwise after onCreate.
    void callIfLoaded(std::function<void()> func);
    void setContext(std::any c) { context = std::move(c); }
    void onResourceLoadedFail();
    void dispose() override;

    bool isLoaded() const { return _isLoaded; }
    bool isLoading() const { return _isLoading; }
    ui::Component* getResNode() const { return resNode.get(); }
    engine::Transform* resTransform() const { return resNode ? resNode->displayTransform() : nullptr; }

    // The item name of a "ui://pkg/item" URL ("" when there is none).
    static std::string itemNameOf(const std::string& sourceName);
    // The package name of a "ui://pkg/item" URL ("" when there is none).
    static std::string packageNameOf(const std::string& sourceName);

    std::string viewName;
    engine::Ref<ui::Component> resNode;
    bool _isLoaded = false;
    bool _isLoading = false;
    std::vector<std::vector<std::string>> exportNodeNames;
    std::any context;
    std::vector<std::function<void()>> delayCalls;

private:
    static void build(engine::Ref<ViewBase> self, const ui::PackageItem* item, SuccessCallback callback);
    void finishLoad(ui::Component* node, const SuccessCallback& callback);
};
