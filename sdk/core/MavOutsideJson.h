#pragma once
// Text from outside the SDK read as its JSON: replies of the services (white list, gift
// codes), page answers and values kept in SDK storage. It goes through the engine's one
// limited reader (nesting and size, engine::JsonLimits); a refused text is logged with why,
// a malformed one reads as discarded like a refused one. Invalid UTF-8 is malformed.
#include <string>
#include <string_view>

#include "sdk/core/MavJson.h"

struct MavOutsideJson {
    static inline const std::string TAG = "Tools/MavOutsideJson";

    // The text as JSON, or a discarded value. `what` names the text in the refusal's log
    // line; `refused`, when given, receives why the text was refused ("" when it was not).
    static MavJson read(std::string_view text, std::string_view what, std::string* refused = nullptr);
};
