/*
 * Lays text out in points and draws it from white coverage textures that are tinted at draw time.
 * A change of text, font, size, box or alignment goes through relayout, which wraps the lines,
 * sets the content size and marks the textures stale. The textures are rebuilt lazily by draw,
 * when they are stale or the on-screen scale has changed. Colour and shadow changes need only a
 * redraw, while outline changes also need new textures. Both relayout and rasterise wrap with the
 * font at its point size, so line breaks stay the same at any scale.
 */
#include "engine/Label.h"

#include "FontCache.h"
#include "engine/Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Counts characters rather than bytes by skipping UTF-8 continuation bytes, those of the form
// 10xxxxxx: the two bytes C3 A9 count as one.
size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// With no font the width is estimated at 0.6 of the font size per character, so layout still gives
// a usable box: five characters at size 20 measure 60.
float measure(TTF_Font* font, const std::string& text, float fontSize) {
    if (text.empty()) {
        return 0;
    }
    if (!font) {
        return 0.6f * fontSize * float(utf8Length(text));
    }
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return float(w);
}

// Splits a word that is wider than the line at character boundaries.
void breakLongWord(TTF_Font* font, const std::string& word, float width, float fontSize,
                   std::vector<std::string>& lines) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // The lead byte tells how many bytes the character takes. A stray continuation byte falls
        // through to 1, so the loop advances on malformed text too, and substr shortens a sequence
        // cut off by the end of the word.
        len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const std::string ch = word.substr(i, len);
        // An empty piece takes its first character even when that alone is too wide; otherwise an
        // empty line would be pushed ahead of it.
        if (!piece.empty() && measure(font, piece + ch, fontSize) > width) {
            lines.push_back(piece);
            piece.clear();
        }
        piece += ch;
        i += len;
    }
    // The remainder is pushed as well, though it may be short. The caller relies on there being a
    // last piece to take back.
    lines.push_back(piece);
}

// Splits at line breaks first, then fills each line with as many words as fit. A width of zero or
// less turns wrapping off. There is at least one line in the result: empty text gives one empty
// line, and "a" followed by a line break gives "a" and an empty line.
std::vector<std::string> wrapText(TTF_Font* font, const std::string& text, float width, float fontSize) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (width <= 0 || measure(font, paragraph, fontSize) <= width) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t pos = 0;
            // The test allows pos to equal the size, so text ending in a space still yields its
            // empty last word. After the final word pos is size + 1, which ends the loop.
            while (pos <= paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                if (space == std::string::npos) {
                    space = paragraph.size();
                }
                const std::string word = paragraph.substr(pos, space - pos);
                // While the line is empty no space is put in front, so a wrapped paragraph loses
                // its leading spaces.
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (measure(font, candidate, fontSize) <= width) {
                    line = candidate;
                } else {
                    if (!line.empty()) {
                        lines.push_back(line);
                    }
                    if (measure(font, word, fontSize) > width) {
                        breakLongWord(font, word, width, fontSize, lines);
                        // The last piece of the broken word becomes the current line, so that the
                        // next words can join it. With room for five characters in the estimated
                        // widths, "abcdefg hi" becomes "abcde" and "fg hi".
                        line = lines.back();
                        lines.pop_back();
                    } else {
                        line = word;
                    }
                }
                pos = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

float lineHeight(TTF_Font* font, float fontSize) {
    return font ? float(TTF_FontLineSkip(font)) : fontSize * 1.2f;
}

} // namespace

Label* Label::create() {
    return makeAutoreleased<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = create();
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    return label;
}

// Lays out at once, so that the content size is valid before any text is set.
bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    mText = text;
    mFontFile = fontFile;
    mFontSize = fontSize;
    mDimensions = dimensions;
    mHAlignment = hAlignment;
    mVAlignment = vAlignment;
    relayout();
    return true;
}

Label::~Label() = default;

// The early return matters for callers that set the same text every frame: it saves both the
// layout and the new textures.
void Label::setString(const std::string& text) {
    if (text == mText) {
        return;
    }
    mText = text;
    relayout();
}

