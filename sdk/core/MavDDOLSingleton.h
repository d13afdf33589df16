#pragma once
// A component kept as one instance on the persistent scene object "DDOL": Instance()
// returns the stored one while it is alive, else takes (or adds) the T on "DDOL",
// creating that object (kept across scenes) when it is missing.
#include <string>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticReset.h"

template <class T>
class MavDDOLSingleton : public engine::Component {
public:
    static inline const std::string DDOL_NAME = "DDOL";

    static T& Instance() {
        (void)registered_;
        if (T* live = instance.get()) return *live;
        engine::GameObject* ddol = engine::GameObject::find(DDOL_NAME);
        if (!ddol) {
            ddol = engine::GameObject::create(DDOL_NAME);
            ddol->setPersistent(true);
        }
        T* comp = ddol->getComponent<T>();
        // A creation notice that reaches Instance() finds the new component on "DDOL".
        if (!comp) comp = ddol->addComponent<T>();
        instance = comp;
        return *comp;
    }
    static bool hasInstance() { return static_cast<bool>(instance); }

protected:
    static inline engine::Ref<T> instance;

private:
    static inline const bool registered_ =
        engine::StaticReset::add(std::string("MavDDOLSingleton<") + typeid(T).name() + ">", [] { instance.reset(); });
};
