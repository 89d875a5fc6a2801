/*
 * Checks the letter tiles, the bank that offers them, the word that collects them and the slot
 * that shows a used word, all on real engine nodes. The fixture owns seven tiles and their nodes;
 * banks and words hold plain pointers into that set, so a tile's colour, position and in-word
 * state are the same wherever it is seen. The bank and word tests spell a bank with bankOf, put
 * tiles into a Word and read the result back from the word, the tiles or their nodes. The
 * used-word test needs no tiles and makes its own label.
 */
#include "model/Letter.h"
#include "model/LetterBank.h"
#include "model/UsedWord.h"
#include "model/Word.h"

#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Seven tiles built from real engine nodes, as the play screen's layout supplies them.
class Tiles : public ::testing::Test {
protected:
    // The create calls give autoreleased nodes, so each one is retained here and listed in mNodes,
    // which lets TearDown match every retain with one release.
    void SetUp() override {
        // One plain 100 x 120 picture for every tile.
        engine::Texture2D* picture = engine::Texture2D::createWithPixels(
            100, 120, std::vector<uint32_t>(100 * 120, 0xffffffffu), "tile");
        for (int i = 0; i < 7; ++i) {
            engine::Sprite* image = engine::Sprite::createWithTexture(picture);
            // The fractions show how a home is stored: tile 1 is placed at x = 100.7 + 50 = 150.7
            // and y = 300.9, and its home reads back as 150 and 300, cut and not rounded.
            image->setPosition(100.7f * i + 50, 300.9f);
            image->retain();
            engine::Label* letter = engine::Label::create();
            engine::Label* number = engine::Label::create();
            engine::Label* multiplier = engine::Label::create();
            engine::Sprite* edge = engine::Sprite::create();
            engine::Sprite* edgeB = engine::Sprite::create();
            for (engine::Node* node : {static_cast<engine::Node*>(letter), static_cast<engine::Node*>(number),
                                       static_cast<engine::Node*>(multiplier),
                                       static_cast<engine::Node*>(edge), static_cast<engine::Node*>(edgeB)}) {
                node->retain();
                mNodes.push_back(node);
            }
            mNodes.push_back(image);
            mTiles.push_back(std::make_unique<Letter>(image, letter, number, multiplier, edge, edgeB));
        }
        // Has to come after the retains above; emptied earlier, the pool would destroy nodes that
        // the tiles point at.
        engine::AutoreleasePool::getInstance().clear();
    }
    void TearDown() override {
        // The tiles go before their nodes, so no Letter is left pointing at a released node.
        mTiles.clear();
        for (engine::Node* node : mNodes) {
            node->release();
        }
    }
    // Bank spelling letters, tile i gets letters[i].
    LetterBank bankOf(const std::string& letters) {
        // The bank gets raw pointers while mTiles keeps ownership, so a bank is usable only until
        // TearDown. letters may hold at most seven characters, since mTiles is indexed without a
        // check.
        LetterBank bank;
        for (size_t i = 0; i < letters.size(); ++i) {
            mTiles[i]->setLetter(letters[i]);
            bank.add(mTiles[i].get());
        }
        return bank;
    }
    std::vector<std::unique_ptr<Letter>> mTiles;
    std::vector<engine::Node*> mNodes;
};

} // namespace

TEST_F(Tiles, LetterRecordsHomeAndDrivesItsNodes) {
    Letter& tile = *mTiles[1];
    EXPECT_EQ(tile.getLetter(), ' ');
    EXPECT_EQ(tile.getHomeX(), 150);
    EXPECT_EQ(tile.getHomeY(), 300);
    tile.setLetter('Q');
    EXPECT_EQ(tile.getLetterLabel()->getString(), "Q");

    tile.updateMultiplier(2);
    EXPECT_EQ(tile.getMultiplierLabel()->getString(), "2x");
    EXPECT_TRUE(tile.getMultiplierBadge()->isVisible());
    tile.showNumber(3);
    EXPECT_EQ(tile.getNumberLabel()->getString(), "3");
    // hide covers the picture, the number and its badge but leaves the multiplier label's own flag
    // alone. A number shown before hide does not return with show.
    tile.hide();
    EXPECT_FALSE(tile.getTileImage()->isVisible());
    EXPECT_FALSE(tile.getNumberLabel()->isVisible());
    EXPECT_FALSE(tile.getNumberBadge()->isVisible());
    EXPECT_TRUE(tile.getMultiplierLabel()->isVisible());
    tile.show();
    EXPECT_TRUE(tile.getLetterLabel()->isVisible());
    EXPECT_FALSE(tile.getNumberLabel()->isVisible());

    tile.moveTo(10, 20);
    // The rect is built around the tile's centre: for a 100 x 120 picture at (10, 20) the corner
    // is 10 - 50 = -40 and 20 - 60 = -40.
    const engine::Rect rect = tile.getRect();
    EXPECT_EQ(rect, engine::Rect(-40, -40, 100, 120));
    // Home is the whole-number position, so the tile does not return to the 150.7 and 300.9 it was
    // first given.
    tile.resetLocation();
    EXPECT_EQ(tile.getTileImage()->getPosition(), engine::Vec2(150, 300));
}

