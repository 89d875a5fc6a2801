#include "core/EngineInternal.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "input/SdlKeys.h"
#include "render/SdlRenderer.h"
#include "render/SurfaceCanvas.h"
#include "render/TextureCanvas.h"
#include "render/ViewBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#if defined(QUILLORY_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine::detail {

namespace {

// An event that only ends a wait: work was queued for the main thread from another one.
Uint32 gWakeEvent = 0;

void pushWakeEvent() {
    SDL_Event event{};
    event.type = gWakeEvent;
    SDL_PushEvent(&event);
}

// No render node: whatever GL there is runs on the CPU, and making a context to ask costs a
// few hundred milliseconds of start-up.
bool hasGpu() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
}

// GL drivers that fill pixels on the CPU: there a window surface updated box by box beats them.
bool isSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) {
        return false;
    }
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software", "swrast", "SWR"}) {
        if (text.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether anything will make the window full screen when SDL asks: on X11 that is the window
// manager, and a bare X server has none (SDL then draws for a screen-sized window that stays small).
bool windowManagerDoesFullScreen(SDL_Window* window) {
#if defined(QUILLORY_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    const bool found = status == Success && data && count == 1;
    if (data) {
        XFree(data);
    }
    return found;
#else
    (void)window;
    return true;
#endif
}

// Shows boxes of the GL back buffer in the window through GLX_MESA_copy_sub_buffer, which Mesa's
// software drivers offer: the swap of a whole window is what costs there, not the drawing. An
// empty function when the window's GL is not GLX or lacks the extension.
TextureCanvas::BoxPresenter glxBoxPresenter(SDL_Window* window, SDL_Renderer* renderer) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    using QueryExtensions = const char* (*)(Display*, int);
    using CurrentDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto drawableNow = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    Display* display = info.info.x11.display;
    const char* extensions = query && display ? query(display, DefaultScreen(display)) : nullptr;
    // GL drawing into this very window through GLX (not EGL), with the extension.
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer") || !drawableNow || !copy ||
        drawableNow() != info.info.x11.window) {
        return {};
    }
    const unsigned long drawable = info.info.x11.window;
    return [renderer, display, drawable, copy](const std::vector<PixelRect>& boxes) {
        int width = 0, height = 0;
        if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
            return false;
        }
        for (const PixelRect& box : boxes) {
            // GLX counts rows from the bottom.
            copy(display, drawable, box.x, height - box.y - box.h, box.w, box.h);
        }
        return true;
    };
#else
    (void)window;
    (void)renderer;
    return {};
#endif
}

// The game's window. Frames are drawn at the window's own pixel size (design points mapped
// straight onto window pixels, the frame fitted inside with bars if the shapes differ), into a
// canvas that keeps its pixels between frames: the window's surface when the only GL is a
// software one (QUILLORY_CANVAS=surface|texture overrides the choice), else a target texture.
class WindowBackend final : public ViewBackend {
public:
    static constexpr int MIN_WINDOW_HEIGHT = 640;

    ~WindowBackend() override {
        setMainThreadWaker(nullptr);
        mRenderer.reset();
        mShots.reset();
        if (mSdlRenderer) {
            SDL_DestroyRenderer(mSdlRenderer);
        }
        if (mWindow) {
            SDL_DestroyWindow(mWindow);
        }
    }

