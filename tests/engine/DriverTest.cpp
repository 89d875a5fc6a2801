// The automation driver against a screen built in code: what it finds, what it touches and what
// its dump reports.

#include "EngineFixture.h"

#include "engine/ActionInterval.h"
#include "engine/AutomationDriver.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <sstream>

using namespace engine;
using Json = nlohmann::json;

namespace {

const char* const FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Keeps two records that grow together: each touch phase a listening node claims adds one entry to
// heard and one to where, so the same index in both describes the same event. Menu callbacks add
// to heard alone, and clearing one list leaves the other, so the pairing holds only until either
// happens.
class DriverTest : public EngineFixture {
protected:
    // The base SetUp has to come first: it makes the folder writePicture saves into, and it
    // destroys the Director, so a scene started earlier would be lost.
    void SetUp() override {
        EngineFixture::SetUp();
        writePicture("Assets/dot.png", 20, 10);
        scene = runScene();
    }

    void writePicture(const std::string& relative, int width, int height) {
        // Writing an empty file first creates the parent folders, which IMG_SavePNG does not do;
        // the picture then replaces that file.
        writeResource(relative, "");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        // All bits set gives opaque white whatever the byte order of the channels.
        SDL_FillRect(surface, nullptr, 0xffffffff);
        IMG_SavePNG(surface, (mDir + "res/" + relative).c_str());
        SDL_FreeSurface(surface);
    }

