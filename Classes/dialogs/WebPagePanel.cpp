/*
 * Runs a web page inside a game screen, with an animation while it loads and a close button once
 * loading has ended. create() and then bind() set it up; open() starts a load, and the web view's
 * callbacks end it in onFinished() or onFailed(). mOpen tells those callbacks whether the page is
 * still wanted, so a result arriving after close() brings nothing back on screen.
 */
#include "dialogs/WebPagePanel.h"

#include "ui/ScreenLayout.h"
#include "ui/TouchShield.h"

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/WebView.h"

using namespace engine;

namespace {
constexpr const char* TIMEOUT_KEY = "urlLoadingTimer";
constexpr int PROGRESS_TAG = 0x7101;
} // namespace

void WebPagePanel::create(Node* owner, int zOrder) {
    mOwner = owner;
    mWebView = WebView::create();
    mWebView->setName("webView");
    mWebView->setAnchorPoint(Vec2(0.0f, 1.0f));
    mWebView->setVisible(false);
    mWebView->setOnShouldStartLoading([](WebView*, const std::string&) { return true; });
    mWebView->setOnDidFinishLoading([this](WebView*, const std::string&) { onFinished(); });
    mWebView->setOnDidFailLoading([this](WebView*, const std::string&) { onFailed(); });
    owner->addChild(mWebView, zOrder);
    // The open page takes every touch but its close button's, whatever lies under it.
    TouchShield::attach(
        mWebView, [this](const Vec2& point) { return isOpen() && !TouchShield::isOn(mHtmlButton, point); });

    Animation* frames = Animation::create({"progress1.png", "progress2.png", "progress3.png"}, FRAME_SECONDS);
    frames->setRestoreOriginalFrame(true);
    // One looping action is kept for reuse by later loads; the tag is how stopProgress() finds it
    // on the progress picture.
    Action* forever = RepeatForever::create(Animate::create(frames));
    forever->setTag(PROGRESS_TAG);
    mProgressAnimation = forever;
}

void WebPagePanel::bind(Node* htmlBar, MenuItem* htmlButton, Node* progressBar) {
    mHtmlBar = htmlBar;
    mHtmlButton = htmlButton;
    mProgressBar = progressBar;
}

void WebPagePanel::preload() {
    if (!mWebView)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    // The bar as drawn (its own scale), so the page starts right under it.
    const float barHeight = mHtmlBar ? mHtmlBar->getContentSize().height * mHtmlBar->getScaleY() : 0.0f;
    // The view is anchored at its top left corner. With a visible height of 1920 and a bar drawn
    // 120 high, its top lies at 1800 and it is 1800 high; without a bar it takes the full height.
    mWebView->setContentSize(Size(visible.width, visible.height - barHeight));
    mWebView->setPosition(0.0f, visible.height - barHeight);
    mWebView->setScalesPageToFit(true);
}

void WebPagePanel::open(const std::string& address, bool withTimeout) {
    if (!mWebView)
        return;
    // Set before loading starts, so a callback that comes early already finds the page open.
    mOpen = true;
    preload();
    // The timer sits on the owner under a fixed key, which lets cancelTimeout() find it again.
    if (withTimeout && mOwner)
        mOwner->scheduleOnce(
            [this](float) {
                log("Loading the page timed out");
                if (mWebView)
                    mWebView->stopLoading();
            },
            LOAD_TIMEOUT_SECONDS, TIMEOUT_KEY);
    // Hidden until the load ends, when onFinished() or onFailed() shows it.
    ScreenLayout::showItem(mHtmlButton, false);
    ScreenLayout::show(mHtmlBar, true);
    ScreenLayout::show(mProgressBar, true);
    // A second open() during a load must not run the same action twice.
    if (mProgressBar && mProgressAnimation && !mProgressBar->getActionByTag(PROGRESS_TAG))
        mProgressBar->runAction(mProgressAnimation.get());
    mWebView->setVisible(true);
    mWebView->loadURL(address);
}

void WebPagePanel::close() {
    mOpen = false;
    cancelTimeout();
    stopProgress();
    if (mWebView) {
        mWebView->stopLoading();
        mWebView->setVisible(false);
    }
    ScreenLayout::show(mHtmlBar, false);
    ScreenLayout::showItem(mHtmlButton, false);
}

void WebPagePanel::releaseAnimation() {
    stopProgress();
    mProgressAnimation.reset();
}

bool WebPagePanel::isOpen() const {
    // The bar may be missing from the layout, and then mOpen alone gives the answer.
    return ScreenLayout::isShown(mHtmlBar) || mOpen;
}

void WebPagePanel::onFinished() {
    if (!mOpen)
        return;
    cancelTimeout();
    stopProgress();
    ScreenLayout::showItem(mHtmlButton, true);
}

void WebPagePanel::onFailed() {
    // Comes before the fallback is loaded, so that an old time-out cannot stop that load.
    cancelTimeout();
    if (!mOpen || !mWebView)
        return; // closed meanwhile: nothing to fall back to
    log("The page did not load; showing %s", FALLBACK_PAGE);
    mWebView->loadFile(FALLBACK_PAGE);
    // Whatever the fallback did, the page must be closable.
    stopProgress();
    ScreenLayout::showItem(mHtmlButton, true);
}

void WebPagePanel::stopProgress() {
    if (!mProgressBar)
        return;
    if (mProgressBar->getActionByTag(PROGRESS_TAG))
        mProgressBar->stopActionByTag(PROGRESS_TAG);
    mProgressBar->setVisible(false);
}

void WebPagePanel::cancelTimeout() {
    if (mOwner && mOwner->isScheduled(TIMEOUT_KEY))
        mOwner->unschedule(TIMEOUT_KEY);
}
