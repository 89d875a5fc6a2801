/*
 * Fits pictures and text to the current display using factors kept in UserDefault, and switches
 * scenes. scaleImagesIn walks a screen's tree and hands each picture to coverScreen or
 * scalePicture; the latter combines the stored factors with the pixel density told by the
 * texture's path. Text sizes take their floor from TypeScale, which in turn calls pictureScale and
 * displayDensity here. No state is held between calls: factors and visible size are read afresh
 * each time.
 */
#include "ui/ScreenLayout.h"

#include "ui/TypeScale.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TransitionPageTurn.h"
#include "engine/UserDefault.h"
#include "engine/WebView.h"
#include "engine/Widget.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

using namespace engine;

namespace {
constexpr float PAGE_TURN_SECONDS = 1.0f;
// Share of the screen's width (or height) from which a picture counts as drawn across it.
constexpr float SPANS = 0.9f;
// A missing, zero or negative stored value becomes 1, so no caller can scale a node to nothing or
// mirror it by accident.
float storedFactor(const char* key) {
    float value = UserDefault::getInstance().getFloatForKey(key, 1.0f);
    return value > 0.0f ? value : 1.0f;
}
} // namespace

float ScreenLayout::scaleX() {
    return storedFactor("scaleX");
}

float ScreenLayout::scaleY() {
    return storedFactor("scaleY");
}

float ScreenLayout::uniformScale() {
    return std::min(scaleX(), scaleY());
}

float ScreenLayout::fontScaleX() {
    return storedFactor("fontScaleX");
}

float ScreenLayout::pictureScale() {
    return std::min(scaleX(), scaleY());
}

// Sets the scale from the design scale passed in, not from the node's current one, so repeating a
// call with the same arguments changes nothing.
void ScreenLayout::scalePicture(Node* node, float designScaleX, float designScaleY) {
    if (!node)
        return;
    // A panel the design drew over the whole screen still covers it, a bar across the whole width
    // still reaches both edges; everything else fits where the design put it.
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size size = node->getContentSize();
    // Content size is unscaled, so design scale and display factor are applied before comparing;
    // fabs lets a mirrored picture count by its real width. On a 1080-wide screen the limit is
    // 972: a 700-wide picture at design scale 1 and scaleX 1.40625 comes to about 984 and spans.
    const bool spansWidth = size.width * std::fabs(designScaleX) * scaleX() >= SPANS * visible.width;
    const bool spansHeight = size.height * std::fabs(designScaleY) * scaleY() >= SPANS * visible.height;
    // The density correction holds only for pictures that don't span the width; both branches
    // below replace the whole factor. A picture spanning just the height keeps this one.
    float factor = pictureScale() * densityFactor(node);
    if (spansWidth && spansHeight)
        factor = std::max(scaleX(), scaleY());
    else if (spansWidth)
        factor = scaleX();
    node->setScale(designScaleX * factor, designScaleY * factor);
}

namespace {
// Pixels per design point of a picture folder: the 768x1024 design is 1.
float densityOf(const std::string& path) {
    if (path.find("retina/") != std::string::npos)
        return 2.0f;
    if (path.find("ipad/") != std::string::npos)
        return 1.0f;
    // The display folder of the 1080x1920 design, and the shared Assets/ drawn at its density.
    return 1080.0f / 768.0f;
}

} // namespace

// The first folder in the search order with a known name decides. A widescreen folder, or no known
// folder at all, gives 1080/768, about 1.41.
float ScreenLayout::displayDensity() {
    for (const std::string& folder : FileUtils::getInstance().getSearchResolutionsOrder()) {
        if (folder.find("ipad") != std::string::npos || folder.find("widescreen") != std::string::npos ||
            folder.find("retina") != std::string::npos)
            return densityOf(folder + "/");
    }
    return densityOf("");
}