    // A 100x100 node centred on at, recording every phase of the touches that begin on it, with the touch's
    // location.
    Node* addListeningNode(Node* parent, const std::string& name, const Vec2& at) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(100, 100));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(at);
        parent->addChild(node);
        auto* listener = EventListenerTouchOneByOne::create();
        // Captured by value in each of the three callbacks below, because they run long after this
        // function has returned.
        auto record = [this, name](const char* phase, Touch* touch) {
            heard.push_back(name + ":" + phase);
            where.push_back(touch->getLocation());
        };
        // Hit testing happens here, in the node's own space, whose origin is the corner of its box
        // and not its anchor. A node at (600, 600) touched at (600, 600) gives local (50, 50) and
        // claims it; the edges 0 and 100 count as inside. A refused touch is not recorded, and its
        // later phases do not arrive either.
        listener->onTouchBegan = [record, node](Touch* touch, Event*) {
            const Vec2 local = node->convertToNodeSpace(touch->getLocation());
            if (local.x < 0 || local.y < 0 || local.x > 100 || local.y > 100) {
                return false;
            }
            record("began", touch);
            return true;
        };
        listener->onTouchMoved = [record](Touch* touch, Event*) { record("moved", touch); };
        listener->onTouchEnded = [record](Touch* touch, Event*) { record("ended", touch); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    // Gives back the command's error text, which is empty on success. Whatever the command prints
    // to out is dropped, so tests that need the printed answers use runStream instead.
    std::string run(const std::string& line) {
        std::ostringstream out;
        return AutomationDriver::getInstance().execute(line, out);
    }

    // Malformed output makes parse throw, which fails the calling test.
    Json dump() { return Json::parse(AutomationDriver::getInstance().dumpJson()); }

    // Looks at the node before its children, so the first match in depth-first order wins, and
    // nullptr means no match. The result points into the tree passed in, so that tree must be kept
    // in a variable for as long as the result is used. The const operator[] cannot add a missing
    // key, so each node visited must have both name and children.
    static const Json* findNamed(const Json& node, const std::string& name) {
        if (node["name"] == name) {
            return &node;
        }
        for (const Json& child : node["children"]) {
            if (const Json* found = findNamed(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    Scene* scene = nullptr;
    std::vector<std::string> heard;
    std::vector<Vec2> where;
};

} // namespace

TEST_F(DriverTest, TapFindsTheFirstVisibleNodeOrMenuItemInDepthFirstOrder) {
    Node* hidden = Node::create();
    hidden->setVisible(false);
    // Added first, so a depth-first walk meets the target below it before the other one. That
    // target's own flag is still visible; only its parent rules it out.
    scene->addChild(hidden, 0);
    addListeningNode(hidden, "target", Vec2(100, 100));
    addListeningNode(scene, "target", Vec2(600, 600));
    // Both items carry the same selector and the hidden one comes first in the menu, so the driver
    // has to pass over it to reach the second.
    MenuItem* shy = MenuItem::create([this](Ref*) { heard.push_back("shy"); });
    shy->setSelectorName("onGo:");
    shy->setVisible(false);
    MenuItem* shown = MenuItem::create([this](Ref*) { heard.push_back("shown"); });
    shown->setSelectorName("onGo:");
    for (MenuItem* item : {shy, shown}) {
        item->setContentSize(Size(80, 80));
    }
    // Puts the shown item at (300, 500) on the screen, 200 above the hidden one. With both 80 high
    // they do not overlap, so a tap aimed at the wrong item could not activate this one by luck.
    shown->setPosition(Vec2(0, 200));
    Menu* menu = Menu::create(shy, shown);
    menu->setPosition(Vec2(300, 300));
    scene->addChild(menu, 1);

    EXPECT_EQ(run("tap target"), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"target:began", "target:ended"}));
    ASSERT_EQ(where.size(), 2u);
    EXPECT_EQ(where[0], Vec2(600, 600)) << "the centre of the visible one";
    heard.clear();
    EXPECT_EQ(run("tap @onGo:"), "");
    EXPECT_EQ(heard, std::vector<std::string>{"shown"});

    // Each failing line must come back as exactly this text. Numbers are checked for sense as well
    // as syntax: nan can be read as a number and compares false with everything, so a plain test
    // for less than zero would let it through.
    const struct {
        const char* line;
        const char* error;
    } failures[] = {{"tap nobody", "no visible node named 'nobody'"},
                    {"tap @onStay:", "no visible menu item with selector 'onStay:'"},
                    {"drag nobody 1 2", "no visible node named 'nobody'"},
                    {"drag target 1", "usage: drag NAME DX DY"},
                    {"key home", "usage: key back|backspace|enter|space|a..z"},
                    {"touch 1", "usage: touch X Y"},
                    {"wait -1", "usage: wait SECONDS"},
                    {"wait nan", "usage: wait SECONDS"},
                    {"jump", "unknown command 'jump'"}};
    for (const auto& failure : failures) {
        EXPECT_EQ(run(failure.line), failure.error) << failure.line;
    }
    // A comment counts as success and does nothing, even when blanks stand before the sign.
    EXPECT_EQ(run("  # only a comment"), "");
}

TEST_F(DriverTest, TapsAimWhereFeedbackMotionEndsAndSettleEndsItAtOnce) {
    Node* word = addListeningNode(scene, "word", Vec2(200, 200));
    // The move lasts 30 frames and only three are run, so the node is still far from its goal when
    // the tap comes. The listener tests the touch against the node's current place, so hearing it
    // at (700, 900) shows that the node had already arrived there, not just that the driver aimed
    // ahead.
    word->runAction(MoveTo::create(0.5f, Vec2(700, 900)))->setSkippable(true);
    step(3); // in flight
    EXPECT_EQ(run("tap word"), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"word:began", "word:ended"}));
    EXPECT_EQ(where.front(), Vec2(700, 900));

    Node* tile = addListeningNode(scene, "tile", Vec2(100, 100));
    tile->runAction(Pulse::create(0.3f, 1.3f))->setSkippable(true);
    step(2);
    // Guards the test itself: if the pulse had not changed the scale yet, the check after settle
    // would pass without proving anything.
    ASSERT_NE(tile->getScale(), 1.0f);
    EXPECT_EQ(run("settle"), "");
    EXPECT_EQ(tile->getScale(), 1.0f);
    // The command takes no arguments, and extra words are an error instead of being ignored.
    EXPECT_EQ(run("settle now"), "usage: settle");
}

