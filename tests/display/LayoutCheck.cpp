#include "LayoutCheck.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Widget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <unordered_map>

using namespace engine;

namespace {

// Screen backgrounds sit at or below this z on the screen's root and may run past the frame.
constexpr int BACKGROUND_Z = -10;
// Pixels: rounding and anti-aliased edges.
constexpr float EDGE_SLACK = 1.5f;
// A text box overlapped by less than this share of its height (and width) is only touched.
constexpr float TOUCH_SHARE = 0.12f;

Rect worldBox(const Node* node, const Rect& local) {
    const AffineTransform t = node->getNodeToWorldTransform();
    const Vec2 corners[] = {{local.getMinX(), local.getMinY()},
                            {local.getMaxX(), local.getMinY()},
                            {local.getMinX(), local.getMaxY()},
                            {local.getMaxX(), local.getMaxY()}};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vec2& c : corners) {
        const Vec2 w = t.apply(c);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

// Overlap that a player notices: more than a sliver of the text box, both ways.
bool overlapsText(const Rect& text, const Rect& other) {
    const Rect both = intersection(text, other);
    return both.size.width >
               std::max(EDGE_SLACK, TOUCH_SHARE * std::min(text.size.width, other.size.width)) &&
           both.size.height >
               std::max(EDGE_SLACK, TOUCH_SHARE * std::min(text.size.height, other.size.height));
}

bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::string pathOf(const Node* node) {
    std::string path;
    for (const Node* n = node; n && n->getParent(); n = n->getParent()) {
        const std::string part = n->getName().empty() ? n->getClassName() : n->getName();
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

// The overlay the node belongs to, if any.
const Node* overlayOf(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n->isOverlay())
            return n;
    }
    return nullptr;
}

bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// Text on an overlay on its way over the screen (a banner flying up, a bonus flying to its
// counter) is read where it lands.
bool isFlying(const Node* node) {
    bool moving = false;
    for (const Node* n = node; n; n = n->getParent()) {
        moving = moving || n->getNumberOfRunningActions() > 0;
        if (moving && n->isOverlay())
            return true;
    }
    return false;
}

// Below is meant to be hidden by above: above belongs to an overlay that below is not part of.
bool isHiddenBy(const Node* below, const Node* above) {
    const Node* overlay = overlayOf(above);
    return overlay && !isInside(below, overlay);
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.getMinX() >= outer.getMinX() - EDGE_SLACK &&
           inner.getMinY() >= outer.getMinY() - EDGE_SLACK &&
           inner.getMaxX() <= outer.getMaxX() + EDGE_SLACK && inner.getMaxY() <= outer.getMaxY() + EDGE_SLACK;
}

const std::string& artOf(const Node* node) {
    return static_cast<const Sprite*>(node)->getTexture()->getKey();
}

std::string rectText(const Rect& r) {
    std::ostringstream out;
    out.precision(0);
    out << std::fixed << "[" << r.getMinX() << "," << r.getMinY() << " " << r.size.width << "x"
        << r.size.height << "]";
    return out.str();
}

// The text's own box inside a label whose wrapping box may be larger.
Rect textRect(const Label* label) {
    const Size box = label->getContentSize();
    const Size text = label->getTextSize();
    if (label->getDimensions().width <= 0 && label->getDimensions().height <= 0)
        return Rect(0, 0, box.width, box.height);
    const float w = std::min(text.width, box.width);
    const float h = std::min(text.height, box.height);
    float x = 0;
    if (label->getHorizontalAlignment() == TextHAlignment::CENTER)
        x = (box.width - w) / 2;
    else if (label->getHorizontalAlignment() == TextHAlignment::RIGHT)
        x = box.width - w;
    float y = box.height - h;
    if (label->getVerticalAlignment() == TextVAlignment::CENTER)
        y = (box.height - h) / 2;
    else if (label->getVerticalAlignment() == TextVAlignment::BOTTOM)
        y = 0;
    return Rect(x, y, w, h);
}

} // namespace

std::map<std::string, Rect> LayoutCheck::sOpaqueBoxes;
std::map<std::string, float> LayoutCheck::sLineHeights;

Rect LayoutCheck::drawnBox(Node* node, bool visiblePixels) {
    if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->getTexture() && visiblePixels)
        return LayoutCheck(Size()).opaqueBox(sprite);
    const Size size = node ? node->getContentSize() : Size();
    return node ? worldBox(node, Rect(0, 0, size.width, size.height)) : Rect();
}

