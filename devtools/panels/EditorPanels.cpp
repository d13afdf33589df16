/*
 * Supplies the click handler bodies for the editor panels, one macro line per clickable node.
 */
#include "devtools/panels/EditorPanels.h"

#include "devtools/DebugBase.h"
#include "platform/engine/Log.h"

// The handlers are members of the named class. EditorSpringBoneElse therefore needs no lines of
// its own: it inherits those of EditorSpringBone.
DEVTOOLS_LOG_CLICK(EditorBoneSearch, buttonApply)
DEVTOOLS_LOG_CLICK(EditorBoneSearch, buttonAddAll)

DEVTOOLS_LOG_CLICK(EditorSpringBone, btnClose)
DEVTOOLS_LOG_CLICK(EditorSpringBone, buttonApplySpringBone)
DEVTOOLS_LOG_CLICK(EditorSpringBone, buttonRemoveSpringBone)
DEVTOOLS_LOG_CLICK(EditorSpringBone, buttonAddSpringBone)

DEVTOOLS_LOG_CLICK(EditorHumanBone, buttonClose)
DEVTOOLS_LOG_CLICK(EditorHumanBone, buttonAdd)
DEVTOOLS_LOG_CLICK(EditorHumanBone, buttonRemove)
DEVTOOLS_LOG_CLICK(EditorHumanBone, buttonReset)

DEVTOOLS_LOG_CLICK(EditorModelMaterial, btnClose)
DEVTOOLS_LOG_CLICK(EditorSelectorColor, btnClose)
DEVTOOLS_LOG_CLICK(EditorSelectorTexture, btnClose)
