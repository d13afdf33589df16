/*
 * Stores scene references in template JSON by passing objects through the encoder and decoder in
 * the field context's refs. Reading accepts either the object itself or, when T is a component or
 * a GameObject, its counterpart on the same game object.
 */
#pragma once
// Template fields that reference scene objects and components.
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace engine {

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr bool acceptsNull = true;
    static std::string name() { return "ref"; }
    static Json toJson(const Ref<T>& r, const FieldContext& ctx) {
        // A set reference is also written as null when the context has no refs.
        if (!ctx.refs || !r) return nullptr;
        return ctx.refs->encode(r.get());
    }
    static bool fromJson(const Json& j, Ref<T>& out, const FieldContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        // Failure leaves out as it was; only an explicit null clears it.
        if (!ctx.refs) return false;
        Object* o = ctx.refs->decode(j);
        if (!o) return false;
        if (auto* t = dynamic_cast<T*>(o)) {
            out = Ref<T>(t);
            return true;
        }
        // With T = SpriteRenderer, a reference to a GameObject or to a sibling component resolves
        // to the SpriteRenderer found on that object, and fails if it has none.
        if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* go = dynamic_cast<GameObject*>(o);
            if (!go)
                if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
            if (go)
                if (auto* t = go->getComponent<T>()) {
                    out = Ref<T>(t);
                    return true;
                }
        } else if constexpr (std::is_same_v<T, GameObject>) {
            if (auto* c = dynamic_cast<Component*>(o)) {
                out = Ref<T>(c->gameObject());
                return true;
            }
        }
        return false;
    }
};

}  // namespace engine
