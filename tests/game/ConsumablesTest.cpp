#include "Consumables.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The main menu's first-run grant.
void grant(Consumables& inventory, int stars, int apples) {
    for (auto type : {Consumables::PURCHASED, Consumables::EARNED, Consumables::FREE}) {
        inventory.resetApples(type);
        inventory.resetStars(type);
    }
    inventory.incrementStars(Consumables::FREE, stars);
    inventory.incrementApples(Consumables::FREE, apples);
    inventory.resetAllItems();
    inventory.writeToDisk();
}

} // namespace

TEST(Consumables, FirstRunGrantIsStoredAndReadBack) {
    ModelTestArea area;
    Consumables inventory;
    EXPECT_EQ(inventory.getNumberAvailable(Consumables::BELL), -1);
    EXPECT_FALSE(inventory.isInitialized());
    grant(inventory, 2, 5);

    Consumables next;
    EXPECT_TRUE(next.isInitialized());
    EXPECT_EQ(next.getApples(Consumables::ALL), 5);
    EXPECT_EQ(next.getStars(Consumables::ALL), 2);
    for (int item = Consumables::TUTOR; item <= Consumables::LETTER_BANKS; ++item) {
        EXPECT_EQ(next.getNumberAvailable(static_cast<Consumables::Item>(item)), 10);
    }
    EXPECT_EQ(area.countLog("isInitialized (2,0,0,5,0,0)"), 1);
}

TEST(Consumables, OneMissingCountedKeyMeansUninitialisedButLetterBanksDoesNot) {
    ModelTestArea area;
    Consumables inventory;
    grant(inventory, 2, 5);
    engine::UserDefault::getInstance().deleteValueForKey("LETTER_BANKS");
    EXPECT_TRUE(Consumables().isInitialized());
    engine::UserDefault::getInstance().deleteValueForKey("EARNED_STARS");
    EXPECT_FALSE(Consumables().isInitialized());
    engine::UserDefault::getInstance().setIntegerForKey("EARNED_STARS", 0);
    engine::UserDefault::getInstance().deleteValueForKey("HALL_PASS");
    EXPECT_FALSE(Consumables().isInitialized());
}

TEST(Consumables, SettingOfTheWrongTypeReadsAsNeverWritten) {
    ModelTestArea area;
    Consumables inventory;
    grant(inventory, 2, 5);
    engine::UserDefault::getInstance().setStringForKey("BUS", "lots");
    Consumables reread;
    EXPECT_FALSE(reread.isInitialized());
    EXPECT_EQ(reread.getNumberAvailable(Consumables::BUS), -1);
}

TEST(Consumables, PricesArePaidFreeThenEarnedThenPurchased) {
    Consumables inventory;
    inventory.incrementApples(Consumables::FREE, 10);
    inventory.incrementApples(Consumables::EARNED, 7);
    inventory.setNumberAvailable(Consumables::BUS, 0);
    ASSERT_TRUE(inventory.ableToPurchase(Consumables::BUS));
    inventory.buyItem(Consumables::BUS);
    EXPECT_EQ(inventory.getApples(Consumables::FREE), 0);
    EXPECT_EQ(inventory.getApples(Consumables::EARNED), 2);
    EXPECT_EQ(inventory.getNumberAvailable(Consumables::BUS), 1);

    inventory.incrementStars(Consumables::FREE, 1);
    inventory.incrementStars(Consumables::PURCHASED, 3);
    inventory.setNumberAvailable(Consumables::ERASER, 0);
    inventory.buyItem(Consumables::ERASER);
    EXPECT_EQ(inventory.getStars(Consumables::FREE), 0);
    EXPECT_EQ(inventory.getStars(Consumables::EARNED), 0);
    EXPECT_EQ(inventory.getStars(Consumables::PURCHASED), 2);
    EXPECT_EQ(inventory.getApples(Consumables::ALL), inventory.getApples(Consumables::PURCHASED) +
                                                         inventory.getApples(Consumables::EARNED) +
                                                         inventory.getApples(Consumables::FREE));
}

TEST(Consumables, AbleToPurchaseChecksTheTotalOfTheRightCurrency) {
    Consumables inventory;
    EXPECT_FALSE(inventory.ableToPurchase(Consumables::TUTOR));
    inventory.incrementStars(Consumables::EARNED, 1);
    EXPECT_TRUE(inventory.ableToPurchase(Consumables::TUTOR));
    EXPECT_FALSE(inventory.ableToPurchase(Consumables::SHUFFLE));
    inventory.incrementApples(Consumables::PURCHASED, 2);
    inventory.incrementApples(Consumables::FREE, 1);
    EXPECT_TRUE(inventory.ableToPurchase(Consumables::SHUFFLE));
    EXPECT_FALSE(inventory.ableToPurchase(Consumables::HINT));
    inventory.incrementApples(Consumables::FREE, 100);
    EXPECT_FALSE(inventory.ableToPurchase(Consumables::LETTER_BANKS));
}

TEST(Consumables, OutOfRangeValuesAreIgnored) {
    Consumables inventory;
    inventory.incrementApples(Consumables::ALL, 5);
    inventory.incrementStars(static_cast<Consumables::ConsumableType>(9), 5);
    EXPECT_EQ(inventory.getApples(Consumables::ALL), 0);
    EXPECT_EQ(inventory.getStars(static_cast<Consumables::ConsumableType>(9)), 0);
    inventory.setNumberAvailable(static_cast<Consumables::Item>(8), 4);
    EXPECT_EQ(inventory.getNumberAvailable(static_cast<Consumables::Item>(8)), 0);
    inventory.decrementApples(Consumables::FREE, 3); // no floor
    EXPECT_EQ(inventory.getApples(Consumables::FREE), -3);
}
