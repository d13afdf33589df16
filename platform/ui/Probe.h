#pragma once
// Reading and driving the UI as a player would, for tests and the runner.
//
// dumpTree: one line per node, indented two spaces per level:
//   <Kind> "<name>"[ hidden][ text="..."][ url="..."][ value=v/max][ items=n][ <ctrl>=<index>:<page>...]
// "hidden" marks a node that its own flag, its group or its controller page hides.
//
// Name paths: "a/b/c" finds a below the start node (the root when none), then b below a,
// then c below b, each by the recursive search (findChild).
#include <string>

#include "platform/ui/Node.h"

namespace ui {

std::string dumpTree(const Node* from = nullptr, bool includeHidden = true);
Node* findByPath(const std::string& path, const Node* from = nullptr);

// Queues a press and a release at the node's centre, delivered by the touch dispatch of
// the next frame. Nothing is queued for a node that is gone, off stage or hidden. Returns
// true when the centre hits the node (or one of its descendants); otherwise `why` tells
// what stood in the way.
bool tap(Node* node, std::string* why = nullptr);
bool tap(const std::string& path, std::string* why = nullptr);

}  // namespace ui
