/*
 * Each panel class pairs a source address with a node list: getSourceName names the component in
 * the package, and EXPORT_NODES ties that component's nodes to the members of the same name. Nodes
 * listed with EXPORT_CLICK also have an on_click_ method, while those listed with EXPORT_NODE are
 * only bound. The classes keep no state beyond these references.
 */
#pragma once
// The preview panels of the package "debug": shells that bind their nodes; their buttons
// only write "---> on_click_" + the node name to the log (the close buttons do not close).
// Nothing in the game opens them; a developer opens them through the Director.
#include <string>

#include "devtools/DebugBase.h"
#include "devtools/editor/CustomEditorWidgets.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

// Model and animation preview.
class DebugModelAnim : public DebugBase {
public:
    // The part after "debug/" names the component inside the package; it has to follow the
    // package, even though it equals the class name here.
    std::string getSourceName() override { return "ui://debug/DebugModelAnim"; }
    // The name is fixed by the node: "on_click_" plus "btnClose". Renaming a button means changing
    // the member, this method, the export entry and the macro line in the .cpp together.
    void on_click_btnClose();
    void on_click_btnSelectModel();
    void on_click_btnSelectAnim1();
    void on_click_btnSelectAnim2();
    void on_click_btnPlay();
    void on_click_btnLoop();
    void on_click_btnSelectEffect();
    void on_click_btnPlayEffect();
    void on_click_btnStopEffect();

    engine::Ref<ui::Button> btnClose, btnSelectModel, btnSelectAnim1, btnSelectAnim2, btnPlay, btnLoop,
        btnSelectEffect, btnPlayEffect, btnStopEffect;
    // A custom widget type instead of a plain ui class; it is exported without a click handler.
    engine::Ref<CustomEditorSlider> speedSliderNode;
    engine::Ref<ui::TextField> modelIdText, animIdText1, animIdText2, speedText, effectText;

    // The list has to cover every node member: nine buttons with clicks and six nodes without, 15
    // entries for 15 members.
    EXPORT_NODES(DebugModelAnim, EXPORT_CLICK(cc, btnClose), EXPORT_CLICK(cc, btnSelectModel),
                 EXPORT_CLICK(cc, btnSelectAnim1), EXPORT_CLICK(cc, btnSelectAnim2), EXPORT_CLICK(cc, btnPlay),
                 EXPORT_CLICK(cc, btnLoop), EXPORT_CLICK(cc, btnSelectEffect), EXPORT_CLICK(cc, btnPlayEffect),
                 EXPORT_CLICK(cc, btnStopEffect), EXPORT_NODE(cc, speedSliderNode), EXPORT_NODE(cc, modelIdText),
                 EXPORT_NODE(cc, animIdText1), EXPORT_NODE(cc, animIdText2), EXPORT_NODE(cc, speedText),
                 EXPORT_NODE(cc, effectText))
};

// Physics trial panel.
class DebugTest : public DebugBase {
public:
    std::string getSourceName() override { return "ui://debug/DebugTest"; }
    void on_click_buttonRelease();
    void on_click_buttonReset();
    void on_click_buttonForce1();
    void on_click_buttonForce2();

    engine::Ref<ui::Button> buttonRelease, buttonReset, buttonForce1, buttonForce2;
    // Bound as a plain node, so a touch on it reaches no handler of this class.
    engine::Ref<ui::Loader> touchNode;

    // Four click entries match the four handlers above; unlike the other panels with buttons, this
    // one has no btnClose.
    EXPORT_NODES(DebugTest, EXPORT_CLICK(cc, buttonRelease), EXPORT_CLICK(cc, buttonReset),
                 EXPORT_CLICK(cc, buttonForce1), EXPORT_CLICK(cc, buttonForce2), EXPORT_NODE(cc, touchNode))
};

// Skeletal-animation preview: the skeletons and their animations.
class DebugSkeletonPreview : public DebugBase {
public:
    std::string getSourceName() override { return "ui://debug/DebugSkeletonPreview"; }
    void on_click_btnClose();

    engine::Ref<ui::Button> btnClose;
    // This class binds both lists but gives them no items and no selection handling.
    engine::Ref<ui::List> skeletonList, aniList;
    engine::Ref<ui::TextInput> inputSearch;

    EXPORT_NODES(DebugSkeletonPreview, EXPORT_CLICK(cc, btnClose), EXPORT_NODE(cc, skeletonList),
                 EXPORT_NODE(cc, aniList), EXPORT_NODE(CC, inputSearch))
};

// Sound-id preview.
class DebugSoundIdPreview : public DebugBase {
public:
    std::string getSourceName() override { return "ui://debug/DebugSoundIdPreview"; }
    void on_click_btnClose();

    engine::Ref<ui::Button> btnClose;
    engine::Ref<ui::List> soundList;
    // The class attaches no handler to the search text, so typing does not filter soundList.
    engine::Ref<ui::TextInput> inputSearch;

    EXPORT_NODES(DebugSoundIdPreview, EXPORT_CLICK(cc, btnClose), EXPORT_NODE(cc, soundList),
                 EXPORT_NODE(CC, inputSearch))
};

// Off-screen rendering trial.
class DebugOffScreenRender : public DebugBase {
public:
    std::string getSourceName() override { return "ui://debug/DebugOffScreenRender"; }
    void on_click_btnClose();

    engine::Ref<ui::Button> btnClose;

    EXPORT_NODES(DebugOffScreenRender, EXPORT_CLICK(cc, btnClose))
};

// Mesh UV picker: no nodes.
class DebugMeshUvPicker : public DebugBase {
public:
    std::string getSourceName() override { return "ui://debug/DebugMeshUvPicker"; }
    // With no nodes to bind, the macro takes the class name alone.
    EXPORT_NODES(DebugMeshUvPicker)
};
