#pragma once
// The scene and panel director: seven UI layers over the 3D view (Layer0..Layer6 at z
// -500 x index), a stack of open panels per layer (index 0 the bottom), the scene switch
// with its loading panel and events, the ways of opening a panel, closing with the focus
// and visibility rules, and the waiting overlay held while any reason is.
//
// Focus is per layer: the top panel of each layer has it. Visibility of a layer, walked
// from the top down: below a shown FULL panel every panel that is neither SPECIAL nor
// CUSTOM is hidden; SPECIAL panels are shown; CUSTOM panels are left as they are.
//
// Closing a panel at stack index i >= 1 gives the focus to the panel below it when that
// one is now the top; closing the bottom panel (or one not found) of a layer at or below
// UI_TOP gives it to the top panel of the nearest non-empty layer at or below it; above
// UI_TOP nobody gets it. A panel disposed without the Director (for instance before it
// has loaded) leaves its stack the same way; openedPanel loses its class entry only when
// the entry names that panel. A panel whose creation reports false (a missing package item,
// a failed load) is disposed the same way after its opener heard false, so a failed queued
// panel lets the next one open and a later opening of its class builds it anew.
//
// Every event of the Director is dispatched at once.
#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/view/PanelBase.h"
#include "framework/view/SceneBase.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Component.h"
#include "platform/ui/Stage.h"

struct WaitOpenPanelQueueInfo {
    std::type_index panelType = std::type_index(typeid(void));
    engine::Ref<PanelBase> panel;
    std::any context;
    SuccessCallback callback;
};

struct CommonDialogContext {
    std::function<void()> onOpen;
    std::function<void()> onClose;
};

class Director {
public:
    static constexpr const char* WAIT_OPEN_PANEL = "open_panel";

    // Scenes
    static void init();
    static void initScene();
    static void init2DLayer();
    // Switches to scene S behind the loading panel P (context: the new open id).
    template <class S, class P>
    static void runScene(std::any param = {}) {
        runSceneWith([] { return std::unique_ptr<SceneBase>(new S()); },
                     [](std::any ctx, SuccessCallback cb) { openPanel<P>(std::move(ctx), std::move(cb)); },
                     std::move(param));
    }
    // The same without a loading panel.
    template <class S>
    static void runScene(std::any param = {}) {
        runSceneWith([] { return std::unique_ptr<SceneBase>(new S()); }, nullptr, std::move(param));
    }
    static bool isSceneOpening() { return _isSceneOpening; }

    // Panels
    template <class T>
    static T* openPanel(std::any context = {}, SuccessCallback callback = {}) {
        T* p = ui::make<T>();
        openCreated(p, std::type_index(typeid(T)), std::move(context), std::move(callback));
        return p;
    }
    template <class T>
    static T* openPanel(SuccessCallback callback) {
        return openPanel<T>(std::any(), std::move(callback));
    }
    template <class T>
    static void openPanelWithSingleton(std::any context = {}, SuccessCallback callback = {}) {
        if (PanelBase* p = opened(std::type_index(typeid(T)))) {
            if (callback) callback(true);
            p->setContext(std::move(context));
            p->setTop();
            return;
        }
        openPanel<T>(std::move(context), std::move(callback));
    }
    template <class T>
    static T* openPanelByWait(std::any context = {}, SuccessCallback callback = {}) {
        showWait(WAIT_OPEN_PANEL);
        return openPanel<T>(std::move(context), [callback = std::move(callback)](bool r) {
            hideWait(WAIT_OPEN_PANEL);
            if (callback) callback(r);
        });
    }
    template <class T>
    static T* openPanelByQuene(std::any context = {}, SuccessCallback callback = {}) {
        T* p = ui::make<T>();
        waitOpenPanelQueueList.push_back(
            WaitOpenPanelQueueInfo{std::type_index(typeid(T)), engine::Ref<PanelBase>(p), std::move(context),
                                   std::move(callback)});
        tryOpenNextQueuedPanel();
        return p;
    }
    // The first open T (subclasses count) in the stack of `layer`, or with -1 in every
    // stack from layer 0 upward; each stack from the bottom up.
    template <class T>
    static T* findPanel(int32_t layer = -1) {
        T* found = nullptr;
        walkBottomUp(layer, [&found](PanelBase* p) {
            if (!found) found = dynamic_cast<T*>(p);
            return found != nullptr;
        });
        return found;
    }
    static void closePanel(PanelBase* panel);
    template <class T>
    static void closePanel() {
        closePanel(findPanel<T>(-1));
    }
    static void addPanel(PanelBase* panel);
    static void setPanelToTop(PanelBase* panel);
    static void setPanelToBottom(PanelBase* panel);
    static void onPanelClosed(const std::string& viewId);
    // Called by a panel being disposed: removes it from its stack when it is still there.
    static void onPanelDisposing(PanelBase* panel);
    static bool isClosingPanel(const PanelBase* panel);