// Changes what is displayed and leaves mText alone. The flag is tested along with the text so that
// a first call with an empty string still takes effect, though mShown is already empty.
void Label::setShownString(const std::string& text) {
    if (mHasShown && text == mShown) {
        return;
    }
    mShown = text;
    mHasShown = true;
    relayout();
}

void Label::clearShownString() {
    if (!mHasShown) {
        return;
    }
    mHasShown = false;
    mShown.clear();
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    mFontFile = fontFile;
    relayout();
}

void Label::setFontSize(float size) {
    mFontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    mDimensions = Size(width, height);
    relayout();
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, mVAlignment);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    mHAlignment = h;
    mVAlignment = v;
    relayout();
}

// The textures hold only coverage, so a new colour needs a redraw but no new rasterising.
void Label::setTextColor(const Color4B& color) {
    mTextColor = color;
    markDirty();
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    mShadow = true;
    mShadowColor = color;
    mShadowOffset = offset;
    markDirty();
}

void Label::disableShadow() {
    mShadow = false;
    markDirty();
}

// A width of zero or less turns the outline off. The width is baked into the outline's texture, so
// the textures must be rebuilt, unlike for the shadow.
void Label::enableOutline(const Color4B& color, float width) {
    mOutline = width > 0;
    mOutlineColor = color;
    mOutlineWidth = width;
    mRenderDirty = true;
    markDirty();
}

void Label::disableOutline() {
    mOutline = false;
    mOutlined.reset();
    mRenderDirty = true;
    markDirty();
}

// The height of a capital H above the baseline, in points. With no usable font it is estimated: a
// size of 20 gives 14.
float Label::getCapHeight() const {
    TTF_Font* font = mFontFile.empty() ? nullptr : detail::findFont(mFontFile, mFontSize);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (font && TTF_GlyphMetrics(font, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0 && maxY > 0) {
        return float(maxY);
    }
    return mFontSize * 0.7f; // a face without an H: capitals of a common face
}

// The coverage grown by the outline's width (a round pen), on a canvas that much larger each way.
void Label::rasteriseOutline(const std::vector<uint32_t>& coverage, int width, int height) {
    mOutlined.reset();
    // The pen's radius in texture pixels: a width of 2 at scale 1.5 gives 3. It is at least 1, so
    // a thin outline does not vanish at small scales.
    const int r = std::max(1, int(std::lround(mOutlineWidth * mRasterScale)));
    mOutlinePixels = r;
    const int w = width + 2 * r;
    const int h = height + 2 * r;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Read by byte, with alpha at index 3, which is the layout rasterise writes.
            const uint8_t a =
                reinterpret_cast<const uint8_t*>(&coverage[size_t(y) * size_t(width) + size_t(x)])[3];
            if (a == 0) {
                continue;
            }
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    // The extra r rounds the pen's edge outwards by about half a pixel. For r = 2
                    // the limit is 6, so the offset (2, 1) with 5 is kept and the corner (2, 2)
                    // with 8 is dropped.
                    if (dx * dx + dy * dy > r * r + r) {
                        continue;
                    }
                    // Shifting by r keeps the index inside the larger canvas: y + r + dy runs from
                    // 0 to height - 1 + 2r, which is h - 1.
                    uint8_t* out = reinterpret_cast<uint8_t*>(
                        &pixels[size_t(y + r + dy) * size_t(w) + size_t(x + r + dx)]);
                    out[0] = out[1] = out[2] = 255;
                    // The strongest coverage wins. Adding the overlapping stamps up would turn the
                    // soft glyph edges solid.
                    out[3] = std::max(out[3], a);
                }
            }
        }
    }
    mOutlined = Texture2D::createWithPixels(w, h, std::move(pixels), "label-outline");
}

Size Label::getTextSize() const {
    return mTextSize;
}

