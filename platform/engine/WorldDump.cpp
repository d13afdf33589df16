/*
 * Builds the text dump in two halves: a table from component class to a describing function, and a
 * recursive walk that prints objects and asks that table about each live component. The table
 * fills during static initialization with the engine's own classes, and WorldDump::describe adds
 * to it through add. dumpObject walks one tree and stops there; dumpWorld walks the host's roots
 * in order, then appends the newest entries of its WorldRecord. The text grows in a single string
 * passed down by reference.
 */
#include "platform/engine/WorldDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Host.h"
#include "platform/engine/NavAgent.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Template.h"
#include "platform/engine/TextMesh.h"
#include "platform/engine/WorldRecord.h"

namespace engine {
namespace {

using Fn = std::function<std::string(const Component&)>;
// The table lives inside a function so that it is built on first use. A describe call made during
// the static initialization of another source file therefore finds it ready, whichever file is
// initialized first.
std::map<std::type_index, Fn>& describers() {
    static std::map<std::type_index, Fn> m;
    return m;
}

// The format must hold exactly one conversion for a double, so pairs of numbers take two calls.
// Output is cut to 63 characters. fmt(" r=%.2f", 0.5) gives " r=0.50", leading space included.
std::string fmt(const char* f, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}
std::string v3(Vector3 v) { return v.toString(); }
std::string col(Color c) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", c.r, c.g, c.b, c.a);
    return buf;
}

std::string colliderBase(const Collider& c) { return c.isTrigger ? "trigger" : "solid"; }

// Shared tail of the renderer descriptions. The sorting layer shows only when it differs from
// "Default", and empty material slots are skipped, so the bracketed entries don't reveal slot
// numbers.
std::string rendererBase(const Renderer& r) {
    std::string s = "order=" + std::to_string(r.sortingOrder);
    if (r.sortingLayerName != "Default") s += " sortingLayer=" + r.sortingLayerName;
    for (auto* m : r.currentMaterials())
        if (m) s += " [" + m->describe() + "]";
    return s;
}

// The initializer runs once at startup for its side effect; the bool only gives it something to
// initialize. To describe a further engine component, add a call here with its exact class, as
// lookup does not fall back to a base class.
const bool builtIns = [] {
    WorldDump::describe<BoxCollider>([](const BoxCollider& c) { return colliderBase(c) + " size=" + v3(c.size); });
    WorldDump::describe<SphereCollider>(
        [](const SphereCollider& c) { return colliderBase(c) + fmt(" r=%.2f", c.radius); });
    WorldDump::describe<CapsuleCollider>([](const CapsuleCollider& c) {
        return colliderBase(c) + fmt(" r=%.2f", c.radius) + fmt(" h=%.2f", c.height);
    });
    WorldDump::describe<CharacterController>([](const CharacterController& c) {
        return "moves=" + std::to_string(c.moveCount()) + " last=" + v3(c.lastMove());
    });
    WorldDump::describe<Rigidbody>([](const Rigidbody& b) {
        std::string s = b.useGravity ? "gravity" : "no-gravity";
        if (b.isKinematic) s += " kinematic";
        return s + " v=" + v3(b.velocity) + " forces=" + std::to_string(b.forceCount());
    });
    WorldDump::describe<NavAgent>([](const NavAgent& a) {
        std::string s = fmt("speed=%.2f", a.speed);
        if (a.hasPath()) s += " dest=" + v3(a.destination());
        s += " v=" + v3(a.velocity());
        // The waypoint list is printed only with a path, as is the destination, so an idle agent
        // shows just speed and velocity.
        if (a.hasPath()) {
            s += " waypoints=[";
            const auto& left = a.waypoints();
            for (size_t i = 0; i < left.size(); ++i) s += (i ? " " : "") + v3(left[i]);
            s += "]";
        }
        if (!a.isOnNavMesh()) s += " off-mesh";
        return s;
    });
    WorldDump::describe<Animator>([](const Animator& a) {
        auto cur = a.getCurrentAnimatorStateInfo();
        // An unnamed state prints as "-", so the "state=" entry keeps a value. The next state's
        // name follows an arrow only during a transition.
        std::string s = "state=" + (cur.name.empty() ? std::string("-") : cur.name) + fmt(" t=%.2f", cur.normalizedTime);
        if (a.isInTransition()) s += " -> " + a.getNextAnimatorStateInfo().name;
        if (a.speed != 1) s += fmt(" speed=%g", a.speed);
        if (a.updateMode == AnimatorUpdateMode::UnscaledTime) s += " unscaled";
        return s;
    });
    WorldDump::describe<AudioSource>([](const AudioSource& a) {
        std::string s = "clip=" + (a.clip ? a.clip->name() : std::string("-")) + fmt(" volume=%.2f", a.volume);
        if (a.loop) s += " loop";
        if (a.bypassEffects) s += " bypassEffects";
        if (a.isPlaying()) s += " playing";
        return s + " plays=" + std::to_string(a.playCount());
    });
    WorldDump::describe<Camera>([](const Camera& c) {
        return (c.orthographic ? fmt("ortho size=%.2f", c.orthographicSize) : fmt("fov=%.1f", c.fieldOfView)) +
               " forward=" + v3(c.forward());
    });
    WorldDump::describe<Light>([](const Light& l) {
        return std::string(enumName(l.type)) + fmt(" intensity=%.2f", l.intensity) + " color=" + col(l.color);
    });
    WorldDump::describe<MeshRenderer>(
        [](const MeshRenderer& r) { return (r.mesh.empty() ? "" : "mesh=" + r.mesh + " ") + rendererBase(r); });
    WorldDump::describe<SkinnedMeshRenderer>(
        [](const SkinnedMeshRenderer& r) { return (r.mesh.empty() ? "" : "mesh=" + r.mesh + " ") + rendererBase(r); });
    WorldDump::describe<SpriteRenderer>([](const SpriteRenderer& r) {
        std::string s = "sprite=" + (r.sprite ? r.sprite->name() : std::string("-")) + " color=" + col(r.color);
        // The size matters only for draw modes other than Simple. It is put together from two fmt
        // calls: 2 by 1 gives " size=(2.00" and then ", 1.00)".
        if (r.drawMode != SpriteDrawMode::Simple)
            s += std::string(" ") + enumName(r.drawMode) + fmt(" size=(%.2f", r.size.x) + fmt(", %.2f)", r.size.y);
        return s + " " + rendererBase(r);
    });
    WorldDump::describe<ParticleSystemRenderer>([](const ParticleSystemRenderer& r) { return rendererBase(r); });
    WorldDump::describe<TextMesh>([](const TextMesh& t) {
        return "\"" + t.text + "\" " + enumName(t.alignment) + fmt(" size=%.2f", t.characterSize);
    });
    WorldDump::describe<ParticleSystem>([](const ParticleSystem& p) {
        std::string s = p.isPlaying() ? "playing" : (p.isPaused() ? "paused" : "stopped");
        return s + fmt(" t=%.2f", p.time()) + " plays=" + std::to_string(p.playCount());
    });
    return true;
}();

// A layer without a name is shown by its number.
std::string layerText(int layer) {
    std::string n = layerToName(layer);
    return n.empty() ? std::to_string(layer) : n;
}

// Prints the object, its components and then its children, each level indented by two more spaces.
// An object that is not alive, or is filtered out as inactive, returns before the loop over
// children, so its whole subtree is left out.
void dumpTree(const GameObject& obj, const DumpOptions& o, int depth, std::string& out) {
    if (!obj.alive()) return;
    if (!o.includeInactive && !obj.activeInHierarchy()) return;
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    out += pad + obj.name() + " " + obj.transform().position().toString();
    if (obj.layer() != 0) out += " layer=" + layerText(obj.layer());
    if (obj.tag() != "Untagged") out += " tag=" + obj.tag();
    // The mark follows the object's own switch. With includeInactive on, a child that is off only
    // because of its parent is listed without it.
    if (!obj.activeSelf()) out += " inactive";
    out += "\n";
    for (auto& c : obj.components()) {
        if (!c->alive()) continue;
        out += pad + "  - " + WorldDump::typeNameOf(*c);
        if (!c->enabled()) out += " (disabled)";
        std::string d = WorldDump::describeComponent(*c);
        if (!d.empty()) out += " " + d;
        // Components without template fields return null here and add nothing to their line.
        if (o.fields)
            if (auto* fl = c->templateFields()) out += " " + fl->toJson(c.get()).dump();
        out += "\n";
    }
    for (auto* ch : obj.transform().children()) dumpTree(*ch->gameObject(), o, depth + 1, out);
}

}  // namespace

