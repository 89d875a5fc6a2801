#pragma once

#include "engine/Node.h"
#include "engine/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// TrueType text. Content size is the measured text (or the dimensions, when set), known without
// any renderer so layout works headless. A font that cannot be found or opened is logged once and
// replaced by the engine's default font; only when that is missing too does the label draw
// nothing (its content size is then estimated from the font size).
class Label : public Node {
public:
    // The engine's own face, shipped among the resources under this name.
    static constexpr const char* DEFAULT_FONT = "DefaultFont.ttf";

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    const char* getClassName() const override { return "Label"; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    // Text drawn (and measured) in place of the label's own for a while, e.g. a score counting
    // up to the value the label already holds; getString keeps answering with the label's text.
    void setShownString(const std::string& text);
    void clearShownString();
    const std::string& getShownString() const { return mHasShown ? mShown : mText; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return mFontFile; }
    void setFontSize(float size);
    float getFontSize() const { return mFontSize; }
    // Width 0: no wrapping; height 0: as tall as the wrapped text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return mDimensions; }
    void setWidth(float width) { setDimensions(width, mDimensions.height); }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, mVAlignment); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(mHAlignment, v); }
    TextHAlignment getHorizontalAlignment() const { return mHAlignment; }
    TextVAlignment getVerticalAlignment() const { return mVAlignment; }
    // The glyph colour; the node colour (setColor) multiplies it, as with sprites.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return mTextColor; }
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    void disableShadow();
    // A band of color width points wide around the glyphs, drawn under them (between the shadow
    // and the glyphs), so light text reads on a light picture and dark on a dark one.
    void enableOutline(const Color4B& color, float width);
    void disableOutline();
    bool hasOutline() const { return mOutline; }
    const Color4B& getOutlineColor() const { return mOutlineColor; }
    float getOutlineWidth() const { return mOutlineWidth; }
    // The height of the font's capitals at its size, in points (before scale).
    float getCapHeight() const;
    // Measured size of the laid out text (before scale).
    Size getTextSize() const;

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

protected:
    ~Label() override;
    void relayout();

private:
    std::string mText;
    std::string mShown;
    bool mHasShown = false;
    std::string mFontFile;
    float mFontSize = 12;
    Size mDimensions;
    TextHAlignment mHAlignment = TextHAlignment::LEFT;
    TextVAlignment mVAlignment = TextVAlignment::TOP;
    Color4B mTextColor = Color4B(255, 255, 255, 255);
    bool mShadow = false;
    Color4B mShadowColor;
    Size mShadowOffset;
    bool mOutline = false;
    Color4B mOutlineColor;
    float mOutlineWidth = 0;
    RefPtr<Texture2D> mOutlined; // the outline's coverage, mOutlinePixels wider on every side
    int mOutlinePixels = 0;
    void rasteriseOutline(const std::vector<uint32_t>& coverage, int width, int height);
    // Rasterises the text at pixelsPerPoint output pixels per point.
    void rasterise(float pixelsPerPoint);
    RefPtr<Texture2D> mRendered; // rasterised text, rebuilt when text, style or shown size changes
    bool mRenderDirty = true;
    float mRasterScale = 0;
    Size mTextSize;
};

} // namespace engine
