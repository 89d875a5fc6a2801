#include "play/PlayLayout.h"

#include "app/DisplayClassifier.h"
#include "store/DatabaseHelper.h"
#include "ui/CustomSprite.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/View.h"

#include <algorithm>
#include <cmath>

using namespace engine;

// Seven slots of 0.1425 of the box: as wide as the tiles, which take an eighth of a phone's width.
const std::array<std::vector<float>, 8> PlayLayout::LETTER_BOX_FRACTIONS = {{
    {},
    {0.5f},
    {0.42875f, 0.57125f},
    {0.3575f, 0.5f, 0.6425f},
    {0.28625f, 0.42875f, 0.57125f, 0.71375f},
    {0.215f, 0.3575f, 0.5f, 0.6425f, 0.785f},
    {0.14375f, 0.28625f, 0.42875f, 0.57125f, 0.71375f, 0.85625f},
    {0.0725f, 0.215f, 0.3575f, 0.5f, 0.6425f, 0.785f, 0.9275f},
}};

namespace {
template <class T> std::function<bool(Node*)> assignTo(T*& slot) {
    return [&slot](Node* node) {
        T* typed = dynamic_cast<T*>(node);
        if (!typed)
            return false;
        slot = typed;
        return true;
    };
}

// For nodes that one of the screen's parts drives: found later by name, checked for their kind now.
template <class T> std::function<bool(Node*)> kindOf() {
    return [](Node* node) { return dynamic_cast<T*>(node) != nullptr; };
}

std::string numbered(const char* prefix, int n, const char* suffix = "") {
    return prefix + std::to_string(n) + suffix;
}

// A tile is an eighth of a phone's width; on squat screens the height bounds it, so that the tray
// leaves the board its room.
constexpr float TILE_WIDTH_SHARE = 0.12f;
constexpr float TILE_HEIGHT_SHARE = 0.08f;
// A tile stands in the letter box with this much of the box's height to spare.
constexpr float TILE_IN_BOX = 0.9f;
constexpr float TILE_ART_WIDTH = 96.0f;
constexpr float TILE_ART_HEIGHT = 98.0f;
// From 16:9 (height over width) the screen has the room for the tall notepad.
constexpr float TALL_SCREEN = 1.7f;
constexpr float BOARD_SLACK = 1.01f; // a screen this much taller than the board's art crops its rails
constexpr const char* TALL_BOARD = "Assets/bg_game_tall.png";
constexpr const char* TALL_NOTEPAD = "used_words_box_tall.png";
// From 2:1 the notepad is taller again: the phone's extra height goes to the words.
constexpr float TALLEST_SCREEN = 2.0f;
constexpr const char* TALLEST_NOTEPAD = "used_words_box_xtall.png";

// A tall screen's own picture in place of the layout's; the layout's stays when it is missing.
void useTallPicture(Sprite* sprite, const char* picture) {
    if (!sprite || sprite->getImageName() == picture)
        return;
    if (!FileUtils::getInstance().isFileExist(picture)) {
        log("%s is missing: the layout's picture stays", picture);
        return;
    }
    // What the layout placed on the picture keeps its place as a share of the picture.
    const Size before = sprite->getContentSize();
    sprite->setTexture(picture);
    const Size after = sprite->getContentSize();
    if (before.width <= 0 || before.height <= 0)
        return;
    for (Node* child : sprite->getChildren())
        child->setPosition(child->getPositionX() * after.width / before.width,
                           child->getPositionY() * after.height / before.height);
}
// The header's slots: their height against the picture's, and the lines of their two rows.
constexpr float HEADER_SLOT_SHARE = 100.0f / 148.0f;
constexpr float CAPTION_LINE = 0.33f;
constexpr float VALUE_LINE = 0.5f;
// Shares of the header's and the tray's pictures that are shadow or margin, not wood.
constexpr float HEADER_SHADOW = 12.0f / 148.0f;
constexpr float TRAY_TOP_MARGIN = 6.0f / 274.0f;
// A power-up's count badge against its tile's height, and the count's line against the badge;
// the count's line is never under a fifty-fifth of the screen's height.
constexpr float BADGE_SHARE = 0.42f;
constexpr float COUNT_IN_BADGE = 0.64f;
constexpr float MIN_COUNT_LINE = 1.0f / 55.0f;
// The price's line against the locker tag's height.
constexpr float PRICE_IN_TAG = 0.6f;
// The share of the room between header and tray the open locker may take.
constexpr float LOCKER_IN_BOARD = 0.96f;
// The used-words box between the power-up columns, and at most this share of the height.
constexpr float NOTEPAD_WIDTH_SHARE = 0.7f;
constexpr float NOTEPAD_HEIGHT_SHARE = 0.305f;

float shownScaleY(const Node* node) {
    float scale = 1.0f;
    for (const Node* n = node; n; n = n->getParent())
        scale *= n->getScaleY();
    return scale;
}

float shownScaleX(const Node* node) {
    float scale = 1.0f;
    for (const Node* n = node; n; n = n->getParent())
        scale *= n->getScaleX();
    return scale;
}

// Where a node lies on the screen.
Rect worldBox(const Node* node) {
    const Size size = node->getContentSize();
    const Vec2 low = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 high = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                std::fabs(high.y - low.y));
}