TEST_F(Tiles, ColoursAreReadBackFromTheTileImage) {
    Letter& tile = *mTiles[0];
    tile.setColor(TileColor::GREEN);
    EXPECT_TRUE(tile.isGreen());
    EXPECT_FALSE(tile.isYellow());
    // isYellow answers for SKY_BLUE, whatever its name says.
    tile.setColor(TileColor::SKY_BLUE);
    EXPECT_TRUE(tile.isYellow());
    // A green other than TileColor::GREEN does not count, so code that marks tiles has to use the
    // named colour.
    tile.setColor(engine::Color3B(0, 254, 0));
    EXPECT_FALSE(tile.isGreen());
    tile.setTextColor(TileColor::DARK_GREY);
    EXPECT_EQ(tile.getLetterLabel()->getTextColor(), engine::Color4B(61, 62, 66, 255));
}

TEST_F(Tiles, WithoutItsPictureATileShowsItsLetterInTheTileColourAndCanStillBeTouched) {
    // The missing file gives a sprite without a picture, and the constructor below gets null for
    // four nodes; Letter has to work with both.
    engine::Sprite* image = engine::Sprite::create("Assets/no-such-tile.png");
    image->setPosition(200, 300);
    engine::Label* letter = engine::Label::createWithTTF("Q", "norwester.ttf", 40);
    image->addChild(letter);
    image->retain();
    Letter tile(image, letter, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(tile.hasPicture());
    EXPECT_TRUE(mTiles[0]->hasPicture());

    // The dark text colour would vanish on the dark board: the letter keeps the tile's colour.
    for (const engine::Color3B& colour : {TileColor::WHITE, TileColor::GREEN, TileColor::SKY_BLUE}) {
        // setTextColor comes last and would win on a tile with a picture, as in the colour test
        // above, yet here the letter must still have the tile's colour.
        tile.setColor(colour);
        tile.setTextColor(TileColor::DARK_GREY);
        EXPECT_EQ(letter->getTextColor(), engine::Color4B(colour, 255));
        EXPECT_EQ(tile.getColor(), colour);
    }
    // With no picture to measure, the rect still needs an area or no touch could hit the tile. The
    // probe lies a third of the width and height from the centre, within the half that a centred
    // rect reaches.
    const engine::Rect rect = tile.getRect();
    EXPECT_GT(rect.size.width, 0.0f);
    EXPECT_GT(rect.size.height, 0.0f);
    EXPECT_TRUE(rect.containsPoint(engine::Vec2(200 + rect.size.width / 3, 300 - rect.size.height / 3)));
    image->release();
}

TEST_F(Tiles, BankFindsFreeTilesInBankOrder) {
    LetterBank bank = bankOf("TREELAB");
    Word word;
    // The first E is tile 2. Being in the word takes it out of the search, so the next request for
    // E gives tile 3.
    word.add(bank.getLetter('E'));
    Letter* second = bank.getLetter('E');
    EXPECT_EQ(second, mTiles[3].get());
    EXPECT_EQ(bank.getLetter('Z'), nullptr);

    second->setColor(TileColor::GREEN); // marked by a hint, not in the word
    // Both E tiles are ruled out for different reasons, tile 2 by being in the word and tile 3 by
    // being green.
    EXPECT_EQ(bank.getNonGreenLetter('E'), nullptr);
    mTiles[0]->setColor(TileColor::SKY_BLUE);
    EXPECT_EQ(bank.getNonYellowLetter('T'), nullptr);
    EXPECT_EQ(bank.getNonYellowLetter('R'), mTiles[1].get());

    // The string still includes the E that is in the word, so it describes the whole bank and not
    // what is free.
    EXPECT_EQ(bank.getString(), "TREELAB");
    EXPECT_EQ(bank.getLetterAtIndex(6), mTiles[6].get());
    EXPECT_EQ(bank.getLetterAtIndex(7), nullptr);
    EXPECT_EQ(bank.getLetterAtIndex(-1), nullptr);

    mTiles[4]->updateMultiplier(3);
    mTiles[4]->showNumber(1);
    // reset restores the colours and hides the number, but a multiplier survives it: tile 4 still
    // has 3 afterwards.
    bank.reset();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(mTiles[i]->getColor(), TileColor::WHITE);
        EXPECT_EQ(mTiles[i]->getLetterLabel()->getTextColor(), engine::Color4B(TileColor::DARK_GREY, 255));
    }
    EXPECT_FALSE(mTiles[4]->getNumberLabel()->isVisible());
    EXPECT_EQ(mTiles[4]->getMultiplier(), 3);
}

