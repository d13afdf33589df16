/*
 * Keeps the running scene and one stack of panels for each 2D layer, all in static state. Scenes
 * go from runSceneWith through a loading job to onSceneLoaded. Panels are created directly or from
 * a queue that admits one at a time, and addPanel puts them on their layer's stack, where the last
 * entry is the top. closePanel and onPanelDisposing are the two ways off a stack, and both let
 * afterRemoval settle visibility and focus. Stacks hold references that turn null when a panel is
 * gone, so the walks skip null entries.
 */
#include "framework/view/Director.h"

#include <algorithm>

#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/PanelWait.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/Root.h"

namespace {
const bool kReset = engine::StaticReset::add("Director", [] { Director::reset(); });
// stackOf returns a reference, so the empty answer for an invalid layer has to outlive the call.
const std::vector<engine::Ref<PanelBase>> kNoStack;
}  // namespace

// Drops the state without calling onExit on the scene or dispose on the panels.
void Director::reset() {
    _isSceneOpening = false;
    _sceneOpenId = 0;
    runningScene.reset();
    nextScene.reset();
    nextSceneparams.reset();
    layers2D.clear();
    view_stack.clear();
    openedPanel.clear();
    waitRouters.clear();
    openingWaitPanelID.clear();
    waitOpenPanelQueueList.clear();
    closing_.clear();
    disposingAll_ = false;
}

// ---- scenes ----

void Director::init() {
    initScene();
    engine::Log::info("Director.onLoad");
}

void Director::initScene() { init2DLayer(); }

void Director::init2DLayer() {
    (void)kReset;
    // Makes repeated calls cheap: the layers are rebuilt only if their number is wrong or one of
    // them is gone. A rebuild empties the stacks too, since their panels belonged to the old
    // layers.
    bool present = layers2D.size() == static_cast<size_t>(PANEL_LAYER::COUNT) &&
                   std::all_of(layers2D.begin(), layers2D.end(), [](const auto& l) { return static_cast<bool>(l); });
    if (present) return;
    layers2D.clear();
    view_stack.clear();
    for (int32_t i = 0; i < PANEL_LAYER::COUNT; ++i) {
        auto* layer = ui::make<ui::Component>();
        std::string name = "Layer" + std::to_string(i);
        layer->setName(name);
        if (auto* go = layer->displayObject()) go->setName(name);
        layer->makeFullScreen();
        ui::Root::inst().addChild(layer);
        layers2D.emplace_back(layer);
        // The stacks grow together with the layers, so one index serves both lists. Layer 0 sits
        // at z 0, layer 1 at -500.
        view_stack.emplace_back();
        layer->setZ(-500.0f * static_cast<float>(i));
    }
}

void Director::runSceneWith(SceneFactory makeScene, LoadingOpener openLoading, std::any param) {
    engine::Log::info("mgrScene startRun.");
    if (_isSceneOpening) {
        engine::Log::error("mgr scene is busy");
        return;
    }
    _isSceneOpening = true;
    init2DLayer();
    if (!openLoading) {
        startLoadScene(makeScene, std::move(param));
        return;
    }
    // Counts openings that show a loading view. The opener gets this number and RES_LOAD_END later
    // carries it as well; a scene run without a loading view leaves it unchanged.
    ++_sceneOpenId;
    // The load starts from the opener's callback and ignores its result, so a loading view that
    // fails to open does not hold the scene back.
    openLoading(std::any(_sceneOpenId), [makeScene, param](bool) { startLoadScene(makeScene, param); });
}

void Director::startLoadScene(const SceneFactory& makeScene, std::any param) {
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_START, std::string("收集能量"));
    // The old scene leaves and is destroyed before the new one is made, so the two never exist
    // side by side here.
    if (runningScene) {
        runningScene->onExit();
        runningScene.reset();
    }
    std::unique_ptr<SceneBase> scene;
    try {
        scene = makeScene();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mgrScene.runScene:") + e.what());
        return;
    }
    if (!scene) return;
    nextScene = std::move(scene);
    nextSceneparams = param;
    TaskManager::Ptr task = nextScene->getTaskManager();
    // A scene without a job counts as loaded and is entered at once.
    if (!task) {
        onSceneLoaded(true, param);
        return;
    }
    // Set before loadAll, because a job without resources runs its first step, and reports
    // progress, inside that call.
    task->setLoadingCallback([param](bool r) { onSceneLoaded(r, param); },
                             [](float p) { MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, p); });
    task->loadAll();
    engine::Log::info("mgrScene 开始加载.");
}

