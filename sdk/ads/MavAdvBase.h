#pragma once
// Base of a module's advertisement class, which owns that module's advertisement objects:
// one per object class and argument.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvObjectBase.h"
#include "sdk/core/MavModuleBase.h"

class MavAdvBase : public MavModuleBase {
public:
    void InitModule() override {}
    // Tells every bound object that the module is configured.
    void OnInitModule() override;
    // The object classes the module offers (none in the base).
    virtual std::vector<MavAdvObjectClass> getTypesFromAdvObject() const { return {}; }

    // Records the object under its class and argument (an object already bound there
    // stays) and passes it the module's configuration-success flag.
    void bindSubAdvObject(const std::shared_ptr<MavAdvObjectBase>& object);
    // The object bound for (class full name, arg), or null.
    std::shared_ptr<MavAdvObjectBase> getAdvObject(const std::string& fullClassName, const std::string& arg) const;

    // class full name -> (arg -> object)
    std::map<std::string, std::map<std::string, std::shared_ptr<MavAdvObjectBase>>> bindAdvObjectCache;
};

// An advertisement class a channel module names: its name and how to make it.
struct MavAdvClass {
    std::string name;
    std::function<std::shared_ptr<MavAdvBase>()> create;
};
