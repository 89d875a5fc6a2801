#include "dialogs/DialogBox.h"

#include "ui/ScreenVeil.h"
#include "ui/TouchShield.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr float TITLE_Y = 0.73f;
constexpr float LABEL_Y = 0.42f;
constexpr float LABEL_BOX_WIDTH = 0.85f;
constexpr float TEXT_BOX_HEIGHT = 0.5f;
constexpr float ICON_Y = 0.33f;
constexpr float BUTTON_Y = 0.04f;
constexpr float BUS_MARGIN = 0.03f;
// The board inside the picture's frame, in fractions of the picture, with a little air.
constexpr float INNER_TOP = 0.9f;
constexpr float INNER_BOTTOM = 0.09f;
// Between the title, the message and what lies under it, in fractions of the height.
constexpr float TEXT_GAP = 0.03f;
// The message shrinks no further than this; a longer one is cut by the board.
constexpr float SMALLEST_TEXT = 0.5f;
// A dialog on the play screen takes this much of the screen's width, at most this much of its height.
constexpr float SCREEN_WIDTH_SHARE = 0.8f;
constexpr float SCREEN_HEIGHT_SHARE = 0.42f;

float topOf(const engine::Node* node) {
    return node->getBoundingBox().getMaxY();
}
} // namespace

DialogBox* DialogBox::dialogBoxWithFile(const std::string& image) {
    auto* dialog = new DialogBox();
    if (dialog->initWithFile(image) && dialog->getTexture() != nullptr) {
        // A modal panel: what it hides on the screen below is meant to be hidden.
        dialog->setOverlay(true);
        dialog->autorelease();
        dialog->mVeil = ScreenVeil::attach(dialog);
        // Modal: while shown, no touch reaches the screen under it.
        TouchShield::attach(dialog, [dialog](const Vec2&) { return dialog->isEffectivelyVisible(); });
        return dialog;
    }
    log("DialogBox: cannot load the picture %s", image.c_str());
    dialog->release();
    return nullptr;
}

// Content a screen adds after showing the dialog, and a dialog that moves or scales, are caught
// up with on the next frame, before it is drawn.
void DialogBox::onEnter() {
    Sprite::onEnter();
    scheduleUpdate();
    update(0);
}

void DialogBox::update(float /*dt*/) {
    if (mNeedsFit)
        fitContent();
}

void DialogBox::fitContent() {
    mNeedsFit = false;
    fitTitle();
    fitMessage();
}

float DialogBox::floorBelow(float y) const {
    float floor = INNER_BOTTOM * getHeight();
    for (const Node* part : {static_cast<const Node*>(mIcon), static_cast<const Node*>(mButton),
                             static_cast<const Node*>(mCheckBox), static_cast<const Node*>(mLabel2)}) {
        if (part && part->isVisible() && topOf(part) < y)
            floor = std::max(floor, topOf(part));
    }
    return floor;
}

// Without the bus the title takes the top of the board; it never runs under the close icon.
void DialogBox::fitTitle() {
    if (!mTitle)
        return;
    if (!mTitlePlaced && !mBus)
        mTitle->setPositionY(INNER_TOP * getHeight());
    float room = LABEL_BOX_WIDTH * getWidth();
    if (mCloseIcon)
        room = std::min(room, getWidth() - 2 * mCloseIcon->getBoundingBox().getMaxX());
    const float width = mTitle->getContentSize().width;
    mTitle->setScale(width > room && width > 0 ? room / width : 1.0f);
}

