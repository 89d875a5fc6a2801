/*
 * Runs small layouts written as JSON through LayoutReader and checks the nodes that come out, what
 * reaches an owner object, and the faults that are recorded. The fixture writes the pictures the
 * layouts refer to and registers a loader for a custom sprite before a test body runs. Most tests
 * share one path: text goes through read(), the returned root is inspected, and getErrors() tells
 * what was refused. Returned roots are plain pointers, so they are used while the autorelease pool
 * or a running scene still holds them.
 */
#include "support/HeadlessEngine.h"

#include "engine/AnimationManager.h"
#include "engine/Button.h"
#include "engine/ControlPotentiometer.h"
#include "engine/Label.h"
#include "engine/LayoutReader.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"

#include <map>

using namespace engine;

namespace {

// A screen-like owner: binds the names it knows, resolves the selectors it has.
class OwnerLayer : public Layer, public MemberVariableAssigner, public SelectorResolver {
public:
    // The new layer belongs to the autorelease pool, so tests that use it as an owner keep it in a
    // RefPtr for as long as nodes may call back into it.
    static OwnerLayer* create() { return makeAutoreleased<OwnerLayer>(); }
    // Returning false refuses the name, which the reader records as a fault. Accepted nodes are
    // stored as plain pointers without a retain, so they must not be used after the tree is gone,
    // and a repeated name replaces the earlier node.
    bool onAssignCCBMemberVariable(Ref*, const char* name, Node* node) override {
        if (std::string(name) == "stranger")
            return false;
        bound[name] = node;
        return true;
    }
    // Accepts whatever arrives, so a property missing from the map was never offered to the owner,
    // as happens when a node's loader takes it first.
    bool onAssignCCBCustomProperty(Ref*, const char* name, const LayoutValue& value) override {
        custom[name] = value;
        return true;
    }
    // The comparison covers the whole selector including the colon. A null callback means the
    // selector is unknown here, and the reader records that as a fault.
    MenuCallback onResolveCCBCCMenuItemSelector(Ref*, const char* selector) override {
        if (std::string(selector) != "onConfirmSelected:")
            return nullptr;
        // The callback captures this layer by pointer and does not keep it alive, so the layer
        // must outlive any item that can still be activated.
        return [this](Ref*) { ++confirmed; };
    }
    Control::Handler onResolveCCBCCControlSelector(Ref*, const char* selector) override {
        if (std::string(selector) != "onControl:")
            return nullptr;
        return [this](Ref*, Control::EventType event) { controlEvents.push_back(event); };
    }
    std::map<std::string, Node*> bound;
    std::map<std::string, LayoutValue> custom;
    int confirmed = 0;
    // Events are kept in the order they arrive, so a test can check both how many came and which
    // was last.
    std::vector<Control::EventType> controlEvents;
};

class TintedSprite : public Sprite, public NodeLoaderListener {
public:
    const char* getClassName() const override { return "TintedSprite"; }
    // Records how many children exist at the moment of the call, which shows whether the reader
    // calls it before or after the subtree is built.
    void onNodeLoaded(Node* node, NodeLoader*) override {
        childrenWhenLoaded = static_cast<int>(node->getChildrenCount());
    }
    // Stays at -1 if the listener is never called, which keeps that case apart from a call on a
    // node without children.
    int childrenWhenLoaded = -1;
    std::string mood;
};

class TintedSpriteLoader : public NodeLoader {
public:
    Node* createNode(Node*, LayoutReader*) override {
        auto* sprite = new TintedSprite();
        sprite->init();
        sprite->autorelease();
        return sprite;
    }
    // The return value decides where the property goes next: true ends it here, false lets the
    // reader offer it to the owner. The type is tested first because std::get throws on a
    // different alternative, so a "mood" holding a number is passed on. The cast relies on
    // createNode above making nothing but TintedSprite.
    bool onHandleCustomProperty(Node* node, const std::string& name, const LayoutValue& value) override {
        if (name != "mood" || !std::holds_alternative<std::string>(value))
            return false;
        static_cast<TintedSprite*>(node)->mood = std::get<std::string>(value);
        return true;
    }
};

// The picture sizes matter to the tests: a Sprite without a size of its own takes 40 by 50 from
// the tile. The loader is registered in a shared library, so TearDown has to remove it again.
class LayoutReaderTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        writePicture("fixture_tile.png", 40, 50);
        writePicture("fixture_button.png", 120, 60);
        NodeLoaderLibrary::getInstance()->registerNodeLoader("TintedSprite",
                                                             std::make_unique<TintedSpriteLoader>());
    }
    void TearDown() override {
        NodeLoaderLibrary::getInstance()->unregisterNodeLoader("TintedSprite");
        HeadlessEngineTest::TearDown();
    }
    // The default parent of 1000 by 2000 has unequal sides, so a fraction applied to the wrong
    // axis gives a visibly wrong number. "Test.ccbi" is just a label here, and it is the prefix
    // expected on recorded faults.
    Node* read(const std::string& text, Ref* owner = nullptr, Size parent = Size(1000, 2000)) {
        return reader.readNodeGraphFromString(text, "Test.ccbi", owner, parent);
    }
    LayoutReader reader;
};

