/*
 * Measures the pause and resume panels as they are laid out on the screen, comparing rectangles in
 * world coordinates so that nodes under different parents can be set against each other. Y grows
 * upwards, so a node lies under another when its top edge has the smaller y. One test opens the
 * panel by pausing a running level, the other by leaving a started game and launching again.
 */
#include "PlayScreenFixture.h"

#include "dialogs/RulesPages.h"

#include "engine/Button.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

class PausePanelTest : public playtest::PlayScreenTest {
protected:
    // Converts two opposite corners rather than position and size, so scales on the node and its
    // parents count: a 100 by 40 node shown at half size from (10, 20) gives corners (10, 20) and
    // (60, 40), a box of 50 by 20.
    Rect box(Node* node) const {
        const Rect local(0, 0, node->getContentSize().width, node->getContentSize().height);
        const Vec2 low = node->convertToWorldSpace(Vec2(local.getMinX(), local.getMinY()));
        const Vec2 high = node->convertToWorldSpace(Vec2(local.getMaxX(), local.getMaxY()));
        return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }
    Node* page() const { return screen()->findNodeByName(RulesPages::PAGE_NAME); }
};

// The panel is composed: the rules page large in the middle, clear of the header's MAIN MENU
// above it and of the panel's buttons below it, the arrow on its corner.
TEST_F(PausePanelTest, TheRulesPageFillsThePanelBetweenMainMenuAndResume) {
    start();
    screen()->onPauseSelected(nullptr);
    step(1);
    ASSERT_TRUE(page() && page()->isEffectivelyVisible());
    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect rules = box(page());
    const Rect menu = box(node("mainMenuButton"));
    const Rect resume = box(node("resumeButton"));
    EXPECT_TRUE(node("mainMenuButton")->isEffectivelyVisible());
    EXPECT_GT(menu.getMinY(), rules.getMaxY()) << "MAIN MENU under the page";
    EXPECT_GT(rules.getMinY(), resume.getMaxY()) << "RESUME under the page";
    EXPECT_GT(rules.size.height, 0.4f * visible.height) << "the page takes the panel's room";
    EXPECT_GT(resume.getMinY(), 0.0f);
    // Room left empty above the page and below RESUME together stays small.
    const float empty = (menu.getMinY() - rules.getMaxY()) + (rules.getMinY() - resume.getMaxY());
    // On a screen 1000 high, gaps of 90 and 70 make 160, within the limit of 200. The checks above
    // want each gap positive, so an overlap cannot cancel a wide gap.
    EXPECT_LT(empty, 0.2f * visible.height);
    Node* right = screen()->findNodeByName(RulesPages::RIGHT_NAME);
    ASSERT_TRUE(right && right->isEffectivelyVisible());
    const Vec2 arrow = box(right).origin + Vec2(box(right).size.width / 2, box(right).size.height / 2);
    EXPECT_TRUE(rules.containsPoint(arrow)) << "the arrow sits on the page's corner";
    // Right of the middle and below it: the lower right quarter of the page.
    EXPECT_GT(arrow.x, rules.getMidX());
    EXPECT_LT(arrow.y, rules.getMidY());
}

TEST_F(PausePanelTest, TheResumePanelsButtonsStandApartUnderThePage) {
    start();
    // A confirmed word gives the relaunch a game to offer for resuming.
    spellAndConfirm("PLAN");
    screen()->onBackSelected(nullptr);
    relaunch();
    ASSERT_TRUE(visible("resumeBG"));
    step(1);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect rules = box(page());
    const char* names[] = {"resumeButton", "continueButton", "newGameButton"};
    for (size_t i = 0; i < std::size(names); ++i) {
        ASSERT_TRUE(node(names[i])->isEffectivelyVisible()) << names[i];
        const Rect shown = box(node(names[i]));
        EXPECT_TRUE(shown.getMinX() >= 0 && shown.getMaxX() <= visible.width && shown.getMinY() >= 0)
            << names[i];
        EXPECT_FALSE(shown.intersectsRect(rules)) << names[i] << " under the page";
        // Starting at i + 1 compares each pair once: 0 with 1 and 2, then 1 with 2.
        for (size_t j = i + 1; j < std::size(names); ++j)
            EXPECT_FALSE(shown.intersectsRect(box(node(names[j])))) << names[i] << " on " << names[j];
    }
}

} // namespace
