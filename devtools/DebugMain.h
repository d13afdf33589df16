#pragma once
// The developer menu ("ui://debug/DebugMain"): seventeen labelled entries (cheats, save
// deletion, cloud-save diagnostics, hiding the HUD) above a scrolling text with the build
// times and every field of the remote-configuration record. An entry click closes the
// menu first, then runs the entry. The information area shows only when the menu was not
// reached through the HUD's remote switch (b_click_setting_show_debug not 1).
#include <functional>
#include <string>
#include <vector>

#include "devtools/DebugBase.h"
#include "framework/view/ExportNodes.h"
#include "platform/engine/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"

class DebugMain : public DebugBase {
public:
    // The text asset of the app's resources with the build times.
    static constexpr const char* BUILD_INFO = "build_info";

    struct BuildInfo {
        std::string buildProjectTime;
        std::string buildResTime;
        static const engine::FieldList& fieldList();
    };
    struct Entry {
        std::string label;
        std::function<void()> action;
    };

    std::string getSourceName() override { return "ui://debug/DebugMain"; }
    void onLoaded() override;
    void fillTez();
    void on_click_btnClose();

    // The entries in menu order.
    static const std::vector<Entry>& entries();
    // The build information; empty times (logged) when the asset is missing or unreadable.
    static BuildInfo readBuildInfo();
    // The information text: the two build lines, then "{name}:{value}" for every field,
    // sorted by name in ordinal order, each line ended by a line break. A field whose
    // value cannot be written is logged ("解析{0}出错", then the reason) and left out.
    static std::string infoText(const BuildInfo& info, const engine::FieldList& fields);

    engine::Ref<ui::Button> btnClose;
    engine::Ref<ui::Component> scrollInfo;
    engine::Ref<ui::TextField> textScroll;
    engine::Ref<ui::List> btnList;
    engine::Ref<ui::TextField> fpsText;

    EXPORT_NODES(DebugMain, EXPORT_CLICK(cc, btnClose), EXPORT_NODE(cc, scrollInfo), EXPORT_NODE(cc, textScroll),
                 EXPORT_NODE(cc, btnList), EXPORT_NODE(cc, fpsText))
};
