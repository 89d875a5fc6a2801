#pragma once

#include "engine/Sprite.h"

#include <string>

namespace engine {

// Replaces the picture child held in slot (nullptr for an empty name) and centres it in owner.
void setWidgetImage(Node* owner, Sprite*& slot, const std::string& image, int z);
// Content size of the widget: that of its main picture, or nothing.
void fitToImage(Node* owner, const Sprite* image);

} // namespace engine
