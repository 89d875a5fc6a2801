// The power-ups and the locker's dial against a small fake screen: the rules of each power-up
// without the whole play screen around them.

#include "ScriptedRandomSource.h"

#include "model/Consumables.h"
#include "model/GameData.h"
#include "model/Letter.h"
#include "model/LetterBank.h"
#include "model/PlatformRandomSource.h"
#include "model/Word.h"
#include "play/PlayScreenHost.h"
#include "powerups/Locker.h"
#include "powerups/PowerUps.h"

#include "support/HeadlessEngine.h"

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

#include <map>
#include <memory>

using namespace engine;

namespace {

// Stands in for the play screen. Calls whose effect a test checks end up in the public fields or
// in the shared game data, and the remaining setters do nothing. Tests set up a situation by
// writing the fields directly and read the outcome from them.
class FakeScreen : public PlayScreenHost {
public:
    Node* screenNode() override { return screen; }
    void showBoard(bool /*shown*/) override {}
    // A name that was never registered gives null rather than a fresh node, so a test must add
    // each node it relies on beforehand.
    Node* layoutNode(const std::string& name) const override {
        const auto found = nodes.find(name);
        return found == nodes.end() ? nullptr : found->second;
    }
    int displayClass() const override { return 7; }
    int timeRemaining() const override { return time; }
    void pauseLevelTimer() override { timerRunning = false; }
    void resumeLevelTimer() override { timerRunning = true; }
    // Both queries read one flag: a test that turns on timedTournament also makes the screen a
    // versus one.
    bool isVersus() const override { return timedTournament; }
    bool isTimedTournament() const override { return timedTournament; }
    bool isStrikeShown() const override { return strikeShown; }
    // Strikes live in the global game data, not in this fake, so a fresh FakeScreen does not clear
    // them. The fixture and the refusal cases set them back themselves.
    void removeStrike() override { mSharedGameData.setNumStrikes(mSharedGameData.getNumStrikes() - 1); }
    void endForgivenStrike() override { ++forgiven; }
    void showLevelMessage() override {}
    void refreshPauseButton() override {}
    void showLockerMessage() override {}
    LetterBank& letterBank() override { return bank; }
    const Word& word() const override { return spelled; }
    void clearWord() override { spelled.removeLetters(); }
    const std::vector<std::string>& bankWords() const override { return words; }
    const std::vector<std::string>& usedWords() const override { return used; }
    const std::string& requiredWord() const override { return required; }
    bool isRequiredWordFound() const override { return requiredFound; }
    // Only the letters are recorded. The bank and its tiles stay as they were, so a test can
    // shuffle again from the same tiles.
    void rebuildLetterBank(const std::string& letters) override { rebuiltWith = letters; }
    void showLetters(bool) override {}
    Consumables& consumables() override { return inventory; }
    void refreshConsumables() override { ++consumableRefreshes; }
    bool isDialogOpen() const override { return dialogOpen; }
    void setDialogOpen(bool open) override { dialogOpen = open; }
    void setTouchEnabled(bool) override {}
    bool isLockerOpen() const override { return false; }
    bool isHelpShown() const override { return false; }
    // Text and image are pushed together, so the same index in both lists belongs to one dialog.
    void showLockerDialog(const std::string& text, const std::string& image) override {
        messages.push_back(text);
        images.push_back(image);
    }