// Shared by several tests. Fault paths count children from 0, so the Menu is /root/children/3, its
// second item is children/1 inside that, and "stranger" is /root/children/4. Inserting or moving a
// node changes the paths expected in OwnerBindsNamesAndResolvesSelectors.
const char* const kScreen = R"({
  "format": "quillory-layout", "version": 1,
  "root": { "class": "Layer", "size": [1, 1], "sizeUnit": "fraction", "children": [
    { "class": "Sprite", "name": "tile1", "image": "fixture_tile.png", "position": [0.25, 0.5],
      "positionUnit": "fraction", "anchor": [0, 1], "scale": [2, 3], "rotation": 45, "z": 3,
      "color": [10, 20, 30], "opacity": 128, "tag": 7 },
    { "class": "Node", "name": "panel", "position": [100, 200], "size": [0.5, 0.25], "sizeUnit": "fraction",
      "visible": false, "children": [
        { "class": "Node", "name": "inner", "position": [0.5, 0.5], "positionUnit": "fraction" } ] },
    { "class": "Label", "name": "title", "text": "HELLO", "fontSize": 30, "color": [1, 2, 3],
      "dimensions": [300, 0], "hAlign": "center", "outline": [4, 5, 6], "outlineWidth": 3 },
    { "class": "Menu", "children": [
      { "class": "MenuItemImage", "name": "ok", "image": "fixture_button.png", "selector": "onConfirmSelected:" },
      { "class": "MenuItemImage", "name": "nope", "image": "fixture_button.png", "selector": "onMissing:" } ] },
    { "class": "Node", "name": "stranger" },
    { "class": "TintedSprite", "name": "tinted", "image": "fixture_tile.png",
      "custom": { "mood": "calm", "speed": 2.5, "loud": true },
      "children": [ { "class": "Node" }, { "class": "Node" } ] }
  ] } })";

