#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Log.h"
#include "engine/View.h"
#include "render/SdlRenderer.h"
#include "render/ViewBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

namespace engine::detail {

namespace {

KeyCode toKeyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::KEY_BACK;
    case SDLK_BACKSPACE:
        return KeyCode::KEY_BACKSPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::KEY_ENTER;
    case SDLK_SPACE:
        return KeyCode::KEY_SPACE;
    default:
        if (key >= SDLK_a && key <= SDLK_z) {
            return letterKey(static_cast<char>('a' + (key - SDLK_a)));
        }
        return KeyCode::KEY_OTHER;
    }
}

// An accelerated SDL window; the frame is drawn at its own size and scaled into the window.
class WindowBackend final : public ViewBackend {
public:
    ~WindowBackend() override {
        mRenderer.reset();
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
        mSdlRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!mSdlRenderer) {
            log("View: no accelerated renderer (%s); drawing in software", SDL_GetError());
            mSdlRenderer =
                SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
        if (!mSdlRenderer) {
            log("View: cannot create a renderer: %s", SDL_GetError());
            return false;
        }
        resize(width, height);
        return mRenderer != nullptr;
    }

    Renderer* renderer() override { return mRenderer.get(); }

    void setMapping(const DesignMapping& mapping) override {
        mMapping = mapping;
        if (mRenderer) {
            mRenderer->setMapping(mapping);
        }
    }

    void resize(int width, int height) override {
        mRenderer.reset();
        SDL_RenderSetLogicalSize(mSdlRenderer, width, height);
        mRenderer.reset(SdlRenderer::createForWindow(mSdlRenderer, width, height));
        if (mRenderer) {
            mRenderer->setMapping(mMapping);
        }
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
                    dispatcher->dispatchTouch(
                        EventDispatcher::TouchPhase::BEGAN, 0,
                        view.windowToDesign(float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mPressed) {
                    dispatcher->dispatchTouch(
                        EventDispatcher::TouchPhase::MOVED, 0,
                        view.windowToDesign(float(event.motion.x), float(event.motion.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mPressed) {
                    mPressed = false;
                    dispatcher->dispatchTouch(
                        EventDispatcher::TouchPhase::ENDED, 0,
                        view.windowToDesign(float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_KEYDOWN:
                if (!event.key.repeat) {
                    dispatcher->dispatchKey(toKeyCode(event.key.keysym.sym), true);
                }
                break;
            case SDL_KEYUP:
                dispatcher->dispatchKey(toKeyCode(event.key.keysym.sym), false);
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
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            director.markDirty();
            break;
        default:
            break;
        }
    }

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mSdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> mRenderer;
    DesignMapping mMapping;
    bool mPressed = false;
    bool mBackground = false;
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