TEST_F(DriverTest, DragMovesInStepsFromTheCentreByTheOffset) {
    addListeningNode(scene, "dial", Vec2(500, 500));
    EXPECT_EQ(run("drag dial 120 -60"), "");
    // Six entries are the begin, at least four moves and the end. Stopping here on fewer also
    // keeps front and back from being called on an empty list.
    ASSERT_GE(heard.size(), 6u);
    EXPECT_EQ(heard.front(), "dial:began");
    EXPECT_EQ(heard.back(), "dial:ended");
    EXPECT_EQ(where.front(), Vec2(500, 500));
    // 500 + 120 = 620 and 500 - 60 = 440: the offset is added to the centre, with y growing
    // upwards.
    EXPECT_EQ(where.back(), Vec2(620, 440));
    // Runs over the moves alone. The end is left out because it may fall on the same point as the
    // last move, which would fail the strict comparisons.
    for (size_t i = 1; i + 1 < heard.size(); ++i) {
        EXPECT_EQ(heard[i], "dial:moved");
        EXPECT_GT(where[i].x, where[i - 1].x) << "each step moves on";
        EXPECT_LT(where[i].y, where[i - 1].y);
    }
}

TEST_F(DriverTest, TouchAndBackKeyReachTheirListeners) {
    addListeningNode(scene, "pad", Vec2(200, 300));
    std::vector<KeyCode> keys;
    auto* keyboard = EventListenerKeyboard::create();
    // Only releases are recorded, so each key command adds one entry although a key goes down and
    // up. The list is a local captured by reference, so no key may be dispatched once the test
    // body is over.
    keyboard->onKeyReleased = [&](KeyCode key, Event*) { keys.push_back(key); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, scene);

    // The pad covers x 150 to 250 and y 250 to 350, so the point lies inside it but off its
    // centre: touch uses the coordinates as given and does not aim at a node.
    EXPECT_EQ(run("touch 210 320"), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"pad:began", "pad:ended"}));
    EXPECT_EQ(where[0], Vec2(210, 320)) << "origin bottom left";
    for (const char* key : {"key back", "key backspace", "key enter", "key space", "key a", "key Z"})
        EXPECT_EQ(run(key), "") << key;
    // An upper-case letter in the command names the same key as the lower-case one.
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::KEY_BACK, KeyCode::KEY_BACKSPACE, KeyCode::KEY_ENTER,
                                          KeyCode::KEY_SPACE, letterKey('a'), KeyCode::KEY_Z}));
    // Letters come back in lower case, and a key that is not a letter gives 0.
    EXPECT_EQ(keyLetter(KeyCode::KEY_Z), 'z');
    EXPECT_EQ(keyLetter(KeyCode::KEY_SPACE), 0);
}

