#pragma once

#include "engine/Node.h"

#include <string>

namespace engine {
class Label;
}

// A line of text whose letters are separate labels, so each letter can move on its own.
class LetterBanner : public engine::Node {
public:
    static LetterBanner* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init(const std::string& text, const std::string& fontFile, float fontSize);
    const char* getClassName() const override { return "LetterBanner"; }

    // Lays the letters out side by side; the content size is the whole line.
    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    size_t getLetterCount() const { return mText.size(); }
    // Letter i (nullptr past the end), a child of the banner.
    engine::Label* getLetter(size_t index) const;

private:
    std::string mText;
    std::string mFontFile;
    float mFontSize = 0;
};
