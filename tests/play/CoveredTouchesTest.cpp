// A panel over the play screen takes the touches that land on it: a control that lies under the
// panel (or is hidden) does nothing, whatever the panel is.

#include "PlayScreenFixture.h"

#include "dialogs/DialogBox.h"
#include "dialogs/RulesPages.h"
#include "powerups/PowerUps.h"
#include "ui/TouchShield.h"

#include <functional>
#include <tuple>

using namespace playtest;
using engine::Node;

namespace {

// Everything a touch on a control could change.
struct Observed {
    // Filled in by observe() and printed by PrintTo(). A field added here joins the defaulted
    // comparison by itself, but it stays at its zero value and is missing from failure output
    // until both of those functions handle it too.
    std::vector<int> items;
    bool paused, lockerOpen, helpShown, tipShown, messageShown, panelShown;
    size_t wordLetters, wordsFound;
    int strikes;
    std::string bank, nextScreen;
    bool operator==(const Observed&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Observed. Without it a mismatch would be reported as raw bytes, which says nothing about what
// the touch changed.
void PrintTo(const Observed& o, std::ostream* os) {
    *os << "{items";
    for (int n : o.items)
        *os << " " << n;
    *os << "; paused " << o.paused << ", locker " << o.lockerOpen << ", help " << o.helpShown << ", tip "
        << o.tipShown << ", message " << o.messageShown << ", panel " << o.panelShown << ", word "
        << o.wordLetters << ", found " << o.wordsFound << ", strikes " << o.strikes << ", bank " << o.bank
        << ", next " << o.nextScreen << "}";
}

// One way of covering the screen. The nodes come from callbacks, not stored pointers, because the
// table is built before any screen is started and every panel gets a newly started one.
struct Panel {
    const char* name;
    std::function<void()> open;
    std::function<Node*()> node;
    std::vector<std::string> ownControls; // the panel's own buttons, drawn over it: they act
};

class CoveredTouchesTest : public PlayScreenTest {
protected:
    // Takes a snapshot through the screen's getters and the shared game data, so two calls around
    // a tap show whether the tap had an effect. A control whose effect is not among these fields
    // would go unnoticed.
    Observed observe() const {
        Observed seen{};
        for (int item = 0; item < Consumables::NUM_ITEMS; ++item)
            seen.items.push_back(
                screen()->getConsumables().getNumberAvailable(static_cast<Consumables::Item>(item)));
        seen.paused = screen()->isPaused();
        seen.lockerOpen = screen()->isLockerOpen();
        seen.helpShown = screen()->isHelpShown();
        seen.tipShown = screen()->getTipDialog().isShown();
        seen.messageShown = screen()->getMessageDialog().isShown();
        seen.panelShown = visible("resumeBG");
        seen.wordLetters = static_cast<size_t>(screen()->getWord().size());
        seen.wordsFound = screen()->getUsedWords().size();
        seen.strikes = mSharedGameData.getNumStrikes();
        seen.bank = screen()->getLetterBank().getString();
        seen.nextScreen = nextScreenClass();
        return seen;
    }

    // Every control of the play screen a touch could reach.
    std::vector<Node*> controls() const {
        // Entries may be null, as a name that is not in the current layout is added just as node()
        // returned it. The caller has to skip those.
        std::vector<Node*> all;
        for (Node* tile : screen()->getPowerUps().tileNodes())
            all.push_back(tile);
        for (const char* name :
             {"helpTile", "lockerSprite", "bigX", "pauseButton", "mainMenuButton", "confirmButton",
              "resumeButton", "newGameButton", "continueButton", "useStarsButton", "useApplesButton"})
            all.push_back(node(name));
        for (int i = 0; i < GameScene::NUM_TILES; ++i)
            all.push_back(screen()->getTile(i)->getTileImage());
        return all;
    }
};

// Opens each panel on a fresh game, taps the controls at points that lie on the panel, and expects
// the same snapshot before and after every tap.
TEST_F(CoveredTouchesTest, ATouchOnAPanelReachesNoControlUnderIt) {
    const std::vector<Panel> panels = {
        {"pause panel",
         [&] { tapNode(node("pauseButton")); },
         [&] { return node("resumeBG"); },
         {"resumeButton", "mainMenuButton"}},
        {"rules card",
         [&] { tapNode(node("pauseButton")); },
         [&] { return screen()->getChildByName(RulesPages::PAGE_NAME); },
         {"rulesLeft", "rulesRight"}},
        {"resume panel",
         [&] {
             // An accepted word gives the level something to save, leaving saves it, and the
             // relaunched screen then offers it on the resume panel.
             spellAndConfirm("PLAN");
             screen()->onBackSelected(nullptr);
             relaunch();
         },
         [&] { return node("resumeBG"); },
         {"resumeButton", "newGameButton", "continueButton"}},
        {"locker",
         [&] { tapNode(node("lockerSprite")); },
         [&] { return node("locker"); },
         {"lockerSprite", "useStarsButton", "useApplesButton", "lock", "lockButton"}},
        {"help", [&] { tapNode(node("helpTile")); }, [&] { return node("usedWordsBoxHelp"); }, {}},
        {"tip",
         [&] {
             // The loop has just started a screen with hints disabled, so the tip needs hints
             // switched on again and a second start with new game data.
             engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", false);
             mSharedGameData = GameData();
             start();
         },
         [&] { return screen()->getTipDialog().getDialog(); },
         {}},
        {"refusal",
         [&] { tapNode(node("eraserTile")); },
         [&] { return screen()->getMessageDialog().getDialog(); },
         {}},
    };
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.name);
        // With hints off no tip comes up over the panel under test. The setting is written again
        // for each panel because the tip case turns it on.
        engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", true);
        mSharedGameData = GameData();
        start();
        stepSeconds(1.02f); // the pause button comes with the first tick
        panel.open();
        const engine::RefPtr<Node> cover = panel.node(); // kept even if a touch closes it
        ASSERT_NE(cover.get(), nullptr);
        ASSERT_TRUE(cover->isEffectivelyVisible());
        std::vector<Node*> own;
        for (const std::string& name : panel.ownControls) {
            // Names that neither lookup finds are left out without failing, so a misspelt name
            // here shows up later as a button that answered under the panel.
            if (Node* control = node(name) ? node(name) : screen()->findNodeByName(name))
                own.push_back(control);
        }
        // Dialogs bring their own close icon, button and check box, any of which may be null. The
        // casts give the braced list a single element type.
        if (auto* dialog = dynamic_cast<DialogBox*>(cover.get())) {
            for (Node* mine :
                 {static_cast<Node*>(dialog->getCloseIcon()), static_cast<Node*>(dialog->getButton()),
                  static_cast<Node*>(dialog->getCheckBox())})
                if (mine)
                    own.push_back(mine);
        }
        // Counts the taps really made; without it a panel that covers nothing would pass with no
        // check done.
        int tried = 0;
        for (Node* control : controls()) {
            if (!control)
                continue;
            const engine::Size size = control->getContentSize();
            // Nine points per control, at 20, 50 and 80 percent of each side: a 100 by 50 control
            // is tried at x 20, 50, 80 and y 10, 25, 40. This catches controls that are only
            // partly covered.
            for (float fx : {0.2f, 0.5f, 0.8f})
                for (float fy : {0.2f, 0.5f, 0.8f}) {
                    const engine::Vec2 at =
                        control->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * fy));
                    const bool onOwn = std::any_of(own.begin(), own.end(),
                                                   [&](Node* mine) { return TouchShield::isOn(mine, at); });
                    // A point counts only if it lies on the panel and off the panel's own buttons.
                    // A control that is itself one of those buttons is skipped at all nine points.
                    if (std::find(own.begin(), own.end(), control) != own.end() || onOwn ||
                        !TouchShield::isOn(cover.get(), at))
                        continue;
                    // Taken anew before every tap, so a change caused by one control is not blamed
                    // on the controls tried after it.
                    const Observed before = observe();
                    tapAt(at);
                    ++tried;
                    EXPECT_EQ(observe(), before) << control->getName() << " answered at (" << at.x << ", "
                                                 << at.y << ") under the panel";
                }
        }
        EXPECT_GT(tried, 0) << "the panel covers no control";
    }
}

} // namespace