TEST_F(DriverTest, DumpReportsEffectiveVisibilityWorldBoxesAndWhatEachKindShows) {
    // The labels below need a real font file, so a machine without it skips the test instead of
    // failing.
    if (!std::filesystem::exists(FONT)) {
        GTEST_SKIP() << "no system font";
    }
    Node* panel = Node::create();
    panel->setName("panel");
    panel->setVisible(false);
    // Scale and offset on the parent make world values differ from local ones, so a dump that
    // reported local values would fail.
    panel->setScale(2);
    panel->setPosition(Vec2(100, 50));
    scene->addChild(panel);
    Sprite* dot = Sprite::create("Assets/dot.png");
    dot->setName("dot");
    dot->setPosition(Vec2(10, 10));
    panel->addChild(dot);
    Label* caption = Label::createWithTTF("Hello", FONT, 30);
    caption->setName("caption");
    caption->setColor(Color3B(255, 0, 0));
    scene->addChild(caption);
    MenuItemLabel* textItem = MenuItemLabel::create(Label::createWithTTF("Go", FONT, 30));
    textItem->setName("textItem");
    textItem->setSelectorName("onGo:");
    MenuItemImage* pictureItem = MenuItemImage::create("Assets/dot.png", "Assets/dot.png");
    pictureItem->setName("pictureItem");
    pictureItem->setSelectorName("onPicture:");
    scene->addChild(Menu::create(textItem, pictureItem));

    const Json tree = dump();
    EXPECT_EQ(tree["class"], "Scene");
    EXPECT_EQ(tree["name"], "");
    const Json* shownDot = findNamed(tree, "dot");
    ASSERT_NE(shownDot, nullptr);
    // The dump combines a node's flag with those of its ancestors, while isVisible on the next
    // line still reports the node's own flag.
    EXPECT_FALSE((*shownDot)["visible"]) << "hidden with its parent";
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ((*shownDot)["image"], "Assets/dot.png");
    // A field that does not apply to a kind of node is left out, not written as null or empty
    // text.
    EXPECT_FALSE(shownDot->contains("text"));
    EXPECT_FALSE(shownDot->contains("selector"));
    EXPECT_DOUBLE_EQ((*shownDot)["x"].get<double>(), 120); // 100 + 2 * 10
    EXPECT_DOUBLE_EQ((*shownDot)["y"].get<double>(), 70);
    // The 20 by 10 picture doubles with the panel's scale to 40 by 20.
    EXPECT_DOUBLE_EQ((*shownDot)["width"].get<double>(), 40);
    EXPECT_DOUBLE_EQ((*shownDot)["height"].get<double>(), 20);

    const Json* shownCaption = findNamed(tree, "caption");
    EXPECT_EQ((*shownCaption)["text"], "Hello");
    EXPECT_EQ((*shownCaption)["color"], Json::array({255, 0, 0}));
    EXPECT_EQ((*shownCaption)["opacity"], 255);
    EXPECT_FALSE(shownCaption->contains("image"));

    const Json* shownText = findNamed(tree, "textItem");
    // The item itself reports the text of the label it was made from, so a reader need not search
    // its children.
    EXPECT_EQ((*shownText)["text"], "Go");
    EXPECT_EQ((*shownText)["selector"], "onGo:");
    EXPECT_TRUE((*shownText)["visible"]);
    const Json* shownPicture = findNamed(tree, "pictureItem");
    EXPECT_EQ((*shownPicture)["selector"], "onPicture:");
    EXPECT_EQ((*shownPicture)["image"], "Assets/dot.png");
    EXPECT_FALSE(shownPicture->contains("text"));
    for (const char* field :
         {"name", "class", "visible", "color", "opacity", "x", "y", "width", "height", "children"}) {
        EXPECT_TRUE(shownPicture->contains(field)) << field;
    }
}

TEST_F(DriverTest, InteractiveRunAnswersEveryLineAndEndsWithItsInput) {
    addListeningNode(scene, "pad", Vec2(200, 300));
    // Five lines in, six lines out: each command, the blank line included, ends with ok or an
    // error, and dump prints its tree on a line of its own before its ok.
    std::istringstream in("wait 0.5\n\ndump -\ntap nobody\ntap pad\n");
    std::ostringstream out;
    const unsigned framesBefore = director()->getTotalFrames();
    // The result is 0 even though one command fails: an error is answered and the run goes on to
    // the end of the input.
    EXPECT_EQ(AutomationDriver::getInstance().runStream(in, out), 0);
    // 0.5 s at 60 frames a second is 30. The blank line, the dump and the failed tap run no
    // frames, otherwise the difference would exceed 31.
    EXPECT_EQ(director()->getTotalFrames() - framesBefore, 31u) << "30 frames of waiting and one for the tap";
    std::istringstream lines(out.str());
    std::vector<std::string> answers;
    for (std::string line; std::getline(lines, line);) {
        answers.push_back(line);
    }
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0], "ok");
    EXPECT_EQ(answers[1], "ok") << "a blank line is answered too";
    EXPECT_EQ(Json::parse(answers[2])["class"], "Scene");
    EXPECT_EQ(answers[3], "ok");
    EXPECT_EQ(answers[4], "error: no visible node named 'nobody'");
    EXPECT_EQ(answers[5], "ok");
}
