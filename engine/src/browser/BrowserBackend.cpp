#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "input/SdlKeys.h"
#include "render/SdlRenderer.h"
#include "render/SurfaceCanvas.h"
#include "render/TextureCanvas.h"
#include "render/ViewBackend.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::detail {

namespace {

// Copies the painted boxes of a frame drawn in memory into a 2D canvas (the page's own, or the
// overlay shown at rest when the page's is WebGL), one putImageData each: the browser then
// composites only those boxes.
void putBoxes(const SDL_Surface& frame, const std::vector<PixelRect>& boxes, bool overlay) {
    SDL_assert(frame.format->format == SDL_PIXELFORMAT_ARGB8888);
    static std::vector<uint32_t> rgba;
    for (const PixelRect& box : boxes) {
        const PixelRect shown = box.intersection(PixelRect{0, 0, frame.w, frame.h});
        if (shown.isEmpty()) {
            continue;
        }
        // The frame is 0xAARRGGBB words; ImageData wants R, G, B, A bytes (0xAABBGGRR words on
        // this little-endian machine), opaque. A plain loop: SDL's byte-wise converter costs more
        // than the painting.
        rgba.resize(size_t(shown.w) * size_t(shown.h));
        uint32_t* out = rgba.data();
        for (int y = 0; y < shown.h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame.pixels) +
                                                                size_t(shown.y + y) * size_t(frame.pitch)) +
                              shown.x;
            for (int x = 0; x < shown.w; ++x) {
                const uint32_t p = row[x];
                *out++ = 0xff000000u | (p & 0x0000ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
            }
        }
        // clang-format off
        EM_ASM({
            const canvas = $5 ? document.getElementById('rest-canvas') : Module.canvas;
            if (!Module.quilloryContext || Module.quilloryContext.canvas !== canvas) {
                Module.quilloryContext = canvas.getContext('2d', { alpha: false });
            }
            const pixels = new Uint8ClampedArray(HEAPU8.buffer, $0, $3 * $4 * 4);
            Module.quilloryContext.putImageData(new ImageData(pixels, $3, $4), $1, $2);
        }, rgba.data(), shown.x, shown.y, shown.w, shown.h, overlay ? 1 : 0);
        // clang-format on
    }
}

// The rest overlay: a 2D canvas the page lays exactly over its WebGL one (quillory-page.js),
// shown while the screen rests.
void placeRestOverlay(int width, int height) {
    EM_ASM({ Module.quilloryRestOverlay($0, $1); }, width, height);
}

void showRestOverlay(bool shown) {
    EM_ASM({ Module.quilloryShowRestOverlay($0); }, shown ? 1 : 0);
}

// The page's canvas as the game's window. The page gives the canvas its size in CSS pixels (the
// whole page, or the frame's shape in the middle of a wider one); SDL makes its drawing buffer
// that size times the device pixel ratio, and frames are drawn at those pixels, the frame fitted
// inside, through WebGL into a kept canvas texture or, without a GPU, in memory for a 2D canvas;
// either way only the painted boxes reach the canvas. One finger
// plays: the first finger down is the touch until it lifts, others are ignored, and the mouse events SDL
// makes up from touches are skipped.
class BrowserBackend final : public ViewBackend {
public:
    ~BrowserBackend() override {
        mRenderer.reset();
        mRest.reset();
        mShots.reset();
        if (mSdlRenderer) {
            SDL_DestroyRenderer(mSdlRenderer);
        }
        if (mWindow) {
            SDL_DestroyWindow(mWindow);
        }
    }

