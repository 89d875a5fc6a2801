/*
 * Exercises the Consumables inventory: the first-run grant, storage in UserDefault, prices, and
 * the order in which counters pay. Apples and stars are each split into free, earned and purchased
 * counters, and ALL reads their sum. Tests of storage write through one Consumables object and
 * read through another, or look at the keys directly, so that what they see comes from the store
 * and not from memory. The pricing tests work on a fresh object whose counters start at zero.
 */
#include "model/Consumables.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

TEST(Consumables, FirstRunGrantIsStoredAndReadBack) {
    ModelTestArea area;
    Consumables inventory;
    // Before the grant an item count reads -1, which sets "never written" apart from a real count
    // of 0.
    EXPECT_EQ(inventory.getNumberAvailable(Consumables::BELL), -1);
    EXPECT_FALSE(inventory.isInitialized());
    // The arguments are stars first, then apples. The grant also gives 10 of each item,
    // LETTER_BANKS included, as the loop below checks.
    ASSERT_TRUE(inventory.grantIfUninitialized(2, 5));

    Consumables next;
    EXPECT_TRUE(next.isInitialized());
    EXPECT_EQ(next.getApples(Consumables::ALL), 5);
    EXPECT_EQ(next.getStars(Consumables::ALL), 2);
    for (int item = Consumables::TUTOR; item <= Consumables::LETTER_BANKS; ++item) {
        EXPECT_EQ(next.getNumberAvailable(static_cast<Consumables::Item>(item)), 10);
    }
    // The logged list has the three star counters first and then the three apple counters, so the
    // granted 2 and 5 each head their group.
    EXPECT_EQ(area.countLog("isInitialized (2,0,0,5,0,0)"), 1);
}

TEST(Consumables, OneMissingCountedKeyMeansUninitialisedButLetterBanksDoesNot) {
    ModelTestArea area;
    Consumables inventory;
    ASSERT_TRUE(inventory.grantIfUninitialized(2, 5));
    engine::UserDefault::getInstance().deleteValueForKey("LETTER_BANKS");
    EXPECT_TRUE(Consumables().isInitialized());
    engine::UserDefault::getInstance().deleteValueForKey("EARNED_STARS");
    EXPECT_FALSE(Consumables().isInitialized());
    // Puts the deleted key back, so the inventory counts as initialised again. The grant must then
    // refuse and leave the 40 apples alone instead of resetting them to 5.
    engine::UserDefault::getInstance().setIntegerForKey("EARNED_STARS", 0);
    engine::UserDefault::getInstance().setIntegerForKey("FREE_APPLES", 40);
    EXPECT_FALSE(Consumables().grantIfUninitialized(2, 5)) << "an initialised inventory keeps its balances";
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("FREE_APPLES"), 40);
}

// One key lost or unreadable takes its own first-run value; the rest of the inventory stays.
TEST(Consumables, AMissingOrUnreadableCountTakesItsDefaultAloneAndTheRestIsKept) {
    ModelTestArea area;
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // Three keys with two kinds of loss make six rounds. They cover an item and both currencies,
    // whose first-run values differ: 10, 5 and 0.
    for (const char* key : {"HALL_PASS", "FREE_APPLES", "EARNED_STARS"}) {
        for (bool unreadable : {false, true}) {
            SCOPED_TRACE(std::string(key) + (unreadable ? " unreadable" : " missing"));
            // Stored before the grant, so both balances must come through it unchanged. They
            // differ from the first-run values 5 and 0, which makes a wrongly reset counter
            // visible.
            settings.setIntegerForKey("FREE_APPLES", 166);
            settings.setIntegerForKey("EARNED_STARS", 7);
            Consumables inventory;
            inventory.grantIfUninitialized(2, 5);
            // Loads the stored balances into this object, so that writeToDisk() below saves 166
            // and 7 together with the two changed items.
            inventory.readFromDisk();
            inventory.setNumberAvailable(Consumables::HALL_PASS, 3);
            inventory.setNumberAvailable(Consumables::BUS, 4);
            inventory.writeToDisk();
            if (unreadable)
                settings.setStringForKey(key, "lots");
            else
                settings.deleteValueForKey(key);

            // Returns false because this is no first run, yet the same call fills in the lost
            // count. Without it an unreadable count leaves the inventory uninitialised, as the
            // next test shows.
            EXPECT_FALSE(Consumables().grantIfUninitialized(2, 5)) << "no first run";
            Consumables reread;
            EXPECT_TRUE(reread.isInitialized());
            const std::string lost = key;
            // Only the lost key falls back. When FREE_APPLES is lost it reads 5, while the stars
            // stay at 7, HALL_PASS at 3 and BUS at 4.
            EXPECT_EQ(reread.getApples(Consumables::FREE), lost == "FREE_APPLES" ? 5 : 166);
            EXPECT_EQ(reread.getStars(Consumables::EARNED), lost == "EARNED_STARS" ? 0 : 7);
            EXPECT_EQ(reread.getNumberAvailable(Consumables::HALL_PASS), lost == "HALL_PASS" ? 10 : 3);
            EXPECT_EQ(reread.getNumberAvailable(Consumables::BUS), 4);
        }
    }
}