// One line of a label's font at its size, unscaled.
float lineHeightOf(const Label* label) {
    return TypeScale::lineHeight(label->getFontFile(), label->getFontSize());
}
} // namespace

PlayLayout::PlayLayout(PlayNodes& nodes) : mNodes(nodes) {
    buildBindings();
}

void PlayLayout::reportMissingNodes() const {
    for (const Binding& binding : mBindings) {
        if (!binding.node)
            log("onAssignCCBMemberVariable: GameScene.ccbi holds no node named %s", binding.name.c_str());
    }
}

std::vector<Node*> PlayLayout::boundNodes() const {
    std::vector<Node*> nodes;
    for (const Binding& binding : mBindings) {
        if (binding.node)
            nodes.push_back(binding.node);
    }
    return nodes;
}

void PlayLayout::readDisplayFactors() {
    mScaleX = ScreenLayout::scaleX();
    mScaleY = ScreenLayout::scaleY();
    mFontScaleX = ScreenLayout::fontScaleX();
}

void PlayLayout::buildBindings() {
    mBindings.clear();
    auto bind = [this](std::string name, std::function<bool(Node*)> assign) {
        mBindings.push_back(Binding{std::move(name), std::move(assign), nullptr});
    };
    for (int i = 0; i < PlayNodes::NUM_TILES; ++i) {
        const int n = i + 1;
        bind(numbered("tile", n), assignTo(mNodes.tileImages[i]));
        bind(numbered("tile", n, "Letter"), assignTo(mNodes.tileLetters[i]));
        bind(numbered("tile", n, "Number"), assignTo(mNodes.tileNumbers[i]));
        bind(numbered("tile", n, "Multiplier"), assignTo(mNodes.tileMultipliers[i]));
        bind(numbered("edge", n), assignTo(mNodes.edges[i]));
        bind(numbered("edge", n, "b"), assignTo(mNodes.edgesB[i]));
        bind(numbered("star", n), kindOf<Sprite>());
    }
    for (int i = 0; i < PlayNodes::NUM_USED_WORD_SLOTS; ++i)
        bind(numbered("word", i + 1), assignTo(mNodes.wordLabels[i]));
    bind("bus", kindOf<Sprite>());
    bind("strike1", assignTo(mNodes.strike1));
    bind("strike2", assignTo(mNodes.strike2));
    bind("strike3", assignTo(mNodes.strike3));
    bind("strike1_2", assignTo(mNodes.strike1_2));
    bind("strike2_2", assignTo(mNodes.strike2_2));
    bind("strike3_2", assignTo(mNodes.strike3_2));
    bind("bigX", assignTo(mNodes.bigX));
    bind("bigXUsed", assignTo(mNodes.bigXUsed));
    bind("bigXInvalid", assignTo(mNodes.bigXInvalid));
    bind("bigXRequired", assignTo(mNodes.bigXRequired));
    bind("bigXTwo", assignTo(mNodes.bigXTwo));
    bind("gameTimer", assignTo(mNodes.gameTimer));
    bind("nextPeerTimer", assignTo(mNodes.nextPeerTimer));
    bind("bonusTimer", kindOf<Label>());
    bind("dragLettersMsg", assignTo(mNodes.dragLettersMsg));
    bind("missedWord", assignTo(mNodes.missedWord));
    bind("helpMessage", assignTo(mNodes.helpMessage));
    bind("hintCount", assignTo(mNodes.hintCount));
    bind("level", assignTo(mNodes.level));
    bind("bank", assignTo(mNodes.bank));
    bind("clickMe", assignTo(mNodes.clickMe));
    bind("nextPeerIcon", assignTo(mNodes.nextPeerIcon));
    bind("player1", assignTo(mNodes.player1));
    bind("player2", assignTo(mNodes.player2));
    bind("p1Score", assignTo(mNodes.p1Score));
    bind("p2Score", assignTo(mNodes.p2Score));
    bind("usedWordsBox", assignTo(mNodes.usedWordsBox));
    bind("letterBox", assignTo(mNodes.letterBox));
    bind("locker", kindOf<Sprite>());
    bind("lockerSprite", assignTo(mNodes.lockerSprite));
    bind("lockerMessage", kindOf<Label>());
    bind("starCounter", kindOf<Sprite>());
    bind("appleCounter", kindOf<Sprite>());
    bind("useStarsButton", kindOf<CustomSprite>());
    bind("useApplesButton", kindOf<CustomSprite>());
    bind("numberStars", kindOf<Label>());
    bind("numberApples", kindOf<Label>());
    bind("star", kindOf<Sprite>());
    bind("apple", kindOf<Sprite>());
    bind("sLabel", assignTo(mNodes.sLabel));
    bind("aLabel", assignTo(mNodes.aLabel));
    bind("starLabel", assignTo(mNodes.starLabel));
    bind("appleLabel", assignTo(mNodes.appleLabel));
    bind("tag", kindOf<Sprite>());
    bind("hintTile", kindOf<CustomSprite>());
    bind("tutorTile", kindOf<CustomSprite>());
    bind("bellTile", kindOf<CustomSprite>());
    bind("shuffleTile", kindOf<CustomSprite>());
    bind("eraserTile", kindOf<CustomSprite>());
    bind("busTile", kindOf<CustomSprite>());
    bind("bookTile", kindOf<CustomSprite>());
    bind("helpTile", assignTo(mNodes.helpTile));
    bind("hintIconCount", kindOf<Label>());
    bind("tutorCount", kindOf<Label>());
    bind("bellCount", kindOf<Label>());
    bind("shuffleCount", kindOf<Label>());
    bind("eraserCount", kindOf<Label>());
    bind("busCount", kindOf<Label>());
    bind("bookCount", kindOf<Label>());
    bind("hintIconCountHelp", kindOf<Label>());
    bind("tutorCountHelp", kindOf<Label>());
    bind("bellCountHelp", kindOf<Label>());
    bind("shuffleCountHelp", kindOf<Label>());
    bind("eraserCountHelp", kindOf<Label>());
    bind("busCountHelp", kindOf<Label>());
    bind("bookCountHelp", kindOf<Label>());
    bind("usedWordsBoxHelp", assignTo(mNodes.usedWordsBoxHelp));
    bind("usedWordsHintMsg", kindOf<Label>());
    bind("hintTileHelp", kindOf<CustomSprite>());
    bind("tutorTileHelp", kindOf<CustomSprite>());
    bind("bellTileHelp", kindOf<CustomSprite>());
    bind("shuffleTileHelp", kindOf<CustomSprite>());
    bind("eraserTileHelp", kindOf<CustomSprite>());
    bind("busTileHelp", kindOf<CustomSprite>());
    bind("bookTileHelp", kindOf<CustomSprite>());
    bind("closeIconHelp", kindOf<CustomSprite>());
    bind("resumeBG", assignTo(mNodes.resumeBG));
    bind("topRectangle", assignTo(mNodes.topRectangle));
    bind("bottomGrid", assignTo(mNodes.bottomGrid));
    bind("background", assignTo(mNodes.background));
    bind("confirmButton", assignTo(mNodes.confirmButton));
    bind("resumeButton", assignTo(mNodes.resumeButton));
    bind("newGameButton", assignTo(mNodes.newGameButton));
    bind("continueButton", assignTo(mNodes.continueButton));
    bind("pauseButton", assignTo(mNodes.pauseButton));
    bind("mainMenuButton", assignTo(mNodes.mainMenuButton));
}

