#pragma once

#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace engine {

// Item drawn by one of three pictures: normal, selected (while touched), disabled.
// Missing selected/disabled pictures fall back to the normal one.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const MenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const MenuCallback& callback = nullptr);
    bool init() override;
    bool initWithImages(const std::string& normalImage, const std::string& selectedImage,
                        const std::string& disabledImage, const MenuCallback& callback);
    const char* getClassName() const override { return "MenuItemImage"; }

    void setNormalImage(Sprite* image);
    void setSelectedImage(Sprite* image);
    void setDisabledImage(Sprite* image);
    Sprite* getNormalImage() const { return mNormal; }
    Sprite* getSelectedImage() const { return mSelectedImage; }
    Sprite* getDisabledImage() const { return mDisabled; }
    // The picture currently shown, as asked for; reported by the dump.
    const std::string& getImageName() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void updateImagesVisibility();
    Sprite* mNormal = nullptr; // children
    Sprite* mSelectedImage = nullptr;
    Sprite* mDisabled = nullptr;
};

} // namespace engine