// Nodes that are not sprites, or have no texture, count as already at the display's density. A
// shared picture drawn at 1.41 pixels a point gets 2 / 1.41, about 1.42, on a retina display and 1
// / 1.41, about 0.71, on an ipad one.
float ScreenLayout::densityFactor(const Node* node) {
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    if (!sprite || !sprite->getTexture())
        return 1.0f;
    return displayDensity() / densityOf(sprite->getTexture()->getKey());
}

void ScreenLayout::scaleImage(Node* node) {
    scalePicture(node, 1.0f, 1.0f);
}

void ScreenLayout::scaleFont(Node* node, float factor) {
    if (node)
        node->setScale(factor);
}

float ScreenLayout::readableScale(const Label* label, float factor) {
    return TypeScale::readableScale(label, factor);
}

void ScreenLayout::scaleLabelsIn(Node* root, float factor) {
    if (!root)
        return;
    for (Node* child : root->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child))
            child->setScale(TypeScale::readableScale(label, factor));
    }
}

void ScreenLayout::fitToScreenFraction(Node* node, float widthFraction, float heightFraction) {
    if (!node)
        return;
    const Size picture = node->getContentSize();
    // An empty picture would divide by zero below, so it keeps its scale.
    if (picture.width <= 0 || picture.height <= 0)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    node->setScale(std::min(widthFraction * visible.width / picture.width,
                            heightFraction * visible.height / picture.height));
}

// The larger ratio wins, the reverse of fitToScreenFraction. A 1000x1000 picture on 1080x1920
// takes 1.92 rather than 1.08: it fills the height and 840 pixels of its width fall outside.
void ScreenLayout::coverScreen(Node* node) {
    if (!node)
        return;
    const Size picture = node->getContentSize();
    if (picture.width <= 0 || picture.height <= 0)
        return;
    // Cropped rather than stretched, around the point the layout pins it by (its anchor).
    const Size visible = Director::getInstance()->getVisibleSize();
    node->setScale(std::max(visible.width / picture.width, visible.height / picture.height));
}

namespace {
bool isPicture(const Node* node) {
    return dynamic_cast<const Sprite*>(node) || dynamic_cast<const MenuItemImage*>(node) ||
           dynamic_cast<const Widget*>(node);
}

// Stops at each picture, since its children inherit the new scale and would otherwise be scaled
// twice. Other containers are searched deeper, except labels and web views. Only sprites directly
// under the root can be backgrounds.
void scalePictures(Node* node, bool isRoot) {
    for (Node* child : node->getChildren()) {
        if (isRoot && dynamic_cast<Sprite*>(child) && child->getLocalZOrder() <= ScreenLayout::BACKGROUND_Z)
            ScreenLayout::coverScreen(child);
        else if (isPicture(child))
            ScreenLayout::scalePicture(child, child->getScaleX(), child->getScaleY());
        else if (!dynamic_cast<Label*>(child) && !dynamic_cast<WebView*>(child))
            scalePictures(child, false);
    }
}
} // namespace

void ScreenLayout::scaleImagesIn(Node* root) {
    if (root)
        scalePictures(root, true);
}

void ScreenLayout::show(Node* node, bool shown) {
    if (node)
        node->setVisible(shown);
}

void ScreenLayout::showItem(MenuItem* item, bool shown) {
    if (!item)
        return;
    item->setVisible(shown);
    // Enabled follows shown both ways, so showing an item also enables one that was disabled for
    // another reason.
    item->setEnabled(shown);
}

bool ScreenLayout::isShown(const Node* node) {
    return node && node->isVisible();
}

void ScreenLayout::setText(Label* label, const std::string& text) {
    if (label)
        label->setString(text);
}