bool PlayLayout::assign(const char* memberVariableName, Node* node) {
    if (!memberVariableName)
        return false;
    for (Binding& binding : mBindings) {
        if (binding.name != memberVariableName)
            continue;
        if (!binding.assign(node)) {
            log("onAssignCCBMemberVariable: %s is a %s, not the kind the play screen binds",
                memberVariableName, node ? node->getClassName() : "null node");
            return false;
        }
        binding.node = node;
        return true;
    }
    return false;
}

Node* PlayLayout::node(const std::string& name) const {
    for (const Binding& binding : mBindings) {
        if (binding.name == name)
            return binding.node;
    }
    return nullptr;
}

int PlayLayout::fontScaleClass() {
    const View* view = Director::getInstance()->getOpenGLView();
    const Size frame = view ? view->getFrameSize() : Director::getInstance()->getWinSize();
    const DisplayClassifier::Family family = DisplayClassifier::familyOf(DatabaseHelper::currentPlatform());
    return DisplayClassifier::classify(family, frame.width, frame.height).phoneType;
}

void PlayLayout::resizeFonts(const Node* screen) {
    const float factor = TypeScale::factor();
    // The factor is the size on screen: a label inside a scaled picture takes that scale back out.
    for (const Binding& binding : mBindings) {
        auto* label = dynamic_cast<Label*>(binding.node);
        if (!label)
            continue;
        float parentX = 1.0f;
        float parentY = 1.0f;
        for (const Node* p = label->getParent(); p && p != screen; p = p->getParent()) {
            parentX *= p->getScaleX();
            parentY *= p->getScaleY();
        }
        const float shown = TypeScale::readableScale(label, factor);
        label->setScale(parentX != 0 ? shown / parentX : shown, parentY != 0 ? shown / parentY : shown);
    }
    resizeTileLetters();
    resizeCountBadges();
    fitHeaderLabels();
    resizePrices();
    auto* helpMessage = dynamic_cast<Label*>(node("usedWordsHintMsg"));
    if (mNodes.usedWordsBoxHelp && helpMessage)
        scaleTextToBox(Size(mNodes.usedWordsBoxHelp->getContentSize().width * 0.6f,
                            mNodes.usedWordsBoxHelp->getContentSize().height * 0.6f),
                       helpMessage, 2.0f);
    Node* locker = node("locker");
    auto* lockerMessage = dynamic_cast<Label*>(node("lockerMessage"));
    if (locker && lockerMessage) {
        scaleTextToBox(Size(locker->getContentSize().width * 0.5f, locker->getContentSize().height * 0.5f),
                       lockerMessage, factor);
        if (Node* tag = node("tag"))
            lockerMessage->setPositionY(tag->getPositionY());
    }
}