void Director::onSceneLoaded(bool result, const std::any& param) {
    engine::Log::info(std::string("mgrScene 加载完成.") + (result ? "True" : "False"));
    if (!result) {
        engine::Log::error("mgrSceen.onResComplete error.");
        return;
    }
    // The scene is moved into runningScene before onEnter, so code called from there already finds
    // it as the running one. RES_LOAD_END follows once the scene has set itself up.
    runningScene = std::move(nextScene);
    nextScene.reset();
    nextSceneparams.reset();
    _isSceneOpening = false;
    if (runningScene) runningScene->onEnter(param);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, _sceneOpenId);
}

// ---- opening ----

PanelBase* Director::opened(std::type_index type) {
    // An entry whose panel is gone is erased on lookup, so the type counts as not open and a new
    // panel can take its place.
    auto it = openedPanel.find(type);
    if (it == openedPanel.end()) return nullptr;
    if (!it->second) {
        openedPanel.erase(it);
        return nullptr;
    }
    return it->second.get();
}

void Director::openCreated(PanelBase* panel, std::type_index type, std::any context, SuccessCallback callback) {
    panel->setContext(std::move(context));
    // With several panels of one type, the record stays with the first one that is still alive.
    if (!opened(type)) openedPanel[type] = engine::Ref<PanelBase>(panel);
    std::string src = panel->getSourceName();
    MavEventDispatcher::DispatchEventImm("MSG_OPEN_PANEL", src);
    panel->setName(src);
    // Creation may finish after the panel is gone, so the callback holds a reference that can turn
    // null instead of the plain pointer.
    engine::Ref<PanelBase> self(panel);
    panel->create([self, src, callback = std::move(callback)](bool r) {
        // The caller hears the result first, while a panel that failed has not yet been disposed.
        if (callback) callback(r);
        engine::Log::info(Format::format("打开:{0} {1}", src, r));
        if (!r) discardFailed(self);
    });
}

void Director::discardFailed(const engine::Ref<PanelBase>& panel) {
    PanelBase* p = panel.get();
    if (!p || p->isDisposed()) return;
    engine::Log::error("panel could not be created, disposed:" + p->getSourceName());
    // Disposed directly, because closePanel does nothing for a panel that is not loaded.
    p->dispose();
}

void Director::tryOpenNextQueuedPanel() {
    // A set id means that a queued panel still holds the slot; onPanelClosed comes back here when
    // it is free.
    if (!openingWaitPanelID.empty()) return;
    // Entries whose panel was disposed while waiting report false and are skipped.
    while (!waitOpenPanelQueueList.empty() && !waitOpenPanelQueueList.front().panel) {
        // Taken out of the queue before its callback runs, since the callback may queue further
        // panels and change the list.
        auto dead = std::move(waitOpenPanelQueueList.front());
        waitOpenPanelQueueList.erase(waitOpenPanelQueueList.begin());
        if (dead.callback) dead.callback(false);
    }
    if (waitOpenPanelQueueList.empty()) return;
    showWait(WAIT_OPEN_PANEL);
    // showWait opens a panel and can lead back into this method, so both conditions are tested
    // again before front() is used.
    if (waitOpenPanelQueueList.empty() || !openingWaitPanelID.empty()) return;
    WaitOpenPanelQueueInfo e = std::move(waitOpenPanelQueueList.front());
    waitOpenPanelQueueList.erase(waitOpenPanelQueueList.begin());
    PanelBase* p = e.panel.get();
    // The panel can also have gone while the overlay was opening. Its caller gets false and the
    // next entry has its turn.
    if (!p) {
        hideWait(WAIT_OPEN_PANEL);
        if (e.callback) e.callback(false);
        tryOpenNextQueuedPanel();
        return;
    }
    p->setContext(std::move(e.context));
    if (!opened(e.panelType)) openedPanel[e.panelType] = e.panel;
    std::string src = p->getSourceName();
    p->setName(src);
    // Set before the creation starts: a creation that completes and closes at once must
    // find it.
    openingWaitPanelID = p->id();
    p->create([self = e.panel, src, cb = std::move(e.callback)](bool r) {
        // The overlay request is withdrawn whether creation succeeded or not, and before the
        // caller is told. The slot itself stays taken until the panel closes.
        hideWait(WAIT_OPEN_PANEL);
        if (cb) cb(r);
        engine::Log::info(Format::format("打开:{0} {1}", src, r));
        // Disposing it frees its queue slot: the next queued panel opens.
        if (!r) discardFailed(self);
    });
}