    bool open(const std::string& title, int width, int height) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Keys go to the page too (browser shortcuts, text fields of the page itself).
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("View: no canvas (%s)", SDL_GetError());
            return false;
        }
        mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   std::max(1, width), std::max(1, height),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!mWindow) {
            log("View: cannot use the canvas: %s", SDL_GetError());
            return false;
        }
        // The page asks for the 2D canvas where WebGL runs in software: composited whole at every
        // frame, it costs far more than a 2D canvas updated box by box.
        const char* asked = std::getenv("QUILLORY_CANVAS");
        mInMemory = asked && std::strcmp(asked, "surface") == 0;
        if (!mInMemory) {
            mSdlRenderer =
                SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!mSdlRenderer) {
                log("View: no WebGL renderer (%s); drawing into a 2D canvas", SDL_GetError());
                mInMemory = true;
            }
        }
        log("View: drawing %s", mInMemory ? "into a 2D canvas, box by box" : "through WebGL");
        mFrameWidth = width;
        mFrameHeight = height;
        // Pictures a screen names ahead decode in the page's idle frames (see BrowserLoop).
        TextureCache::getInstance().setDecodeAhead(true);
        makeRenderer();
        return mRenderer != nullptr;
    }

    Renderer* renderer() override { return mResting && mRest ? mRest.get() : mRenderer.get(); }

    Renderer* frameRenderer() override {
        if (!mShots) {
            mShots = SdlRenderer::createHeadless(mFrameWidth, mFrameHeight);
            if (mShots) {
                mShots->setMapping(mMapping);
            }
        }
        return mShots.get();
    }

    void setMapping(const DesignMapping& mapping) override {
        mMapping = mapping;
        if (mShots) {
            mShots->setMapping(mapping);
        }
        applyMapping();
    }

    void resize(int width, int height) override {
        mFrameWidth = width;
        mFrameHeight = height;
        mShots.reset();
        applyMapping();
    }

    bool pollEvents(View& view) override {
        Director* director = Director::getInstance();
        EventDispatcher* dispatcher = director->getEventDispatcher();
        SDL_Event event;
        bool input = false;
        while (SDL_PollEvent(&event)) {
            input = input || event.type != SDL_USEREVENT;
            switch (event.type) {
            case SDL_FINGERDOWN:
                if (!mFinger && !mMousePressed) {
                    mFinger = true;
                    mFingerId = event.tfinger.fingerId;
                    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, 0,
                                              fingerToDesign(view, event));
                }
                break;
            case SDL_FINGERMOTION:
                if (mFinger && event.tfinger.fingerId == mFingerId) {
                    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::MOVED, 0,
                                              fingerToDesign(view, event));
                }
                break;
            case SDL_FINGERUP:
                if (mFinger && event.tfinger.fingerId == mFingerId) {
                    mFinger = false;
                    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::ENDED, 0,
                                              fingerToDesign(view, event));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                    !mFinger) {
                    mMousePressed = true;
                    dispatcher->dispatchTouch(
                        EventDispatcher::TouchPhase::BEGAN, 0,
                        pointToDesign(view, float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID && mMousePressed) {
                    dispatcher->dispatchTouch(
                        EventDispatcher::TouchPhase::MOVED, 0,
                        pointToDesign(view, float(event.motion.x), float(event.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                    mMousePressed) {
                    mMousePressed = false;
                    dispatcher->dispatchTouch(
                        EventDispatcher::TouchPhase::ENDED, 0,
                        pointToDesign(view, float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_KEYDOWN:
                if (!event.key.repeat) {
                    dispatcher->dispatchKey(keyCodeFromSdl(event.key.keysym.sym), true);
                }
                break;
            case SDL_KEYUP:
                dispatcher->dispatchKey(keyCodeFromSdl(event.key.keysym.sym), false);
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window.event, *director);
                break;
            default:
                break;
            }
        }
        chooseCanvas(input, *director);
        // A page is never closed from inside: it just stops running.
        return true;
    }

    // The browser calls the next frame; nothing may wait here.
    void waitForEvents(double) override {}

private:
    void handleWindowEvent(Uint8 type, Director& director) {
        switch (type) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (Application* application = Application::getInstance()) {
                application->applicationDidLoseFocus();
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            makeRenderer();
            director.markDirty();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            if (mRenderer) {
                mRenderer->invalidate();
            }
            if (mRest) {
                mRest->invalidate();
            }
            director.markDirty();
            break;
        default:
            break;
        }
    }

    // A 2D canvas in memory, its boxes put into the page's canvas or the rest overlay.
    static std::unique_ptr<SdlRenderer> inMemoryRenderer(int width, int height, bool overlay) {
        SurfaceCanvas* frame = SurfaceCanvas::createInMemory(std::max(1, width), std::max(1, height));
        if (!frame) {
            return nullptr;
        }
        frame->setBoxPresenter([overlay](const SDL_Surface& pixels, const std::vector<PixelRect>& boxes) {
            putBoxes(pixels, boxes, overlay);
        });
        return std::make_unique<SdlRenderer>(std::unique_ptr<Canvas>(frame));
    }

    // WebGL while things move (a page turn repaints whole screens, which a GPU does for next to
    // nothing), the 2D overlay once the screen has rested a while with only small changes: with
    // no GPU, Chromium composites the whole WebGL canvas for every frame shown, but only the
    // changed boxes of a 2D one. Input or a large change goes back to WebGL at once.
    void chooseCanvas(bool input, Director& director) {
        if (!mRest || !mRenderer) {
            return;
        }
        if (mShowRestAfterPresent && mResting) {
            // The overlay's first frame, drawn whole, is in: show it over the WebGL one.
            showRestOverlay(true);
            mShowRestAfterPresent = false;
        }
        const SdlRenderer& last = mResting ? *mRest : *mRenderer;
        const Size out = mRenderer->getOutputSize();
        const bool small =
            double(last.getPaintedPixels()) < SMALL_CHANGE * double(out.width) * double(out.height);
        // The frame after a switch repaints everything on purpose.
        mQuietFrames = input || !(small || mSwitched) ? 0 : mQuietFrames + 1;
        mSwitched = false;
        if (mResting && mQuietFrames == 0) {
            mResting = false;
            mShowRestAfterPresent = false;
            mSwitched = true;
            mRenderer->invalidate();
            showRestOverlay(false);
            director.markDirty();
        } else if (!mResting && mQuietFrames >= QUIET_FRAMES_TO_REST) {
            mResting = true;
            mSwitched = true;
            mRest->invalidate();
            mShowRestAfterPresent = true;
            director.markDirty();
        }
    }

    void makeRenderer() {
        mRenderer.reset();
        mRest.reset();
        mResting = false;
        mQuietFrames = 0;
        int w = 0, h = 0;
        if (mInMemory) {
            emscripten_get_canvas_element_size("#canvas", &w, &h);
            mRenderer = inMemoryRenderer(w, h, false);
            applyMapping();
            return;
        }
        SDL_GetRendererOutputSize(mSdlRenderer, &w, &h);
        placeRestOverlay(std::max(1, w), std::max(1, h));
        showRestOverlay(false);
        mRest = inMemoryRenderer(w, h, true);
        TextureCanvas* texture = TextureCanvas::create(mSdlRenderer, std::max(1, w), std::max(1, h));
        if (!texture) {
            return;
        }
        // The page asks WebGL to keep the drawing buffer between frames (preserveDrawingBuffer),
        // so only the painted boxes need copying into it; the browser shows the rest as it was.
        texture->setBoxPresenter([](const std::vector<PixelRect>&) { return true; });
        std::unique_ptr<Canvas> canvas(texture);
        mRenderer = std::make_unique<SdlRenderer>(std::move(canvas));
        applyMapping();
    }

    // Design points to canvas pixels: the frame mapping, scaled to fit the drawing buffer.
    void applyMapping() {
        if (!mRenderer) {
            return;
        }
        const Size out = mRenderer->getOutputSize();
        mFit = std::min(out.width / float(mFrameWidth), out.height / float(mFrameHeight));
        mBarX = (out.width - float(mFrameWidth) * mFit) / 2;
        mBarY = (out.height - float(mFrameHeight) * mFit) / 2;
        DesignMapping shown;
        shown.scaleX = mMapping.scaleX * mFit;
        shown.scaleY = mMapping.scaleY * mFit;
        shown.offsetX = mBarX + mMapping.offsetX * mFit;
        shown.offsetY = mBarY + mMapping.offsetY * mFit;
        mRenderer->setMapping(shown);
        if (mRest) {
            mRest->setMapping(shown);
        }
    }

    Vec2 pixelToDesign(View& view, float px, float py) const {
        return view.windowToDesign((px - mBarX) / mFit, (py - mBarY) / mFit);
    }

    // A finger's place comes as fractions of the canvas.
    Vec2 fingerToDesign(View& view, const SDL_Event& event) const {
        const Size out = mRenderer ? mRenderer->getOutputSize() : Size(1, 1);
        return pixelToDesign(view, event.tfinger.x * out.width, event.tfinger.y * out.height);
    }

    // The mouse's in CSS pixels of the canvas.
    Vec2 pointToDesign(View& view, float x, float y) const {
        int pointsWide = 1, pointsHigh = 1;
        SDL_GetWindowSize(mWindow, &pointsWide, &pointsHigh);
        const Size out = mRenderer ? mRenderer->getOutputSize() : Size(float(pointsWide), float(pointsHigh));
        return pixelToDesign(view, x * out.width / float(std::max(1, pointsWide)),
                             y * out.height / float(std::max(1, pointsHigh)));
    }

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mSdlRenderer = nullptr;
    bool mInMemory = false; // drawn in memory, shown through a 2D canvas
    std::unique_ptr<SdlRenderer> mRenderer;
    std::unique_ptr<SdlRenderer> mRest; // the 2D overlay's, beside WebGL
    bool mResting = false;
    bool mShowRestAfterPresent = false;
    bool mSwitched = false;
    int mQuietFrames = 0;
    // Frames in a row with no input and little painted (a fraction of the canvas) before the
    // overlay takes over: about two seconds of the play screen's flash and clock.
    static constexpr int QUIET_FRAMES_TO_REST = 20;
    static constexpr double SMALL_CHANGE = 0.05;
    std::unique_ptr<SdlRenderer> mShots;
    DesignMapping mMapping;
    int mFrameWidth = 1;
    int mFrameHeight = 1;
    float mFit = 1;
    float mBarX = 0;
    float mBarY = 0;
    bool mFinger = false;
    SDL_FingerID mFingerId = 0;
    bool mMousePressed = false;
};

} // namespace

std::unique_ptr<ViewBackend> createWindowBackend(const std::string& title, int frameWidth, int frameHeight,
                                                 float /*windowScale*/) {
    auto backend = std::make_unique<BrowserBackend>();
    if (!backend->open(title, frameWidth, frameHeight)) {
        return nullptr;
    }
    return backend;
}

} // namespace engine::detail
