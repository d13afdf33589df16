/*
 * Checks the prefix of bound node names and writes binding mistakes to the error log, without
 * stopping the binding.
 */
#include "framework/view/ExportNodes.h"

namespace export_detail {

void logMissingClickNode(const std::string& view, const std::string& nodeName) {
    engine::Log::error(view + ": no node " + nodeName + " for its click handler");
}

bool validNodeName(const std::string& name) {
    // The size test rejects a bare prefix: "cc_" fails, "cc_a" passes.
    return name.size() > 3 && (name.rfind("cc_", 0) == 0 || name.rfind("CC_", 0) == 0);
}

void logBadNodeName(const std::string& name) {
    engine::Log::error("bound node name without cc_/CC_ prefix: " + name);
}

}  // namespace export_detail
