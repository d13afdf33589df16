#pragma once
// Helpers of the HUD widgets: log lines that would otherwise repeat every redraw (a
// missing table row, a node the package lacks: written once per key for the run) and the
// checked reading of integer payloads.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/ui/Component.h"

struct HudLog {
    // Writes the error the first time `key` is seen; false when it was already written.
    static bool errorOnce(const std::string& key, std::string_view text);

    // Logs, once per class and node, every node of the view's binding list that its
    // package item lacks.
    template <class View>
    static void missingNodes(View& view, std::string_view className) {
        for (const auto& n : View::exportNodeList().nodes()) {
            if (view.findChild(n.nodeName)) continue;
            const std::string key = std::string(className) + "/" + n.nodeName;
            errorOnce(key, std::string(className) + ": the package item has no node " + n.nodeName);
        }
    }
};

// The payload of `eventId` as an integer: a boxed 32- or 64-bit integer or its decimal
// text. Anything else is logged and reads as nothing.
std::optional<int64_t> hudIntegerPayload(std::string_view eventId, const std::any& payload);