    Node* screen = nullptr;
    std::map<std::string, Node*> nodes;
    int time = 50;
    bool timerRunning = true;
    bool timedTournament = false;
    bool strikeShown = false;
    bool dialogOpen = false;
    bool requiredFound = false;
    int forgiven = 0;
    int consumableRefreshes = 0;
    LetterBank bank;
    Word spelled;
    std::vector<std::string> words;
    std::vector<std::string> used;
    std::string required;
    std::string rebuiltWith;
    Consumables inventory;
    std::vector<std::string> messages;
    std::vector<std::string> images;
};

// Builds a scene with the named nodes, seven letter tiles and a stocked inventory, then the
// power-ups on top of them. A test normally calls useBank first, acts through powerUps, and checks
// the fake, the tiles and the global game data.
class PowerUpsTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        UserDefault::destroyInstance();
        // The game data is global, so strikes, hint totals and the shuffled bank from an earlier
        // test would otherwise still be there.
        mSharedGameData = GameData();
        mLayer = Layer::create();
        runScene(mLayer);
        fake.screen = mLayer;
        // The table of the power-ups themselves supplies the node names, so a new entry gets its
        // tile and count label here without a change to the fixture.
        for (const PowerUps::TileEntry& entry : PowerUps::TILES) {
            addNode(entry.tile, CustomSpriteFactory());
            addNode(entry.count, Label::create());
        }
        // A visible timer label stands for a bell that is already counting, so it has to start
        // hidden.
        addNode("bonusTimer", Label::create())->setVisible(false);
        // Node names count from 1 while slots count from 0: slot 3 in a test is the node "tile4".
        for (int i = 0; i < 7; ++i) {
            Sprite* image = static_cast<Sprite*>(addNode("tile" + std::to_string(i + 1), Sprite::create()));
            Label* letter = Label::create();
            Label* number = Label::create();
            Label* multiplier = Label::create();
            for (Node* child :
                 {static_cast<Node*>(letter), static_cast<Node*>(number), static_cast<Node*>(multiplier)})
                image->addChild(child);
            // numbers() reports a label only when it is visible, so a tile must start with its
            // number hidden to count as unmarked.
            number->setVisible(false);
            mTiles.push_back(std::make_unique<Letter>(image, letter, number, multiplier, nullptr, nullptr));
        }
        for (int i = 0; i < 10; ++i)
            fake.inventory.resetItem(static_cast<Consumables::Item>(i < 8 ? i : 0));
        // Comes last because attach needs a complete screen: the layer, the named nodes, the tiles
        // and the stock are all in place by now.
        powerUps = std::make_unique<PowerUps>(fake);
        powerUps->attach(35, 1);
    }
    // Taken down in the reverse order of SetUp: the power-ups, which work on the fake, go first,
    // then the tiles, which hold plain pointers to nodes, and the engine last.
    void TearDown() override {
        powerUps.reset();
        mTiles.clear();
        mSharedGameData = GameData();
        UserDefault::destroyInstance();
        HeadlessEngineTest::TearDown();
    }
    static Node* CustomSpriteFactory();
    // Registers the node twice: as a child of the layer, and in the map that layoutNode searches.
    // A repeated name would replace the map entry but leave the earlier node in the layer.
    Node* addNode(const std::string& name, Node* node) {
        node->setName(name);
        mLayer->addChild(node);
        fake.nodes[name] = node;
        return node;
    }
    // Takes seven letters at most, since each one is put on the tile with the same index and there
    // are only seven. The bank is given plain pointers; mTiles keeps ownership.
    void useBank(const std::string& letters, std::vector<std::string> words, std::string required) {
        fake.bank.clear();
        for (size_t i = 0; i < letters.size(); ++i) {
            mTiles[i]->setLetter(letters[i]);
            fake.bank.add(mTiles[i].get());
        }
        fake.bank.reset();
        fake.words = std::move(words);
        fake.required = std::move(required);
    }
    // Numbers shown on the tiles, in slot order ("" for none).
    std::vector<std::string> numbers() const {
        std::vector<std::string> shown;
        for (const auto& tile : mTiles)
            shown.push_back(tile->getNumberLabel()->isVisible() ? tile->getNumberLabel()->getString() : "");
        return shown;
    }
    int count(Consumables::Item item) const { return fake.inventory.getNumberAvailable(item); }
    engine::Color3B tileColor(size_t slot) const { return mTiles[slot]->getTileImage()->getColor(); }

    // Declared ahead of powerUps, which is constructed with a reference to it, so that it also
    // outlives it.
    FakeScreen fake;
    std::unique_ptr<PowerUps> powerUps;
    std::vector<std::unique_ptr<Letter>> mTiles;
    Layer* mLayer = nullptr;
};

} // namespace

#include "ui/CustomSprite.h"

// Defined down here because CustomSprite is only declared by the include just above; the fixture
// itself needs no more than a Node.
Node* PowerUpsTest::CustomSpriteFactory() {
    return CustomSprite::create();
}