TEST_F(Tiles, RemovingALetterTakesItAndEveryLaterTileHome) {
    LetterBank bank = bankOf("STONEAR");
    Word word;
    // In STONEAR the letters of TONE are tiles 1 to 4. They are moved away so that a return home
    // can be seen.
    for (char c : std::string("TONE")) {
        Letter* tile = bank.getLetter(c);
        word.add(tile);
        tile->moveTo(500, 900);
    }
    word.setColor(TileColor::GREEN);
    word.setValid(true);
    EXPECT_EQ(word.getWordString(), "TONE");

    word.removeLetter(mTiles[3].get()); // N: takes N and E
    EXPECT_EQ(word.getWordString(), "TO");
    EXPECT_FALSE(mTiles[3]->isPartOfWord());
    EXPECT_FALSE(mTiles[4]->isPartOfWord());
    // Tile 4 was placed at 100.7 * 4 + 50 = 452.8, so its home x is 452.
    EXPECT_EQ(mTiles[4]->getTileImage()->getPosition(), engine::Vec2(float(mTiles[4]->getHomeX()), 300));
    EXPECT_EQ(mTiles[4]->getColor(), TileColor::WHITE);
    EXPECT_TRUE(word.isValid()); // flags are the play screen's to recompute

    word.removeLetter(mTiles[1].get()); // the first tile empties the word
    EXPECT_EQ(word.size(), 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(mTiles[i]->isPartOfWord());
    }
    for (int i = 1; i <= 4; ++i) { // the tiles that moved are back home
        EXPECT_EQ(mTiles[i]->getTileImage()->getPositionX(), float(mTiles[i]->getHomeX()));
    }
}

// Unlike removeLetter, which leaves the flags as they are, removeLetters clears them with the
// tiles, so nothing of the old word carries over to the next.
TEST_F(Tiles, RemoveLettersEmptiesTheWordAndClearsItsFlags) {
    LetterBank bank = bankOf("STONEAR");
    Word word;
    word.add(bank.getLetter('S'));
    word.add(bank.getLetter('A'));
    word.setValid(true);
    word.setUsed(true);
    word.setSpecialWord(true);
    word.removeLetters();
    EXPECT_EQ(word.size(), 0);
    EXPECT_FALSE(word.isValid() || word.isUsed() || word.isSpecialWord());
    EXPECT_FALSE(mTiles[0]->isPartOfWord());
}

// Multipliers are summed, not multiplied: 2 and 5 give 7, not 10. A tile without one adds nothing,
// so 4 beside a plain tile stays 4, and a word with none counts as 1.
TEST_F(Tiles, MultipliersOfAWordAdd) {
    LetterBank bank = bankOf("ABCDEFG");
    Word word;
    word.add(mTiles[0].get());
    word.add(mTiles[1].get());
    EXPECT_EQ(word.calculateMultiplier(), 1);
    mTiles[0]->updateMultiplier(4);
    EXPECT_EQ(word.calculateMultiplier(), 4);
    mTiles[0]->updateMultiplier(2);
    mTiles[1]->updateMultiplier(5);
    EXPECT_EQ(word.calculateMultiplier(), 7);
}

TEST(UsedWordSlot, LabelGivesTextVisibilityAndScaledRect) {
    engine::Label* label = engine::Label::create();
    label->retain();
    label->setString("STONE");
    label->setContentSize(engine::Size(200, 40));
    // Unequal scales show that each axis is scaled by its own factor: 200 x 40 would become 100 x
    // 80. The checks ask the label for its size, so they also hold if it reports another one.
    label->setScale(0.5f, 2.0f);
    label->setPosition(300, 100);
    UsedWord slot;
    slot.addLabel(label);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(61, 62, 66, 255));
    EXPECT_EQ(slot.getString(), "STONE");
    EXPECT_TRUE(slot.isVisible());
    const engine::Rect rect = slot.getRect();
    EXPECT_FLOAT_EQ(rect.size.width, label->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(rect.size.height, label->getContentSize().height * 2.0f);
    EXPECT_FLOAT_EQ(rect.getMidX(), 300);
    EXPECT_FLOAT_EQ(rect.getMidY(), 100);
    // Visibility is read from the label at the time of the call, so hiding the label is enough to
    // hide the slot.
    label->setVisible(false);
    EXPECT_FALSE(slot.isVisible());
    label->release();
    engine::AutoreleasePool::getInstance().clear();
}
