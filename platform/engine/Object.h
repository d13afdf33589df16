#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Ref.h"

namespace engine {

// Base of scene objects and components: a name, an instance id and a liveness token.
class Object : public Lifetime {
public:
    Object();
    explicit Object(std::string name);
    ~Object() override = default;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    uint64_t instanceId() const { return id_; }

private:
    std::string name_;
    uint64_t id_;
};

}  // namespace engine
