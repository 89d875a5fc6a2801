/*
 * Builds a small screen in code and counts the taps on its one menu item. init() places everything
 * by fractions of the visible area, so the arrangement follows the display's size. A tap reaches
 * onDemoSelected(), which raises the count and rewrites the status line. registerDemoScene() must
 * run before the registry can make the scene by name.
 */
#include "menus/DemoScene.h"

#include "engine/Engine.h"

using namespace engine;

namespace {
const char* const DEMO_FONT = "norwester.ttf";
const char* const FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Without the game's own font among the resources, a system font at a fixed Linux path is used
// instead.
std::string demoFont() {
    return FileUtils::getInstance().isFileExist(DEMO_FONT) ? DEMO_FONT : FALLBACK_FONT;
}
} // namespace

DemoScene* DemoScene::create() {
    return makeAutoreleased<DemoScene>();
}

bool DemoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    setName("demo");
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);
    const std::string font = demoFont();

    LayerColor* background = LayerColor::create(Color4B(28, 64, 110, 255));
    background->setName("background");
    // Order -1 puts the background behind the other children, which are added at the default
    // order.
    addChild(background, -1);

    Sprite* logo = Sprite::create("Assets/book.png");
    logo->setName("logo");
    logo->setPosition(Vec2(centre.x, origin.y + size.height * 0.78f));
    addChild(logo);

    Sprite* tile = Sprite::create("Assets/apple.png");
    tile->setName("tile");
    tile->setPosition(Vec2(centre.x, origin.y + size.height * 0.55f));
    // One full turn in two seconds, after which the tile rests upright again.
    tile->runAction(RotateBy::create(2.0f, 360.0f));
    addChild(tile);

    Label* title = Label::createWithTTF("Quillory", font, size.height * 0.05f);
    title->setName("title");
    title->setPosition(Vec2(centre.x, origin.y + size.height * 0.9f));
    title->enableShadow();
    addChild(title);

    // The fixed width wraps a long text, and height 0 lets the label grow downwards as needed.
    mStatus = Label::createWithTTF("Tap the button", font, size.height * 0.03f, Size(size.width * 0.8f, 0),
                                   TextHAlignment::CENTER);
    mStatus->setName("status");
    mStatus->setPosition(Vec2(centre.x, origin.y + size.height * 0.35f));
    addChild(mStatus);

    Label* caption = Label::createWithTTF("Play", font, size.height * 0.04f);
    caption->setTextColor(Color4B(255, 230, 120, 255));
    MenuItemLabel* play = MenuItemLabel::create(caption, [this](Ref* sender) { onDemoSelected(sender); });
    play->setName("playButton");
    play->setSelectorName("onDemoSelected:");
    Menu* menu = Menu::create(play);
    menu->setName("menu");
    menu->setPosition(Vec2(centre.x, origin.y + size.height * 0.22f));
    addChild(menu);
    return true;
}

void DemoScene::onDemoSelected(Ref*) {
    // Counted before the text is made, so the first tap reads "Selected 1 time" and the second
    // "Selected 2 times".
    ++mSelections;
    mStatus->setString("Selected " + std::to_string(mSelections) + (mSelections == 1 ? " time" : " times"));
}

void registerDemoScene() {
    // The registry receives a factory, so no scene is built until one is asked for.
    SceneRegistry::getInstance().registerScene("DemoScene", [] { return DemoScene::create(); });
}