// The one place where the text size and content size are worked out. It must run after any change
// to what wrapText or lineHeight depend on, or the box and the textures no longer match the text.
void Label::relayout() {
    TTF_Font* font = mFontFile.empty() ? nullptr : detail::findFont(mFontFile, mFontSize);
    const std::string& text = getShownString();
    const auto lines = wrapText(font, text, mDimensions.width, mFontSize);
    float widest = 0;
    for (const auto& line : lines) {
        widest = std::max(widest, measure(font, line, mFontSize));
    }
    // Empty text still wraps to one empty line, so its height is set to zero explicitly.
    const float height = text.empty() ? 0 : float(lines.size()) * lineHeight(font, mFontSize);
    mTextSize = Size(std::ceil(widest), std::ceil(height));
    // A positive dimension fixes that side of the box; otherwise the side follows the text. With
    // dimensions of 200 by 0 the text wraps at 200 and the height grows with the lines.
    setContentSize(Size(mDimensions.width > 0 ? mDimensions.width : mTextSize.width,
                        mDimensions.height > 0 ? mDimensions.height : mTextSize.height));
    mRenderDirty = true;
    markDirty();
}

// Builds the mask, and the outline if enabled, at the given pixel scale. The old textures go
// first, so each early return leaves the label drawing nothing rather than something stale. The
// scale is stored before rasteriseOutline reads it, and even on failure, so that draw does not try
// again every frame.
void Label::rasterise(float pixelsPerPoint) {
    mRendered.reset();
    mOutlined.reset();
    mRasterScale = pixelsPerPoint;
    TTF_Font* font = mFontFile.empty() ? nullptr : detail::findFont(mFontFile, mFontSize);
    // Glyphs drawn at the size they are shown; the lines stay those laid out in points.
    TTF_Font* shownFont =
        mFontFile.empty() ? nullptr : detail::findFont(mFontFile, mFontSize * pixelsPerPoint);
    if (!font || !shownFont) {
        return; // logged when the font was looked up
    }
    const Size box = getContentSize();
    const int width = int(std::ceil(box.width * pixelsPerPoint));
    const int height = int(std::ceil(box.height * pixelsPerPoint));
    if (width <= 0 || height <= 0) {
        return;
    }
    // A white coverage mask: colour and shadow are applied as tints when drawn.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    const auto lines = wrapText(font, getShownString(), mDimensions.width, mFontSize);
    // Hinting widens glyphs unevenly with size: a line wider than its scaled box takes a smaller size.
    for (int attempt = 0; attempt < 3; ++attempt) {
        float widest = 0;
        for (const auto& line : lines) {
            widest = std::max(widest, measure(shownFont, line, mFontSize));
        }
        if (widest <= float(width)) {
            break;
        }
        // Shrinks in proportion and rounds down, then takes one more point off per earlier
        // attempt. For size 20 at scale 2, a width of 200 and a widest line of 210, 40 * 200 / 210
        // gives 38. After three attempts any excess is clipped below.
        const float points = std::floor(mFontSize * pixelsPerPoint * float(width) / widest) - float(attempt);
        shownFont = detail::findFont(mFontFile, std::max(1.0f, points));
        if (!shownFont) {
            return;
        }
    }
    // Spacing comes from the layout font, scaled, not from shownFont. The lines thus stay where
    // relayout counted them even when the glyphs were made smaller.
    const float skip = lineHeight(font, mFontSize) * pixelsPerPoint;
    const float textHeight = float(lines.size()) * skip;
    // Row 0 is the top of the mask. With 100 rows and 60 of text, centred text starts at 20 and
    // bottom-aligned text at 40. A negative value means the text is taller than the box and loses
    // its first rows.
    float top = 0;
    if (mVAlignment == TextVAlignment::CENTER) {
        top = (float(height) - textHeight) / 2;
    } else if (mVAlignment == TextVAlignment::BOTTOM) {
        top = float(height) - textHeight;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // Nothing to draw, but the index still advances, so a blank line keeps its space.
        if (lines[i].empty()) {
            continue;
        }
        SDL_Surface* glyphs =
            TTF_RenderUTF8_Blended(shownFont, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) {
            continue;
        }
        // In this format alpha is the top eight bits of each 32-bit pixel whatever the byte order,
        // which the shift by 24 below depends on.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyphs);
        if (!argb) {
            continue;
        }
        float left = 0;
        if (mHAlignment == TextHAlignment::CENTER) {
            left = (float(width) - float(argb->w)) / 2;
        } else if (mHAlignment == TextHAlignment::RIGHT) {
            left = float(width) - float(argb->w);
        }
        const int x0 = int(std::lround(left));
        const int y0 = int(std::lround(top + float(i) * skip));
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= height) {
                continue;
            }
            // Rows are found through the pitch, in bytes, since a surface may pad its rows beyond
            // the width.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                size_t(y) * size_t(argb->pitch));
            for (int x = 0; x < argb->w; ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= width) {
                    continue;
                }
                const uint8_t alpha = uint8_t(row[x] >> 24);
                if (alpha == 0) {
                    continue;
                }
                uint8_t* out = reinterpret_cast<uint8_t*>(&pixels[size_t(ty) * size_t(width) + size_t(tx)]);
                out[0] = out[1] = out[2] = 255;
                // Neighbouring lines can overlap when glyphs are taller than the spacing, so a
                // faint pixel must not overwrite a strong one.
                out[3] = std::max(out[3], alpha);
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }
    // Must come before the pixels are moved into the texture below, which leaves the vector
    // without them.
    if (mOutline) {
        rasteriseOutline(pixels, width, height);
    }
    mRendered = Texture2D::createWithPixels(width, height, std::move(pixels), "label");
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    if (getShownString().empty() || opacity == 0) {
        return;
    }
    // Output pixels per point, in steps of 1/32 so float noise never re-rasterises.
    const Vec2 scale = renderer.getPixelScale(transform);
    // The larger axis decides, so a stretched label is not blurred along it. A scale of 1.01
    // becomes round(32.32) / 32 = 1. The upper limit of 4 bounds the texture size, and the lower
    // one keeps the scale above zero, since it is divided by later.
    const float shown = std::clamp(std::round(std::max(scale.x, scale.y) * 32.0f) / 32.0f, 1.0f / 32, 4.0f);
    if (mRenderDirty || shown != mRasterScale) {
        // Cleared even if rasterising then fails, so a missing font is not retried until something
        // changes.
        mRenderDirty = false;
        rasterise(shown);
    }
    if (!mRendered) {
        return;
    }
    const Size size = getContentSize();
    const Rect source(0, 0, float(mRendered->getPixelsWide()), float(mRendered->getPixelsHigh()));
    // Drawn first, so it lies beneath the outline and the text. The offset goes through the
    // matrix, so it turns and scales with the label.
    if (mShadow) {
        AffineTransform shadow = transform;
        shadow.tx += transform.a * mShadowOffset.width + transform.c * mShadowOffset.height;
        shadow.ty += transform.b * mShadowOffset.width + transform.d * mShadowOffset.height;
        renderer.drawTexture(mRendered.get(), source, size, shadow,
                             Color3B(mShadowColor.r, mShadowColor.g, mShadowColor.b),
                             uint8_t(unsigned(mShadowColor.a) * opacity / 255), false, false);
    }
    if (mOutline && mOutlined) {
        // The outline's canvas is larger by its width on every side: drawn that much further out.
        const float points = float(mOutlinePixels) / mRasterScale;
        AffineTransform band = transform;
        // Moves the origin back by the outline's width along both of the label's own axes. Three
        // pixels at a raster scale of 1.5 are 2 points, so a box of 100 by 30 is drawn as 104 by
        // 34, starting at (-2, -2).
        band.tx -= transform.a * points + transform.c * points;
        band.ty -= transform.b * points + transform.d * points;
        const Rect bandSource(0, 0, float(mOutlined->getPixelsWide()), float(mOutlined->getPixelsHigh()));
        renderer.drawTexture(mOutlined.get(), bandSource,
                             Size(size.width + 2 * points, size.height + 2 * points), band,
                             Color3B(mOutlineColor.r, mOutlineColor.g, mOutlineColor.b),
                             uint8_t(unsigned(mOutlineColor.a) * opacity / 255), false, false);
    }
    const Color3B& node = getColor();
    // The node's colour and the text colour are multiplied, so white in either leaves the other as
    // it is.
    const Color3B tint(uint8_t(node.r * mTextColor.r / 255), uint8_t(node.g * mTextColor.g / 255),
                       uint8_t(node.b * mTextColor.b / 255));
    renderer.drawTexture(mRendered.get(), source, size, transform, tint,
                         uint8_t(unsigned(mTextColor.a) * opacity / 255), false, false);
}

} // namespace engine