TEST(Consumables, SettingOfTheWrongTypeReadsAsNeverWritten) {
    ModelTestArea area;
    Consumables inventory;
    ASSERT_TRUE(inventory.grantIfUninitialized(2, 5));
    // Text that is no number must not be read as 0, which would look like a used-up item. No grant
    // follows here, so nothing repairs the value.
    engine::UserDefault::getInstance().setStringForKey("BUS", "lots");
    Consumables reread;
    EXPECT_FALSE(reread.isInitialized());
    EXPECT_EQ(reread.getNumberAvailable(Consumables::BUS), -1);
}

TEST(Consumables, PricesArePaidFreeThenEarnedThenPurchased) {
    Consumables inventory;
    inventory.incrementApples(Consumables::FREE, 10);
    inventory.incrementApples(Consumables::EARNED, 7);
    // An unset item does not start at zero, so the count is set first for the single purchase to
    // show as 1.
    inventory.setNumberAvailable(Consumables::BUS, 0);
    ASSERT_TRUE(inventory.ableToPurchase(Consumables::BUS));
    // The bus costs 15 apples: the 10 free ones go first, then 5 of the 7 earned, which leaves 2.
    inventory.buyItem(Consumables::BUS);
    EXPECT_EQ(inventory.getApples(Consumables::FREE), 0);
    EXPECT_EQ(inventory.getApples(Consumables::EARNED), 2);
    EXPECT_EQ(inventory.getNumberAvailable(Consumables::BUS), 1);

    inventory.incrementStars(Consumables::FREE, 1);
    inventory.incrementStars(Consumables::PURCHASED, 3);
    inventory.setNumberAvailable(Consumables::ERASER, 0);
    // The eraser costs 2 stars. One comes from the free counter, the empty earned counter is
    // passed over, and the other comes from the 3 purchased.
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
    // A shuffle is priced in apples, so the star just added does not help.
    EXPECT_FALSE(inventory.ableToPurchase(Consumables::SHUFFLE));
    inventory.incrementApples(Consumables::PURCHASED, 2);
    inventory.incrementApples(Consumables::FREE, 1);
    // Two purchased and one free apple make exactly the price of 3, so the total counts and no
    // single counter has to cover it.
    EXPECT_TRUE(inventory.ableToPurchase(Consumables::SHUFFLE));
    EXPECT_FALSE(inventory.ableToPurchase(Consumables::HINT));
    inventory.incrementApples(Consumables::FREE, 100);
    // Letter banks are not for sale: even 103 apples and a star do not make them purchasable.
    EXPECT_FALSE(inventory.ableToPurchase(Consumables::LETTER_BANKS));
}

TEST(Consumables, OutOfRangeValuesAreIgnored) {
    Consumables inventory;
    // ALL is a sum for reading and not a counter, so adding to it changes nothing.
    inventory.incrementApples(Consumables::ALL, 5);
    inventory.incrementStars(static_cast<Consumables::ConsumableType>(9), 5);
    EXPECT_EQ(inventory.getApples(Consumables::ALL), 0);
    EXPECT_EQ(inventory.getStars(static_cast<Consumables::ConsumableType>(9)), 0);
    // The items run from 0 to 7, so 8 is the first value past the end. Writing it is ignored and
    // reading it gives 0, not the -1 of an unset item.
    inventory.setNumberAvailable(static_cast<Consumables::Item>(8), 4);
    EXPECT_EQ(inventory.getNumberAvailable(static_cast<Consumables::Item>(8)), 0);
    inventory.decrementApples(Consumables::FREE, 3); // no floor
    EXPECT_EQ(inventory.getApples(Consumables::FREE), -3);
}

