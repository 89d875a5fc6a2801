#pragma once

#include <array>
#include <cstdint>

// The player's apples, stars and power-up counts. A plain value: each screen loads its own copy
// from the settings store and writes it back after every change.
class Consumables {
public:
    enum ConsumableType { PURCHASED = 0, EARNED = 1, FREE = 2, ALL = 3 };
    enum Item {
        TUTOR = 0,
        SHUFFLE = 1,
        HINT = 2,
        BUS = 3,
        ERASER = 4,
        BELL = 5,
        HALL_PASS = 6,
        LETTER_BANKS = 7
    };
    static constexpr int NUM_ITEMS = 8;
    // Read from the store when a key was never written.
    static constexpr int NOT_SET = -1;
    // Each power-up's count on a first run and after resetItem.
    static constexpr int INITIAL_ITEM_COUNT = 10;

    Consumables();

    void readFromDisk();
    void writeToDisk() const;
    // Loads the inventory, then reports whether every counter and power-up count has been written.
    bool isInitialized();
    // The first-run grant of a screen: when no count of the inventory was ever written, every
    // currency counter starts at 0 plus the free units given, every item at 10, and the result is
    // written. When only some are missing or unreadable, those alone take their first-run value and
    // the rest is kept. Returns whether it granted a first run.
    bool grantIfUninitialized(int freeStars, int freeApples);

    int getApples(ConsumableType type) const;
    int getStars(ConsumableType type) const;
    void incrementApples(ConsumableType type, int amount);
    void incrementStars(ConsumableType type, int amount);
    void decrementApples(ConsumableType type, int amount);
    void decrementStars(ConsumableType type, int amount);
    void resetApples(ConsumableType type);
    void resetStars(ConsumableType type);

    int getNumberAvailable(Item item) const;
    void setNumberAvailable(Item item, int count);
    void incrementNumberAvailable(Item item, int amount);
    void decrementNumberAvailable(Item item, int amount);
    void resetItem(Item item);
    void resetAllItems();

    bool ableToPurchase(Item item) const;
    // Callers check ableToPurchase first; the price is paid FREE, then EARNED, then PURCHASED.
    void buyItem(Item item);

    static const char* itemKey(Item item);
    // What an item costs in the locker: the price it shows is the price it charges. amount 0: not
    // for sale.
    struct ItemPrice {
        bool paidInStars = false;
        int amount = 0;
    };
    static ItemPrice itemPrice(Item item);

private:
    enum Currency { APPLES, STARS };
    struct Price {
        Currency currency;
        int amount;
    };
    static bool priceOf(Item item, Price& price);
    static bool isCounterType(ConsumableType type);
    static bool isItem(Item item);
    int* counter(Currency currency, ConsumableType type);
    int counterValue(Currency currency, ConsumableType type) const;
    int total(Currency currency) const;
    void pay(Currency currency, int price);

    int32_t mPurchasedApples = 0;
    int32_t mPurchasedStars = 0;
    int32_t mEarnedApples = 0;
    int32_t mEarnedStars = 0;
    int32_t mFreeApples = 0;
    int32_t mFreeStars = 0;
    std::array<int32_t, NUM_ITEMS> mItems;
};