void Director::onPanelClosed(const std::string& viewId) {
    // Ids of other panels do not move the queue. With A and B queued, B is created only after A's
    // id arrives here, not when A has finished loading.
    if (openingWaitPanelID.empty() || openingWaitPanelID != viewId) return;
    // Cleared first, or tryOpenNextQueuedPanel would return at its first test.
    openingWaitPanelID.clear();
    tryOpenNextQueuedPanel();
}

// ---- stacks ----

std::vector<engine::Ref<PanelBase>>* Director::stack(int32_t layer) {
    // The second test covers the time before init2DLayer, when a valid layer number has no stack
    // yet.
    if (!validLayer(layer) || static_cast<size_t>(layer) >= view_stack.size()) return nullptr;
    return &view_stack[static_cast<size_t>(layer)];
}

const std::vector<engine::Ref<PanelBase>>& Director::stackOf(int32_t layer) {
    auto* st = stack(layer);
    return st ? *st : kNoStack;
}

PanelBase* Director::topOf(int32_t layer) {
    auto* st = stack(layer);
    // Looks at the last entry alone: if its panel is gone the answer is null, even with living
    // panels below it.
    return st && !st->empty() ? st->back().get() : nullptr;
}

void Director::walkBottomUp(int32_t layer, const std::function<bool(PanelBase*)>& fn) {
    // Layer -1 stands for all layers, from 0 upwards. fn ends the walk by returning true; it must
    // not add or remove panels, because the stacks are walked in place.
    int32_t from = layer == -1 ? 0 : layer;
    int32_t to = layer == -1 ? PANEL_LAYER::COUNT - 1 : layer;
    for (int32_t l = from; l <= to; ++l) {
        auto* st = stack(l);
        if (!st) continue;
        for (const auto& r : *st)
            if (PanelBase* p = r.get(); p && fn(p)) return;
    }
}

void Director::addPanel(PanelBase* panel) {
    if (!panel) return;
    init2DLayer();
    if (!validLayer(panel->panelLayer)) {
        engine::Log::error(
            Format::format("panel layer out of range:{0} {1}, placed on layer 1", panel->panelLayer, panel->getSourceName()));
        panel->panelLayer = PANEL_LAYER::UI;
    }
    int32_t layer = panel->panelLayer;
    auto& st = *stack(layer);
    // Read before the new panel is pushed, as topOf would return the new one afterwards.
    PanelBase* prev = topOf(layer);
    st.emplace_back(panel);
    layers2D[static_cast<size_t>(layer)]->addChild(panel);
    // The old top loses focus before the new panel gains it. On an empty stack there is nothing to
    // cover, so visibility is left alone.
    if (prev) {
        __updatePanelVisibleByLayer(layer);
        prev->onFocus(false);
    }
    panel->onFocus(true);
}

void Director::__updatePanelVisibleByLayer(int32_t layer) {
    auto* st = stack(layer);
    if (!st) return;
    // Walks from the top down until a FULL panel covers the rest. From bottom to top, the styles
    // FULL, SPECIAL, FULL, SPECIAL leave the upper three shown and hide the lowest. CUSTOM panels
    // are passed over and keep their own visibility. Other layers are not affected.
    bool covered = false;
    for (auto it = st->rbegin(); it != st->rend(); ++it) {
        PanelBase* p = it->get();
        if (!p || p->panelStyle == PANEL_STYLE::CUSTOM) continue;
        if (covered && p->panelStyle != PANEL_STYLE::SPECIAL) {
            p->hide();
        } else {
            p->show();
            if (p->panelStyle == PANEL_STYLE::FULL) covered = true;
        }
    }
}