std::vector<LayoutProblem> LayoutCheck::check(Node* root) {
    mDrawn.clear();
    mProblems.clear();
    if (!root)
        return mProblems;
    collect(root, false, 0);
    checkTextPairs();
    checkCovers();
    checkStackedCopies();
    checkControlEdges();
    return mProblems;
}

std::string LayoutCheck::describe(const std::vector<LayoutProblem>& problems) {
    std::string text;
    for (const LayoutProblem& p : problems)
        text += "  " + p.rule + ": " + p.node + " " + p.detail + "\n";
    return text;
}

// Walks the tree in the renderer's order: children below zero, the node, the rest.
void LayoutCheck::collect(Node* node, bool underScreenRoot, int depth) {
    if (!node->isVisible() || depth > 64)
        return;
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // The screen is the scene's first child; its pictures far below are its background.
    const bool isScreenRoot = depth == 1;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], isScreenRoot, depth + 1);

    const bool shown = node->getDisplayedOpacity() >= 8;
    if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && shown && sprite->getTexture()) {
        const bool background = underScreenRoot && node->getLocalZOrder() <= BACKGROUND_Z;
        Drawn drawn{node, opaqueBox(sprite), false, background};
        if (drawn.box.size.width > 0 && drawn.box.size.height > 0) {
            checkPicture(sprite, drawn);
            // A picture over the whole frame (a background, a modal panel) is cropped by design.
            if (!background && !contains(drawn.box, Rect(0, 0, mFrame.width, mFrame.height)))
                checkInside(drawn);
            mDrawn.push_back(drawn);
        }
    } else if (auto* label = dynamic_cast<Label*>(node); label && shown && !isBlank(label->getString())) {
        Drawn drawn{node, worldBox(node, textRect(label)), true, false};
        const AffineTransform t = label->getNodeToWorldTransform();
        drawn.lineHeight = lineHeight(label) * std::hypot(t.c, t.d);
        checkInside(drawn);
        if (!isFlying(node))
            checkText(label, drawn);
        mDrawn.push_back(drawn);
    } else if (dynamic_cast<LayerColor*>(node) && shown) {
        const Size size = node->getContentSize();
        mDrawn.push_back({node, worldBox(node, Rect(0, 0, size.width, size.height)), false, false});
    }
    for (; i < children.size(); ++i)
        collect(children[i], isScreenRoot, depth + 1);
}

void LayoutCheck::checkPicture(Sprite* sprite, const Drawn& drawn) {
    const AffineTransform t = sprite->getNodeToWorldTransform();
    const float sx = std::hypot(t.a, t.b);
    const float sy = std::hypot(t.c, t.d);
    const Rect& art = sprite->getTextureRect();
    const Size shown = sprite->getContentSize();
    if (art.size.width <= 0 || art.size.height <= 0 || shown.width <= 0 || shown.height <= 0 || sy <= 0)
        return;
    const float artAspect = art.size.width / art.size.height;
    const float drawnAspect = (shown.width * sx) / (shown.height * sy);
    const float ratio = drawnAspect / artAspect;
    if (std::fabs(ratio - 1.0f) > ASPECT_TOLERANCE) {
        std::ostringstream detail;
        detail.precision(3);
        detail << sprite->getImageName() << " drawn " << ratio << "x as wide for its height as its art";
        report("squashed picture", drawn.node, detail.str());
    }
}

