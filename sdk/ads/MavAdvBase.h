#pragma once
// Base of a module's advertisement class, which owns that module's advertisement objects.
// Declared ahead with what the SDK manager lists; the objects come with the framework.
#include <functional>
#include <memory>
#include <string>

#include "sdk/core/MavModuleBase.h"

class MavAdvBase : public MavModuleBase {
public:
    void InitModule() override {}
    void OnInitModule() override {}
};

// An advertisement class a channel module names: its name and how to make it.
struct MavAdvClass {
    std::string name;
    std::function<std::shared_ptr<MavAdvBase>()> create;
};