    static void showWait(const std::string& router);
    static void hideWait(const std::string& router);
    static bool isWaitHeld(const std::string& router) { return waitRouters.count(router) > 0; }

    static ui::Component* getLayer(int32_t layer);
    static ui::Component* getDialogLayer() { return getLayer(PANEL_LAYER::UI); }
    // Visible open panels, layer 6 down to 0, each stack from the top down.
    static std::vector<PanelBase*> getPanels();
    // The nearest panel among the node's ancestors, at most 11 levels up.
    static PanelBase* getNearestParnetPanelBase(ui::Node* node);
    static PanelBase* findPanelByName(const std::string& name);
    static void closeTop(int32_t layer = -1);
    static void closeLayer(int32_t layer = -1);
    static void disposeAllPanel();
    static bool isOtherUiDialogShow();
    static void debugPanels();

    // The stack of a layer (empty for a layer out of range); entries may read null.
    static const std::vector<engine::Ref<PanelBase>>& stackOf(int32_t layer);
    static PanelBase* opened(std::type_index type);

    static void reset();

    static inline bool _isSceneOpening = false;
    static inline int32_t _sceneOpenId = 0;
    static inline std::unique_ptr<SceneBase> runningScene;
    static inline std::unique_ptr<SceneBase> nextScene;
    static inline std::any nextSceneparams;
    static inline std::vector<engine::Ref<ui::Component>> layers2D;
    static inline std::vector<std::vector<engine::Ref<PanelBase>>> view_stack;
    static inline std::unordered_map<std::type_index, engine::Ref<PanelBase>> openedPanel;
    static inline std::set<std::string> waitRouters;
    static inline std::string openingWaitPanelID;
    static inline std::vector<WaitOpenPanelQueueInfo> waitOpenPanelQueueList;

private:
    using SceneFactory = std::function<std::unique_ptr<SceneBase>()>;
    using LoadingOpener = std::function<void(std::any, SuccessCallback)>;
    static void runSceneWith(SceneFactory makeScene, LoadingOpener openLoading, std::any param);
    static void startLoadScene(const SceneFactory& makeScene, std::any param);
    static void onSceneLoaded(bool result, const std::any& param);
    static void openCreated(PanelBase* panel, std::type_index type, std::any context, SuccessCallback callback);
    static void tryOpenNextQueuedPanel();
    // A panel whose creation reported false is disposed: it leaves its stack, openedPanel
    // and the queue slot (the opener has already heard false).
    static void discardFailed(const engine::Ref<PanelBase>& panel);
    static void __updatePanelVisibleByLayer(int32_t layer);
    // Removes the panel from its stack and disposes it; the index it had, or -1.
    static int32_t removeAndDispose(PanelBase* panel);
    // Focus and visibility after a panel left index `index` of `layer`.
    static void afterRemoval(int32_t layer, int32_t index);
    static bool validLayer(int32_t layer) { return layer >= 0 && layer < PANEL_LAYER::COUNT; }
    static std::vector<engine::Ref<PanelBase>>* stack(int32_t layer);
    static PanelBase* topOf(int32_t layer);
    // Calls fn for each panel (layer -1: all layers from 0 up), bottom up, until it answers true.
    static void walkBottomUp(int32_t layer, const std::function<bool(PanelBase*)>& fn);

    static inline std::vector<const PanelBase*> closing_;
    static inline bool disposingAll_ = false;
};
