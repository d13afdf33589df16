#pragma once
// What the vehicle offer dialog is opened with.
#include <functional>
#include <string>

struct AdDriveContext {
    // Ad point whose offer statistic the dialog records; may be empty.
    std::string adName;
    // The vehicle's cherry_dress_shape_db id as decimal text.
    std::string driveId;
    // true: the player took the free option; false: the video option.
    std::function<void(bool)> callback;
};
