#pragma once

#include <string>
#include <vector>

// What the launch decides from the frame size: the display class (phone type), the design size the
// scale factors divide by, and the image folders in resolution order.
struct DisplayClass {
    static constexpr int UNSET = -1;
    int phoneType = UNSET;
    float designWidth = 0;
    float designHeight = 0;
    std::vector<std::string> resolutionOrder;
    const char* logLine = nullptr; // the launch log's line for the row, if it has one
    bool wideScreen = false;
};

// The display-class table as a pure function, so every row can be checked without a window.
class DisplayClassifier {
public:
    enum Family { IOS, ANDROID, OTHER };
    // Single-precision constant: height / width at or above it is widescreen.
    static constexpr float WIDESCREEN_RATIO = 1.556f;

    // Engine platform codes: 4, 5 iOS; 0, 3 the Android rows; anything else no class.
    static Family familyOf(int platformCode);
    static bool isWideScreen(float width, float height);
    static DisplayClass classify(Family family, float width, float height);
};
