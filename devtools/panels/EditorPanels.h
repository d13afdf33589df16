/*
 * A small base class fixes the panel name once, and each editor panel derived from it adds its
 * source address, its node members and the export list that joins the two. Clickable nodes also
 * have an on_click_ method, defined in the .cpp. One panel reuses the node list and handlers of
 * another and changes only the address. No panel here holds editing data of its own.
 */
#pragma once
// The editor panels of the package "debug" (panel name "无效界面", the panel base's layer
// and style): shells that bind their nodes; their buttons only write "---> on_click_" +
// the node name to the log. Nothing in the game opens them.
#include <string>

#include "devtools/editor/CustomEditorWidgets.h"
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"

// Adds no nodes and no source name, so a derived panel has to bring both.
class EditorPanelBase : public PanelBase {
public:
    // Shared by every panel derived from this class, so the name cannot tell them apart;
    // getSourceName does.
    std::string PANEL_NAME() const override { return "无效界面"; }
};

// Bone search: pick bones by name.
class EditorBoneSearch : public EditorPanelBase {
public:
    std::string getSourceName() override { return "ui://debug/EditorBoneSearch"; }
    void on_click_buttonApply();
    void on_click_buttonAddAll();

    engine::Ref<ui::TextInput> inputSearch;
    // Two separate lists, both bound only: no method here moves entries from one to the other.
    engine::Ref<ui::List> listRepxRouters, listSelectedRouters;
    engine::Ref<ui::Button> buttonApply, buttonAddAll;

    // Three plain nodes and two clicks. This panel has no close button, so it declares no close
    // handler either.
    EXPORT_NODES(EditorBoneSearch, EXPORT_NODE(CC, inputSearch), EXPORT_NODE(CC, listRepxRouters),
                 EXPORT_NODE(CC, listSelectedRouters), EXPORT_CLICK(CC, buttonApply), EXPORT_CLICK(CC, buttonAddAll))
};

// Bone-physics (spring bone) editor; the second panel has the same nodes.
class EditorSpringBone : public EditorPanelBase {
public:
    std::string getSourceName() override { return "ui://debug/EditorSpringBone"; }
    void on_click_btnClose();
    // The three spring bone handlers take no argument and read no list selection; they do not
    // touch listRouters or propList.
    void on_click_buttonApplySpringBone();
    void on_click_buttonRemoveSpringBone();
    void on_click_buttonAddSpringBone();

    engine::Ref<ui::Button> btnClose;
    engine::Ref<ui::Component> comRight;
    engine::Ref<ui::Graph> bgListRouters, bgListChilds;
    engine::Ref<ui::TextInput> inputSearchModel;
    engine::Ref<ui::List> listModels, listRouters, listChilds;
    engine::Ref<ui::Button> buttonApplySpringBone, buttonRemoveSpringBone, buttonAddSpringBone;
    engine::Ref<ui::List> propList, colliderPropList;

    // Thirteen entries for thirteen members, four of them clicks. EditorSpringBoneElse binds
    // through this same list, so a node added here must exist in both components.
    EXPORT_NODES(EditorSpringBone, EXPORT_CLICK(cc, btnClose), EXPORT_NODE(CC, comRight),
                 EXPORT_NODE(CC, bgListRouters), EXPORT_NODE(CC, bgListChilds), EXPORT_NODE(CC, inputSearchModel),
                 EXPORT_NODE(CC, listModels), EXPORT_NODE(CC, listRouters), EXPORT_NODE(CC, listChilds),
                 EXPORT_CLICK(CC, buttonApplySpringBone), EXPORT_CLICK(CC, buttonRemoveSpringBone),
                 EXPORT_CLICK(CC, buttonAddSpringBone), EXPORT_NODE(cc, propList), EXPORT_NODE(cc, colliderPropList))
};

// Only the address differs. Members, export list and click handlers come from EditorSpringBone, so
// a change to a handler there affects both panels.
class EditorSpringBoneElse : public EditorSpringBone {
public:
    std::string getSourceName() override { return "ui://debug/EditorSpringBoneElse"; }
};

