/*
 * Swaps the picture sprites of a widget and sizes the widget to its main picture.
 */
#include "ui/WidgetImages.h"

namespace engine {

void setWidgetImage(Node* owner, Sprite*& slot, const std::string& image, int z) {
    if (slot) {
        slot->removeFromParent();
        slot = nullptr;
    }
    if (image.empty())
        return;
    slot = Sprite::create(image);
    if (slot)
        owner->addChild(slot, z);
}

void fitToImage(Node* owner, const Sprite* image) {
    const Size size = image ? image->getContentSize() : Size();
    owner->setContentSize(size);
    // Moves every child, not just the image, so call it after adding them.
    for (Node* child : owner->getChildren())
        child->setPosition(Vec2(size.width / 2, size.height / 2));
}

} // namespace engine