int32_t Director::removeAndDispose(PanelBase* panel) {
    // Stays -1 if the panel is not on its layer's stack; that is logged, and the panel is disposed
    // all the same. Otherwise it is the position before removal, which afterRemoval needs to find
    // the neighbour below.
    int32_t index = -1;
    if (auto* st = stack(panel->panelLayer)) {
        for (size_t i = 0; i < st->size(); ++i) {
            if ((*st)[i].get() != panel) continue;
            index = static_cast<int32_t>(i);
            st->erase(st->begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (index < 0)
        engine::Log::error(
            Format::format("can't remove panel:{0} in layer:{1}", panel->getSourceName(), panel->panelLayer));
    openedPanel.erase(std::type_index(typeid(*panel)));
    panel->dispose();
    return index;
}

void Director::afterRemoval(int32_t layer, int32_t index) {
    PanelBase* candidate = nullptr;
    if (index >= 1) {
        if (auto* st = stack(layer)) {
            // Starts at the neighbour below the removed panel and passes entries that are gone.
            // The min keeps the index in range if the stack has become shorter in the meantime.
            for (int32_t j = std::min<int32_t>(index - 1, static_cast<int32_t>(st->size()) - 1); j >= 0; --j) {
                if (PanelBase* p = (*st)[static_cast<size_t>(j)].get()) {
                    candidate = p;
                    break;
                }
            }
        }
        __updatePanelVisibleByLayer(layer);
    } else {
        // Reached when the panel was at the bottom or not on the stack. Layers above UI_TOP do not
        // hand focus down; for the others the search goes down to the first layer with entries.
        if (layer > PANEL_LAYER::UI_TOP) return;
        for (int32_t l = layer; l >= 0; --l) {
            auto* st = stack(l);
            if (!st || st->empty()) continue;
            candidate = topOf(l);
            __updatePanelVisibleByLayer(l);
            break;
        }
    }
    // Focus goes only to a panel on top of its layer. Removing index 2 of four panels picks the
    // one at index 1, but the former index 3 is now on top, so nothing changes.
    if (candidate && topOf(candidate->panelLayer) == candidate) candidate->onFocus(true);
}

bool Director::isClosingPanel(const PanelBase* panel) {
    return std::find(closing_.begin(), closing_.end(), panel) != closing_.end();
}

void Director::closePanel(PanelBase* panel) {
    if (!panel || !panel->isLoaded() || panel->isDisposed()) return;
    // While the panel is listed here, onPanelDisposing returns early for it, so dispose does not
    // remove it from the stack a second time.
    closing_.push_back(panel);
    int32_t layer = panel->panelLayer;
    if (panel->isFocus) panel->onFocus(false);
    int32_t index = removeAndDispose(panel);
    afterRemoval(layer, index);
    // Looked up again, because closing this panel may have closed others and shifted the list. The
    // notice goes out last, when stacks and focus are settled; the panel object must still exist
    // after its dispose.
    closing_.erase(std::find(closing_.begin(), closing_.end(), panel));
    panel->sendCloseNotice();
}

void Director::onPanelDisposing(PanelBase* panel) {
    // Handles panels that are disposed without closePanel. During closePanel or disposeAllPanel
    // the caller does the removal itself.
    if (!panel || disposingAll_ || isClosingPanel(panel)) return;
    auto* st = stack(panel->panelLayer);
    if (!st) return;
    int32_t index = -1;
    for (size_t i = 0; i < st->size(); ++i)
        if ((*st)[i].get() == panel) index = static_cast<int32_t>(i);
    if (index < 0) return;
    if (panel->isFocus) panel->onFocus(false);
    st->erase(st->begin() + index);
    auto it = openedPanel.find(std::type_index(typeid(*panel)));
    // The record may belong to another panel of the same type, which then keeps it.
    if (it != openedPanel.end() && it->second.get() == panel) openedPanel.erase(it);
    afterRemoval(panel->panelLayer, index);
}

void Director::setPanelToTop(PanelBase* panel) {
    auto* st = panel ? stack(panel->panelLayer) : nullptr;
    if (!st) return;
    // Focus is taken from the current top even if that is this panel, which then gets it back
    // below. A panel that was not on the stack is added.
    if (PanelBase* top = topOf(panel->panelLayer)) top->onFocus(false);
    auto it = std::find_if(st->begin(), st->end(), [panel](const auto& r) { return r.get() == panel; });
    if (it != st->end()) st->erase(it);
    st->emplace_back(panel);
    panel->onFocus(true);
    __updatePanelVisibleByLayer(panel->panelLayer);
}

void Director::setPanelToBottom(PanelBase* panel) {
    auto* st = panel ? stack(panel->panelLayer) : nullptr;
    if (!st) return;
    if (ui::holdsFocus(panel)) panel->onFocus(false);
    auto it = std::find_if(st->begin(), st->end(), [panel](const auto& r) { return r.get() == panel; });
    if (it != st->end()) st->erase(it);
    st->insert(st->begin(), engine::Ref<PanelBase>(panel));
    // Moving C down in A, B, C gives C, A, B and focus goes to B. A panel alone on its layer is
    // still the top and gets its focus back.
    if (PanelBase* top = topOf(panel->panelLayer); top && !ui::holdsFocus(top)) top->onFocus(true);
    __updatePanelVisibleByLayer(panel->panelLayer);
}

// ---- waiting overlay ----

void Director::showWait(const std::string& router) {
    // The overlay is shared by named requests, and a name counts once however often it asks. With
    // "a" and "b" waiting, hiding "a" leaves the overlay open until "b" is hidden too.
    if (waitRouters.count(router)) return;
    waitRouters.insert(router);
    openPanelWithSingleton<PanelWait>();
}

void Director::hideWait(const std::string& router) {
    if (!waitRouters.count(router)) return;
    waitRouters.erase(router);
    if (!waitRouters.empty()) return;
    if (PanelWait* w = findPanel<PanelWait>(-1)) w->close(false);
}

// ---- queries and utilities ----

ui::Component* Director::getLayer(int32_t layer) {
    if (!validLayer(layer) || static_cast<size_t>(layer) >= layers2D.size()) return nullptr;
    return layers2D[static_cast<size_t>(layer)].get();
}

// The list runs from the top layer down and from the top of each stack down, leaving out hidden
// panels.
std::vector<PanelBase*> Director::getPanels() {
    std::vector<PanelBase*> out;
    for (int32_t l = PANEL_LAYER::COUNT - 1; l >= 0; --l) {
        auto* st = stack(l);
        if (!st) continue;
        for (auto it = st->rbegin(); it != st->rend(); ++it)
            if (PanelBase* p = it->get(); p && p->visible()) out.push_back(p);
    }
    return out;
}

PanelBase* Director::getNearestParnetPanelBase(ui::Node* node) {
    if (!node) return nullptr;
    // The search starts at the parent, so a node that is itself a panel does not find itself. It
    // gives up after 11 ancestors.
    ui::Node* p = node->parent();
    for (int i = 0; i < 11 && p; ++i) {
        if (auto* panel = dynamic_cast<PanelBase*>(p)) return panel;
        p = p->parent();
    }
    return nullptr;
}

PanelBase* Director::findPanelByName(const std::string& name) {
    PanelBase* found = nullptr;
    walkBottomUp(-1, [&](PanelBase* p) {
        std::string src = p->getSourceName();
        auto slash = src.rfind('/');
        // Compares the part after the last slash: "main/PanelGuide" is found as "PanelGuide". A
        // name without a slash is compared whole, and the lowest match wins.
        if ((slash == std::string::npos ? src : src.substr(slash + 1)) == name) found = p;
        return found != nullptr;
    });
    return found;
}

void Director::closeTop(int32_t layer) {
    int32_t from = layer == -1 ? PANEL_LAYER::COUNT - 1 : layer;
    int32_t to = layer == -1 ? 0 : layer;
    for (int32_t l = from; l >= to; --l) {
        auto* st = stack(l);
        if (!st) continue;
        for (auto it = st->rbegin(); it != st->rend(); ++it) {
            PanelBase* p = it->get();
            // Hidden panels are passed over, so with layer -1 the search can move on to a lower
            // layer. It ends after one panel.
            if (!p || !p->visible()) continue;
            engine::Log::info("close top:" + p->getSourceName());
            p->close(false);
            return;
        }
    }
}

void Director::closeLayer(int32_t layer) {
    int32_t from = layer == -1 ? PANEL_LAYER::COUNT - 1 : layer;
    int32_t to = layer == -1 ? 0 : layer;
    for (int32_t l = from; l >= to; --l) {
        auto* st = stack(l);
        if (!st) continue;
        // Closing changes the stack, so a copy is walked, top first. Visibility is read when a
        // panel's turn comes: one that reappears because the FULL panel above it was removed is
        // closed as well.
        std::vector<engine::Ref<PanelBase>> copy(st->rbegin(), st->rend());
        for (auto& r : copy)
            if (PanelBase* p = r.get(); p && p->visible()) p->close(false);
    }
}

void Director::disposeAllPanel() {
    // Makes onPanelDisposing return at once, so no panel gains focus or is shown again while the
    // others are being torn down. The stacks are cleared here instead.
    disposingAll_ = true;
    for (auto& st : view_stack) {
        auto copy = st;
        for (auto& r : copy)
            if (PanelBase* p = r.get()) p->dispose();
        st.clear();
    }
    disposingAll_ = false;
}

// Counts stack entries, hidden ones included; a single panel on the UI layer gives false.
bool Director::isOtherUiDialogShow() { return stackOf(PANEL_LAYER::UI).size() > 1; }

// Unlike getPanels, this lists hidden panels too and goes from the bottom up.
void Director::debugPanels() {
    engine::Log::info("------ debug panels start ------");
    for (int32_t l = 0; l < PANEL_LAYER::COUNT; ++l)
        for (const auto& r : stackOf(l))
            if (PanelBase* p = r.get())
                engine::Log::info(
                    Format::format("layer:[{0}]  name:[{1}] visible:[{2}]", l, p->getSourceName(), p->visible()));
    engine::Log::info("------ debug panels end ------");
}
