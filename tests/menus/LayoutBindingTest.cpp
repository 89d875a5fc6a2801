/*
 * Runs each menu screen through a shared table, first with its shipped layout and then with a
 * layout holding only a root. The first pass expects no reports of unbound nodes; the second
 * expects such reports and still requires the screen to lead on. The game record is refilled
 * before each screen is built.
 */
#include "MenuTestSupport.h"

#include "menus/MainMenuScene.h"
#include "menus/TrophyScene.h"
#include "results/LevelClearedScene.h"
#include "results/WinLossScene.h"

#include <functional>

using namespace engine;
using menutest::MenuScreenTest;

namespace {

// Declared early because the table's leave functions take the fixture as an argument before it is
// defined.
class LayoutBindingTest;

struct ScreenCase {
    // Serves as the expected class name, the layout's file name without its ending, and the root
    // class in the bare layout.
    const char* name;
    // Called only after the record and any override are in place, because the layout is read while
    // the screen is built.
    std::function<Scene*()> build;
    // A bound node whose absence must be reported ("" for a screen that binds none).
    const char* reported;
    // Leaves the screen the way a player would; the screen it should lead to.
    std::function<void(LayoutBindingTest&)> leave;
    const char* next;
};

class LayoutBindingTest : public MenuScreenTest {
protected:
    static std::vector<ScreenCase> screens() {
        return {
            {"LevelClearedScene", [] { return LevelClearedScene::scene({}); }, "completedWords18",
             [](LayoutBindingTest& test) {
                 test.stepSeconds(4.0f);
                 test.backKey();
             },
             "MainMenuScene"},
            {"MainMenuScene", [] { return MainMenuScene::scene(); }, "startButton",
             [](LayoutBindingTest&) {
                 // Chooses the mode before starting, as the two steps lead to the game screen
                 // together.
                 MainMenuScene::sharedScene()->onFreeSelected(nullptr);
                 MainMenuScene::sharedScene()->onStartSelected(nullptr);
             },
             "GameScene"},
            {"TrophyScene", [] { return TrophyScene::scene(); }, "signInLabel",
             [](LayoutBindingTest& test) { test.backKey(); }, "MainMenuScene"},
            {"WinLossScene", [] { return WinLossScene::scene(); }, "",
             [](LayoutBindingTest&) { WinLossScene::sharedScene()->onBackSelected(nullptr); },
             "MainMenuScene"},
        };
    }
    void prepareRecord() {
        mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
        mSharedGameData.setLetterBank("TACSERT");
        // Both words can be spelled from these letters, and only one counts as used, so the record
        // has a found word and a missed one.
        mSharedGameData.setWordList({"CAT", "ACT"});
        mSharedGameData.setUsedWordList({"CAT"});
    }
};

TEST_F(LayoutBindingTest, ShippedLayoutsProvideEveryBoundNode) {
    for (const ScreenCase& screen : screens()) {
        // Cleared for each screen, so reports from the one before are not counted against this
        // one.
        mLog.clear();
        prepareRecord();
        show(screen.build());
        EXPECT_EQ(screenClass(), screen.name);
        EXPECT_FALSE(logContains("the layout lacks")) << screen.name;
    }
}

TEST_F(LayoutBindingTest, BareLayoutsAreReportedAndTheScreensStillLeadOn) {
    for (const ScreenCase& screen : screens()) {
        mLog.clear();
        // The override has a root of the right class and no children, so the screen finds none of
        // the nodes it binds.
        writeOverride(std::string(screen.name) + ".ccbi",
                      R"({"format": "quillory-layout", "version": 1, "root": {"class": ")" +
                          std::string(screen.name) + R"("}})");
        prepareRecord();
        show(screen.build());
        ASSERT_EQ(screenClass(), screen.name);
        if (*screen.reported) {
            EXPECT_TRUE(logContains("the layout lacks")) << screen.name;
            EXPECT_TRUE(logContains(screen.reported)) << screen.name;
        }
        // The handlers have to work although the bound nodes were not found.
        screen.leave(*this);
        stepSeconds(1.5f);
        EXPECT_EQ(screenClass(), screen.next) << "from " << screen.name;
        // Removed before the next round, because later screens lead to the main menu, which must
        // then load its shipped layout.
        std::filesystem::remove(mDir / "override" / (std::string(screen.name) + ".ccbi"));
    }
}

} // namespace
