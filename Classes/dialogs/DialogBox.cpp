#include "dialogs/DialogBox.h"

#include "ui/TouchShield.h"

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {
constexpr float TITLE_Y = 0.73f;
constexpr float LABEL_Y = 0.42f;
constexpr float LABEL_BOX_WIDTH = 0.85f;
constexpr float TEXT_BOX_HEIGHT = 0.5f;
constexpr float ICON_Y = 0.33f;
constexpr float BUTTON_Y = 0.04f;
constexpr float BUS_MARGIN = 0.03f;
} // namespace

DialogBox* DialogBox::dialogBoxWithFile(const std::string& image) {
    auto* dialog = new DialogBox();
    if (dialog->initWithFile(image) && dialog->getTexture() != nullptr) {
        // A modal panel: what it hides on the screen below is meant to be hidden.
        dialog->setOverlay(true);
        dialog->autorelease();
        // Modal: while shown, no touch reaches the screen under it.
        TouchShield::attach(dialog, [dialog](const Vec2&) { return dialog->isEffectivelyVisible(); });
        return dialog;
    }
    log("DialogBox: cannot load the picture %s", image.c_str());
    dialog->release();
    return nullptr;
}

void DialogBox::readFontScale() {
    mFontScale = UserDefault::getInstance().getFloatForKey("fontScaleX", 1.0f);
}

void DialogBox::initDialog() {
    readFontScale();
    addBus();
    addCloseIcon();
}

void DialogBox::initDialogNoBus() {
    readFontScale();
    addCloseIcon();
}

void DialogBox::initDialogBasic() {
    readFontScale();
    addBus();
}

float DialogBox::getWidth() const {
    return getTextureRect().size.width;
}

float DialogBox::getHeight() const {
    return getTextureRect().size.height;
}

void DialogBox::addTitle(const std::string& fontFile, const std::string& text, float size,
                         const Color3B& colour) {
    mTitle = Label::createWithTTF(text, fontFile, size);
    mTitle->setAnchorPoint(Vec2(0.5f, 1.0f));
    mTitle->setPosition(0.5f * getWidth(), TITLE_Y * getHeight());
    mTitle->setTextColor(Color4B(colour));
    addChild(mTitle);
}

void DialogBox::setTitle(const std::string& text) {
    if (!mTitle)
        return;
    mTitle->setString(text);
    mTitle->setDimensions(0.5f * getWidth(), TEXT_BOX_HEIGHT * getHeight());
}

void DialogBox::addLabel(const std::string& fontFile, const std::string& text, float size) {
    mLabel1 = Label::createWithTTF(text, fontFile, size,
                                   Size(LABEL_BOX_WIDTH * getWidth(), TEXT_BOX_HEIGHT * getHeight()),
                                   TextHAlignment::LEFT, TextVAlignment::TOP);
    mLabel1->setAnchorPoint(Vec2(0.5f, 1.0f));
    mLabel1->setPosition(0.5f * getWidth(), LABEL_Y * getHeight());
    addChild(mLabel1);
}

void DialogBox::addLabel2(const std::string& fontFile, const std::string& text, float size, float x,
                          float y) {
    mLabel2 = Label::createWithTTF(text, fontFile, size);
    mLabel2->setAnchorPoint(Vec2(0.0f, 0.0f));
    mLabel2->setPosition(x, y);
    addChild(mLabel2);
}

void DialogBox::setLabelColor(const Color3B& colour) {
    if (mLabel1)
        mLabel1->setTextColor(Color4B(colour));
}

void DialogBox::setTitlePosition(float x, float y) {
    if (mTitle)
        mTitle->setPosition(x, y);
}

void DialogBox::setLabel1Position(float x, float y) {
    if (mLabel1)
        mLabel1->setPosition(x, y);
}

void DialogBox::setLabel2Position(float x, float y) {
    if (mLabel2)
        mLabel2->setPosition(x, y);
}

void DialogBox::placeIcon(const std::string& image, float fx, float fy, float scale) {
    mIcon = Sprite::create(image);
    if (!mIcon)
        return;
    mIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    mIcon->setPosition(fx * getWidth(), fy * getHeight());
    mIcon->setScale(scale);
    addChild(mIcon);
}

void DialogBox::addIcon(const std::string& image) {
    placeIcon(image, 0.5f, ICON_Y, 1.0f);
}

void DialogBox::addIcon(const std::string& image, float fx, float fy, float scale) {
    placeIcon(image, fx, fy, scale);
}

void DialogBox::addButton(const std::string& image) {
    addButton(image, 0.5f, BUTTON_Y, 1.0f, 0.5f, 0.0f);
}

void DialogBox::addButton(const std::string& image, float fx, float fy, float scale, float ax, float ay) {
    mButton = Button::create(image);
    if (!mButton)
        return;
    mButton->setAnchorPoint(Vec2(ax, ay));
    mButton->setPosition(fx * getWidth(), fy * getHeight());
    mButton->setScale(scale);
    mButton->setTouchEnabled(true);
    addChild(mButton);
}

void DialogBox::addCheckBox(float x, float y) {
    mCheckBox = CheckBox::create("check_box_normal.png", "check_box_normal_press.png", "check_box_active.png",
                                 "check_box_normal_disable.png", "check_box_active_disable.png");
    if (!mCheckBox)
        return;
    mCheckBox->setAnchorPoint(Vec2(0.0f, 0.0f));
    mCheckBox->setPosition(x, y);
    mCheckBox->setTouchEnabled(true);
    addChild(mCheckBox);
}

void DialogBox::addCloseIcon() {
    mCloseIcon = Button::create("close.png");
    if (!mCloseIcon)
        return;
    mCloseIcon->setName("closeIcon"); // found by name in scripted runs
    mCloseIcon->setAnchorPoint(Vec2(0.0f, 0.5f));
    mCloseIcon->setPosition(0.0f, getHeight() - 0.5f * mCloseIcon->getContentSize().height);
    mCloseIcon->setTouchEnabled(true);
    addChild(mCloseIcon);
}

void DialogBox::addBus() {
    mBus = Sprite::create("bus.png");
    if (!mBus)
        return;
    mBus->setAnchorPoint(Vec2(0.5f, 1.0f));
    mBus->setPosition(0.5f * getWidth(), getHeight() - BUS_MARGIN * getHeight());
    addChild(mBus);
}

void DialogBox::addButtonListener(const Widget::TouchEventCallback& callback) {
    if (mButton)
        mButton->addTouchEventListener(callback);
}

void DialogBox::addCheckBoxListener(const CheckBox::CheckBoxCallback& callback) {
    if (mCheckBox)
        mCheckBox->addEventListener(callback);
}

void DialogBox::addCloseIconListener(const Widget::TouchEventCallback& callback) {
    if (mCloseIcon)
        mCloseIcon->addTouchEventListener(callback);
}

void DialogBox::hideAllExceptTitle() {
    for (Node* child : {static_cast<Node*>(mLabel1), static_cast<Node*>(mLabel2), static_cast<Node*>(mBus)}) {
        if (child)
            child->setVisible(false);
    }
    if (mButton) {
        mButton->setVisible(false);
        mButton->setTouchEnabled(false);
    }
}
