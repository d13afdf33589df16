/*
 * Turns a UI package URL into a live node attached to the view. create resolves the item, loading
 * its package first when needed, and passes it to build, which makes the node and runs the preload
 * job; finishLoad then attaches the node and replays the delayed calls. Outside code runs between
 * these steps and may dispose the view, so they carry an engine::Ref to it and test that before
 * going on. _isLoading is cleared here only by finishLoad, so a view whose build failed refuses a
 * further create.
 */
#include "framework/view/ViewBase.h"

#include "framework/core/Format.h"
#include "framework/res/ResLoader.h"
#include "platform/engine/Log.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"

namespace {
void report(const SuccessCallback& cb, bool r) {
    if (cb) cb(r);
}
}  // namespace

std::string ViewBase::itemNameOf(const std::string& sourceName) {
    constexpr std::string_view scheme = "ui://";
    if (sourceName.rfind(scheme, 0) != 0) return {};
    auto slash = sourceName.find('/', scheme.size());
    return slash == std::string::npos ? std::string() : sourceName.substr(slash + 1);
}

std::string ViewBase::packageNameOf(const std::string& sourceName) {
    constexpr std::string_view scheme = "ui://";
    if (sourceName.rfind(scheme, 0) != 0) return {};
    auto slash = sourceName.find('/', scheme.size());
    return sourceName.substr(scheme.size(), slash == std::string::npos ? std::string::npos : slash - scheme.size());
}

IView* ViewBase::bindObject(ui::Node*) {
    getExportNodeNames();
    return this;
}

void ViewBase::setTop() {
    if (auto* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
}

void ViewBase::setBottom() {
    if (auto* p = parent()) p->setChildIndex(this, 0);
}

void ViewBase::create(SuccessCallback callback) {
    if (_isLoaded || _isLoading) {
        report(callback, false);
        return;
    }
    std::string src = getSourceName();
    if (src.empty()) {
        engine::Log::error("AsyncObject.create: can't find resourceName.");
        report(callback, false);
        return;
    }
    _isLoading = true;
    viewName = itemNameOf(src);
    engine::Ref<ViewBase> self(this);
    if (const ui::PackageItem* item = ui::Packages::getItemByURL(src)) {
        build(self, item, std::move(callback));
        return;
    }
    engine::Log::info("异步加载资源:" + src);
    std::string pkg = packageNameOf(src);
    if (pkg.empty()) {
        build(self, nullptr, std::move(callback));
        return;
    }
    // The result flag of the load is ignored: the second lookup decides, and a null item makes
    // build report false.
    ResLoader::loadKezPackageAsync(Format::format("Assets/Game/kev/{0}/{1}", pkg, pkg),
                                   [self, src, callback = std::move(callback)](bool) {
                                       build(self, ui::Packages::getItemByURL(src), callback);
                                   });
}

void ViewBase::build(engine::Ref<ViewBase> self, const ui::PackageItem* item, SuccessCallback callback) {
    if (!self || !item) {
        report(callback, false);
        return;
    }
    auto* node = dynamic_cast<ui::Component*>(ui::ObjectFactory::newObject(*item));
    if (!node) {
        report(callback, false);
        return;
    }
    engine::Ref<ui::Component> built(node);
    self->onPrepareData();
    // onPrepareData may have disposed the view. The node has no parent yet, so it is disposed
    // here.
    if (!self) {
        node->dispose();
        report(callback, false);
        return;
    }
    auto task = TaskManager::create();
    self->onAddPreLoadRes(task);
    // Must be set before loadAll, which can complete within the call when nothing is preloaded.
    task->setLoadingCallback([self, built, callback](bool r) {
        ViewBase* v = self.get();
        if (!r || !v || !built) {
            if (built) built->dispose();
            report(callback, false);
            return;
        }
        v->finishLoad(built.get(), callback);
    });
    task->loadAll();
}

void ViewBase::finishLoad(ui::Component* node, const SuccessCallback& callback) {
    engine::Ref<ViewBase> self(this);
    // Set before outside code runs, so callIfLoaded from the callback or onCreate runs at once,
    // ahead of the calls already queued.
    _isLoaded = true;
    _isLoading = false;
    resNode = node;
    setSize(node->width(), node->height());
    setPivot(node->pivotX(), node->pivotY(), node->pivotAsAnchor());
    addChild(node);
    // With pivot (0.5, 0.5) and size 200 x 100 the node goes to (100, 50).
    node->setPosition(node->pivotX() * node->width(), node->pivotY() * node->height());
    getExportNodeNames();
    report(callback, true);
    if (!self) return;
    onCreate();
    if (!self) return;
    // Moved to a local list because a call may dispose the view, and dispose clears delayCalls in
    // the middle of the loop.
    auto calls = std::move(delayCalls);
    delayCalls.clear();
    for (auto& c : calls) {
        if (!self) return;
        if (c) c();
    }
}

void ViewBase::callIfLoaded(std::function<void()> func) {
    if (isDisposed() || !func) return;
    if (_isLoaded) {
        func();
        return;
    }
    delayCalls.push_back(std::move(func));
}

void ViewBase::onResourceLoadedFail() { engine::Log::warning("资源加载失败:" + getSourceName()); }

void ViewBase::dispose() {
    if (resNode) resNode->dispose();
    resNode.reset();
    delayCalls.clear();
    if (!isDisposed()) ui::Component::dispose();
}
