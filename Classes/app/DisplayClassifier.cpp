/*
 * Maps a platform family and frame size to a phone type, design size, image folders and log line.
 * classify() computes the aspect ratio once and hands it to the table of the family, where the
 * first matching row wins, so the order of the tests is part of the table.
 */
#include "app/DisplayClassifier.h"

namespace {

// Design sizes of the three image sets.
constexpr float IPAD_W = 768, IPAD_H = 1024;
constexpr float RETINA_W = 1536, RETINA_H = 2048;
constexpr float WIDE_W = 1080, WIDE_H = 1920;

DisplayClass makeClass(int phoneType, float designWidth, float designHeight, std::vector<std::string> folders,
                       const char* logLine) {
    DisplayClass result;
    result.phoneType = phoneType;
    result.designWidth = designWidth;
    result.designHeight = designHeight;
    result.resolutionOrder = std::move(folders);
    result.logLine = logLine;
    return result;
}

DisplayClass classifyIOS(float w, bool wide) {
    if (w == 768.0f) {
        return makeClass(11, IPAD_W, IPAD_H, {"ipad", "Assets/ipad"}, nullptr);
    }
    // An exact width of 768 has already been taken, so from here the image set depends on width,
    // then on the ratio.
    if (w >= 1536.0f) {
        return makeClass(2, RETINA_W, RETINA_H, {"Assets/retina", "retina"}, "retina");
    }
    if (wide) {
        // Among widescreen frames 640 gives type 10, 750 gives 6 and other widths, such as 828,
        // give 3.
        const int type = w == 640.0f ? 10 : w == 750.0f ? 6 : 3;
        return makeClass(type, WIDE_W, WIDE_H, {"Assets/widescreen", "widescreen"}, nullptr);
    }
    return makeClass(12, IPAD_W, IPAD_H, {"ipad", "Assets/ipad"}, nullptr);
}

DisplayClass classifyAndroid(float w, float h, bool wide) {
    // Widths are tested from the largest down, and from 1080 up the ratio plays no part: 1200x1920
    // lands in type 4.
    if (w >= 1600.0f) {
        return makeClass(0, RETINA_W, RETINA_H, {"Assets", "Assets/retina", "retina"}, "ANDROID TABLET");
    }
    if (w >= 1440.0f) {
        return makeClass(1, RETINA_W, RETINA_H, {"Assets", "Assets/retina", "retina"}, "ANDROID 4K");
    }
    if (w >= 1080.0f) {
        if (h == 1776.0f) {
            return makeClass(5, WIDE_W, WIDE_H, {"Assets", "Assets/widescreen", "widescreen"},
                             "ANDROID 1776");
        }
        return makeClass(4, WIDE_W, WIDE_H, {"Assets", "Assets/widescreen", "widescreen"}, "ANDROID 1080p");
    }
    // Below 1080 the ratio decides first: 800x1200 (1.5) is type 8, 800x1280 (1.6) is type 7 and
    // 720x1280 (1.78) is type 9.
    if (!wide) {
        return makeClass(8, WIDE_W, WIDE_H, {"Assets", "Assets/widescreen", "widescreen"}, "Android_720p");
    }
    if (w >= 800.0f) {
        return makeClass(7, IPAD_W, IPAD_H, {"Assets", "Assets/ipad", "ipad"}, "Android_800");
    }
    return makeClass(9, IPAD_W, IPAD_H, {"Assets", "Assets/ipad", "ipad"}, "ANDROID GENERIC");
}

} // namespace

DisplayClassifier::Family DisplayClassifier::familyOf(int platformCode) {
    switch (platformCode) {
    case 4:
    case 5:
        return IOS;
    case 0:
    case 3:
        return ANDROID;
    default:
        return OTHER;
    }
}

bool DisplayClassifier::isWideScreen(float width, float height) {
    // Expects portrait sizes: 1080x1920 gives 1.78 and is wide, 768x1024 gives 1.33 and is not.
    return height / width >= WIDESCREEN_RATIO;
}

DisplayClass DisplayClassifier::classify(Family family, float width, float height) {
    const bool wide = isWideScreen(width, height);
    DisplayClass result;
    if (family == IOS) {
        result = classifyIOS(width, wide);
    } else if (family == ANDROID) {
        result = classifyAndroid(width, height, wide);
    }
    // Set last, because the assignments above overwrite the whole result. OTHER keeps the UNSET
    // type and zero sizes.
    result.wideScreen = wide;
    return result;
}
