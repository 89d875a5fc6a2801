/*
 * Shows one of up to three sprites for the normal, selected and disabled states. The sprites are
 * children stacked at the same corner, and only their visibility is switched. Each change of
 * picture or state ends in updateImagesVisibility, which picks the one to show.
 */
#include "engine/MenuItemImage.h"

namespace engine {

namespace {
// getImageName returns a reference, so the empty result needs an object that outlives the call.
const std::string EMPTY;
}

MenuItemImage* MenuItemImage::create() {
    return makeAutoreleased<MenuItemImage>();
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const MenuCallback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const MenuCallback& callback) {
    MenuItemImage* item = create();
    item->initWithImages(normalImage, selectedImage, disabledImage, callback);
    return item;
}

bool MenuItemImage::init() {
    return initWithImages("", "", "", nullptr);
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, const MenuCallback& callback) {
    initWithCallback(callback);
    // The pictures are children: fading the item fades what it shows.
    setCascadeOpacityEnabled(true);
    if (!normalImage.empty()) {
        setNormalImage(Sprite::create(normalImage));
    }
    if (!selectedImage.empty()) {
        setSelectedImage(Sprite::create(selectedImage));
    }
    if (!disabledImage.empty()) {
        setDisabledImage(Sprite::create(disabledImage));
    }
    return true;
}

namespace {
void replaceImage(MenuItemImage* item, Sprite*& slot, Sprite* image) {
    // Setting the same sprite again must do nothing: removing it first could drop its last
    // reference before it was added back.
    if (slot == image) {
        return;
    }
    if (slot) {
        // The slots are plain pointers and the child list holds the reference, so after this call
        // the old sprite may be gone. The slot is overwritten straight away.
        item->removeChild(slot, true);
    }
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        item->addChild(image);
    }
}
} // namespace

void MenuItemImage::setNormalImage(Sprite* image) {
    replaceImage(this, mNormal, image);
    if (image) {
        // The normal picture alone decides the item's size, and with it the area Menu tests for
        // touches. Clearing the picture keeps the old size.
        setContentSize(image->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemImage::setSelectedImage(Sprite* image) {
    replaceImage(this, mSelectedImage, image);
    updateImagesVisibility();
}

void MenuItemImage::setDisabledImage(Sprite* image) {
    replaceImage(this, mDisabled, image);
    updateImagesVisibility();
}

// Makes the same choice as updateImagesVisibility. The two must be changed together, or the name
// returned is not that of the picture on screen.
const std::string& MenuItemImage::getImageName() const {
    Sprite* shown = mNormal;
    if (!mEnabled && mDisabled) {
        shown = mDisabled;
    } else if (mEnabled && mSelected && mSelectedImage) {
        shown = mSelectedImage;
    }
    return shown ? shown->getImageName() : EMPTY;
}

void MenuItemImage::selected() {
    // The base class sets the flag that updateImagesVisibility reads, so it goes first here and in
    // the two methods below.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemImage::updateImagesVisibility() {
    Sprite* shown = mNormal;
    // A missing picture falls back to the normal one: a disabled item without a disabled picture
    // shows its normal picture, even while it is selected.
    if (!mEnabled && mDisabled) {
        shown = mDisabled;
    } else if (mEnabled && mSelected && mSelectedImage) {
        shown = mSelectedImage;
    }
    for (Sprite* image : {mNormal, mSelectedImage, mDisabled}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

} // namespace engine
