/*
 * Checks how a screen size becomes a phone type, a design size, a resource search order and a log
 * line. One table pairs input sizes with expected results, and a single loop classifies each row
 * and compares the fields. The design size is not written in the rows but tested through the
 * scale, which is screen size divided by design size. A second test covers the mapping from
 * platform numbers to families, the result for a family without rows in the table, and the
 * widescreen limit.
 */
#include "app/DisplayClassifier.h"

#include <gtest/gtest.h>

namespace {

// Input and expected result of one classify call. A scaleX of 1600 / 1536.f says that a screen
// 1600 wide must get a design width of 1536.
struct DisplayRow {
    DisplayClassifier::Family family;
    float width;
    float height;
    int phoneType;
    float scaleX;
    float scaleY;
    std::vector<std::string> order;
    const char* logLine;
};

// Whole lists are compared, so the order of the folders counts as well as their names.
const std::vector<std::string> ANDROID_WIDE = {"Assets", "Assets/widescreen", "widescreen"};
const std::vector<std::string> ANDROID_RETINA = {"Assets", "Assets/retina", "retina"};
const std::vector<std::string> ANDROID_IPAD = {"Assets", "Assets/ipad", "ipad"};
const std::vector<std::string> IOS_IPAD = {"ipad", "Assets/ipad"};
const std::vector<std::string> IOS_RETINA = {"Assets/retina", "retina"};
const std::vector<std::string> IOS_WIDE = {"Assets/widescreen", "widescreen"};

} // namespace

// Every row of both families, first match wins.
TEST(DisplayClassifier, EveryRowOfBothFamilies) {
    using D = DisplayClassifier;
    // Neighbouring sizes show where one row ends and the next begins: 1000x1556 gives type 7 with
    // a 768x1024 design, while 1000x1555, one unit shorter, gives type 8 with 1080x1920.
    const DisplayRow rows[] = {
        {D::ANDROID, 1600, 2560, 0, 1600 / 1536.f, 2560 / 2048.f, ANDROID_RETINA, "ANDROID TABLET"},
        {D::ANDROID, 2048, 1536, 0, 2048 / 1536.f, 1536 / 2048.f, ANDROID_RETINA, "ANDROID TABLET"},
        {D::ANDROID, 1440, 2560, 1, 1440 / 1536.f, 2560 / 2048.f, ANDROID_RETINA, "ANDROID 4K"},
        {D::ANDROID, 1080, 1776, 5, 1.0f, 1776 / 1920.f, ANDROID_WIDE, "ANDROID 1776"},
        {D::ANDROID, 1080, 1920, 4, 1.0f, 1.0f, ANDROID_WIDE, "ANDROID 1080p"},
        {D::ANDROID, 1200, 1600, 4, 1200 / 1080.f, 1600 / 1920.f, ANDROID_WIDE, "ANDROID 1080p"},
        {D::ANDROID, 768, 1024, 8, 768 / 1080.f, 1024 / 1920.f, ANDROID_WIDE, "Android_720p"},
        {D::ANDROID, 800, 1280, 7, 800 / 768.f, 1280 / 1024.f, ANDROID_IPAD, "Android_800"},
        {D::ANDROID, 720, 1280, 9, 0.9375f, 1.25f, ANDROID_IPAD, "ANDROID GENERIC"},
        {D::ANDROID, 1000, 1556, 7, 1000 / 768.f, 1556 / 1024.f, ANDROID_IPAD,
         "Android_800"}, // ratio exactly 1.556
        {D::ANDROID, 1000, 1555, 8, 1000 / 1080.f, 1555 / 1920.f, ANDROID_WIDE, "Android_720p"},
        {D::IOS, 768, 1024, 11, 1.0f, 1.0f, IOS_IPAD, nullptr},
        {D::IOS, 768, 2000, 11, 1.0f, 2000 / 1024.f, IOS_IPAD, nullptr}, // 768 wins before widescreen
        {D::IOS, 1536, 2048, 2, 1.0f, 1.0f, IOS_RETINA, "retina"},
        {D::IOS, 640, 1136, 10, 640 / 1080.f, 1136 / 1920.f, IOS_WIDE, nullptr},
        {D::IOS, 750, 1334, 6, 750 / 1080.f, 1334 / 1920.f, IOS_WIDE, nullptr},
        {D::IOS, 1242, 2208, 3, 1242 / 1080.f, 2208 / 1920.f, IOS_WIDE, nullptr},
        {D::IOS, 640, 960, 12, 640 / 768.f, 960 / 1024.f, IOS_IPAD, nullptr},
    };
    for (const DisplayRow& row : rows) {
        const DisplayClass result = DisplayClassifier::classify(row.family, row.width, row.height);
        const std::string where = std::to_string(int(row.width)) + "x" + std::to_string(int(row.height));
        EXPECT_EQ(result.phoneType, row.phoneType) << where;
        // A wrong design size shows up as a wrong quotient: 720 wide on a 768 design must give
        // 0.9375.
        EXPECT_FLOAT_EQ(row.width / result.designWidth, row.scaleX) << where;
        EXPECT_FLOAT_EQ(row.height / result.designHeight, row.scaleY) << where;
        EXPECT_EQ(result.resolutionOrder, row.order) << where;
        // Some rows expect no log line. EXPECT_STREQ treats null and "" as different, so both
        // sides are mapped to "" first.
        EXPECT_STREQ(result.logLine == nullptr ? "" : result.logLine,
                     row.logLine == nullptr ? "" : row.logLine)
            << where;
    }
}

TEST(DisplayClassifier, FamiliesAndUnclassifiedPlatforms) {
    EXPECT_EQ(DisplayClassifier::familyOf(0), DisplayClassifier::ANDROID);
    EXPECT_EQ(DisplayClassifier::familyOf(3), DisplayClassifier::ANDROID);
    EXPECT_EQ(DisplayClassifier::familyOf(4), DisplayClassifier::IOS);
    EXPECT_EQ(DisplayClassifier::familyOf(5), DisplayClassifier::IOS);
    EXPECT_EQ(DisplayClassifier::familyOf(1), DisplayClassifier::OTHER);
    const DisplayClass none = DisplayClassifier::classify(DisplayClassifier::OTHER, 1080, 1920);
    // The size is one that the Android rows recognise as type 4, so the unset result comes from
    // the family alone.
    EXPECT_EQ(none.phoneType, DisplayClass::UNSET);
    EXPECT_TRUE(none.resolutionOrder.empty());
    EXPECT_TRUE(DisplayClassifier::isWideScreen(1000, 1556));
    EXPECT_FALSE(DisplayClassifier::isWideScreen(768, 1024));
}
