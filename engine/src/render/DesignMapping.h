#pragma once

#include "engine/Types.h"

namespace engine::detail {

// Where design points land in the frame: pixel = offset + point * scale, y measured upwards.
struct DesignMapping {
    float scaleX = 1;
    float scaleY = 1;
    float offsetX = 0;
    float offsetY = 0;
};

} // namespace engine::detail
