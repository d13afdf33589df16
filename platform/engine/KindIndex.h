#pragma once
// The live components of a class, kept by the host as components are added, for readers
// that ask every frame what a tree walk would find (Host::componentsIn). A class gets its
// list at the first question about it, made from every component registered so far; from
// then on each new component joins the lists of the classes it casts to. The answer for a
// root object is the members under it that a walk finds (alive, their object active in the
// hierarchy), put in the walk's order (objects in pre-order, then their components in
// order), and kept until the host's tree version moves.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/CastCache.h"

namespace engine {

class Component;
class GameObject;

class KindIndex {
public:
    // The place of T's list, made on first use.
    template <class T>
    size_t kindOf(CastCache& casts, const std::vector<Component*>& registered) {
        // Kinds are never removed, so the place found last for this index stays right; the
        // polls ask for the same few classes every frame.
        static thread_local KindAt last;
        if (last.index == serial_) return last.kind;
        const std::type_info* type = &typeid(T);
        size_t kind = 0;
        while (kind < kinds_.size() && kinds_[kind].type != type) ++kind;
        if (kind == kinds_.size()) kind = addKind(type, &castTo<T>, casts, registered);
        last = {serial_, kind};
        return kind;
    }
    // What root.getComponentsInChildren<T>(false) finds, as T* made void*, for T's kind;
    // valid until the next call.
    const std::vector<void*>& under(size_t kind, const GameObject& root, uint64_t treeVersion, CastCache& casts);

    // A component registered with the host.
    void added(Component* c, CastCache& casts);
    // Drops the members that are gone (before their memory is freed).
    void sweep();

private:
    struct KindAt {
        uint64_t index = 0;  // the serial_ of the index the place is in
        size_t kind = 0;
    };
    static uint64_t nextSerial();
    // Tells this index from every other one made in the process (one per host).
    const uint64_t serial_ = nextSerial();
    using CastFn = void* (*)(CastCache&, Component*);
    template <class T>
    static void* castTo(CastCache& casts, Component* c) {
        return casts.cast<T>(c);
    }
    size_t addKind(const std::type_info* type, CastFn cast, CastCache& casts, const std::vector<Component*>& registered);
    struct Answer {
        const GameObject* root = nullptr;
        uint64_t version = 0;
        std::vector<void*> found;
    };
    static constexpr size_t kAnswers = 4;
    struct Kind {
        const std::type_info* type;
        CastFn cast;
        std::vector<Component*> members;  // in registration order
        std::vector<Answer> answers;      // a few roots, the one asked longest ago replaced
        size_t nextAnswer = 0;
    };
    std::vector<Kind> kinds_;
    // The kinds a component's most-derived class belongs to; cleared when a kind is added.
    std::unordered_map<const std::type_info*, std::vector<uint32_t>> kindsOfType_;
    // Scratch of the ordering.
    std::vector<uint32_t> keys_;
    struct Item {
        size_t at, len;
        Component* c;
    };
    std::vector<Item> items_;
};

}  // namespace engine
