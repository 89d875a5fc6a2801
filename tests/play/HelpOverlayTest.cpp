#include "PlayScreenFixture.h"

#include "ui/ScreenVeil.h"

using namespace engine;

namespace {

using HelpOverlayTest = playtest::PlayScreenTest;

// The help dims the board behind its chalkboard as a dialog does; the power-up twins it explains
// are drawn over the veil, bright, so the player sees what to touch.
TEST_F(HelpOverlayTest, TheHelpDimsTheScreenBehindItButNotThePowerUpsItExplains) {
    start();
    Node* box = node("usedWordsBoxHelp");
    ASSERT_NE(box, nullptr);
    Node* veil = box->getChildByName(ScreenVeil::NODE_NAME);
    ASSERT_NE(veil, nullptr);
    EXPECT_FALSE(veil->isEffectivelyVisible()) << "no dimming while the help is closed";
    tapNode(node("helpTile"));
    step(1);
    ASSERT_TRUE(veil->isEffectivelyVisible());
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 low = veil->convertToWorldSpace(Vec2());
    const Vec2 high =
        veil->convertToWorldSpace(Vec2(veil->getContentSize().width, veil->getContentSize().height));
    EXPECT_NEAR(low.x, 0, 0.5f);
    EXPECT_NEAR(low.y, 0, 0.5f);
    EXPECT_NEAR(high.x, visible.width, 0.5f);
    EXPECT_NEAR(high.y, visible.height, 0.5f);
    Node* twin = node("hintTileHelp");
    ASSERT_TRUE(twin && twin->isEffectivelyVisible());
    EXPECT_EQ(twin->getParent(), box->getParent());
    EXPECT_GT(twin->getLocalZOrder(), box->getLocalZOrder()) << "the twin is drawn after the veil";
}

} // namespace
