/*
 * Keeps the size and the mapping of a view that has no window and hands them to the renderer
 * whenever one is made; polling returns at once and waiting is a plain sleep.
 */
#include "render/SdlRenderer.h"
#include "render/ViewBackend.h"

#include <chrono>
#include <thread>

namespace engine::detail {

namespace {

// No window and no audio device: a software renderer over memory, made on the first screenshot.
class HeadlessBackend final : public ViewBackend {
public:
    HeadlessBackend(int width, int height) : mWidth(width), mHeight(height) {}

    Renderer* renderer() override {
        // A failed creation leaves mRenderer empty, so null is returned and the next call tries
        // again.
        if (!mRenderer) {
            mRenderer = SdlRenderer::createHeadless(mWidth, mHeight);
            if (mRenderer) {
                mRenderer->setMapping(mMapping);
            }
        }
        return mRenderer.get();
    }

    Renderer* frameRenderer() override { return renderer(); }

    void setMapping(const DesignMapping& mapping) override {
        // Kept even with no renderer yet, so one made later, or made anew after resize, gets the
        // same mapping.
        mMapping = mapping;
        if (mRenderer) {
            mRenderer->setMapping(mapping);
        }
    }

    void resize(int width, int height) override {
        mWidth = width;
        mHeight = height;
        // Pointers handed out by renderer() are dead after this.
        mRenderer.reset();
    }

    bool pollEvents(View&) override { return true; }
    void waitForEvents(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

private:
    int mWidth;
    int mHeight;
    DesignMapping mMapping;
    std::unique_ptr<SdlRenderer> mRenderer;
};

} // namespace

std::unique_ptr<ViewBackend> createHeadlessBackend(int frameWidth, int frameHeight) {
    return std::make_unique<HeadlessBackend>(frameWidth, frameHeight);
}

} // namespace engine::detail
