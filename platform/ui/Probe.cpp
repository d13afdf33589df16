/*
 * Turns the node tree into text and plays taps on it. A null start node means the current root,
 * both for the dump and for path lookup. A tap by path resolves the node first, then goes through
 * the tap on a node, which asks the stage's own hit test whether the centre can be reached before
 * it queues any input.
 */
#include "platform/ui/Probe.h"

#include <sstream>

#include "platform/engine/Input.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stage.h"

namespace ui {
namespace {
std::string num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Writes one line, then recurses into the children depth first. Without includeHidden a hidden
// node cuts off its whole subtree; with it, each child is marked by its own state, so a child of a
// hidden node may lack the mark.
void dumpNode(std::ostringstream& out, const Node* n, int depth, bool includeHidden) {
    bool shown = n->internalVisible();
    if (!shown && !includeHidden) return;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << n->kindName() << " \"" << n->name() << "\"";
    if (!shown) out << " hidden";
    if (std::string t = n->text(); !t.empty()) out << " text=\"" << t << "\"";
    if (auto* l = dynamic_cast<const Loader*>(n); l && !l->url().empty()) out << " url=\"" << l->url() << "\"";
    if (auto* p = dynamic_cast<const ProgressBar*>(n)) out << " value=" << num(p->value()) << "/" << num(p->max());
    if (auto* s = dynamic_cast<const Slider*>(n)) out << " value=" << num(s->value()) << "/" << num(s->max());
    if (auto* l = dynamic_cast<const List*>(n)) out << " items=" << l->numItems();
    auto* c = dynamic_cast<const Component*>(n);
    if (c)
        for (auto& ctl : c->controllers())
            out << " " << ctl->name() << "=" << ctl->selectedIndex() << ":" << ctl->selectedPage();
    out << "\n";
    if (c)
        for (auto* ch : c->children()) dumpNode(out, ch, depth + 1, includeHidden);
}
}  // namespace

std::string dumpTree(const Node* from, bool includeHidden) {
    if (!from) from = &Root::inst();
    std::ostringstream out;
    dumpNode(out, from, 0, includeHidden);
    return out.str();
}

Node* findByPath(const std::string& path, const Node* from) {
    const Node* cur = from ? from : &Root::inst();
    size_t start = 0;
    // Empty segments are skipped, so "/a//b/" finds the same node as "a/b", and an empty path
    // gives the start node. A trailing slash leaves start equal to the size, which substr still
    // accepts.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!seg.empty()) {
            auto* c = dynamic_cast<const Component*>(cur);
            cur = c ? c->findChild(seg) : nullptr;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur);
}

bool tap(Node* node, std::string* why) {
    auto say = [why](std::string s) {
        if (why) *why = std::move(s);
        return false;
    };
    // The order matters: null and disposed nodes must be ruled out before the node is asked
    // anything else.
    if (!node || node->isDisposed()) return say("no such node");
    if (!node->onStage()) return say(node->name() + " is not on stage");
    if (!node->visibleOnStage()) return say(node->name() + " is hidden");
    engine::Vector2 centre = node->localToGlobal({node->width() / 2, node->height() / 2});
    Node* hit = Stage::inst().hitTest(centre);
    // The hit test falls back to the root, so hit can be named here. A hit on an ancestor counts
    // as covered too, as happens when the centre of a non-opaque component is empty.
    if (hit != node && !node->isAncestorOf(hit)) return say(node->name() + " is covered by " + hit->name());
    engine::Vector2 screen = Root::stageToScreen(centre);
    engine::Input::pointerDown(screen);
    engine::Input::pointerUp(screen);
    if (why) why->clear();
    return true;
}

bool tap(const std::string& path, std::string* why) {
    Node* n = findByPath(path);
    if (!n) {
        if (why) *why = "no node at " + path;
        return false;
    }
    return tap(n, why);
}

}  // namespace ui