void LayoutCheck::checkInside(const Drawn& drawn) {
    const Rect& b = drawn.box;
    if (b.getMinX() < -EDGE_SLACK || b.getMinY() < -EDGE_SLACK || b.getMaxX() > mFrame.width + EDGE_SLACK ||
        b.getMaxY() > mFrame.height + EDGE_SLACK)
        report("outside the frame", drawn.node, rectText(b));
}

void LayoutCheck::checkText(Label* label, const Drawn& drawn) {
    const float height = drawn.lineHeight;
    const float minimum = mFrame.height * MIN_TEXT_FRACTION;
    if (height + 0.5f < minimum) {
        std::ostringstream detail;
        detail.precision(1);
        detail << std::fixed << "\"" << label->getString() << "\" " << height << " px tall, under "
               << minimum;
        report("small text", drawn.node, detail.str());
    }
}

void LayoutCheck::checkTextPairs() {
    for (size_t i = 0; i < mDrawn.size(); ++i) {
        if (!mDrawn[i].isText)
            continue;
        for (size_t j = i + 1; j < mDrawn.size(); ++j) {
            if (!mDrawn[j].isText || !overlapsText(mDrawn[i].box, mDrawn[j].box) ||
                isHiddenBy(mDrawn[i].node, mDrawn[j].node))
                continue;
            report("text on text", mDrawn[i].node,
                   "\"" + static_cast<Label*>(mDrawn[i].node)->getString() + "\" and " +
                       pathOf(mDrawn[j].node) + " \"" + static_cast<Label*>(mDrawn[j].node)->getString() +
                       "\"");
        }
    }
}

// A picture drawn after a label and over it hides it, unless the picture is (part of) an overlay
// the label is not in.
void LayoutCheck::checkCovers() {
    for (size_t i = 0; i < mDrawn.size(); ++i) {
        if (!mDrawn[i].isText)
            continue;
        for (size_t j = i + 1; j < mDrawn.size(); ++j) {
            const Drawn& above = mDrawn[j];
            if (above.isText || !overlapsText(mDrawn[i].box, above.box))
                continue;
            if (isHiddenBy(mDrawn[i].node, above.node))
                continue;
            report("text covered", mDrawn[i].node,
                   "\"" + static_cast<Label*>(mDrawn[i].node)->getString() + "\" under " +
                       pathOf(above.node) + " " + rectText(above.box));
        }
    }
}

// Two copies of one picture that overlap show as a stack (marks in a row that collide, a panel
// peeking out from under a smaller copy of itself), unless the upper one hides the lower whole.
void LayoutCheck::checkStackedCopies() {
    for (size_t i = 0; i < mDrawn.size(); ++i) {
        if (mDrawn[i].isText || mDrawn[i].isBackground || !dynamic_cast<Sprite*>(mDrawn[i].node))
            continue;
        for (size_t j = i + 1; j < mDrawn.size(); ++j) {
            const Drawn& above = mDrawn[j];
            if (above.isText || !dynamic_cast<Sprite*>(above.node) ||
                artOf(above.node) != artOf(mDrawn[i].node))
                continue;
            const Rect both = intersection(mDrawn[i].box, above.box);
            if (both.size.width > EDGE_SLACK && both.size.height > EDGE_SLACK &&
                !contains(above.box, mDrawn[i].box))
                report("stacked copies", mDrawn[i].node,
                       static_cast<Sprite*>(above.node)->getImageName() + " " + rectText(mDrawn[i].box) +
                           " under " + pathOf(above.node) + " " + rectText(above.box));
        }
    }
}