TEST_F(PowerUpsTest, SecondHintOnTheSameWordNumbersOneLetterMore) {
    useBank("PLANETS", {"PLANET", "ANT", "PLANETS", "SLANT"}, "PLANET");
    ASSERT_TRUE(powerUps->useHint());
    // PLANETS is the longest word that is neither used nor required: P and L numbered, all green.
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "", "", "", "", ""}));
    for (const auto& tile : mTiles)
        EXPECT_TRUE(tile->isGreen());
    EXPECT_EQ(count(Consumables::HINT), 9);
    // One hint blocks both helpers: the tutor tile is disabled and the hint tile is dimmed. That
    // is why both are reset before the second hint below.
    EXPECT_FALSE(powerUps->tileFor(Consumables::TUTOR)->isEnabled());
    EXPECT_EQ(powerUps->tileFor(Consumables::HINT)->getOpacity(), PowerUps::DISABLED_OPACITY);

    // A confirmed word that was not accepted leaves the hint count; the tiles come back white.
    fake.bank.reset();
    powerUps->resetHintTile();
    powerUps->resetTutorTile();
    ASSERT_TRUE(powerUps->useHint());
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "3", "", "", "", ""}));
    EXPECT_EQ(fake.bank.getHintCount(), 2);
    EXPECT_EQ(mSharedGameData.getHintsUsed(), 2);
}

// PLANET is ruled out as the required word and ANT as already used, which leaves no candidate. The
// stock of 10 must stay whole.
TEST_F(PowerUpsTest, HintWithNothingLeftToFindSpendsNothing) {
    useBank("PLANETS", {"PLANET", "ANT"}, "PLANET");
    fake.used = {"ANT"};
    EXPECT_FALSE(powerUps->useHint());
    EXPECT_EQ(count(Consumables::HINT), 10);
    EXPECT_EQ(fake.messages, std::vector<std::string>{g_lockerDialogData[ONLY_REQUIRED_WORD_LEFT].text})
        << "the refusal says why";
}

TEST_F(PowerUpsTest, TutorMarksTheRequiredWord) {
    useBank("PLANETS", {"PLANET", "PLANETS"}, "ANT");
    ASSERT_TRUE(powerUps->useTutor());
    // A, N, T sit in slots 2, 3, 5.
    EXPECT_EQ(numbers(), (std::vector<std::string>{"", "", "1", "2", "", "", ""}));
    EXPECT_EQ(count(Consumables::TUTOR), 9);
    // Its marks are its own sky blue, not the hint's green, and its mortarboard beside the colour.
    for (size_t slot : {2u, 3u, 5u}) {
        EXPECT_EQ(tileColor(slot), TileColor::SKY_BLUE) << slot;
        EXPECT_EQ(mTiles[slot]->getMark(), TileMark::TUTOR) << slot;
    }
    EXPECT_EQ(mTiles[0]->getMark(), TileMark::NONE);
}

