/*
 * Declares panels that differ in the resource address and display name they give PanelBase and in
 * the nodes they hand to EXPORT_NODES. Each node member appears a second time in that list, so the
 * two must be changed together. Panels with an EXPORT_CLICK entry also define the matching
 * on_click method, which closes them.
 */
#pragma once
// Picture-only panels made for particular platforms (find-me guides, an add-to-desktop
// guide, a friends' games page and two more-games pages): built from their items, their
// nodes bound, no behaviour beyond the panel base except the close of the two guides
// whose close node is a press-scaled button. Nothing in the game opens them.
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"

class PanelAddToDesktopDouyin : public PanelBase {
public:
    // This override is non-const while PANEL_NAME is const; the override keyword makes the
    // compiler reject a signature that differs from the base.
    std::string getSourceName() override { return "ui://channel/PanelAddToDesktopDouyin"; }
    std::string PANEL_NAME() const override { return "添加到桌面抖音"; }

    // Held as a plain Image and exported without a click, so this class adds no close action of
    // its own.
    engine::Ref<ui::Image> buttonClose;
    engine::Ref<ui::Loader> game_icon;
    engine::Ref<ui::Loader> image;

    EXPORT_NODES(PanelAddToDesktopDouyin, EXPORT_NODE(CC, buttonClose), EXPORT_NODE(cc, game_icon),
                 EXPORT_NODE(cc, image))
};

class PanelFindMeBaidu : public PanelBase {
public:
    std::string getSourceName() override { return "ui://channel/PanelFindMeBaidu"; }
    std::string PANEL_NAME() const override { return "找到我百度"; }

    engine::Ref<ui::Image> buttonClose;
    engine::Ref<ui::Loader> image;

    EXPORT_NODES(PanelFindMeBaidu, EXPORT_NODE(CC, buttonClose), EXPORT_NODE(cc, image))
};

class PanelFindMeDouyin : public PanelBase {
public:
    // Set in the constructor, so the flag is in place before anything can open the panel.
    PanelFindMeDouyin() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://channel/PanelFindMeDouyin"; }
    std::string PANEL_NAME() const override { return "抖音界面"; }
    // Nothing in this class calls it directly; it belongs to the EXPORT_CLICK entry of
    // buttonClose, so rename the two together.
    void on_click_buttonClose() { close(false); }

    engine::Ref<ScaleButton> buttonClose;
    engine::Ref<ui::Loader> game_icon;
    engine::Ref<ui::Loader> image;

    EXPORT_NODES(PanelFindMeDouyin, EXPORT_CLICK(CC, buttonClose), EXPORT_NODE(cc, game_icon), EXPORT_NODE(cc, image))
};

class PanelFindMeWeixin : public PanelBase {
public:
    std::string getSourceName() override { return "ui://channel/PanelFindMeWeixin"; }
    std::string PANEL_NAME() const override { return "找到我微信"; }

    engine::Ref<ui::Image> buttonClose;
    // Two separate icon loaders, each with its own export entry, where PanelFindMeDouyin has a
    // single game_icon.
    engine::Ref<ui::Loader> game_icon1;
    engine::Ref<ui::Loader> game_icon2;
    engine::Ref<ui::Loader> image;

    EXPORT_NODES(PanelFindMeWeixin, EXPORT_NODE(CC, buttonClose), EXPORT_NODE(cc, game_icon1),
                 EXPORT_NODE(cc, game_icon2), EXPORT_NODE(cc, image))
};

class PanelFindmeToutiao : public PanelBase {
public:
    PanelFindmeToutiao() { bOpenAndCloseAnim = true; }
    // The lower-case m of "Findme" is part of this address, unlike the other find-me panels, so
    // keep it when editing by pattern.
    std::string getSourceName() override { return "ui://channel/PanelFindmeToutiao"; }
    std::string PANEL_NAME() const override { return "找到我头条"; }
    void on_click_buttonClose() { close(false); }

    engine::Ref<ScaleButton> buttonClose;
    engine::Ref<ui::Loader> game_icon1;
    engine::Ref<ui::Loader> game_icon2;
    engine::Ref<ui::Loader> image;

    EXPORT_NODES(PanelFindmeToutiao, EXPORT_CLICK(CC, buttonClose), EXPORT_NODE(cc, game_icon1),
                 EXPORT_NODE(cc, game_icon2), EXPORT_NODE(cc, image))
};

class PanelFriendHutui : public PanelBase {
public:
    std::string getSourceName() override { return "ui://channel/PanelFriendHutui"; }
    std::string PANEL_NAME() const override { return "互推"; }

    // The list is empty because the class declares no node members.
    EXPORT_NODES(PanelFriendHutui)
};

class PanelMoreGameOppo : public PanelBase {
public:
    std::string getSourceName() override { return "ui://channel/PanelMoreGameOppo"; }
    // PanelMoreGameOppoDown returns the same text, so the display name cannot tell the two apart;
    // the source name can.
    std::string PANEL_NAME() const override { return "无效界面"; }

    // Spelled with an underscore, unlike buttonClose in the other panels, and exported as a plain
    // node without a click method.
    engine::Ref<ui::Image> button_close;
    engine::Ref<ui::List> list;

    EXPORT_NODES(PanelMoreGameOppo, EXPORT_NODE(cc, button_close), EXPORT_NODE(cc, list))
};

class PanelMoreGameOppoDown : public PanelBase {
public:
    std::string getSourceName() override { return "ui://channel/PanelMoreGameOppoDown"; }
    std::string PANEL_NAME() const override { return "无效界面"; }

    EXPORT_NODES(PanelMoreGameOppoDown)
};
