#include "PlayScreenFixture.h"

#include "play/PlayMotion.h"

#include "engine/ActionManager.h"
#include "engine/Label.h"

#include <algorithm>
#include <vector>

// The play screen's feedback on the real layout: every state is set at once, the motion only
// shows the way there, ends on it, and gives way when the player acts again.

using namespace playtest;

namespace {
class PlayMotionTest : public PlayScreenTest {
protected:
    engine::Node* refusedWord() const {
        return screen()->getBoundNode("bottomGrid")
                   ? screen()->getBoundNode("bottomGrid")->getChildByName(PlayMotion::REFUSED_WORD_NAME)
                   : nullptr;
    }
    size_t confetti() const {
        const auto& children = screen()->getChildren();
        return size_t(std::count_if(children.begin(), children.end(), [](const engine::Node* child) {
            return child->getName() == "confetti";
        }));
    }
};
} // namespace

TEST_F(PlayMotionTest, ATouchedTileBouncesAndTheNextTouchSettlesIt) {
    start();
    Letter* p = tileFor('P');
    ASSERT_NE(p, nullptr);
    engine::Sprite* image = p->getTileImage();
    const float rest = image->getScaleX();
    tapTile(p);
    step(3);
    EXPECT_GT(image->getScaleX(), rest * 1.05f) << "swelling";
    tapTile(tileFor('L'));
    EXPECT_EQ(image->getScaleX(), rest) << "the next touch ends the bounce at once";
    stepSeconds(PlayMotion::PRESS_SECONDS);
    EXPECT_EQ(tileFor('A')->getTileImage()->getScaleX(), rest);
    EXPECT_EQ(screen()->getWord().getWordString(), "PL");
}

TEST_F(PlayMotionTest, AFoundWordFliesToItsSlotWhileTheScoreCountsUpToTheValueItHolds) {
    start();
    spellAndConfirm("PLANET");
    engine::Label* slot = label("word1");
    ASSERT_NE(slot, nullptr);
    // What the screen means is there at once.
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(slot->getString(), "PLANET");
    EXPECT_EQ(text("p1Score"), "500");
    const engine::Vec2 start = slot->getPosition();
    const float startScale = slot->getScaleX();
    EXPECT_TRUE(slot->hasOutline()) << "paper round the ink over the chalkboard";

    stepSeconds(PlayMotion::FLIGHT_SECONDS / 2);
    EXPECT_NE(slot->getPosition(), start);
    const long long counted = std::stoll(label("p1Score")->getShownString());
    EXPECT_GT(counted, 0);
    EXPECT_LT(counted, 500);

    stepSeconds(PlayMotion::FLIGHT_SECONDS);
    const engine::Vec2 home = slot->getPosition();
    EXPECT_LT(slot->getScaleX(), startScale);
    EXPECT_FALSE(slot->hasOutline()) << "the slot's own look once landed";
    EXPECT_EQ(label("p1Score")->getShownString(), "500");
    // It flew up from the letter box to the notepad.
    EXPECT_GT(slot->getParent()->convertToWorldSpace(home).y,
              slot->getParent()->convertToWorldSpace(start).y);

    // The second word lands at once when the player touches a tile in flight; the first one's
    // apple, still flying, lands on the locker with the first touch.
    ASSERT_TRUE(screen()->getAppleBonusImage()->isVisible());
    Letter* a = tileFor('A');
    tapTile(a);
    EXPECT_FALSE(screen()->getAppleBonusImage()->isVisible());
    tapTile(a); // taken back out
    spellAndConfirm("ANT");
    step(2);
    engine::Label* second = label("word2");
    const engine::Vec2 secondInFlight = second->getPosition();
    tapTile(tileFor('P'));
    EXPECT_NE(second->getPosition(), secondInFlight);
    EXPECT_EQ(label("p1Score")->getShownString(), "525");
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
}

TEST_F(PlayMotionTest, ARefusedWordShakesAsACopyWhileItsTilesAreHomeAtOnce) {
    start();
    spell("TNA");
    confirm();
    ASSERT_TRUE(visible("bigX"));
    // The tiles are back in the bank straight away; only the copy stands where the word was.
    for (int i = 0; i < GameScene::NUM_TILES; ++i) {
        Letter* tile = screen()->getTile(i);
        EXPECT_EQ(tile->getTileImage()->getPosition(),
                  engine::Vec2(float(tile->getHomeX()), float(tile->getHomeY())));
    }
    engine::Node* copy = refusedWord();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getChildrenCount(), 3u);
    step(6);
    EXPECT_NE(copy->getPositionX(), 0.0f) << "shaking";
    stepSeconds(PlayMotion::SHAKE_SECONDS + PlayMotion::FADE_SECONDS);
    EXPECT_EQ(refusedWord(), nullptr) << "gone by itself, well before the X";
    EXPECT_TRUE(visible("bigX"));

    // Touching the X ends the strike and the shake together.
    stepSeconds(2.5f);
    spell("TNA");
    confirm();
    ASSERT_NE(refusedWord(), nullptr);
    tapNode(node("bigX"));
    EXPECT_EQ(refusedWord(), nullptr);
}

TEST_F(PlayMotionTest, TheAllWordsBonusBurstsWithoutHoldingTheClockOrTheNextScreen) {
    start();
    for (const std::string& word : planetsBank().words)
        spellAndConfirm(word);
    EXPECT_EQ(confetti(), 1u);
    EXPECT_TRUE(screen()->getLevelBonusLabel()->isVisible());
    stepSeconds(1.7f);
    EXPECT_EQ(confetti(), 0u);
    stepSeconds(0.35f);
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene") << "two seconds after the last word, as before";
}

TEST_F(PlayMotionTest, NothingOfTheMotionStaysOnceItHasPlayed) {
    start();
    spellAndConfirm("PLANETS"); // every tile has made its mark (on first use), every motion ran once
    stepSeconds(2.0f);
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    const auto countNodes = [](engine::Node* root) {
        size_t count = 0;
        std::vector<engine::Node*> open{root};
        while (!open.empty()) {
            engine::Node* node = open.back();
            open.pop_back();
            ++count;
            open.insert(open.end(), node->getChildren().begin(), node->getChildren().end());
        }
        return count;
    };
    const size_t actionsAtRest = actions->getNumberOfRunningActions();
    const size_t nodesAtRest = countNodes(screen());
    spellAndConfirm("PLANET");
    spellAndConfirm("PLANET"); // refused: its copy shakes
    EXPECT_GT(actions->getNumberOfRunningActions(), actionsAtRest);
    stepSeconds(2.5f); // the X goes too
    EXPECT_EQ(actions->getNumberOfRunningActions(), actionsAtRest);
    EXPECT_EQ(countNodes(screen()), nodesAtRest);
    EXPECT_EQ(label("p1Score")->getShownString(), "1500");
}
