#pragma once
// The context of the policy viewer PanelPrivacy.
#include <optional>
#include <string>

struct AdvanceSettingData {
    // The address of a policy document.
    std::string url;
    // The viewer's title; none keeps the package's.
    std::optional<std::string> title;
    // The name of a built-in text shown until the document arrives.
    std::optional<std::string> comeFrom;
};
