/*
 * Keeps the player's currency and power-up counts in memory and moves them to and from the
 * settings store. Stored values must be loaded first, by readFromDisk, isInitialized or
 * grantIfUninitialized; later changes stay in memory until writeToDisk. Each currency is split
 * into purchased, earned and free units: getters read them through counterValue and total, while
 * increments, resets and payments change them through counter. A purchase finds its price with
 * priceOf, adds the item and lets pay spread the cost over the three counters.
 */
#include "model/Consumables.h"

#include "engine/Log.h"
#include "engine/UserDefault.h"

#include <algorithm>
#include <vector>

namespace {

// Indexed by Item and used as the store's keys, so the order must match the enum. Renaming an
// entry would make a count saved under the old key read as NOT_SET.
constexpr const char* ITEM_KEYS[Consumables::NUM_ITEMS] = {"TUTOR",  "SHUFFLE", "HINT",      "BUS",
                                                           "ERASER", "BELL",    "HALL_PASS", "LETTER_BANKS"};

} // namespace

// Items start at NOT_SET but the currency counters at 0, so writing before a load would replace
// saved counts with these starting values.
Consumables::Consumables() {
    mItems.fill(NOT_SET);
}

const char* Consumables::itemKey(Item item) {
    return isItem(item) ? ITEM_KEYS[item] : "";
}

bool Consumables::isItem(Item item) {
    return item >= TUTOR && item <= LETTER_BANKS;
}

// ALL is excluded because it stands for a sum and has no counter of its own.
bool Consumables::isCounterType(ConsumableType type) {
    return type >= PURCHASED && type <= FREE;
}

// Overwrites the values in memory, so changes not yet written are lost. The NOT_SET fallback keeps
// a key that was never written apart from a stored 0.
void Consumables::readFromDisk() {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    mPurchasedApples = store.getIntegerForKey("PURCHASED_APPLES", NOT_SET);
    mPurchasedStars = store.getIntegerForKey("PURCHASED_STARS", NOT_SET);
    mEarnedApples = store.getIntegerForKey("EARNED_APPLES", NOT_SET);
    mEarnedStars = store.getIntegerForKey("EARNED_STARS", NOT_SET);
    mFreeApples = store.getIntegerForKey("FREE_APPLES", NOT_SET);
    mFreeStars = store.getIntegerForKey("FREE_STARS", NOT_SET);
    for (int i = 0; i < NUM_ITEMS; ++i) {
        mItems[static_cast<size_t>(i)] = store.getIntegerForKey(ITEM_KEYS[i], NOT_SET);
    }
}

void Consumables::writeToDisk() const {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setIntegerForKey("PURCHASED_APPLES", mPurchasedApples);
    store.setIntegerForKey("PURCHASED_STARS", mPurchasedStars);
    store.setIntegerForKey("EARNED_APPLES", mEarnedApples);
    store.setIntegerForKey("EARNED_STARS", mEarnedStars);
    store.setIntegerForKey("FREE_APPLES", mFreeApples);
    store.setIntegerForKey("FREE_STARS", mFreeStars);
    for (int i = 0; i < NUM_ITEMS; ++i) {
        store.setIntegerForKey(ITEM_KEYS[i], mItems[static_cast<size_t>(i)]);
    }
    store.flush();
}

bool Consumables::isInitialized() {
    readFromDisk();
    engine::log("isInitialized (%d,%d,%d,%d,%d,%d)", mFreeStars, mEarnedStars, mPurchasedStars, mFreeApples,
                mEarnedApples, mPurchasedApples);
    const int32_t counters[] = {mPurchasedApples, mPurchasedStars, mEarnedApples,
                                mEarnedStars,     mFreeApples,     mFreeStars};
    for (int32_t value : counters) {
        if (value == NOT_SET) {
            return false;
        }
    }
    for (int i = TUTOR; i <= HALL_PASS; ++i) {
        if (mItems[static_cast<size_t>(i)] == NOT_SET) {
            return false;
        }
    }
    return true;
}

bool Consumables::grantIfUninitialized(int freeStars, int freeApples) {
    if (isInitialized()) {
        return false;
    }
    // The value each key takes on a first run.
    struct Default {
        int32_t* value;
        int32_t firstRun;
    };
    // The pointers lead to this object's own members, already loaded by isInitialized, so filling
    // an entry changes the inventory directly.
    std::vector<Default> defaults = {{&mPurchasedApples, 0},     {&mPurchasedStars, 0},
                                     {&mEarnedApples, 0},        {&mEarnedStars, 0},
                                     {&mFreeApples, freeApples}, {&mFreeStars, freeStars}};
    for (int i = TUTOR; i <= LETTER_BANKS; ++i) {
        defaults.push_back({&mItems[static_cast<size_t>(i)], INITIAL_ITEM_COUNT});
    }
    // Must be worked out before the loop below replaces NOT_SET, or it would come out false on a
    // real first run. If only EARNED_STARS is missing, that counter becomes 0, the others keep
    // their values and the method returns false.
    const bool firstRun = std::all_of(defaults.begin(), defaults.end(),
                                      [](const Default& entry) { return *entry.value == NOT_SET; });
    // A key lost or unreadable on its own (a damaged row, an edited file) takes its first-run value
    // alone: re-granting everything would throw away the rest of the player's inventory.
    for (const Default& entry : defaults) {
        if (*entry.value == NOT_SET) {
            *entry.value = entry.firstRun;
        }
    }
    if (!firstRun) {
        engine::log("Inventory: a missing or unreadable count took its first-run value; the rest is kept");
    }
    writeToDisk();
    return firstRun;
}