// Humanoid bone mapping editor.
class EditorHumanBone : public EditorPanelBase {
public:
    std::string getSourceName() override { return "ui://debug/EditorHumanBone"; }
    // The node is called buttonClose here, not btnClose as in the other editor panels, and the
    // handler name follows the node.
    void on_click_buttonClose();
    void on_click_buttonAdd();
    void on_click_buttonRemove();
    void on_click_buttonReset();

    engine::Ref<ui::Button> buttonClose;
    engine::Ref<ui::Component> comTop;
    engine::Ref<ui::TextInput> inputSearchIndex, inputSearchBone;
    engine::Ref<ui::List> listIndexs, listBones, proList;
    engine::Ref<ui::Button> buttonAdd, buttonRemove;
    // A custom widget bound with EXPORT_NODE: its state can be read through the member, but a
    // change of it calls nothing in this class.
    engine::Ref<CustomEditorCheckBox> comScaleChild;
    engine::Ref<ui::Button> buttonReset;
    engine::Ref<ui::List> listAnims;

    // Twelve entries: the four buttons with clicks, the other eight nodes without.
    EXPORT_NODES(EditorHumanBone, EXPORT_CLICK(CC, buttonClose), EXPORT_NODE(CC, comTop),
                 EXPORT_NODE(CC, inputSearchIndex), EXPORT_NODE(CC, inputSearchBone), EXPORT_NODE(CC, listIndexs),
                 EXPORT_NODE(CC, listBones), EXPORT_NODE(CC, proList), EXPORT_CLICK(CC, buttonAdd),
                 EXPORT_CLICK(CC, buttonRemove), EXPORT_NODE(CC, comScaleChild), EXPORT_CLICK(CC, buttonReset),
                 EXPORT_NODE(CC, listAnims))
};

// Model material editor.
class EditorModelMaterial : public EditorPanelBase {
public:
    std::string getSourceName() override { return "ui://debug/EditorModelMaterial"; }
    void on_click_btnClose();

    engine::Ref<ui::Button> btnClose;
    engine::Ref<ui::Component> comLeft;
    engine::Ref<ui::TextInput> input;
    // Member names double as node names, so the spelling lightColorScrool has to stay the same
    // here, in the export list and in the package.
    engine::Ref<ui::List> modelScroll, renderScroll, matScroll, lightColorScrool, shadowConfigScroll,
        lightConfigScroll, matTypeList, paramList;

    // Eleven entries: one click, the container, the input and the eight lists.
    EXPORT_NODES(EditorModelMaterial, EXPORT_CLICK(cc, btnClose), EXPORT_NODE(CC, comLeft), EXPORT_NODE(cc, input),
                 EXPORT_NODE(cc, modelScroll), EXPORT_NODE(cc, renderScroll), EXPORT_NODE(cc, matScroll),
                 EXPORT_NODE(cc, lightColorScrool), EXPORT_NODE(cc, shadowConfigScroll),
                 EXPORT_NODE(cc, lightConfigScroll), EXPORT_NODE(cc, matTypeList), EXPORT_NODE(cc, paramList))
};

// Colour picker.
class EditorSelectorColor : public EditorPanelBase {
public:
    std::string getSourceName() override { return "ui://debug/EditorSelectorColor"; }
    void on_click_btnClose();

    // An editable text node; this class neither parses the text into a colour nor passes it on.
    engine::Ref<ui::TextInput> colorText;
    engine::Ref<ui::Button> btnClose;

    EXPORT_NODES(EditorSelectorColor, EXPORT_NODE(cc, colorText), EXPORT_CLICK(cc, btnClose))
};

// Texture picker.
class EditorSelectorTexture : public EditorPanelBase {
public:
    std::string getSourceName() override { return "ui://debug/EditorSelectorTexture"; }
    void on_click_btnClose();

    engine::Ref<ui::Button> btnClose;
    engine::Ref<ui::List> scrollList;
    engine::Ref<ui::TextInput> input;

    // Only the close button has a handler; choosing an entry of scrollList calls nothing here.
    EXPORT_NODES(EditorSelectorTexture, EXPORT_CLICK(cc, btnClose), EXPORT_NODE(cc, scrollList),
                 EXPORT_NODE(cc, input))
};