// Assignment replaces an earlier entry, so describing a class twice keeps the later function.
void WorldDump::add(std::type_index type, Fn fn) { describers()[type] = std::move(fn); }

// Looks up the dynamic type of the component by exact match. A class derived from BoxCollider gets
// "" until it is described itself. The exact match is also what makes the static_cast in describe
// valid.
std::string WorldDump::describeComponent(const Component& c) {
    (void)builtIns;
    auto& m = describers();
    if (auto it = m.find(std::type_index(typeid(c))); it != m.end()) return it->second(c);
    return {};
}

std::string WorldDump::typeNameOf(const Component& c) {
    std::string n = c.typeName();
    if (!n.empty()) return n;
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && dem ? std::string(dem.get()) : std::string(typeid(c).name());
}

std::string dumpObject(const GameObject& obj, const DumpOptions& options) {
    std::string out;
    dumpTree(obj, options, 0, out);
    return out;
}

std::string dumpWorld(Host& host, const DumpOptions& options) {
    std::string out;
    for (auto* r : host.roots()) dumpTree(*r, options, 0, out);
    // Leaving here for zero or less also keeps a negative count away from the cast to size_t
    // below, where it would become a huge number.
    if (options.recordLines <= 0) return out;
    auto* rec = host.findService<WorldRecord>();
    if (!rec) return out;
    // Index of the first entry to print. With 25 entries and recordLines 10 it is 15, so entries
    // 15 to 24 are printed; a list of 10 or fewer starts at 0.
    auto tail = [&](const auto& list) {
        size_t n = list.size(), k = static_cast<size_t>(options.recordLines);
        return n > k ? n - k : 0;
    };
    if (!rec->plays().empty()) {
        // The total counts every play since the last clear, so it can exceed both the lines below
        // and the entries still kept.
        out += "-- sounds played: " + std::to_string(rec->playCount()) + "\n";
        const auto& ps = rec->plays();
        for (size_t i = tail(ps); i < ps.size(); ++i) {
            const auto& p = ps[i];
            out += "  " + p.clip + " on " + p.source + fmt(" volume=%.2f", p.volume) + (p.loop ? " loop" : "") +
                   (p.oneShot ? " one-shot" : "") + fmt(" at %.2fs", p.time) + "\n";
        }
    }
    if (!rec->events().empty()) {
        out += "-- events:\n";
        const auto& es = rec->events();
        for (size_t i = tail(es); i < es.size(); ++i) {
            const auto& e = es[i];
            out += "  " + e.kind + " " + e.subject + (e.detail.empty() ? "" : " " + e.detail) + fmt(" at %.2fs", e.time) +
                   "\n";
        }
    }
    return out;
}

}  // namespace engine
