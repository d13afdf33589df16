#pragma once
// The ad vehicle standing on the map (a cherry_dress_shape_db row of type 4) on its
// turntable. Declared ahead with the vehicle id its tip bar reads; the model loading and
// the turntable come with the actors' own work.
#include <cstdint>

#include "platform/engine/Component.h"

class adDriveScript : public engine::Component {
public:
    int32_t getDriveId() const { return driveId; }

    bool bRandomDrive = false;
    // 0 shows nothing.
    int32_t driveId = 0;
};