namespace {
// A button's picture: the face a player touches.
bool isControlFace(const Node* node) {
    const Node* parent = node ? node->getParent() : nullptr;
    return dynamic_cast<const Sprite*>(node) &&
           (dynamic_cast<const MenuItem*>(parent) || dynamic_cast<const Widget*>(parent));
}

// Whether the picture's pixel at a world point is visible (alpha of a half or more).
bool opaqueAt(Sprite* sprite, const AffineTransform& toLocal, const Vec2& world) {
    const Size size = sprite->getContentSize();
    const Vec2 local = toLocal.apply(world);
    if (size.width <= 0 || size.height <= 0 || local.x < 0 || local.y < 0 || local.x >= size.width ||
        local.y >= size.height)
        return false;
    const Texture2D* texture = sprite->getTexture();
    const std::vector<uint32_t>& pixels = texture->getPixels();
    const Rect& rect = sprite->getTextureRect();
    float u = local.x / size.width;
    float v = 1.0f - local.y / size.height; // texture rows run top down
    if (sprite->isFlippedX())
        u = 1.0f - u;
    if (sprite->isFlippedY())
        v = 1.0f - v;
    const int x = int(rect.origin.x + u * rect.size.width);
    const int y = int(rect.origin.y + v * rect.size.height);
    if (pixels.empty() || x < 0 || y < 0 || x >= texture->getPixelsWide() || y >= texture->getPixelsHigh())
        return false;
    return reinterpret_cast<const uint8_t*>(&pixels[size_t(y) * texture->getPixelsWide() + x])[3] >= 128;
}

// A button partly on a picture and partly off it sits across that picture's edge (START half on a
// roof, a button over a board's frame). Wholly on it, it is a button on a board.
constexpr float STRADDLE_LOW = 0.03f;
constexpr float STRADDLE_HIGH = 0.97f;
constexpr int SAMPLES_ACROSS = 24;
} // namespace

bool LayoutCheck::isUnderOverlay(size_t index) const {
    for (size_t k = index + 1; k < mDrawn.size(); ++k) {
        if (isHiddenBy(mDrawn[index].node, mDrawn[k].node) &&
            intersection(mDrawn[index].box, mDrawn[k].box).size.width > EDGE_SLACK)
            return true;
    }
    return false;
}

// Something drawn between the two that holds the button's whole box: the button sits on it.
bool LayoutCheck::liesUnderPanel(size_t under, size_t face) const {
    for (size_t k = under + 1; k < face; ++k) {
        if (!mDrawn[k].isText && !isInside(mDrawn[face].node, mDrawn[k].node) &&
            contains(mDrawn[k].box, mDrawn[face].box))
            return true;
    }
    return false;
}

void LayoutCheck::checkControlEdges() {
    for (size_t j = 0; j < mDrawn.size(); ++j) {
        const Drawn& face = mDrawn[j];
        if (face.isText || !isControlFace(face.node))
            continue;
        if (isUnderOverlay(j))
            continue; // out of play while a panel lies over it
        auto* faceSprite = static_cast<Sprite*>(face.node);
        const AffineTransform faceToLocal = faceSprite->getNodeToWorldTransform().inverse();
        for (size_t i = 0; i < j; ++i) {
            const Drawn& under = mDrawn[i];
            auto* sprite = dynamic_cast<Sprite*>(under.node);
            if (under.isText || under.isBackground || !sprite || isInside(face.node, under.node) ||
                isControlFace(under.node) || intersection(face.box, under.box).size.width <= EDGE_SLACK)
                continue;
            // What lies under a panel the button sits on (a dialog, the pause panel) is out of play.
            if (isHiddenBy(under.node, face.node) || liesUnderPanel(i, j))
                continue;
            const AffineTransform underToLocal = sprite->getNodeToWorldTransform().inverse();
            const float stepX = face.box.size.width / SAMPLES_ACROSS;
            const float stepY = face.box.size.height / SAMPLES_ACROSS;
            int onFace = 0;
            int onBoth = 0;
            for (int sy = 0; sy < SAMPLES_ACROSS; ++sy) {
                for (int sx = 0; sx < SAMPLES_ACROSS; ++sx) {
                    const Vec2 point(face.box.getMinX() + (sx + 0.5f) * stepX,
                                     face.box.getMinY() + (sy + 0.5f) * stepY);
                    if (!opaqueAt(faceSprite, faceToLocal, point))
                        continue;
                    ++onFace;
                    onBoth += opaqueAt(sprite, underToLocal, point) ? 1 : 0;
                }
            }
            const float share = onFace > 0 ? float(onBoth) / float(onFace) : 0.0f;
            if (share > STRADDLE_LOW && share < STRADDLE_HIGH) {
                std::ostringstream detail;
                detail << int(std::lround(share * 100)) << " % of it on " << pathOf(under.node) << " ("
                       << sprite->getImageName() << ")";
                report("button on an edge", face.node->getParent(), detail.str());
            }
        }
    }
}