void PlayLayout::resizeCountBadges() {
    static constexpr std::array<const char*, 14> COUNTS = {
        "hintIconCount",    "tutorCount",      "bellCount",         "shuffleCount",   "eraserCount",
        "busCount",         "bookCount",       "hintIconCountHelp", "tutorCountHelp", "bellCountHelp",
        "shuffleCountHelp", "eraserCountHelp", "busCountHelp",      "bookCountHelp"};
    // Every badge is the same size on screen, a share of a power-up tile's height, and large enough
    // for its number to stay readable.
    const Node* reference = node("hintTile");
    if (!reference)
        return;
    const float icon = reference->getContentSize().height * shownScaleY(reference);
    const float smallest = MIN_COUNT_LINE * Director::getInstance()->getVisibleSize().height;
    const float diameter = std::max(BADGE_SHARE * icon, smallest / COUNT_IN_BADGE);
    for (const char* name : COUNTS) {
        auto* count = dynamic_cast<Label*>(node(name));
        auto* badge = count ? dynamic_cast<Sprite*>(count->getParent()) : nullptr;
        if (!badge || !badge->getParent() || badge->getContentSize().height <= 0)
            continue;
        const float parent = shownScaleY(badge->getParent());
        if (parent > 0)
            badge->setScale(diameter / (badge->getContentSize().height * parent));
        // A tile faded while it cannot be used fades its count with it.
        badge->getParent()->setCascadeOpacityEnabled(true);
        badge->setCascadeOpacityEnabled(true);
        const float line = lineHeightOf(count);
        if (line > 0)
            count->setScale(COUNT_IN_BADGE * badge->getContentSize().height / line);
    }
}

