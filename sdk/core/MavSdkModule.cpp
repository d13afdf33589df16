/*
 * Registers a module as storage before its own set-up runs; the cross-cast pointer shares the
 * module's ownership count, so holding it keeps the module alive.
 */
#include "sdk/core/MavSdkModule.h"

#include "sdk/core/MavStorageInterface.h"
#include "sdk/core/MavStorageManager.h"

void MavSdkModule::InitModule() {
    if (auto* storage = dynamic_cast<MavStorageInterface*>(this)) {
        std::shared_ptr<MavStorageInterface> shared(shared_from_this(), storage);
        MavStorageManager::Instance().setStorageDelegate(std::move(shared));
    }
    InitSDKModule();
}

void MavSdkModule::InitSDKModule() { setConfigSuccess(true); }
