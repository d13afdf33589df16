/*
 * Supplies the bodies of the click handlers declared by the debug preview panels, one macro line
 * per clickable node.
 */
#include "devtools/panels/DebugPanels.h"

#include "platform/engine/Log.h"

// Class and node name together must match a declared on_click_ method, so a new EXPORT_CLICK
// button needs its own line here.
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnClose)
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnSelectModel)
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnSelectAnim1)
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnSelectAnim2)
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnPlay)
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnLoop)
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnSelectEffect)
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnPlayEffect)
DEVTOOLS_LOG_CLICK(DebugModelAnim, btnStopEffect)

DEVTOOLS_LOG_CLICK(DebugTest, buttonRelease)
DEVTOOLS_LOG_CLICK(DebugTest, buttonReset)
DEVTOOLS_LOG_CLICK(DebugTest, buttonForce1)
DEVTOOLS_LOG_CLICK(DebugTest, buttonForce2)

DEVTOOLS_LOG_CLICK(DebugSkeletonPreview, btnClose)
DEVTOOLS_LOG_CLICK(DebugSoundIdPreview, btnClose)
DEVTOOLS_LOG_CLICK(DebugOffScreenRender, btnClose)
