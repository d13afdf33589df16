#pragma once
// Base classes of the game's custom UI components (the package items registered in
// RegisterKez). Whenever the UI toolkit builds one of them (directly, as a nested child
// or as a list item) it builds the children from the item, binds the nodes
// (getExportNodeNames, see ExportNodes.h), then calls onCreate().
#include <functional>
#include <optional>
#include <string>

#include "framework/core/IEventListener.h"
#include "framework/view/IView.h"
#include "framework/view/ViewEffects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"

template <class ToolkitBase>
class CustomBase : public ToolkitBase, public IView, public IEventListener {
public:
    void constructFromResource() override {
        ToolkitBase::constructFromResource();
        getExportNodeNames();
        onCreate();
    }
    IView* bindObject(ui::Node*) override {
        getExportNodeNames();
        return this;
    }
    bool isListenerValid() override { return !this->isDisposed(); }
    std::string getSourceName() override = 0;
    void getExportNodeNames() override = 0;
    void onCreate() override {}
};

class CustomComponent : public CustomBase<ui::Component> {
public:
    using EffectCallback = ViewEffects::Callback;

    // The panel's effects, the component taking the panel's place.
    void addEffect(const std::string& url, ui::Graph* holder, float duration, float scale,
                   EffectCallback callback = {}) {
        effs.add(this, url, holder, duration, scale, std::nullopt, std::move(callback));
    }
    void addEffect2(const std::string& url, ui::Graph* holder, float duration, float scale, float rotation,
                    EffectCallback callback = {}) {
        effs.add(this, url, holder, duration, scale, rotation, std::move(callback));
    }
    void removeEffect(const std::string& url, const ui::Graph* holder) { effs.remove(url, holder); }
    void removeAllEffects() { effs.removeAll(); }

    // Destroys all effects, then disposes.
    void dispose() override {
        effs.removeAll();
        CustomBase<ui::Component>::dispose();
    }

    ViewEffects effs;
};

class CustomButton : public CustomBase<ui::Button> {};
class CustomProgressBar : public CustomBase<ui::ProgressBar> {};
class CustomSlider : public CustomBase<ui::Slider> {};