// Each refusal, its message and what it leaves.
TEST_F(PowerUpsTest, RefusalsNameTheirReasonAndSpendNothing) {
    useBank("PLANETS", {"PLANET", "ANT"}, "PLANET");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> act;
        Consumables::Item item;
        LockerDialogPair pair;
    };
    // Running out has two messages: hint, bus and shuffle give the apple one, while tutor, eraser
    // and hall pass give the star one.
    const std::vector<Case> cases = {
        {"no hint left", [&] { fake.inventory.setNumberAvailable(Consumables::HINT, 0); },
         [&] { powerUps->useHint(); }, Consumables::HINT, OUT_OF_APPLE_ITEM},
        {"no tutor left", [&] { fake.inventory.setNumberAvailable(Consumables::TUTOR, 0); },
         [&] { powerUps->useTutor(); }, Consumables::TUTOR, OUT_OF_STAR_ITEM},
        {"tutor after the required word", [&] { fake.requiredFound = true; }, [&] { powerUps->useTutor(); },
         Consumables::TUTOR, REQUIRED_WORD_ALREADY_FOUND},
        {"eraser without a strike", [&] { mSharedGameData.setNumStrikes(0); }, [&] { powerUps->eraser(); },
         Consumables::ERASER, NO_STRIKE_TO_ERASE},
        {"no eraser left", [&] { fake.inventory.setNumberAvailable(Consumables::ERASER, 0); },
         [&] { powerUps->eraser(); }, Consumables::ERASER, OUT_OF_STAR_ITEM},
        {"a bell already counting", [&] { fake.nodes["bonusTimer"]->setVisible(true); },
         [&] { powerUps->useBell(); }, Consumables::BELL, BELL_ALREADY_ACTIVE},
        {"a bell in a timed tournament", [&] { fake.timedTournament = true; }, [&] { powerUps->useBell(); },
         Consumables::BELL, NOT_IN_TIMED_TOURNAMENT},
        {"no bus left", [&] { fake.inventory.setNumberAvailable(Consumables::BUS, 0); },
         [&] { powerUps->useSchoolBus(); }, Consumables::BUS, OUT_OF_APPLE_ITEM},
        {"no hall pass left", [&] { fake.inventory.setNumberAvailable(Consumables::HALL_PASS, 0); },
         [&] { powerUps->useHallPass(); }, Consumables::HALL_PASS, OUT_OF_STAR_ITEM},
        {"a damaged, negative shuffle count",
         [&] { fake.inventory.setNumberAvailable(Consumables::SHUFFLE, -4); }, [&] { powerUps->shuffle(); },
         Consumables::SHUFFLE, OUT_OF_APPLE_ITEM},
    };
    // Every case starts from the same allowed state, and arrange then spoils one thing, so the
    // message can only come from that. An ASSERT that fails ends the whole test, and later cases
    // do not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.messages.clear();
        fake.requiredFound = false;
        fake.timedTournament = false;
        fake.nodes["bonusTimer"]->setVisible(false);
        // With one strike present the eraser has something to erase, so the empty stock is the
        // only reason left for its refusal in that case.
        mSharedGameData.setNumStrikes(1);
        for (int i = 0; i < 7; ++i)
            fake.inventory.resetItem(static_cast<Consumables::Item>(i));
        c.arrange();
        // Read after arrange, which may itself change the stock: the shuffle case must still hold
        // -4 afterwards, not 0 or -5.
        const int before = count(c.item);
        c.act();
        // Must stop here on failure, because messages[0] below would not exist if nothing was
        // shown. It also rules out a second message for one refusal.
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0], g_lockerDialogData[c.pair].text);
        EXPECT_EQ(count(c.item), before);
    }
}

TEST_F(PowerUpsTest, SchoolBusSkipsTilesThatCarryAMultiplier) {
    useBank("PLANETS", {"PLANET"}, "PLANET");
    mTiles[3]->updateMultiplier(2);
    // Multiplier draw 4 -> 4 % 3 + 2 = 3; tile draws 3 (taken), then 12 -> 5.
    InstalledRandomSource random({4, 3, 12});
    ASSERT_TRUE(powerUps->useSchoolBus());
    EXPECT_EQ(mTiles[3]->getMultiplier(), 2);
    EXPECT_EQ(mTiles[5]->getMultiplier(), 3);
    EXPECT_EQ(count(Consumables::BUS), 9);
    EXPECT_EQ(powerUps->getTimelines().getQueue(), (std::vector<std::string>{}))
        << "without an animation manager nothing runs";
}

TEST_F(PowerUpsTest, SchoolBusMultipliersStayBetweenTwoAndFourAndNeverShareATile) {
    useBank("PLANETS", {"PLANET"}, "PLANET");
    // No scripted values, so every draw comes from the seeded generator and a failure can be
    // repeated.
    InstalledRandomSource random({}, 20240);
    int placed = 0;
    // Thirty tries are more than both the stock and the seven tiles allow, so the later ones have
    // to return false without touching a tile.
    for (int bus = 0; bus < 30; ++bus)
        placed += powerUps->useSchoolBus() ? 1 : 0;
    int carrying = 0;
    for (const auto& tile : mTiles) {
        // A multiplier of 1 means the tile carries none.
        if (tile->getMultiplier() != 1) {
            ++carrying;
            EXPECT_GE(tile->getMultiplier(), 2);
            EXPECT_LE(tile->getMultiplier(), 4);
        }
    }
    // If a bus had landed on a tile already taken, it would count in placed but add no carrying
    // tile, and the two totals would differ.
    EXPECT_EQ(carrying, placed) << "one tile, one multiplier";
    EXPECT_LE(placed, 7);
}

