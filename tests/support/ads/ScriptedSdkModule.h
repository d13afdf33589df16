#pragma once
// A channel module for tests that offers the scripted advertisement module, so the SDK
// core's advertisement manager builds its objects from the remote list; and the lookup
// of the objects the manager made. Header only.
#include <memory>
#include <string>

#include "sdk/ads/MavAdvManager.h"
#include "sdk/core/MavModuleRegistry.h"
#include "sdk/core/MavSdkModule.h"
#include "support/ads/ScriptedAdvModule.h"

namespace colony::test {

class ScriptedSdkModule : public MavSdkModule {
public:
    static inline const std::string NAME = "ScriptedSdkModule";

    const MavAdvClass* getAdvMainType() const override { return &ScriptedAdvModule::advClass(); }
    std::string className() const override { return "colony::test::ScriptedSdkModule"; }
    void OnInitModule() override {}

    // Makes the name loadable through "s_sdk_module_list".
    static void registerName() {
        MavModuleRegistry::add(NAME, [] { return MavModuleBase::create<ScriptedSdkModule>(); });
    }
};

// The advertisement manager's object of the class (a template's "moduleName") for arg,
// configured and with the given readiness; null when the manager made none.
inline std::shared_ptr<ScriptedAdvObject> managerObject(const std::string& className, const std::string& arg,
                                                        bool ready = true) {
    auto& m = MavAdvManager::Instance();
    auto cls = m.allAdvObjectTypeCache.find(className);
    if (cls == m.allAdvObjectTypeCache.end()) return nullptr;
    auto owner = m.advObjectTypeToAdvBaseCache.find(cls->second.fullName);
    if (owner == m.advObjectTypeToAdvBaseCache.end()) return nullptr;
    auto object = std::dynamic_pointer_cast<ScriptedAdvObject>(owner->second->getAdvObject(cls->second.fullName, arg));
    if (object) {
        object->ready = ready;
        object->setConfigSuccess(true);
    }
    return object;
}

}  // namespace colony::test