TEST(Consumables, EachItemCostsItsPriceInItsCurrency) {
    const struct {
        Consumables::Item item;
        bool stars;
        int price;
    } prices[] = {
        {Consumables::TUTOR, true, 1},     {Consumables::SHUFFLE, false, 3}, {Consumables::HINT, false, 5},
        {Consumables::BUS, false, 15},     {Consumables::ERASER, true, 2},   {Consumables::BELL, false, 5},
        {Consumables::HALL_PASS, true, 2},
    };
    for (const auto& p : prices) {
        Consumables inventory;
        inventory.setNumberAvailable(p.item, 0);
        auto give = [&](int amount) {
            p.stars ? inventory.incrementStars(Consumables::EARNED, amount)
                    : inventory.incrementApples(Consumables::EARNED, amount);
        };
        // One short of the price must fail, and one more must succeed. For the tutor, at 1 star,
        // this first step gives 0.
        give(p.price - 1);
        inventory.incrementStars(Consumables::FREE, p.stars ? 0 : 100); // the other currency does not count
        inventory.incrementApples(Consumables::FREE, p.stars ? 100 : 0);
        EXPECT_FALSE(inventory.ableToPurchase(p.item)) << Consumables::itemKey(p.item);
        give(1);
        ASSERT_TRUE(inventory.ableToPurchase(p.item)) << Consumables::itemKey(p.item);
        inventory.buyItem(p.item);
        EXPECT_EQ(inventory.getNumberAvailable(p.item), 1) << Consumables::itemKey(p.item);
        // The exact price was paid, so the item's own currency ends at 0, while the 100 of the
        // other currency must be untouched.
        EXPECT_EQ(p.stars ? inventory.getStars(Consumables::ALL) : inventory.getApples(Consumables::ALL), 0)
            << Consumables::itemKey(p.item);
        EXPECT_EQ(p.stars ? inventory.getApples(Consumables::ALL) : inventory.getStars(Consumables::ALL), 100)
            << Consumables::itemKey(p.item);
    }
}

TEST(Consumables, EveryValueIsStoredUnderItsOwnKey) {
    ModelTestArea area;
    Consumables inventory;
    // Each value differs from the others, so two swapped keys would show up as wrong numbers.
    inventory.incrementApples(Consumables::PURCHASED, 1);
    inventory.incrementStars(Consumables::PURCHASED, 2);
    inventory.incrementApples(Consumables::EARNED, 3);
    inventory.incrementStars(Consumables::EARNED, 4);
    inventory.incrementApples(Consumables::FREE, 5);
    inventory.incrementStars(Consumables::FREE, 6);
    for (int item = Consumables::TUTOR; item <= Consumables::LETTER_BANKS; ++item) {
        inventory.setNumberAvailable(static_cast<Consumables::Item>(item), 10 + item);
    }
    inventory.writeToDisk();
    const std::pair<const char*, int> stored[] = {
        {"PURCHASED_APPLES", 1},
        {"PURCHASED_STARS", 2},
        {"EARNED_APPLES", 3},
        {"EARNED_STARS", 4},
        {"FREE_APPLES", 5},
        {"FREE_STARS", 6},
        {"TUTOR", 10},
        {"SHUFFLE", 11},
        {"HINT", 12},
        {"BUS", 13},
        {"ERASER", 14},
        {"BELL", 15},
        {"HALL_PASS", 16},
        {"LETTER_BANKS", 17},
    };
    engine::UserDefault& store = engine::UserDefault::getInstance();
    for (const auto& [key, value] : stored) {
        // The default of -1 is not among the stored values, so a key that was never written fails
        // the comparison.
        EXPECT_EQ(store.getIntegerForKey(key, -1), value) << key;
    }
}

TEST(Consumables, PayingEmptiesEachCounterBeforeTheNext) {
    // The price is 5 apples in each case. From {2, 2, 9}, the free and earned counters give 4 and
    // the purchased one gives 1, leaving 8. From {-2, 10, 0}, the earned counter pays the price
    // and the debt of 2, leaving 3.
    const struct {
        int free, earned, purchased;
        int freeAfter, earnedAfter, purchasedAfter;
    } cases[] = {
        {5, 0, 0, 0, 0, 0}, {6, 9, 9, 1, 9, 9},   {2, 2, 9, 0, 0, 8},
        {2, 3, 0, 0, 0, 0}, {-2, 10, 0, 0, 3, 0}, // counters have no floor: a debt is paid first
    };
    for (const auto& c : cases) {
        Consumables inventory;
        inventory.incrementApples(Consumables::FREE, c.free);
        inventory.incrementApples(Consumables::EARNED, c.earned);
        inventory.incrementApples(Consumables::PURCHASED, c.purchased);
        // Called without ableToPurchase(), so each case supplies a total of at least 5 itself.
        inventory.buyItem(Consumables::HINT); // 5 apples
        EXPECT_EQ(inventory.getApples(Consumables::FREE), c.freeAfter) << c.free << "," << c.earned;
        EXPECT_EQ(inventory.getApples(Consumables::EARNED), c.earnedAfter) << c.free << "," << c.earned;
        EXPECT_EQ(inventory.getApples(Consumables::PURCHASED), c.purchasedAfter) << c.free << "," << c.earned;
    }
}