TEST_F(LayoutReaderTest, BuildsTheTreeWithPointsAndFractionsOfTheParent) {
    Node* root = read(kScreen);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(1000, 2000));

    auto* tile = dynamic_cast<Sprite*>(root->getChildByName("tile1"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getImageName(), "fixture_tile.png");
    EXPECT_EQ(tile->getContentSize(), Size(40, 50));
    // The position [0.25, 0.5] is taken from the root's 1000 by 2000, which gives 250 and 1000.
    EXPECT_EQ(tile->getPosition(), Vec2(250, 1000));
    EXPECT_EQ(tile->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(tile->getScaleX(), 2);
    EXPECT_FLOAT_EQ(tile->getScaleY(), 3);
    EXPECT_FLOAT_EQ(tile->getRotation(), 45);
    EXPECT_EQ(tile->getLocalZOrder(), 3);
    EXPECT_EQ(tile->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(tile->getOpacity(), 128);
    EXPECT_EQ(tile->getTag(), 7);

    Node* panel = root->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    // Half of 1000 and a quarter of 2000 both come to 500, so the panel is square although its
    // fractions differ.
    EXPECT_EQ(panel->getContentSize(), Size(500, 500));
    EXPECT_FALSE(panel->isVisible());
    // Fractions of a child refer to its own parent's size.
    EXPECT_EQ(panel->getChildByName("inner")->getPosition(), Vec2(250, 250));

    auto* title = dynamic_cast<Label*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "HELLO");
    EXPECT_FLOAT_EQ(title->getFontSize(), 30);
    // The layout gives three colour components, and the missing alpha is expected to become 255,
    // for the outline below as well.
    EXPECT_EQ(title->getTextColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_FLOAT_EQ(title->getDimensions().width, 300);
    EXPECT_TRUE(title->hasOutline());
    EXPECT_EQ(title->getOutlineColor(), Color4B(4, 5, 6, 255));
    EXPECT_FLOAT_EQ(title->getOutlineWidth(), 3);
}

// Calls the reader directly because read() always passes a parent size, and the default is what is
// under test.
TEST_F(LayoutReaderTest, TheRootFractionDefaultsToTheVisibleSize) {
    Node* root = reader.readNodeGraphFromString(
        R"({"root": {"class": "Node", "size": [0.5, 0.5], "sizeUnit": "fraction"}})", "Test.ccbi");
    ASSERT_NE(root, nullptr);
    const Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(root->getContentSize(), Size(visible.width / 2, visible.height / 2));
}

TEST_F(LayoutReaderTest, OwnerBindsNamesAndResolvesSelectors) {
    RefPtr<OwnerLayer> owner = OwnerLayer::create();
    Node* root = read(kScreen, owner.get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(owner->bound.at("tile1"), root->getChildByName("tile1"));
    // "inner" sits inside "panel", so this shows that nodes below the first level are offered to
    // the owner too.
    EXPECT_TRUE(owner->bound.count("inner"));
    EXPECT_FALSE(owner->bound.count("stranger"));

    auto* ok = dynamic_cast<MenuItemImage*>(owner->bound.at("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getSelectorName(), "onConfirmSelected:");
    ok->activate();
    EXPECT_EQ(owner->confirmed, 1);
    // An unresolved selector does not cost the node: the item is still built and bound, and it
    // keeps the name of the selector it asked for.
    EXPECT_EQ(dynamic_cast<MenuItem*>(owner->bound.at("nope"))->getSelectorName(), "onMissing:");

    // The refused name and the unknown selector are logged with the file and where they are.
    const auto& errors = reader.getErrors();
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text. The faults come in document order, the menu item before the stranger.
    EXPECT_EQ(errors[0].rfind("Test.ccbi: /root/children/3/children/1/selector:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("onMissing:"), std::string::npos);
    EXPECT_EQ(errors[1].rfind("Test.ccbi: /root/children/4/name:", 0), 0u) << errors[1];
    EXPECT_NE(errors[1].find("stranger"), std::string::npos);
    EXPECT_TRUE(logContains("stranger"));
}

// The lambda is called on the spot to give a loader for a class that exists just in this test.
// read() passes no owner, so the names can reach the layer only because the root itself is an
// assigner.
TEST_F(LayoutReaderTest, RootThatIsAnAssignerOwnsTheLayout) {
    NodeLoaderLibrary::getInstance()->registerNodeLoader("OwnerLayer", [] {
        struct Loader : NodeLoader {
            Node* createNode(Node*, LayoutReader*) override { return OwnerLayer::create(); }
        };
        return std::make_unique<Loader>();
    }());
    auto* root = dynamic_cast<OwnerLayer*>(
        read(R"({"root": {"class": "OwnerLayer", "children": [{"class": "Sprite", "name": "tile1"}]}})"));
    // Unregistering comes before the assertions, since a failed ASSERT leaves the function and the
    // loader would stay in the shared library.
    NodeLoaderLibrary::getInstance()->unregisterNodeLoader("OwnerLayer");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->bound.at("tile1"), root->getChildByName("tile1"));
}

TEST_F(LayoutReaderTest, CustomClassTakesItsKindsPropertiesAndCustomProperties) {
    RefPtr<OwnerLayer> owner = OwnerLayer::create();
    Node* root = read(kScreen, owner.get());
    auto* tinted = dynamic_cast<TintedSprite*>(root->getChildByName("tinted"));
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->getImageName(), "fixture_tile.png");
    EXPECT_EQ(tinted->mood, "calm"); // taken by the loader, so not handed on
    EXPECT_FALSE(owner->custom.count("mood"));
    // std::get throws if the value is held as another type, so these two lines also check that a
    // JSON number arrives as a double and a JSON boolean as a bool.
    EXPECT_DOUBLE_EQ(std::get<double>(owner->custom.at("speed")), 2.5);
    EXPECT_TRUE(std::get<bool>(owner->custom.at("loud")));
    EXPECT_EQ(tinted->childrenWhenLoaded, 2); // told after its subtree was read
}

TEST_F(LayoutReaderTest, ButtonAndPotentiometerSelectorsReachTheOwner) {
    writePicture("fixture_dial.png", 200, 200);
    RefPtr<OwnerLayer> owner = OwnerLayer::create();
    Node* root = read(R"({"root": {"class": "Layer", "children": [
        {"class": "Button", "name": "go", "image": "fixture_button.png", "position": [200, 200], "selector": "onControl:"},
        {"class": "ControlPotentiometer", "name": "dial", "trackImage": "fixture_dial.png", "thumbImage": "fixture_tile.png",
         "min": 0, "max": 100, "value": 10, "position": [600, 600], "selector": "onControl:"}]}})",
                      owner.get());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(reader.getErrors().empty());
    auto* dial = dynamic_cast<ControlPotentiometer*>(owner->bound.at("dial"));
    ASSERT_NE(dial, nullptr);
    EXPECT_FLOAT_EQ(dial->getValue(), 10);
    // The tap needs the layout in a running scene to find its target. Button and dial lie far
    // apart, at 200 and 600 on both axes, so the tap concerns the button alone.
    runScene(root);
    tap(Vec2(200, 200));
    // Exactly one event also means that reading the dial's initial value of 10 sent nothing to the
    // owner; the change to 20 below is what adds the second.
    ASSERT_EQ(owner->controlEvents.size(), 1u);
    EXPECT_EQ(owner->controlEvents[0], Control::EventType::TOUCH_UP_INSIDE);
    dial->setValue(20);
    ASSERT_EQ(owner->controlEvents.size(), 2u);
    EXPECT_EQ(owner->controlEvents[1], Control::EventType::VALUE_CHANGED);
}

// The text breaks off without its closing brackets, and the stray word stands on the third line,
// hence the 3 after the file name. Both nodes before that point are complete and must survive.
TEST_F(LayoutReaderTest, InvalidJsonIsLoggedWithItsPlaceAndWhatWasReadIsBuilt) {
    const std::string broken =
        "{\"root\": {\"class\": \"Layer\", \"children\": [\n"
        "  {\"class\": \"Sprite\", \"name\": \"first\", \"image\": \"fixture_tile.png\"},\n"
        "  {\"class\": \"Node\", \"name\": \"second\"} oops\n";
    Node* root = reader.readNodeGraphFromString(broken, "Broken.ccbi", nullptr, Size(100, 100));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getChildByName("first"), nullptr);
    EXPECT_NE(root->getChildByName("second"), nullptr);
    ASSERT_FALSE(reader.getErrors().empty());
    EXPECT_EQ(reader.getErrors()[0].rfind("Broken.ccbi:3:", 0), 0u) << reader.getErrors()[0];
    EXPECT_TRUE(logContains("Broken.ccbi:3:"));
}

