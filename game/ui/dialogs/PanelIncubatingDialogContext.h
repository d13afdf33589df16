#pragma once
// What the incubating dialog is opened with: the egg slot it shows.
#include <cstdint>
#include <string>

struct PanelIncubatingDialogContext {
    std::string buildingId;  // incubator building id (decimal text)
    int32_t eggIndex = 0;    // egg slot within that incubator
};