void PlayLayout::fitHeaderLabels() {
    // Captions and values stay inside their slot's rows whatever the type scale gives them; the
    // widest text each is expected to show sets its width.
    struct Fit {
        const char* name;
        const char* widest;
        float lineShare;  // of the slot's height
        float widthShare; // of the header's width
    };
    static constexpr std::array<Fit, 8> FITS = {{{"player1", "YOU", CAPTION_LINE, 0.14f},
                                                 {"level", "LEVEL 88", CAPTION_LINE, 0.26f},
                                                 {"player2", "WWWWWWWWWW", CAPTION_LINE, 0.26f},
                                                 {"nextPeerTimer", "88", CAPTION_LINE, 0.08f},
                                                 {"p1Score", "888888", VALUE_LINE, 0.14f},
                                                 {"gameTimer", "88", VALUE_LINE, 0.14f},
                                                 {"p2Score", "888888", VALUE_LINE, 0.14f},
                                                 {"bonusTimer", "88", CAPTION_LINE, 0.06f}}};
    if (!mNodes.topRectangle)
        return;
    const float headerScale = shownScaleY(mNodes.topRectangle);
    const float slot = HEADER_SLOT_SHARE * mNodes.topRectangle->getContentSize().height * headerScale;
    const float width = mNodes.topRectangle->getContentSize().width * shownScaleX(mNodes.topRectangle);
    for (const Fit& fit : FITS) {
        auto* label = dynamic_cast<Label*>(node(fit.name));
        if (!label || label->getParent() != mNodes.topRectangle || headerScale <= 0)
            continue;
        const float line = lineHeightOf(label);
        const Label* probe = Label::createWithTTF(fit.widest, label->getFontFile(), label->getFontSize());
        const float widest = probe ? probe->getTextSize().width : 0.0f;
        float shown = label->getScaleY() * headerScale;
        if (line > 0)
            shown = std::min(shown, fit.lineShare * slot / line);
        if (widest > 0)
            shown = std::min(shown, fit.widthShare * width / widest);
        label->setScale(shown / headerScale);
    }
}

void PlayLayout::resizePrices() {
    // The price is written on the locker's tag, as large as the tag allows.
    const Node* tag = node("tag");
    if (!tag)
        return;
    const float tagHeight = tag->getContentSize().height * shownScaleY(tag);
    for (const char* name : {"numberStars", "numberApples"}) {
        auto* price = dynamic_cast<Label*>(node(name));
        if (!price || !price->getParent())
            continue;
        const float line = lineHeightOf(price);
        const float parent = shownScaleY(price->getParent());
        if (line > 0 && parent > 0)
            price->setScale(PRICE_IN_TAG * tagHeight / (line * parent));
    }
}

void PlayLayout::resizeTileLetters() {
    for (size_t i = 0; i < mNodes.tileLetters.size(); ++i) {
        Label* letter = mNodes.tileLetters[i];
        const Sprite* tile = mNodes.tileImages[i];
        if (!letter || !tile || letter->getParent() != tile)
            continue;
        const float parent = shownScaleY(tile);
        if (parent > 0 && mTileHeight > 0)
            letter->setScale(TypeScale::tileLetterScale(letter, mTileHeight) / parent);
    }
}

void PlayLayout::scaleTextToBox(const Size& box, Label* label, float startScale) {
    if (label)
        ScreenLayout::fitTextToBox(label, label->getString(), box, startScale);
}

void PlayLayout::placeWalletInHeader(Node* screen) {
    // The header's third slot is the opponent's in versus play; alone, the stars and apples fill it.
    static constexpr std::array<std::pair<const char*, Vec2>, 2> WALLET = {
        {{"star", Vec2(0.7292f, 0.581f)}, {"apple", Vec2(0.8646f, 0.581f)}}};
    if (!mNodes.topRectangle || !screen)
        return;
    const Size header = mNodes.topRectangle->getContentSize();
    for (const auto& [name, at] : WALLET) {
        Node* icon = node(name);
        if (icon && icon->getParent() == screen)
            icon->setPosition(screen->convertToNodeSpace(
                mNodes.topRectangle->convertToWorldSpace(Vec2(at.x * header.width, at.y * header.height))));
    }
}