// The faulty child comes first and a sound sibling follows it, so finding the sibling proves that
// reading went on after the fault. The faulty child is at index 0 in every case, which fixes the
// start of the expected paths.
TEST_F(LayoutReaderTest, FaultsAreLoggedWithTheirPathAndSkipped) {
    struct Case {
        const char* child;
        const char* expectedPath;
        const char* expectedText;
    };
    const Case cases[] = {
        {R"({"class": "Spaceship", "name": "x"})", "/root/children/0/class", "unknown class \"Spaceship\""},
        {R"({"class": "Sprite", "name": "x", "image": "nowhere.png"})", "/root/children/0/image",
         "nowhere.png"},
        {R"({"class": "Sprite", "name": "x", "position": "left"})", "/root/children/0/position", "expected"},
        {R"({"class": "Sprite", "name": "x", "opacity": 300})", "/root/children/0/opacity", "out of range"},
        {R"({"class": "Sprite", "name": "x", "text": "hi"})", "/root/children/0/text", "unknown key"},
        {R"({"name": "x"})", "/root/children/0", "without a class"},
        {R"(42)", "/root/children/0", "object"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"root": {"class": "Node", "children": [)") + c.child +
                                 R"(, {"class": "Node", "name": "sibling"}]}})";
        Node* root = read(text);
        ASSERT_NE(root, nullptr) << c.child;
        EXPECT_NE(root->getChildByName("sibling"), nullptr) << c.child;
        // One reader serves all the cases, so a count of exactly 1 also requires that a new read
        // starts with an empty fault list.
        ASSERT_EQ(reader.getErrors().size(), 1u) << c.child;
        const std::string& error = reader.getErrors()[0];
        // The colon closes the path, so an expected "/root/children/0" is not satisfied by a fault
        // in "/root/children/0/image".
        EXPECT_EQ(error.rfind(std::string("Test.ccbi: ") + c.expectedPath + ":", 0), 0u) << error;
        EXPECT_NE(error.find(c.expectedText), std::string::npos) << error;
    }
}

// A null result covers a file that cannot be found, an object without "root", empty text, and
// valid JSON whose top level is an array. Unlike the broken text above, none of these leaves a
// root to build from.
TEST_F(LayoutReaderTest, MissingOrRootlessFilesGiveNoTree) {
    EXPECT_EQ(reader.readNodeGraphFromFile("Nowhere.ccbi"), nullptr);
    ASSERT_EQ(reader.getErrors().size(), 1u);
    EXPECT_NE(reader.getErrors()[0].find("Nowhere.ccbi"), std::string::npos);
    EXPECT_EQ(read(R"({"format": "quillory-layout"})"), nullptr);
    EXPECT_EQ(read(""), nullptr);
    EXPECT_EQ(read("[1, 2]"), nullptr);
}

TEST_F(LayoutReaderTest, ReadsAFileThroughFileUtils) {
    writeFile("Scenes/Small.ccbi", R"({"root": {"class": "Node", "name": "top"}})");
    // The file is asked for by its bare name, so it can be found only through this search path,
    // and getLastPath must then give the full path it was resolved to.
    FileUtils::getInstance().addSearchPath(mDir + "/Scenes");
    Node* root = reader.readNodeGraphFromFile("Small.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "top");
    EXPECT_EQ(reader.getLastPath(), mDir + "/Scenes/Small.ccbi");
}

} // namespace
