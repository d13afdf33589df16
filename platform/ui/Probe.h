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

// When the node's centre hits the node (or one of its descendants), queues a press and a
// release there, delivered by the touch dispatch of the next frame, and returns true.
// Nothing is queued for a node that is gone, off stage, hidden or covered: false, and
// `why` tells what stood in the way.
bool tap(Node* node, std::string* why = nullptr);
bool tap(const std::string& path, std::string* why = nullptr);

}  // namespace ui