void PlayLayout::resizeImages(Node* screen) {
    // The layout's own scales are kept and multiplied once by the display factors.
    if (mDesignScales.empty()) {
        for (Node* child : screen->getChildren()) {
            if (dynamic_cast<Sprite*>(child))
                mDesignScales.emplace_back(child, Vec2(child->getScaleX(), child->getScaleY()));
            else if (dynamic_cast<Menu*>(child)) {
                for (Node* item : child->getChildren())
                    mDesignScales.emplace_back(item, Vec2(item->getScaleX(), item->getScaleY()));
            }
        }
    }
    // Pictures on the screen itself take the display factors; pictures inside them inherit. The
    // used-words box fills the room between the power-up columns, as far as the height allows.
    const Size visible = Director::getInstance()->getVisibleSize();
    const bool tall = visible.height > TALL_SCREEN * visible.width;
    // A board less tall than the screen would be cropped at its sides, the rails of its frame.
    if (mNodes.background) {
        const Size art = mNodes.background->getContentSize();
        if (art.width > 0 && visible.height * art.width > BOARD_SLACK * art.height * visible.width)
            useTallPicture(mNodes.background, TALL_BOARD);
    }
    if (visible.height > TALLEST_SCREEN * visible.width)
        useTallPicture(mNodes.usedWordsBox, TALLEST_NOTEPAD);
    else if (tall)
        useTallPicture(mNodes.usedWordsBox, TALL_NOTEPAD);
    float notepad = 1.0f;
    if (mNodes.usedWordsBox && mNodes.usedWordsBox->getContentSize().width > 0 &&
        mNodes.usedWordsBox->getContentSize().height > 0) {
        const Size box = mNodes.usedWordsBox->getContentSize();
        notepad = std::min(NOTEPAD_WIDTH_SHARE * visible.width / box.width,
                           NOTEPAD_HEIGHT_SHARE * visible.height / box.height);
    }
    for (const auto& [node, design] : mDesignScales) {
        if (node == mNodes.usedWordsBox || node == mNodes.usedWordsBoxHelp) {
            node->setScale(notepad, notepad);
        } else {
            ScreenLayout::scalePicture(node, design.x, design.y);
        }
    }
    // The board covers the screen, cropped at its top (under the header) and never at its sides,
    // where the rails of its frame are: a screen taller than 16:9 has the tall board.
    ScreenLayout::coverScreen(mNodes.background);
    // Tiles stay square on screen (the tray may be scaled unevenly), fit their slots in the letter
    // box and stand in it above its chalk line.
    if (!mNodes.bottomGrid)
        return;
    const float gridX = shownScaleX(mNodes.bottomGrid);
    const float gridY = shownScaleY(mNodes.bottomGrid);
    if (gridX <= 0 || gridY <= 0)
        return;
    float tileWidth = std::min(TILE_WIDTH_SHARE * visible.width, TILE_HEIGHT_SHARE * visible.height);
    float boxHeight = 0;
    if (mNodes.letterBox && mNodes.letterBox->getParent() == mNodes.bottomGrid) {
        const float box = mNodes.letterBox->getContentSize().width * shownScaleX(mNodes.letterBox);
        tileWidth = std::min(tileWidth, box * (LETTER_BOX_FRACTIONS[2][1] - LETTER_BOX_FRACTIONS[2][0]));
        boxHeight = mNodes.letterBox->getContentSize().height * shownScaleY(mNodes.letterBox);
    }
    // A tile without its picture is its letter alone, as large as the tile would have been.
    mTileHeight = tileWidth * TILE_ART_HEIGHT / TILE_ART_WIDTH;
    if (boxHeight > 0)
        mTileHeight = std::min(mTileHeight, TILE_IN_BOX * boxHeight);
    for (Sprite* tile : mNodes.tileImages) {
        const Size size = tile ? tile->getContentSize() : Size();
        if (size.width <= 0 || size.height <= 0)
            continue;
        float shown = tileWidth / size.width; // on screen, both ways
        if (boxHeight > 0)
            shown = std::min(shown, TILE_IN_BOX * boxHeight / size.height);
        tile->setScale(shown / gridX, shown / gridY);
        mTileHeight = size.height * shown;
    }
    composeBoard(screen);
    placeConfirmButton();
    fitLockerPanel();
}