// Unlike the refusals above, this false return still costs a bus: the stock drops from 10 to 9,
// and the label and the screen are refreshed.
TEST_F(PowerUpsTest, SchoolBusWithEveryTileTakenIsSpentAndSaysSo) {
    useBank("PLANETS", {"PLANET"}, "PLANET");
    for (auto& tile : mTiles)
        tile->updateMultiplier(2);
    // The generator never runs dry and every tile it can pick is taken, so the search has to give
    // up by itself or this test would not end.
    InstalledRandomSource random({}, 7);
    EXPECT_FALSE(powerUps->useSchoolBus());
    EXPECT_EQ(count(Consumables::BUS), 9);
    EXPECT_EQ(static_cast<Label*>(fake.nodes["busCount"])->getString(), "9");
    EXPECT_EQ(fake.consumableRefreshes, 1);
}

TEST_F(PowerUpsTest, ShuffleReordersTheBankThroughTheSeededSource) {
    useBank("PLANETS", {"PLANET"}, "PLANET");
    // Each call installs a newly seeded source and puts the platform's back on return, so the
    // second run with seed 5 does not continue the first one's sequence.
    auto shuffled = [&](uint32_t seed) {
        InstalledRandomSource random({}, seed);
        powerUps->performShuffle();
        return fake.rebuiltWith;
    };
    const std::string first = shuffled(5);
    EXPECT_EQ(shuffled(5), first) << "one seed, one order";
    // The exact order is not pinned down, because std::shuffle may give different results with
    // another standard library. Sorting shows that no letter was lost or doubled.
    std::string sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "AELNPST");
    EXPECT_EQ(mSharedGameData.getShuffledLetterBank(), first);
}

// The first check also relies on earlier tests having put the platform's source back. The inner
// block ends the scripted source's life, so the last checks run on the platform's again.
TEST(RandomSourceTest, PlatformSourceIsTheDefaultAndComesBack) {
    EXPECT_NE(dynamic_cast<PlatformRandomSource*>(&RandomSource::current()), nullptr);
    {
        InstalledRandomSource random({42});
        EXPECT_EQ(RandomSource::current().next(), 42u);
    }
    EXPECT_NE(dynamic_cast<PlatformRandomSource*>(&RandomSource::current()), nullptr);
    std::string letters = "PLANETS";
    RandomSource::current().shuffle(letters);
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, "AELNPST");
}

// The dial runs against the segment numbers: values around n belong to segment 7 - n, from n -
// 0.48 to n + 0.5. For 3.0 that is segment 4, and 5.5 still belongs to 5, so segment 2. The narrow
// gap after each half, such as 1.51, and values outside 0.52 to 7.5 give NONE.
TEST(LockerSegmentTest, DialValuesMapToSegmentsWithGapsBetween) {
    const std::vector<std::pair<float, Locker::Segments>> cases = {
        {0.0f, Locker::NONE},       {0.5f, Locker::NONE},       {0.51f, Locker::NONE},
        {0.52f, Locker::SEGMENT_6}, {1.5f, Locker::SEGMENT_6},  {1.51f, Locker::NONE},
        {1.52f, Locker::SEGMENT_5}, {3.0f, Locker::SEGMENT_4},  {4.0f, Locker::SEGMENT_3},
        {6.0f, Locker::SEGMENT_1},  {5.52f, Locker::SEGMENT_1}, {5.5f, Locker::SEGMENT_2},
        {6.52f, Locker::SEGMENT_0}, {7.5f, Locker::SEGMENT_0},  {7.6f, Locker::NONE},
        {8.0f, Locker::NONE},
    };
    for (const auto& [value, segment] : cases)
        EXPECT_EQ(Locker::getSegment(value), segment) << "value " << value;
}

TEST_F(PowerUpsTest, LockerStopsTheClockExceptInATimedTournament) {
    Locker locker(fake, *powerUps);
    locker.attach(26);
    // One locker serves both rounds, so hiding it must leave it ready to be shown again.
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed tournament" : "solo");
        fake.timedTournament = timed;
        fake.timerRunning = true;
        locker.showLocker();
        // Solo expects a stopped clock (false) and the timed tournament a running one (true),
        // which is exactly the value of timed.
        EXPECT_EQ(fake.timerRunning, timed);
        EXPECT_TRUE(locker.getLock()->isVisible());
        locker.hideLocker(true);
        EXPECT_TRUE(fake.timerRunning);
        EXPECT_FALSE(locker.getLock()->isVisible());
    }
}
