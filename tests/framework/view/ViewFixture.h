/*
 * Turns what panels do into one list of strings that tests can compare. open() writes the wanted
 * settings to TestPanel::next and calls the Director, which constructs the panel; the constructor
 * copies the settings, and from then on the hooks, the notice listeners and the click sound player
 * add to trace(). Both next and trace() are static and shared by all tests of a program, so SetUp
 * resets them. A fixture built on ViewWorld that overrides SetUp has to call this one first.
 */
#pragma once
// View test world: a 720 x 1280 UI with the Director's layers, a package "t" of panel
// items that all hold the same children, the waiting overlay's package, recorded panel
// notices and click sounds, and configurable test panels.
#include <any>
#include <string>
#include <vector>

#include "framework/core/BASE_MSG.h"
#include "framework/core/ClickSound.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "framework/view/PanelWait.h"
#include "platform/ui/UiFixture.h"

namespace colony::test {

// What happened, in order ("PanelA:onLoaded", "OPEN:PanelA", "sound:click", ...).
inline std::vector<std::string>& trace() {
    // As a static inside an inline function there is one log for the whole program, however many
    // test files include this header.
    static std::vector<std::string> t;
    return t;
}

// Children of every item of package "t".
inline std::string panelChildren() {
    return R"([
      {"name":"cc_title","type":"text","text":"deep title"},
      {"name":"CC_buttonGo","type":"button","x":100,"y":100,"width":200,"height":80},
      {"name":"cc_imageBg","type":"text"},
      {"name":"cc_scaled","type":"button","x":100,"y":300,"width":100,"height":50}
    ])";
}

// The children are inserted as raw JSON and the name is not escaped, so both must already be valid
// there.
inline std::string itemJson(const std::string& name, const std::string& children) {
    return R"({"name":")" + name + R"(","width":720,"height":1280,"children":)" + children + "}";
}

// The settings the next test panel takes in its constructor.
struct PanelConfig {
    int32_t layer = PANEL_LAYER::UI;
    PANEL_STYLE style = PANEL_STYLE::DIALOG;
    bool anim = false;
    bool mask = true;
    // Doubles as the mark for "not set": open() replaces exactly this value by the item of the
    // panel's class.
    std::string src = "ui://t/PanelA";
};

class TestPanel : public PanelBase {
public:
    // The Director constructs panels without arguments, so the settings travel through this
    // static. It keeps its value until it is overwritten.
    static inline PanelConfig next;
    // Copied because next may already describe another panel when getSourceName() is called.
    TestPanel() : src_(next.src) {
        panelLayer = next.layer;
        panelStyle = next.style;
        bOpenAndCloseAnim = next.anim;
        bShowMask = next.mask;
    }
    std::string getSourceName() override { return src_; }
    void onWeight() override { note("onWeight"); }
    void onLoaded() override { note("onLoaded"); }
    void onOpenComplete() override { note("onOpenComplete"); }
    void onFocus(bool focus) override {
        // The base goes first, so that the panel's focus state is up to date when the entry is
        // written.
        PanelBase::onFocus(focus);
        note(focus ? "focus" : "blur");
    }
    // Found by name: EXPORT_CLICK(CC, buttonGo) needs a method called on_click_ plus the field
    // name.
    void on_click_buttonGo() { note("click buttonGo"); }
    void on_click_scaled() { note("click scaled"); }
    void note(const std::string& what) { trace().push_back(viewNameOrSrc() + ":" + what); }
    std::string viewNameOrSrc() const { return viewName.empty() ? ViewBase::itemNameOf(src_) : viewName; }

    engine::Ref<ui::TextField> title;
    engine::Ref<ui::Button> buttonGo;
    ui::Image* imageBg = nullptr;  // the node is a text field: stays null
    engine::Ref<ScaleButton> scaled;
    engine::Ref<ui::Button> missing;

    EXPORT_NODES(TestPanel, EXPORT_NODE(cc, title), EXPORT_CLICK(CC, buttonGo), EXPORT_NODE(cc, imageBg),
                 EXPORT_CLICK(cc, scaled), EXPORT_NODE(cc, missing))

private:
    std::string src_;
};

// Distinct classes for the Director's per-class records.
template <int N>
class PanelN : public TestPanel {};
using PanelA = PanelN<0>;
using PanelB = PanelN<1>;
using PanelC = PanelN<2>;
using PanelD = PanelN<3>;

class ViewWorld : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        trace().clear();
        // Without this, a panel opened straight through the Director would take over the settings
        // of an earlier test.
        TestPanel::next = PanelConfig{};
        std::string items;
        for (const char* n : {"PanelA", "PanelB", "PanelC", "PanelD", "PanelX", "PanelY"})
            items += (items.empty() ? "" : ",") + itemJson(n, panelChildren());
        addPackage(R"({"name":"t","items":[)" + items + "]}");
        addPackage(R"({"name":"load","items":[{"name":"PanelWait","width":720,"height":1280}]})");
        Director::init();
        for (const char* id : {BASE_MSG::VIEW_MANAGER_VIEW_OPEN, BASE_MSG::VIEW_MANAGER_VIEW_CLOSE}) {
            // Compares the text of the ids, not their pointers. The listener takes its own copy of
            // the tag, as it lives on after the loop.
            std::string tag = std::string(id) == BASE_MSG::VIEW_MANAGER_VIEW_OPEN ? "OPEN:" : "CLOSE:";
            MavEventDispatcher::RegisterCommonEvent(id, [tag](const std::any& a) {
                // The pointer form of any_cast gives null for another payload type, so such a
                // notice is skipped instead of throwing.
                if (auto* s = std::any_cast<std::string>(&a)) trace().push_back(tag + *s);
            });
        }
        ClickSound::setPlayer([](const std::string& name) { trace().push_back("sound:" + name); });
    }
    void TearDown() override {
        trace().clear();
        UiWorld::TearDown();
    }

    static ui::Package* addPackage(const std::string& json) { return ui::Packages::addPackage(json, "test", nullptr); }

    template <class T>
    T* open(PanelConfig cfg = {}, SuccessCallback cb = {}) {
        if (cfg.src == PanelConfig{}.src) cfg.src = "ui://t/" + defaultItem<T>();
        TestPanel::next = cfg;
        return Director::openPanel<T>(std::any(), std::move(cb));
    }
    template <class T>
    static std::string defaultItem() {
        if (std::is_same_v<T, PanelB>) return "PanelB";
        if (std::is_same_v<T, PanelC>) return "PanelC";
        if (std::is_same_v<T, PanelD>) return "PanelD";
        // Also serves classes not listed above, such as one declared inside a test.
        return "PanelA";
    }
    static bool has(const std::string& entry) {
        // Matches whole entries, so a test has to give the prefix too: "PanelA:focus", not
        // "focus".
        for (const auto& e : trace())
            if (e == entry) return true;
        return false;
    }
    static int count(const std::string& entry) {
        int n = 0;
        for (const auto& e : trace()) n += e == entry;
        return n;
    }
    // Names of the panels in a layer's stack, bottom first.
    static std::vector<std::string> stackNames(int32_t layer) {
        std::vector<std::string> out;
        // An empty reference is listed as "<gone>", so a dead entry left in the stack shows up in
        // a comparison.
        for (const auto& r : Director::stackOf(layer)) out.push_back(r ? r->viewName : "<gone>");
        return out;
    }
};

}  // namespace colony::test