// Sets the text even when the box or startScale is unusable, and only then skips the fitting.
void ScreenLayout::fitTextToBox(Label* label, const std::string& text, const Size& box, float startScale) {
    if (!label)
        return;
    label->setString(text);
    if (box.width <= 0 || box.height <= 0 || startScale <= 0)
        return;
    // Never under the readable floor: a text too long for the box at that size wraps to its width
    // and runs past its height instead.
    // The floor is on screen: a label inside a scaled picture needs that much less scale of its own.
    float parentScale = 1.0f;
    if (const Node* parent = label->getParent()) {
        const AffineTransform t = parent->getNodeToWorldTransform();
        // The length of the transformed vertical axis gives the parent's scale on screen, whatever
        // its rotation.
        parentScale = std::hypot(t.c, t.d);
    }
    // Asking for scale 0 returns the bare floor. With a floor of 0.5 and a parent drawn at 2, the
    // label itself needs only 0.25.
    const float smallest = TypeScale::readableScale(label, 0.0f) / (parentScale > 0 ? parentScale : 1.0f);
    float scale = std::max(startScale, smallest);
    // Bounded: a text that cannot fit still ends at a small scale instead of looping forever.
    for (int step = 0; step < 32; ++step) {
        label->setScale(scale);
        // Dimensions are in the label's own units before scaling, so the wrap width grows as the
        // scale falls: a 300-wide box at scale 0.5 wraps at 600. It must be set again on each
        // pass, before the size is read.
        label->setDimensions(box.width / scale, 0);
        const Size size = label->getContentSize();
        // At the floor the loop ends whether or not the text fits.
        if ((size.width * scale <= box.width && size.height * scale <= box.height) || scale <= smallest)
            return;
        scale = std::max(smallest, scale * 0.9f);
    }
}

// A position is given in the parent's space, so the parent does the conversion; without a parent
// it is returned unchanged.
Vec2 ScreenLayout::worldPosition(const Node* node) {
    if (!node)
        return Vec2();
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void ScreenLayout::logMissing(const char* screen, const BoundNodes& nodes) {
    std::string missing;
    for (const auto& [name, node] : nodes) {
        if (!node)
            missing += missing.empty() ? name : std::string(", ") + name;
    }
    if (!missing.empty())
        log("%s: the layout lacks %s; going on without them", screen, missing.c_str());
}

void ScreenLayout::reportDamagedLayout(Node* screen, const std::string& file, const std::string& path,
                                       const std::vector<std::string>& errors) {
    // An empty path counts as damage even with no errors listed; it means the file was not found.
    if (errors.empty() && !path.empty())
        return;
    log("%s (%s) is damaged or missing: %zu faults, first: %s", file.c_str(),
        path.empty() ? "not found" : path.c_str(), errors.size(),
        errors.empty() ? "no file" : errors.front().c_str());
    // The log line is written first, so the damage is recorded even without a screen to show it
    // on.
    if (!screen)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    Label* notice = Label::createWithTTF(
        file + "\nis damaged or missing:\nplease reinstall the game", Label::DEFAULT_FONT,
        TypeScale::readableSize(Label::DEFAULT_FONT, 36.0f * TypeScale::pictureRatio()));
    if (!notice)
        return;
    notice->setName("layoutNotice");
    notice->setColor(Color3B(255, 80, 80));
    // Height 0 leaves the notice free to wrap onto as many lines as it needs.
    notice->setDimensions(visible.width * 0.9f, 0);
    notice->setAlignment(TextHAlignment::CENTER);
    notice->setAnchorPoint(Vec2(0.5f, 0.5f));
    notice->setPosition(visible.width / 2, visible.height * 0.6f);
    screen->addChild(notice, NOTICE_Z);
}

void ScreenLayout::pageTurnTo(Scene* next) {
    if (!next)
        return;
    Director* director = Director::getInstance();
    // The turning page is drawn in depth, so the test must be on before the transition starts.
    director->setDepthTest(true);
    director->replaceScene(TransitionPageTurn::create(PAGE_TURN_SECONDS, next, false));
}

// With no next scene the running one stays.
void ScreenLayout::replaceWithoutTransition(Scene* next) {
    if (next)
        Director::getInstance()->replaceScene(next);
}
