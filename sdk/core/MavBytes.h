#pragma once
#include <cstdint>
#include <vector>

// Raw bytes handed between the SDK and the game (files, HTTP bodies).
using MavBytes = std::vector<uint8_t>;