    bool open(const std::string& title, int width, int height, float windowScale) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("View: no display (%s)", SDL_GetError());
            return false;
        }
        if (fellBackToInvisibleDriver()) {
            log("View: no display (SDL chose its %s video driver)", SDL_GetCurrentVideoDriver());
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        float scale = windowScale;
        if (scale <= 0) {
            SDL_Rect usable{0, 0, width, height};
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
                usable = SDL_Rect{0, 0, width, height};
            }
            // Fit the whole frame on the monitor, leaving room for the window frame.
            scale = std::min(
                {1.0f, 0.92f * float(usable.w) / float(width), 0.92f * float(usable.h) / float(height)});
        }
        const int windowWidth = std::max(1, int(float(width) * scale));
        const int windowHeight = std::max(1, int(float(height) * scale));
        mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                   windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!mWindow) {
            log("View: cannot open a window: %s", SDL_GetError());
            return false;
        }
        // Smaller than this the game's smallest text can no longer be read; a window asked for
        // smaller (--window-scale) keeps its size but is not shrunk further.
        const int minHeight = std::min(MIN_WINDOW_HEIGHT, windowHeight);
        SDL_SetWindowMinimumSize(mWindow, std::max(1, minHeight * width / std::max(1, height)), minHeight);
        mFrameWidth = width;
        mFrameHeight = height;
        // Pictures are drawn soon after they are named: decode them beside the main thread.
        TextureCache::getInstance().setDecodeAhead(true);
        if (gWakeEvent == 0) {
            gWakeEvent = SDL_RegisterEvents(1);
        }
        if (gWakeEvent != Uint32(-1)) {
            setMainThreadWaker(&pushWakeEvent);
        }
        chooseCanvas();
        makeRenderer();
        return mRenderer != nullptr;
    }

    Renderer* renderer() override { return mRenderer.get(); }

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
        bool open = true;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    mPressed = true;
                    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, 0,
                                              toDesign(view, float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mPressed) {
                    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::MOVED, 0,
                                              toDesign(view, float(event.motion.x), float(event.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mPressed) {
                    mPressed = false;
                    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::ENDED, 0,
                                              toDesign(view, float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                    toggleFullScreen(*director);
                } else if (!event.key.repeat) {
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
        return open;
    }

    void waitForEvents(double seconds) override {
        SDL_WaitEventTimeout(nullptr, std::max(1, int(seconds * 1000)));
    }

    void setIcon(const std::string& picturePath) override {
        SDL_Surface* icon = IMG_Load(picturePath.c_str());
        if (!icon) {
            log("View: no window icon (%s)", IMG_GetError());
            return;
        }
        SDL_SetWindowIcon(mWindow, icon);
        SDL_FreeSurface(icon);
    }

private:
    // With no reachable display SDL quietly picks a driver that shows nothing; unless that was
    // asked for, a window run must not go on invisibly.
    static bool fellBackToInvisibleDriver() {
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        if (requested && *requested) {
            return false;
        }
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        return driver == "offscreen" || driver == "dummy";
    }

    // F11: the desktop's full screen and back; the frame stays letter-boxed in either. The canvas
    // is made anew at once: without a window manager no size event would say the window changed.
    void toggleFullScreen(Director& director) {
        if (mCoveringScreen) {
            SDL_SetWindowBordered(mWindow, SDL_TRUE);
            SDL_SetWindowSize(mWindow, mWindowed.w, mWindowed.h);
            SDL_SetWindowPosition(mWindow, mWindowed.x, mWindowed.y);
            mCoveringScreen = false;
        } else if (!windowManagerDoesFullScreen(mWindow)) {
            // Nobody to ask: a borderless window the size of the screen is the same to the player.
            SDL_Rect screen{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(mWindow)), &screen) != 0) {
                log("View: full screen not available (%s)", SDL_GetError());
                return;
            }
            SDL_GetWindowPosition(mWindow, &mWindowed.x, &mWindowed.y);
            SDL_GetWindowSize(mWindow, &mWindowed.w, &mWindowed.h);
            SDL_SetWindowBordered(mWindow, SDL_FALSE);
            SDL_SetWindowPosition(mWindow, screen.x, screen.y);
            SDL_SetWindowSize(mWindow, screen.w, screen.h);
            mCoveringScreen = true;
        } else {
            const bool full = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (SDL_SetWindowFullscreen(mWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                log("View: full screen not available (%s)", SDL_GetError());
        }
        makeRenderer();
        director.markDirty();
    }

    void handleWindowEvent(Uint8 type, Director& director) {
        Application* application = Application::getInstance();
        switch (type) {
        case SDL_WINDOWEVENT_MINIMIZED:
            if (application && !mBackground) {
                mBackground = true;
                application->applicationDidEnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (application && mBackground) {
                mBackground = false;
                application->applicationWillEnterForeground();
            }
            director.markDirty();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (application)
                application->applicationDidLoseFocus();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            makeRenderer();
            director.markDirty();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (mRenderer) {
                mRenderer->invalidate();
            }
            director.markDirty();
            break;
        default:
            break;
        }
    }

    void chooseCanvas() {
        const char* asked = std::getenv("QUILLORY_CANVAS");
        const std::string choice = asked ? asked : "";
        if (choice == "texture" || (choice != "surface" && hasGpu())) {
            mSdlRenderer =
                SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!mSdlRenderer) {
                log("View: no accelerated renderer (%s); drawing in software", SDL_GetError());
            } else if (choice != "texture" && isSoftwareGl(mSdlRenderer)) {
                SDL_DestroyRenderer(mSdlRenderer);
                mSdlRenderer = nullptr;
            }
        }
        log("View: drawing into %s", mSdlRenderer ? "a canvas texture" : "the window surface");
    }

    void makeRenderer() {
        mRenderer.reset();
        std::unique_ptr<Canvas> canvas;
        if (mSdlRenderer) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(mSdlRenderer, &w, &h);
            TextureCanvas* texture = TextureCanvas::create(mSdlRenderer, std::max(1, w), std::max(1, h));
            if (texture) {
                texture->setBoxPresenter(glxBoxPresenter(mWindow, mSdlRenderer));
            }
            canvas.reset(texture);
        } else {
            canvas.reset(SurfaceCanvas::createForWindow(mWindow));
        }
        if (!canvas) {
            return;
        }
        mRenderer = std::make_unique<SdlRenderer>(std::move(canvas));
        applyMapping();
    }

    // Design points straight to window pixels: the frame mapping, scaled to fit the window.
    void applyMapping() {
        if (!mRenderer) {
            return;
        }
        const Size out = mRenderer->getOutputSize();
        mFit = std::min(out.width / float(mFrameWidth), out.height / float(mFrameHeight));
        mBarX = (out.width - float(mFrameWidth) * mFit) / 2;
        mBarY = (out.height - float(mFrameHeight) * mFit) / 2;
        mRenderer->setContentBox(PixelRect{int(std::lround(mBarX)), int(std::lround(mBarY)),
                                           int(std::lround(float(mFrameWidth) * mFit)),
                                           int(std::lround(float(mFrameHeight) * mFit))});
        DesignMapping shown;
        shown.scaleX = mMapping.scaleX * mFit;
        shown.scaleY = mMapping.scaleY * mFit;
        shown.offsetX = mBarX + mMapping.offsetX * mFit;
        shown.offsetY = mBarY + mMapping.offsetY * mFit;
        mRenderer->setMapping(shown);
    }

    // Window coordinates (points, origin top left) to design points.
    Vec2 toDesign(View& view, float x, float y) const {
        int pointsWide = 1, pointsHigh = 1;
        SDL_GetWindowSize(mWindow, &pointsWide, &pointsHigh);
        const Size out = mRenderer ? mRenderer->getOutputSize() : Size(float(pointsWide), float(pointsHigh));
        const float px = x * out.width / float(std::max(1, pointsWide));
        const float py = y * out.height / float(std::max(1, pointsHigh));
        return view.windowToDesign((px - mBarX) / mFit, (py - mBarY) / mFit);
    }

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mSdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> mRenderer;
    std::unique_ptr<SdlRenderer> mShots;
    DesignMapping mMapping;
    int mFrameWidth = 1;
    int mFrameHeight = 1;
    float mFit = 1;
    float mBarX = 0;
    float mBarY = 0;
    bool mPressed = false;
    bool mBackground = false;
    bool mCoveringScreen = false; // F11 without a window manager: borderless, the screen's size
    SDL_Rect mWindowed{};         // where the window was before that
};

} // namespace

std::unique_ptr<ViewBackend> createWindowBackend(const std::string& title, int frameWidth, int frameHeight,
                                                 float windowScale) {
    auto backend = std::make_unique<WindowBackend>();
    if (!backend->open(title, frameWidth, frameHeight, windowScale)) {
        return nullptr;
    }
    return backend;
}

} // namespace engine::detail
