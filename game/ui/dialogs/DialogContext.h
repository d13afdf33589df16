#pragma once
// What the yes/no dialog is opened with.
#include <functional>
#include <optional>
#include <string>

struct DialogContext {
    std::optional<std::string> title;
    std::optional<std::string> desc;
    std::function<void()> onYes;
    std::function<void()> onNo;
};
