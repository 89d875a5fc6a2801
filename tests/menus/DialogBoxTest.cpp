/*
 * Builds dialogs over a picture and checks where their parts land, mostly as fractions of the
 * picture's width and height. A test creates the dialog from a file, runs one of three init
 * methods, adds parts and then reads them back through getters. The init method decides whether
 * the dialog gets a close icon and a bus. Tests about taps, the dimming veil and message fitting
 * also show the dialog in a splash scene, because they need a running screen.
 */
#include "MenuTestSupport.h"

#include "dialogs/DialogBox.h"
#include "menus/SplashScene.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"

using namespace engine;
using menutest::MenuScreenTest;

namespace {

using DialogBoxTest = MenuScreenTest;

// Null is the sign of failure here, which is why the other tests assert on the pointer before
// calling an init method.
TEST_F(DialogBoxTest, MissingPictureGivesNoDialog) {
    EXPECT_EQ(DialogBox::dialogBoxWithFile("no_such_picture.png"), nullptr);
}

TEST_F(DialogBoxTest, CloseIconSitsInTheTopLeftCornerOnEveryDisplayClass) {
    for (const char* folder : {"Assets/ipad", "Assets/widescreen", "Assets/retina"}) {
        // Set before the dialog is built, so that its picture is looked up in this folder.
        // Expected places come from the dialog's own height and hold for a picture of any size.
        FileUtils::getInstance().setSearchResolutionsOrder({"Assets", folder});
        DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
        ASSERT_NE(dialog, nullptr) << folder;
        dialog->initDialog();
        const Rect close = dialog->getCloseIcon()->getBoundingBox();
        EXPECT_FLOAT_EQ(close.getMinX(), 0.0f) << folder;
        EXPECT_FLOAT_EQ(close.getMaxY(), dialog->getHeight()) << folder;
        // With a dialog 400 high and an icon 40 high, the icon's middle is at 380 and its top edge
        // meets the dialog's.
        EXPECT_FLOAT_EQ(close.getMidY(), dialog->getHeight() - close.size.height / 2) << folder;
        EXPECT_FLOAT_EQ(dialog->getBus()->getPositionY(), 0.97f * dialog->getHeight()) << folder;
    }
}

TEST_F(DialogBoxTest, ContentIsPlacedByFractionsOfThePicture) {
    DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
    ASSERT_NE(dialog, nullptr);
    dialog->initDialogBasic();
    // The basic init adds no close icon, so callers must expect null from this getter.
    EXPECT_EQ(dialog->getCloseIcon(), nullptr);
    const float w = dialog->getWidth();
    const float h = dialog->getHeight();
    // Three different channel values would reveal a swapped channel; the colour comes back with
    // full alpha added.
    dialog->addTitle("norwester.ttf", "TIP", 40, Color3B(1, 2, 3));
    dialog->addLabel("Assets/EraserRegular.ttf", "Spell longer words.", 24);
    dialog->addIcon("apple.png");
    dialog->addButton("btn_next.png");
    EXPECT_EQ(dialog->getTitle()->getPosition(), Vec2(0.5f * w, 0.73f * h));
    EXPECT_EQ(dialog->getTitle()->getTextColor(), Color4B(1, 2, 3, 255));
    // The label gets a fixed box rather than one that follows its text, so long messages have a
    // known width to wrap in.
    EXPECT_EQ(dialog->getLabel()->getDimensions(), Size(0.85f * w, 0.5f * h));
    EXPECT_EQ(dialog->getLabel()->getPosition(), Vec2(0.5f * w, 0.42f * h));
    EXPECT_EQ(dialog->getIcon()->getPosition(), Vec2(0.5f * w, 0.33f * h));
    EXPECT_EQ(dialog->getButton()->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_TRUE(dialog->getButton()->isTouchEnabled());
    dialog->setTitle("LONGER TIP");
    // After its text is replaced, the title has a box of half the picture's width and height.
    EXPECT_EQ(dialog->getTitle()->getDimensions(), Size(0.5f * w, 0.5f * h));
}

TEST_F(DialogBoxTest, EveryPartTakesItsAnchorAndPlace) {
    DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
    ASSERT_NE(dialog, nullptr);
    dialog->initDialog();
    const float w = dialog->getWidth();
    const float h = dialog->getHeight();
    dialog->addTitle("norwester.ttf", "TIP", 40, Color3B::WHITE);
    dialog->addLabel("Assets/EraserRegular.ttf", "first", 24);
    // The last two numbers are plain coordinates in the dialog, as they are for the check box,
    // while the icon's 0.2 and 0.6 are fractions of the picture.
    dialog->addLabel2("Assets/EraserRegular.ttf", "second", 20, 12, 34);
    dialog->addIcon("apple.png", 0.2f, 0.6f, 0.5f);
    dialog->addCheckBox(5, 6);
    // One row of expectations for a part; the name only serves to tell failures apart.
    struct Part {
        const char* name;
        const Node* node;
        Vec2 anchor;
        Vec2 position;
    };
    const Part parts[] = {
        {"title", dialog->getTitle(), {0.5f, 1.0f}, {0.5f * w, 0.73f * h}},
        {"label", dialog->getLabel(), {0.5f, 1.0f}, {0.5f * w, 0.42f * h}},
        {"label 2", dialog->getLabel2(), {0.0f, 0.0f}, {12, 34}},
        {"icon", dialog->getIcon(), {0.5f, 0.5f}, {0.2f * w, 0.6f * h}},
        {"check box", dialog->getCheckBox(), {0.0f, 0.0f}, {5, 6}},
        {"bus", dialog->getBus(), {0.5f, 1.0f}, {0.5f * w, 0.97f * h}},
        {"close icon",
         dialog->getCloseIcon(),
         {0.0f, 0.5f},
         {0.0f, h - 0.5f * dialog->getCloseIcon()->getContentSize().height}},
    };
    for (const Part& part : parts) {
        ASSERT_NE(part.node, nullptr) << part.name;
        EXPECT_EQ(part.node->getAnchorPoint(), part.anchor) << part.name;
        // The tolerance absorbs float rounding in products such as 0.97 times the height.
        EXPECT_NEAR(part.node->getPositionX(), part.position.x, 1e-3f) << part.name;
        EXPECT_NEAR(part.node->getPositionY(), part.position.y, 1e-3f) << part.name;
    }
    EXPECT_FLOAT_EQ(dialog->getIcon()->getScaleX(), 0.5f);

    dialog->addButton("btn_next.png");
    EXPECT_EQ(dialog->getButton()->getPosition(), Vec2(0.5f * w, 0.04f * h));
    // The arguments are x and y as fractions, scale, then anchor x and y. From here getButton
    // returns this button, not the one added before.
    dialog->addButton("btn_next.png", 0.7f, 0.1f, 0.8f, 1.0f, 0.0f);
    EXPECT_EQ(dialog->getButton()->getAnchorPoint(), Vec2(1.0f, 0.0f));
    EXPECT_EQ(dialog->getButton()->getPosition(), Vec2(0.7f * w, 0.1f * h));
    EXPECT_FLOAT_EQ(dialog->getButton()->getScaleX(), 0.8f);
    EXPECT_TRUE(dialog->getButton()->isTouchEnabled());
}

TEST_F(DialogBoxTest, HideAllExceptTitleSkipsWhatWasNeverAdded) {
    DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
    ASSERT_NE(dialog, nullptr);
    dialog->initDialog();
    dialog->addTitle("norwester.ttf", "TITLE", 30, Color3B::WHITE);
    dialog->addLabel("norwester.ttf", "text", 20);
    dialog->addButton("btn_next.png", 0.5f, 0.1f, 1.0f, 0.5f, 0.5f);
    dialog->hideAllExceptTitle();
    EXPECT_TRUE(dialog->getTitle()->isVisible());
    EXPECT_FALSE(dialog->getLabel()->isVisible());
    EXPECT_FALSE(dialog->getBus()->isVisible());
    EXPECT_FALSE(dialog->getButton()->isVisible());
    // A hidden button must also stop taking touches.
    EXPECT_FALSE(dialog->getButton()->isTouchEnabled());
    // The second label and the check box were not added, so hiding has to step over null parts and
    // must not create them.
    EXPECT_EQ(dialog->getLabel2(), nullptr);
    EXPECT_EQ(dialog->getCheckBox(), nullptr);
}

TEST_F(DialogBoxTest, ListenersReachTheScreen) {
    DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
    ASSERT_NE(dialog, nullptr);
    dialog->initDialogNoBus();
    dialog->addCheckBox(10, 10);
    // The listeners hold references to these two locals, so taps may only come while this test
    // body runs.
    int closes = 0;
    int checks = 0;
    dialog->addCloseIconListener([&closes](Ref*, Widget::TouchEventType type) {
        // One tap passes through several touch phases; counting only the end makes it one close.
        closes += type == Widget::TouchEventType::ENDED ? 1 : 0;
    });
    dialog->addCheckBoxListener([&checks](Ref*, CheckBox::EventType) { ++checks; });
    const Size visible = Director::getInstance()->getVisibleSize();
    // Centred before it is shown, so that both icons are on the screen when tapped.
    dialog->setPosition(visible.width / 2, visible.height / 2);
    show(SplashScene::scene(dialog));
    tap(dialog->getCloseIcon());
    tap(dialog->getCheckBox());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(dialog->getCheckBox()->isSelected());
}

TEST_F(DialogBoxTest, AShownDialogDimsTheWholeScreenBehindItWhereverItStands) {
    const Size visible = Director::getInstance()->getVisibleSize();
    // Natural size in the middle, shrunk near a corner, and enlarged off centre: the veil has to
    // make up for both scale and position.
    const std::pair<float, Vec2> places[] = {{1.0f, Vec2(visible.width / 2, visible.height / 2)},
                                             {0.6f, Vec2(200, 300)},
                                             {1.4f, Vec2(visible.width * 0.7f, visible.height * 0.8f)}};
    for (const auto& [scale, at] : places) {
        DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
        ASSERT_NE(dialog, nullptr);
        dialog->initDialogNoBus();
        dialog->setScale(scale);
        dialog->setPosition(at);
        show(SplashScene::scene(dialog));
        const LayerColor* veil = dialog->getVeil();
        ASSERT_NE(veil, nullptr);
        EXPECT_TRUE(veil->isEffectivelyVisible());
        // A negative order puts the veil behind the dialog's own picture.
        EXPECT_LT(veil->getLocalZOrder(), 0) << "drawn before the board, under it";
        EXPECT_GE(veil->getDisplayedOpacity(), 100) << "dim enough to set the dialog apart";
        // Opposite corners of the veil in world coordinates must match those of the visible area.
        // At scale 0.6, a veil that merely copied the screen's size would cover only 60 percent of
        // its width.
        const Vec2 low = veil->convertToWorldSpace(Vec2());
        const Vec2 high =
            veil->convertToWorldSpace(Vec2(veil->getContentSize().width, veil->getContentSize().height));
        EXPECT_NEAR(low.x, 0, 0.5f) << scale;
        EXPECT_NEAR(low.y, 0, 0.5f) << scale;
        EXPECT_NEAR(high.x, visible.width, 0.5f) << scale;
        EXPECT_NEAR(high.y, visible.height, 0.5f) << scale;
    }
}

TEST_F(DialogBoxTest, TheMessageFitsBetweenTheTitleAndTheButtonWhateverItsLength) {
    const std::string path = "/home/player/.local/share/a-rather-long-folder-name/for-the-game/data/";
    // The two paths join without a space into a run of 140 characters, which wrapping at spaces
    // alone cannot break.
    const std::string longText = "The game's data folder cannot be written: " + path + path +
                                 ". Nothing you do will be saved; solo play runs from the game's own words.";
    for (const std::string& text : {std::string("A short note."), longText}) {
        DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
        ASSERT_NE(dialog, nullptr);
        dialog->initDialogNoBus();
        dialog->addTitle("norwester.ttf", "NOT SAVED", 40, Color3B::WHITE);
        dialog->addLabel("Assets/EraserRegular.ttf", text, 28);
        dialog->addButton("btn_discard.png", 0.5f, 0.1f, 0.9f, 0.5f, 0.0f);
        show(SplashScene::scene(dialog));
        const Label* label = dialog->getLabel();
        const float top = label->getBoundingBox().getMaxY();
        // Measures the drawn text, since the label's fixed box says nothing about where the text
        // ends. With the top at 420, text 300 high and scale 0.5, the bottom is at 270.
        const float bottom = top - label->getTextSize().height * label->getScaleY();
        EXPECT_LE(top, dialog->getTitle()->getBoundingBox().getMinY()) << text;
        EXPECT_GE(bottom, dialog->getButton()->getBoundingBox().getMaxY()) << text;
        // Half a unit is allowed for rounding.
        EXPECT_LE(label->getTextSize().width * label->getScaleX(), 0.85f * dialog->getWidth() + 0.5f) << text;
        const Rect close = dialog->getCloseIcon()->getBoundingBox();
        EXPECT_FALSE(close.intersectsRect(dialog->getTitle()->getBoundingBox())) << text;
        // Picks out the short note, which has 13 characters. Only a message too long for the space
        // may be scaled down.
        if (text.size() < 20) {
            EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f) << "a message that fits keeps its size";
        }
    }
}

} // namespace
