/*
 * Files advertisement objects by class name and argument and passes them the module's
 * configuration state, either when they are bound or when the module finishes its initialisation.
 */
#include "sdk/ads/MavAdvBase.h"

void MavAdvBase::OnInitModule() {
    // Copies, so that an initAdv that binds further objects cannot upset the walk.
    auto cache = bindAdvObjectCache;
    for (auto& [cls, byArg] : cache)
        for (auto& [arg, object] : byArg) object->setAdBaseConfigSuccess(true);
}

void MavAdvBase::bindSubAdvObject(const std::shared_ptr<MavAdvObjectBase>& object) {
    if (!object) return;
    auto& byArg = bindAdvObjectCache[object->fullClassName()];
    // emplace keeps an earlier object, so the flag below goes to the one in the map, which may not
    // be the one passed in.
    byArg.emplace(object->arg(), object);
    byArg[object->arg()]->setAdBaseConfigSuccess(configSuccess());
}

std::shared_ptr<MavAdvObjectBase> MavAdvBase::getAdvObject(const std::string& fullClassName,
                                                           const std::string& arg) const {
    auto cls = bindAdvObjectCache.find(fullClassName);
    if (cls == bindAdvObjectCache.end()) return nullptr;
    auto it = cls->second.find(arg);
    return it == cls->second.end() ? nullptr : it->second;
}
