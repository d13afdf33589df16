/*
 * Registers its own select and deselect handlers when constructed, so adding the component is
 * enough; a selected object goes to MavGoldFingerManager, which drops it while no panel exists.
 */
#include "sdk/core/MavGoldFingerInputEventTrigger.h"

#include "platform/engine/GameObject.h"
#include "sdk/core/MavGoldFingerManager.h"
#include "sdk/core/MavLog.h"

MavGoldFingerInputEventTrigger::MavGoldFingerInputEventTrigger() {
    add(engine::EventTriggerType::Select, [this] { OnSelect(); });
    add(engine::EventTriggerType::Deselect, [this] { OnDeselect(); });
}

void MavGoldFingerInputEventTrigger::OnSelect() {
    MavLog::logInfo(TAG, "OnSelect");
    MavGoldFingerManager::AttachFocusedInput(gameObject());
}

void MavGoldFingerInputEventTrigger::OnDeselect() { MavLog::logInfo(TAG, "OnDeselect"); }