void PlayLayout::composeBoard(Node* screen) {
    // The layout places the board for a 16:9 screen. The header and the tray keep the width's scale
    // on every screen, so what lies between them is spread over the room they leave: on a taller
    // screen the gaps grow evenly, on a squatter one they close, instead of one gap taking it all.
    if (!screen || !mNodes.topRectangle || !mNodes.bottomGrid)
        return;
    if (mDesignHeights.empty()) {
        auto keep = [this](Node* node) {
            if (node->getParent() && node->getParent()->getContentSize().height > 0)
                mDesignHeights.emplace_back(node, node->getPositionY() /
                                                      node->getParent()->getContentSize().height);
        };
        for (Node* child : screen->getChildren()) {
            if (child == mNodes.background || child == mNodes.topRectangle || child == mNodes.bottomGrid ||
                child == mNodes.resumeBG || child == node("locker"))
                continue;
            if (dynamic_cast<Menu*>(child)) {
                for (Node* item : child->getChildren())
                    keep(item);
            } else {
                keep(child);
            }
        }
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect header = worldBox(mNodes.topRectangle);
    const float headerBottom = boardTop();
    const float trayTop = boardBottom();
    const float designHeight = visible.width * 16.0f / 9.0f;
    // Where the header's foot and the tray's top lie on a 16:9 screen of this width.
    const float designHeader = 1.0f - (header.getMaxY() - headerBottom) / designHeight;
    const float designTray = trayTop / designHeight;
    if (designHeader <= designTray || headerBottom <= trayTop)
        return;
    for (const auto& [node, fraction] : mDesignHeights) {
        const float y =
            trayTop + (fraction - designTray) / (designHeader - designTray) * (headerBottom - trayTop);
        const Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
        node->setPositionY(node->getParent()->convertToNodeSpace(Vec2(world.x, y)).y);
    }
}

float PlayLayout::boardTop() const {
    const Rect header = worldBox(mNodes.topRectangle);
    return header.getMinY() + HEADER_SHADOW * header.size.height;
}

float PlayLayout::boardBottom() const {
    const Rect tray = worldBox(mNodes.bottomGrid);
    return tray.getMaxY() - TRAY_TOP_MARGIN * tray.size.height;
}

void PlayLayout::fitLockerPanel() {
    // The locker opens between the header and the tray, never over them.
    Node* panel = node("locker");
    if (!panel || !panel->getParent() || !mNodes.topRectangle || !mNodes.bottomGrid)
        return;
    const float top = boardTop();
    const float bottom = boardBottom();
    const Rect box = worldBox(panel);
    if (top <= bottom || box.size.height <= 0)
        return;
    const float shrink = std::min(1.0f, LOCKER_IN_BOARD * (top - bottom) / box.size.height);
    panel->setScale(panel->getScaleX() * shrink, panel->getScaleY() * shrink);
    const Vec2 world = panel->getParent()->convertToWorldSpace(panel->getPosition());
    panel->setPosition(panel->getParent()->convertToNodeSpace(Vec2(world.x, (top + bottom) / 2)));
}

void PlayLayout::placeConfirmButton() {
    // Halfway between the used words and the tray, whatever the screen's shape.
    Node* confirm = mNodes.confirmButton;
    if (!confirm || !confirm->getParent() || !mNodes.usedWordsBox || !mNodes.bottomGrid)
        return;
    const float notepadBottom = worldBox(mNodes.usedWordsBox).getMinY();
    const float trayTop = worldBox(mNodes.bottomGrid).getMaxY();
    if (notepadBottom <= trayTop)
        return;
    const Vec2 world = confirm->getParent()->convertToWorldSpace(confirm->getPosition());
    confirm->setPosition(
        confirm->getParent()->convertToNodeSpace(Vec2(world.x, (notepadBottom + trayTop) / 2)));
}

bool PlayLayout::isPointInside(const Vec2& point, const Vec2& origin, const Rect& rect,
                               const Vec2& anchor) const {
    const float width = rect.size.width * mScaleX;
    const float height = rect.size.height * mScaleY;
    auto span = [](float from, float length, float a, float& low, float& high) {
        if (a <= 0.0f) {
            low = from;
            high = from + length;
        } else if (a <= 0.5f) {
            low = from - length / 2;
            high = from + length / 2;
        } else {
            low = from - length;
            high = from;
        }
    };
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    span(origin.x, width, anchor.x, minX, maxX);
    span(origin.y, height, anchor.y, minY, maxY);
    return point.x >= minX && point.x <= maxX && point.y >= minY && point.y <= maxY;
}
