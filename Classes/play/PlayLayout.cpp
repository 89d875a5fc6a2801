#include "play/PlayLayout.h"

#include "app/DisplayClassifier.h"
#include "store/DatabaseHelper.h"
#include "ui/CustomSprite.h"
#include "ui/ScreenLayout.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/View.h"

#include <algorithm>

using namespace engine;

const std::array<std::vector<float>, 8> PlayLayout::LETTER_BOX_FRACTIONS = {{
    {},
    {0.496f},
    {0.36f, 0.496f},
    {0.36f, 0.496f, 0.633f},
    {0.225f, 0.36f, 0.496f, 0.633f},
    {0.225f, 0.36f, 0.496f, 0.633f, 0.769f},
    {0.09f, 0.225f, 0.36f, 0.496f, 0.633f, 0.769f},
    {0.09f, 0.225f, 0.36f, 0.496f, 0.633f, 0.769f, 0.905f},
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

float PlayLayout::tileScaleFactor() {
    switch (fontScaleClass()) {
    case 0:
    case 1:
        return 0.7f;
    case 4:
    case 5:
    case 6:
    case 7:
        return 0.75f;
    default:
        // Leaves the power-up columns room beside the used-words box on the 3:4 displays.
        return 0.85f;
    }
}

void PlayLayout::resizeFonts(const Node* screen) {
    float factor = mFontScaleX;
    switch (fontScaleClass()) {
    case 0:
    case 1:
        factor = 2.0f;
        break;
    case 2:
    case 3:
        factor = 1.7f;
        break;
    case 4:
    case 6:
    case 8:
    case 10:
        factor = 1.6f;
        break;
    case 5:
        factor = 1.5f;
        break;
    case 9:
        factor = 0.9f;
        break;
    default:
        log("***********mFontScaleX = %f", mFontScaleX);
        break;
    }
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
        const float shown = ScreenLayout::readableScale(label, factor);
        label->setScale(parentX != 0 ? shown / parentX : shown, parentY != 0 ? shown / parentY : shown);
    }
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

void PlayLayout::scaleTextToBox(const Size& box, Label* label, float startScale) {
    if (label)
        ScreenLayout::fitTextToBox(label, label->getString(), box, startScale);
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
    // used-words box takes its share of the horizontal factor both ways, so that its ruled rows keep
    // room for the words on displays whose factors differ.
    for (const auto& [node, design] : mDesignScales) {
        if (node == mNodes.usedWordsBox || node == mNodes.usedWordsBoxHelp) {
            const float uniform = mScaleX * tileScaleFactor();
            node->setScale(design.x * uniform, design.y * uniform);
        } else {
            ScreenLayout::scalePicture(node, design.x, design.y);
        }
    }
    ScreenLayout::coverScreen(mNodes.background);
    // Tiles stay square on screen (the tray may be scaled unevenly), fit their slots in the letter
    // box and stand in it above its chalk line.
    const float squareY = mNodes.bottomGrid && mNodes.bottomGrid->getScaleY() > 0
                              ? mNodes.bottomGrid->getScaleX() / mNodes.bottomGrid->getScaleY()
                              : 1.0f;
    float tileScale = tileScaleFactor();
    if (mNodes.letterBox && mNodes.letterBox->getParent() == mNodes.bottomGrid) {
        const float slot = mNodes.letterBox->getContentSize().width * mNodes.letterBox->getScaleX() *
                           (LETTER_BOX_FRACTIONS[2][1] - LETTER_BOX_FRACTIONS[2][0]);
        const float boxHeight = mNodes.letterBox->getContentSize().height * mNodes.letterBox->getScaleY();
        for (Sprite* tile : mNodes.tileImages) {
            const Size size = tile ? tile->getContentSize() : Size();
            if (size.width > 0)
                tileScale = std::min(tileScale, 0.95f * slot / size.width);
            if (size.height > 0)
                tileScale = std::min(tileScale, 0.8f * boxHeight / (size.height * squareY));
        }
    }
    for (Sprite* tile : mNodes.tileImages) {
        if (tile)
            tile->setScale(tileScale, tileScale * squareY);
    }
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