// Gives a pointer for changing a counter in place, or null for ALL and unknown types, which the
// increment and reset methods treat as nothing to do.
int* Consumables::counter(Currency currency, ConsumableType type) {
    switch (type) {
    case PURCHASED:
        return currency == APPLES ? &mPurchasedApples : &mPurchasedStars;
    case EARNED:
        return currency == APPLES ? &mEarnedApples : &mEarnedStars;
    case FREE:
        return currency == APPLES ? &mFreeApples : &mFreeStars;
    default:
        return nullptr;
    }
}

int Consumables::counterValue(Currency currency, ConsumableType type) const {
    switch (type) {
    case PURCHASED:
        return currency == APPLES ? mPurchasedApples : mPurchasedStars;
    case EARNED:
        return currency == APPLES ? mEarnedApples : mEarnedStars;
    case FREE:
        return currency == APPLES ? mFreeApples : mFreeStars;
    default:
        return 0;
    }
}

int Consumables::total(Currency currency) const {
    return currency == APPLES ? mPurchasedApples + mEarnedApples + mFreeApples
                              : mPurchasedStars + mEarnedStars + mFreeStars;
}

int Consumables::getApples(ConsumableType type) const {
    int count = 0;
    if (type == ALL) {
        count = total(APPLES);
    } else if (isCounterType(type)) {
        count = counterValue(APPLES, type);
    }
    engine::log("getApples count = %d", count);
    return count;
}

int Consumables::getStars(ConsumableType type) const {
    int count = 0;
    if (type == ALL) {
        count = total(STARS);
    } else if (isCounterType(type)) {
        count = counterValue(STARS, type);
    }
    engine::log("getStars count = %d", count);
    return count;
}

// Negative amounts are accepted, and decrementApples relies on that. The result is not limited at
// 0.
void Consumables::incrementApples(ConsumableType type, int amount) {
    if (int* value = counter(APPLES, type)) {
        *value += amount;
    }
}

void Consumables::incrementStars(ConsumableType type, int amount) {
    if (int* value = counter(STARS, type)) {
        *value += amount;
    }
}

void Consumables::decrementApples(ConsumableType type, int amount) {
    incrementApples(type, -amount);
}

void Consumables::decrementStars(ConsumableType type, int amount) {
    incrementStars(type, -amount);
}

void Consumables::resetApples(ConsumableType type) {
    if (int* value = counter(APPLES, type)) {
        *value = 0;
    }
}

void Consumables::resetStars(ConsumableType type) {
    if (int* value = counter(STARS, type)) {
        *value = 0;
    }
}

int Consumables::getNumberAvailable(Item item) const {
    return isItem(item) ? mItems[item] : 0;
}

void Consumables::setNumberAvailable(Item item, int count) {
    if (isItem(item)) {
        mItems[item] = count;
    }
}

void Consumables::incrementNumberAvailable(Item item, int amount) {
    if (isItem(item)) {
        mItems[item] += amount;
    }
}

void Consumables::decrementNumberAvailable(Item item, int amount) {
    incrementNumberAvailable(item, -amount);
}

void Consumables::resetItem(Item item) {
    setNumberAvailable(item, INITIAL_ITEM_COUNT);
}

void Consumables::resetAllItems() {
    for (int i = 0; i < NUM_ITEMS; ++i) {
        resetItem(static_cast<Item>(i));
    }
}

Consumables::ItemPrice Consumables::itemPrice(Item item) {
    switch (item) {
    case TUTOR:
        return {true, 1};
    case SHUFFLE:
        return {false, 3};
    case HINT:
        return {false, 5};
    case BUS:
        return {false, 15};
    case ERASER:
        return {true, 2};
    case BELL:
        return {false, 5};
    case HALL_PASS:
        return {true, 2};
    // LETTER_BANKS and unknown items end here with amount 0, so priceOf refuses them and they
    // cannot be bought.
    default:
        return {};
    }
}

bool Consumables::priceOf(Item item, Price& price) {
    const ItemPrice shown = itemPrice(item);
    if (shown.amount <= 0)
        return false;
    price = {shown.paidInStars ? STARS : APPLES, shown.amount};
    return true;
}

// Compares the price with the three counters together, since pay can draw on each. With 1 free, 1
// earned and 0 purchased stars, an ERASER at 2 stars is affordable.
bool Consumables::ableToPurchase(Item item) const {
    Price price{};
    return priceOf(item, price) && total(price.currency) >= price.amount;
}

// Takes the last part from PURCHASED without checking it, so the total must cover the price
// beforehand. For a price of 5 with 2 free, 1 earned and 4 purchased, free leaves 3 to pay, earned
// leaves 2, and purchased ends at 2. The three types used here have counters, so the dereferenced
// pointers are not null.
void Consumables::pay(Currency currency, int price) {
    int& free = *counter(currency, FREE);
    if (free >= price) {
        free -= price;
        return;
    }
    int remaining = price - free;
    free = 0;
    int& earned = *counter(currency, EARNED);
    if (earned >= remaining) {
        earned -= remaining;
        return;
    }
    // Has to run before earned is cleared, or the earned units would vanish without lowering the
    // price.
    remaining -= earned;
    earned = 0;
    if (remaining != 0) {
        *counter(currency, PURCHASED) -= remaining;
    }
}

// An item without a price returns before anything changes. The balance is not checked here.
void Consumables::buyItem(Item item) {
    Price price{};
    if (!priceOf(item, price)) {
        return;
    }
    incrementNumberAvailable(item, 1);
    pay(price.currency, price.amount);
}