// The world box of the picture's visible pixels (alpha of a quarter or more).
Rect LayoutCheck::opaqueBox(Sprite* sprite) {
    Texture2D* texture = sprite->getTexture();
    const Rect& rect = sprite->getTextureRect();
    std::ostringstream key;
    key << texture->getKey() << "@" << rect.origin.x << "," << rect.origin.y << "," << rect.size.width << ","
        << rect.size.height;
    auto cached = sOpaqueBoxes.find(key.str());
    if (cached == sOpaqueBoxes.end()) {
        const std::vector<uint32_t>& pixels = texture->getPixels();
        const int wide = texture->getPixelsWide();
        const int high = texture->getPixelsHigh();
        const int x0 = std::max(0, int(rect.origin.x));
        const int y0 = std::max(0, int(rect.origin.y));
        const int x1 = std::min(wide, int(rect.getMaxX()));
        const int y1 = std::min(high, int(rect.getMaxY()));
        int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
        for (int y = y0; y < y1 && !pixels.empty(); ++y) {
            for (int x = x0; x < x1; ++x) {
                // RGBA8 in memory order: alpha is the fourth byte.
                const uint8_t alpha = reinterpret_cast<const uint8_t*>(&pixels[size_t(y) * wide + x])[3];
                if (alpha >= 64) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        // Texture rows run top down; node space runs bottom up. Kept as fractions of the rect.
        Rect fractions;
        if (maxX >= minX && rect.size.width > 0 && rect.size.height > 0)
            fractions = Rect((minX - rect.origin.x) / rect.size.width,
                             (rect.getMaxY() - (maxY + 1)) / rect.size.height,
                             (maxX + 1 - minX) / rect.size.width, (maxY + 1 - minY) / rect.size.height);
        cached = sOpaqueBoxes.emplace(key.str(), fractions).first;
    }
    const Size size = sprite->getContentSize();
    const Rect& f = cached->second;
    return worldBox(sprite, Rect(f.origin.x * size.width, f.origin.y * size.height, f.size.width * size.width,
                                 f.size.height * size.height));
}

// One line of the label's font at its size, before scale.
float LayoutCheck::lineHeight(const Label* label) {
    std::ostringstream key;
    key << label->getFontFile() << "@" << label->getFontSize();
    auto cached = sLineHeights.find(key.str());
    if (cached == sLineHeights.end()) {
        Label* probe = Label::createWithTTF("Ag", label->getFontFile(), label->getFontSize());
        cached =
            sLineHeights.emplace(key.str(), probe ? probe->getTextSize().height : label->getFontSize()).first;
    }
    return cached->second;
}

void LayoutCheck::report(const std::string& rule, const Node* node, const std::string& detail) {
    mProblems.push_back({rule, pathOf(node), detail});
}

std::vector<Node*> LayoutCheck::drawnLabels() const {
    std::vector<Node*> labels;
    for (const Drawn& drawn : mDrawn) {
        if (drawn.isText)
            labels.push_back(drawn.node);
    }
    return labels;
}

Rect LayoutCheck::inkBox(const Node* label) const {
    const auto found = mInk.find(label);
    return found == mInk.end() ? Rect() : found->second;
}

namespace {
float linear(uint8_t channel) {
    const float c = channel / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(const Color3B& c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

Color3B colourAt(const std::vector<uint32_t>& frame, size_t index) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&frame[index]);
    return Color3B(bytes[0], bytes[1], bytes[2]);
}

int distance(const Color3B& a, const Color3B& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A pixel the text changed: more than anti-aliasing noise on a picture.
constexpr int CHANGED = 24;
// A stroke pixel: this close to the text's own colour as drawn.
constexpr int STROKE = 32;
// The surroundings: pixels this far (in pixels, either way) from a stroke, past its soft edge
// (where an outline of two pixels or more still lies).
constexpr int RING_NEAR = 2;
constexpr int RING_FAR = 2;
// The share of the surroundings that may fall short (a stray speck of a picture behind).
constexpr float SHORT_SHARE = 0.2f;
} // namespace

float LayoutCheck::contrastRatio(const Color3B& a, const Color3B& b) {
    const float la = luminance(a);
    const float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Text that something else is drawn over was judged by checkCovers and checkTextPairs, or is
// meant to be hidden under an overlay: only what shows whole is measured.
bool LayoutCheck::isDrawnOver(size_t index) const {
    for (size_t j = index + 1; j < mDrawn.size(); ++j) {
        if (overlapsText(mDrawn[index].box, mDrawn[j].box))
            return true;
    }
    return false;
}

const std::vector<LayoutProblem>& LayoutCheck::checkContrast(const std::vector<uint32_t>& withText,
                                                             const std::vector<uint32_t>& withoutText) {
    const size_t pixels = size_t(mFrame.width) * size_t(mFrame.height);
    if (withText.size() != pixels || withoutText.size() != pixels) {
        report("contrast", nullptr, "frames of the wrong size");
        return mProblems;
    }
    for (size_t i = 0; i < mDrawn.size(); ++i) {
        if (mDrawn[i].isText && !isDrawnOver(i) && !isFlying(mDrawn[i].node))
            measureContrast(mDrawn[i], withText, withoutText);
    }
    return mProblems;
}

// The strokes are the pixels the label changed in its own colour (or, when a fade or a dimmed
// screen changed that, in the commonest colour among those it changed); what they are
// read against is the ring of pixels just past their soft edges, with the label drawn, so a
// shadow or an outline counts.
void LayoutCheck::measureContrast(const Drawn& text, const std::vector<uint32_t>& withText,
                                  const std::vector<uint32_t>& withoutText) {
    const int frameW = int(mFrame.width);
    const int frameH = int(mFrame.height);
    const int margin = RING_FAR + 3; // room for the ring and a shadow
    const int x0 = std::max(0, int(std::floor(text.box.getMinX())) - margin);
    const int x1 = std::min(frameW, int(std::ceil(text.box.getMaxX())) + margin);
    const int top = std::max(0, frameH - int(std::ceil(text.box.getMaxY())) - margin);
    const int bottom = std::min(frameH, frameH - int(std::floor(text.box.getMinY())) + margin);
    const int w = x1 - x0;
    const int h = bottom - top;
    if (w <= 0 || h <= 0)
        return;
    const auto at = [&](int x, int y) { return size_t(top + y) * size_t(frameW) + size_t(x0 + x); };

    std::unordered_map<int, int> counts;
    std::vector<uint8_t> changed(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color3B shown = colourAt(withText, at(x, y));
            if (distance(shown, colourAt(withoutText, at(x, y))) <= CHANGED)
                continue;
            changed[size_t(y) * w + x] = 1;
            ++counts[(shown.r >> 3) << 10 | (shown.g >> 3) << 5 | (shown.b >> 3)];
        }
    }
    const std::string& string = static_cast<Label*>(text.node)->getString();
    if (counts.empty()) {
        report("faint text", text.node, "\"" + string + "\" changes no pixel of what is behind it");
        return;
    }
    // The label's own colour wherever some of its pixels show it (an outline may cover far more
    // pixels than thin strokes); else, faded or dimmed, the commonest colour it changed.
    const auto* label = static_cast<Label*>(text.node);
    const Color3B tint = label->getColor();
    const Color4B& own = label->getTextColor();
    Color3B bin(uint8_t(own.r * tint.r / 255), uint8_t(own.g * tint.g / 255), uint8_t(own.b * tint.b / 255));
    long ownPixels = 0;
    long changedPixels = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!changed[size_t(y) * w + x])
                continue;
            ++changedPixels;
            ownPixels += distance(colourAt(withText, at(x, y)), bin) <= STROKE ? 1 : 0;
        }
    }
    if (ownPixels < 12 && ownPixels * 30 < changedPixels) {
        const int commonest = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                  return a.second < b.second;
                              })->first;
        bin = Color3B(uint8_t((commonest >> 10 & 31) << 3 | 4), uint8_t((commonest >> 5 & 31) << 3 | 4),
                      uint8_t((commonest & 31) << 3 | 4));
    }

    // Strokes, their mean colour and their extent.
    std::vector<uint8_t> stroke(size_t(w) * h, 0);
    long sum[3] = {0, 0, 0};
    long strokes = 0;
    int inkX0 = w, inkX1 = -1, inkY0 = h, inkY1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!changed[size_t(y) * w + x])
                continue;
            inkX0 = std::min(inkX0, x), inkX1 = std::max(inkX1, x);
            inkY0 = std::min(inkY0, y), inkY1 = std::max(inkY1, y);
            const Color3B shown = colourAt(withText, at(x, y));
            if (distance(shown, bin) > STROKE)
                continue;
            stroke[size_t(y) * w + x] = 1;
            sum[0] += shown.r, sum[1] += shown.g, sum[2] += shown.b;
            ++strokes;
        }
    }
    mInk[text.node] = Rect(float(x0 + inkX0), float(frameH - (top + inkY1 + 1)), float(inkX1 - inkX0 + 1),
                           float(inkY1 - inkY0 + 1));
    const Color3B fill(uint8_t(sum[0] / strokes), uint8_t(sum[1] / strokes), uint8_t(sum[2] / strokes));

    // Distance of every pixel to the nearest stroke, in pixels either way (up to RING_FAR + 1).
    constexpr uint8_t FAR = RING_FAR + 1;
    std::vector<uint8_t> across(size_t(w) * h, FAR);
    for (int y = 0; y < h; ++y) {
        int last = -FAR;
        for (int x = 0; x < w; ++x) {
            if (stroke[size_t(y) * w + x])
                last = x;
            across[size_t(y) * w + x] = uint8_t(std::min<int>(FAR, x - last));
        }
        last = w + FAR;
        for (int x = w - 1; x >= 0; --x) {
            if (stroke[size_t(y) * w + x])
                last = x;
            uint8_t& d = across[size_t(y) * w + x];
            d = uint8_t(std::min<int>(d, last - x));
        }
    }
    std::vector<float> ratios;
    const float fillLuminance = luminance(fill);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nearest = FAR;
            for (int dy = -RING_FAR; dy <= RING_FAR; ++dy) {
                const int yy = y + dy;
                if (yy >= 0 && yy < h)
                    nearest = std::min(nearest, std::max<int>(std::abs(dy), across[size_t(yy) * w + x]));
            }
            if (nearest < RING_NEAR || nearest > RING_FAR)
                continue;
            const float l = luminance(colourAt(withText, at(x, y)));
            ratios.push_back((std::max(l, fillLuminance) + 0.05f) / (std::min(l, fillLuminance) + 0.05f));
        }
    }
    if (ratios.empty())
        return;
    const size_t shortOf = size_t(SHORT_SHARE * float(ratios.size()));
    std::nth_element(ratios.begin(), ratios.begin() + shortOf, ratios.end());
    const float ratio = ratios[shortOf];
    const bool large = text.lineHeight >= LARGE_TEXT_FRACTION * mFrame.height;
    const float needed = large ? MIN_LARGE_TEXT_CONTRAST : MIN_CONTRAST;
    if (ratio < needed) {
        std::ostringstream detail;
        detail.precision(2);
        detail << std::fixed << "\"" << string << "\" " << ratio << ":1 against what is behind it, under "
               << needed << " (text " << int(fill.r) << "," << int(fill.g) << "," << int(fill.b) << ")";
        report("faint text", text.node, detail.str());
    }
}
