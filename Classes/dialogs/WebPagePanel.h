#pragma once

#include "engine/Action.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class MenuItem;
class Node;
class WebView;
} // namespace engine

// The in-game web page of a screen: its web view, the bar above it with the close button, and
// the progress animation while a page loads. A page that fails (or is stopped by the time-out)
// is replaced by the local page shipped with the game.
class WebPagePanel {
public:
    static constexpr const char* FALLBACK_PAGE = "test.html";
    static constexpr float FRAME_SECONDS = 0.4f;
    static constexpr float LOAD_TIMEOUT_SECONDS = 30.0f;

    WebPagePanel() = default;
    WebPagePanel(const WebPagePanel&) = delete;
    WebPagePanel& operator=(const WebPagePanel&) = delete;

    // Creates the (hidden) web view on owner and the progress animation.
    void create(engine::Node* owner, int zOrder);
    // The layout's bar, close button and progress picture (any may be missing).
    void bind(engine::Node* htmlBar, engine::MenuItem* htmlButton, engine::Node* progressBar);
    // Frame: the whole width, from the top of the screen down to the bar's bottom.
    void preload();
    // Loads address (optionally armed with the load time-out), shows the bar and animates.
    void open(const std::string& address, bool withTimeout);
    // Hides the page, its bar and close button; stops loading and the animation.
    void close();
    bool isOpen() const;
    // Lets go of the progress animation (a page opened afterwards loads without it).
    void releaseAnimation();
    engine::WebView* getWebView() const { return mWebView; }

private:
    void onFinished();
    void onFailed();
    void stopProgress();
    void cancelTimeout();

    engine::Node* mOwner = nullptr;
    engine::WebView* mWebView = nullptr;
    engine::Node* mHtmlBar = nullptr;
    engine::MenuItem* mHtmlButton = nullptr;
    engine::Node* mProgressBar = nullptr;
    engine::RefPtr<engine::Action> mProgressAnimation;
    bool mOpen = false;
};