// The message starts under the title and ends above whatever lies under it; it is wrapped to the
// board's width and shrunk only as far as it must to fit that room.
void DialogBox::fitMessage() {
    if (!mLabel1 || !mLabel1->isVisible())
        return;
    const float gap = TEXT_GAP * getHeight();
    if (mTitle && !mLabelPlaced)
        mLabel1->setPositionY(mTitle->getBoundingBox().getMinY() - gap);
    const float top = mLabel1->getPositionY() + (1.0f - mLabel1->getAnchorPoint().y) *
                                                    mLabel1->getContentSize().height * mLabel1->getScaleY();
    const float room = top - floorBelow(top) - gap;
    const float width = LABEL_BOX_WIDTH * getWidth();
    if (room <= 0)
        return;
    float scale = 1.0f;
    for (; scale > SMALLEST_TEXT; scale -= 0.05f) {
        mLabel1->setDimensions(width / scale, 0);
        if (mLabel1->getTextSize().height * scale <= room)
            break;
    }
    scale = std::max(scale, SMALLEST_TEXT);
    mLabel1->setScale(scale);
    mLabel1->setDimensions(width / scale, room / scale);
    // The top stays where it was: the label is anchored at its top edge.
    mLabel1->setAnchorPoint(Vec2(mLabel1->getAnchorPoint().x, 1.0f));
    mLabel1->setPositionY(top);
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

float DialogBox::screenFitScale() const {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (getWidth() <= 0 || getHeight() <= 0)
        return 1.0f;
    return std::min(SCREEN_WIDTH_SHARE * visible.width / getWidth(),
                    SCREEN_HEIGHT_SHARE * visible.height / getHeight());
}

void DialogBox::addTitle(const std::string& fontFile, const std::string& text, float size,
                         const Color3B& colour) {
    mNeedsFit = true;
    mTitle = Label::createWithTTF(text, fontFile, size);
    mTitle->setAnchorPoint(Vec2(0.5f, 1.0f));
    mTitle->setPosition(0.5f * getWidth(), TITLE_Y * getHeight());
    mTitle->setTextColor(Color4B(colour));
    addChild(mTitle);
}

void DialogBox::setTitle(const std::string& text) {
    mNeedsFit = true;
    if (!mTitle)
        return;
    mTitle->setString(text);
    mTitle->setDimensions(0.5f * getWidth(), TEXT_BOX_HEIGHT * getHeight());
}

void DialogBox::addLabel(const std::string& fontFile, const std::string& text, float size) {
    mNeedsFit = true;
    mLabel1 = Label::createWithTTF(text, fontFile, size,
                                   Size(LABEL_BOX_WIDTH * getWidth(), TEXT_BOX_HEIGHT * getHeight()),
                                   TextHAlignment::LEFT, TextVAlignment::TOP);
    mLabel1->setAnchorPoint(Vec2(0.5f, 1.0f));
    mLabel1->setPosition(0.5f * getWidth(), LABEL_Y * getHeight());
    addChild(mLabel1);
}

void DialogBox::addLabel2(const std::string& fontFile, const std::string& text, float size, float x,
                          float y) {
    mNeedsFit = true;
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
    mTitlePlaced = true;
    mNeedsFit = true;
}

void DialogBox::setLabel1Position(float x, float y) {
    if (mLabel1)
        mLabel1->setPosition(x, y);
    mLabelPlaced = true;
    mNeedsFit = true;
}

void DialogBox::setLabel2Position(float x, float y) {
    mNeedsFit = true;
    if (mLabel2)
        mLabel2->setPosition(x, y);
}

void DialogBox::placeIcon(const std::string& image, float fx, float fy, float scale) {
    mNeedsFit = true;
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
    mNeedsFit = true;
    mButton = Button::create(image);
    if (!mButton)
        return;
    mButton->setAnchorPoint(Vec2(ax, ay));
    mButton->setPosition(fx * getWidth(), fy * getHeight());
    mButton->setScale(scale);
    mButton->setTouchEnabled(true);
    addChild(mButton);
}

namespace {
constexpr const char* CHECK_BOX_OFF = "check_box_normal.png";
constexpr const char* CHECK_BOX_ON = "check_box_active.png";
} // namespace

std::vector<std::string> DialogBox::checkBoxPictureNames() {
    return {CHECK_BOX_OFF, CHECK_BOX_ON};
}

void DialogBox::addCheckBox(float x, float y) {
    mNeedsFit = true;
    mCheckBox = CheckBox::create(CHECK_BOX_OFF, "check_box_normal_press.png", CHECK_BOX_ON,
                                 "check_box_normal_disable.png", "check_box_active_disable.png");
    if (!mCheckBox)
        return;
    mCheckBox->setAnchorPoint(Vec2(0.0f, 0.0f));
    mCheckBox->setPosition(x, y);
    mCheckBox->setTouchEnabled(true);
    addChild(mCheckBox);
}

void DialogBox::addCloseIcon() {
    mNeedsFit = true;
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
    mNeedsFit = true;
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
    mNeedsFit = true;
    for (Node* child : {static_cast<Node*>(mLabel1), static_cast<Node*>(mLabel2), static_cast<Node*>(mBus)}) {
        if (child)
            child->setVisible(false);
    }
    if (mButton) {
        mButton->setVisible(false);
        mButton->setTouchEnabled(false);
    }
}
