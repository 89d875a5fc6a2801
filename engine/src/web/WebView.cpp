/*
 * Shows local HTML pages as stacked labels, and for web addresses shows a notice while the
 * player's browser opens the page. Both loaders drop a pending load, consult mShouldStart and,
 * unless it refuses, end in reportFinish or reportFailure; loadFile does so before returning,
 * while loadURL reports success from a scheduled callback. showLocalPage stores the HTML, and
 * layoutPage builds the nodes from it, again on each resize. The opened addresses, the launch
 * switch and the load time are shared by all views.
 */
#include "engine/WebView.h"

#include "core/EngineInternal.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "web/HtmlText.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <thread>

// POSIX leaves this declaration to the program; posix_spawnp takes it so that the launcher
// inherits the game's environment.
extern char** environ;

namespace engine {

namespace {

std::vector<std::string> gOpenedAddresses;
bool gLaunchBrowser = false;
float gBrowserLoadTime = 0.0f;
// Together with the view pointer, this key identifies the finish callback, so cancelling removes
// just that view's load.
const char* const kFinishKey = "WebView.finishLoading";

const char* const kHeadingFont = "norwester.ttf";
const char* const kBodyFont = "Assets/EraserRegular.ttf";
const Color4B kPageColor(38, 52, 44, 255);
const Color4B kHeadingColor(250, 232, 160, 255);
const Color4B kBodyColor(240, 240, 232, 255);
constexpr float kDesignPageWidth = 768.0f;
constexpr float kBodyFontSize = 26.0f;
constexpr size_t kMaxAddressLength = 4096;

// http(s) with a host, and nothing that a browser or its launcher could read as more than
// one address: no white space, no control characters.
bool isWebAddress(const std::string& url) {
    if (url.empty() || url.size() > kMaxAddressLength)
        return false;
    // Read as unsigned char so that bytes from 0x80 up, as in UTF-8 text, are not negative and
    // taken for control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https")
        return false;
    const size_t hostStart = scheme.size() + 1;
    if (url.compare(hostStart, 2, "//") != 0)
        return false;
    const size_t hostEnd = url.find_first_of("/?#", hostStart + 2);
    const std::string host =
        url.substr(hostStart + 2, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart - 2);
    // A host part such as ":80" is not empty but names no host, so it is refused too.
    return !host.empty() && host[0] != ':' && host[0] != '@';
}

#ifdef __EMSCRIPTEN__
// In a page the address opens in a new tab, cut off from this one (no opener, so the browser
// tells nothing back).
bool launchBrowser(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}
#else
bool launchBrowser(const std::string& url) {
    // argv needs writable strings, hence the copies. No shell is involved, so the address reaches
    // the launcher as one argument whatever characters it holds.
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. It covers only the start; the
    // launcher's own exit status is not looked at.
    const int result = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (result != 0) {
        log("WebView: could not start the browser for %s (error %d)", url.c_str(), result);
        return false;
    }
    // Reaped off the main thread: the launcher may live as long as the browser it started.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
#endif

// Scale relative to the design width: a view 384 wide gives 0.5, so body text is 13. Without
// scaling, or with no width yet, sizes stay as designed.
float fontScaleFor(const WebView& view) {
    const float width = view.getContentSize().width;
    if (!view.getScalesPageToFit() || width <= 0)
        return 1.0f;
    return width / kDesignPageWidth;
}

} // namespace

WebView* WebView::create() {
    return makeAutoreleased<WebView>();
}

bool WebView::init() {
    return Node::init();
}

WebView::~WebView() {
    // The finish callback captures this, so it must not outlive the view. At shutdown there may be
    // no director left to ask.
    if (Director* director = detail::liveDirector())
        director->getScheduler()->unscheduleAllForTarget(this);
}

const std::vector<std::string>& WebView::getOpenedAddresses() {
    return gOpenedAddresses;
}
void WebView::clearOpenedAddresses() {
    gOpenedAddresses.clear();
}
void WebView::setLaunchBrowser(bool launch) {
    gLaunchBrowser = launch;
}
void WebView::setBrowserLoadTime(float seconds) {
    gBrowserLoadTime = std::max(0.0f, seconds);
}

void WebView::cancelPendingLoad() {
    Director::getInstance()->getScheduler()->unschedule(kFinishKey, this);
    mLoading = false;
}

void WebView::reportFailure(const std::string& url) {
    if (mReportingFailure) {
        // A failure handler whose own fallback fails again: stop here rather than loop.
        log("WebView: %s failed while handling a failed load", url.c_str());
        return;
    }
    mReportingFailure = true;
    if (mDidFail)
        mDidFail(this, url);
    mReportingFailure = false;
}

void WebView::reportFinish(const std::string& url) {
    if (mDidFinish)
        mDidFinish(this, url);
}

void WebView::clearPage() {
    if (mPage)
        mPage->removeFromParent();
    mPage = nullptr;
    mPageHtml.clear();
    mShownText.clear();
}

void WebView::loadURL(const std::string& url) {
    // The old callback goes first, or it could later draw its notice over the new page.
    cancelPendingLoad();
    clearPage();
    mCurrentUrl = url;
    if (!isWebAddress(url)) {
        log("WebView: refused address %s (only http and https)", url.c_str());
        reportFailure(url);
        return;
    }
    // A refusal by the handler is silent: neither finish nor failure is reported, and the address
    // is not recorded.
    if (mShouldStart && !mShouldStart(this, url))
        return;
    // Recorded before the launch, so the list also holds addresses whose browser failed to start
    // and those requested with launching off.
    gOpenedAddresses.push_back(url);
    if (gLaunchBrowser && !launchBrowser(url)) {
        reportFailure(url);
        return;
    }
    mLoading = true;
    // Finished on a later frame, as a real page would: callers set up their "loading" state
    // after asking for the page.
    Director::getInstance()->getScheduler()->schedule(
        [this, url](float) {
            // Cleared first, so a finish handler that calls stopLoading does not turn a finished
            // load into a failure.
            mLoading = false;
            showBrowserNotice(url);
            reportFinish(url);
        },
        this, 0.0f, 0, gBrowserLoadTime, false, kFinishKey);
}

void WebView::loadFile(const std::string& fileName) {
    cancelPendingLoad();
    mCurrentUrl = fileName;
    const FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(fileName);
    const std::string html = path.empty() ? std::string() : files.getStringFromFile(path);
    // An empty file counts as missing. The page already on show stays up, since only showLocalPage
    // replaces it.
    if (path.empty() || html.empty()) {
        log("WebView: local page %s not found", fileName.c_str());
        reportFailure(fileName);
        return;
    }
    if (mShouldStart && !mShouldStart(this, fileName))
        return;
    showLocalPage(html);
    reportFinish(fileName);
}

void WebView::stopLoading() {
    // Only a pending loadURL sets mLoading, so a local page has nothing to stop.
    if (!mLoading)
        return;
    cancelPendingLoad();
    log("WebView: loading of %s stopped", mCurrentUrl.c_str());
    reportFailure(mCurrentUrl);
}

void WebView::setFrame(const Rect& frame) {
    setPosition(frame.origin);
    setContentSize(frame.size);
}

void WebView::setContentSize(const Size& size) {
    // The base call comes first because layoutPage reads the new size; line wrapping depends on
    // the width, so the page is rebuilt.
    Node::setContentSize(size);
    if (mPage)
        layoutPage();
}

std::string WebView::getShownText() const {
    return mPage ? mShownText : std::string();
}

// A web page opens in the player's browser; the panel says so instead of standing empty.
void WebView::showBrowserNotice(const std::string& url) {
    // The notice passes through parseHtmlBlocks, so markup characters are escaped: "a&lt;b"
    // becomes "a&amp;lt;b" and is shown as it was given.
    std::string address;
    for (char c : url) {
        if (c == '&')
            address += "&amp;";
        else if (c == '<')
            address += "&lt;";
        else if (c == '>')
            address += "&gt;";
        else
            address += c;
    }
    showLocalPage("<h2>The page is open in your browser</h2><p>" + address +
                  "</p><p>Close this panel to go back to the game.</p>");
}

void WebView::showLocalPage(const std::string& html) {
    mPageHtml = html;
    // Collects the text of every block, without bullets, including blocks that layoutPage leaves
    // out for lack of room.
    mShownText.clear();
    for (const HtmlBlock& block : parseHtmlBlocks(html)) {
        if (!mShownText.empty())
            mShownText += '\n';
        mShownText += block.text;
    }
    layoutPage();
}

// Labels stacked from the top of the frame; blocks that would start below its bottom are left out.
void WebView::layoutPage() {
    if (mPage)
        mPage->removeFromParent();
    mPage = Node::create();
    addChild(mPage);
    const Size frame = getContentSize();
    mPage->setContentSize(frame);
    mPage->addChild(LayerColor::create(kPageColor, frame.width, frame.height));

    const float scale = fontScaleFor(*this);
    const float margin = 24.0f * scale;
    // Two margins can exceed a narrow frame; the floor keeps the wrap width positive.
    const float width = std::max(1.0f, frame.width - 2 * margin);
    // The y axis points up: a scaled 768 by 1024 frame has margin 24 and starts at 1000.
    float top = frame.height - margin;
    for (const HtmlBlock& block : parseHtmlBlocks(mPageHtml)) {
        if (top <= margin)
            break;
        float fontSize = kBodyFontSize * scale;
        std::string text = block.text;
        const char* font = kBodyFont;
        Color4B color = kBodyColor;
        if (block.kind == HtmlBlock::Kind::HEADING) {
            static const float headingScale[] = {1.8f, 1.5f, 1.3f, 1.15f, 1.05f, 1.0f};
            // The clamp keeps the index inside the table. Level 1 at scale 1 turns 26 into 46.8.
            fontSize *= headingScale[std::clamp(block.level, 1, 6) - 1];
            font = kHeadingFont;
            color = kHeadingColor;
        } else if (block.kind == HtmlBlock::Kind::ITEM) {
            text = "\xE2\x80\xA2 " + text;
        }
        Label* label = Label::createWithTTF(text, font, fontSize, Size(width, 0), TextHAlignment::LEFT,
                                            TextVAlignment::TOP);
        // A label that cannot be made takes up no room.
        if (!label)
            continue;
        label->setTextColor(color);
        // Anchored at its top left corner, the label hangs down from top whatever its height.
        label->setAnchorPoint(Vec2(0, 1));
        label->setPosition(Vec2(margin, top));
        mPage->addChild(label);
        // The gap grows with the font: 28.08 below that level 1 heading.
        top -= label->getContentSize().height + fontSize * 0.6f;
    }
}

} // namespace engine
