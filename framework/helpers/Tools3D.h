#pragma once
// Scene helpers: render layers of a subtree, a child search by name, a component
// collector and a from-to rotation.
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

struct Tools3D {
    // The layer of go and of all its descendants.
    static void setAllLayer(engine::GameObject* go, int layer);
    // root itself when its name matches (and, with bIgnoreUnVisibledObject, it is active);
    // otherwise the children in order, each with its whole subtree before the next, with
    // no active test below root. Null when none matches.
    static engine::GameObject* findChild(engine::GameObject* root, std::string_view childName,
                                         bool bIgnoreUnVisibledObject = false);
    // Appends the T of every descendant of root that has one (depth first, root itself
    // excluded) to the list, a new one when null, and returns it.
    template <class T>
    static std::vector<T*> findComponents(const engine::GameObject* root, std::vector<T*>* inComponentList = nullptr) {
        std::vector<T*> out = inComponentList ? *inComponentList : std::vector<T*>{};
        if (root) collect<T>(*root, out);
        if (inComponentList) *inComponentList = out;
        return out;
    }
    // The rotation that turns `from` onto `to`: the angle between them about their
    // normalised cross product. Parallel vectors give the identity, opposite ones a half
    // turn about a perpendicular axis. `angle` is not used.
    static engine::Quaternion createQuaternionFromTo(engine::Vector3 from, engine::Vector3 to, float angle = 0);

private:
    template <class T>
    static void collect(const engine::GameObject& go, std::vector<T*>& out) {
        for (int i = 0; i < go.childCount(); ++i) {
            engine::GameObject* c = go.child(i);
            if (!c) continue;
            if (T* t = c->getComponent<T>()) out.push_back(t);
            collect<T>(*c, out);
        }
    }
};
