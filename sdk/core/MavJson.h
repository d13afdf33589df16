#pragma once
// The SDK's JSON value: objects keep their key order; integers that fit 32 bits ("int"),
// larger integers ("long") and numbers with a fraction or exponent ("double") stay apart.
#include <nlohmann/json.hpp>

using MavJson = nlohmann::ordered_json;
