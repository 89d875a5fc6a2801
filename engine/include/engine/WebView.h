#pragma once

#include "engine/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Shows web pages. On the desktop an http/https address opens in the user's browser (started
// directly, never through a shell; headless runs start nothing and record the address) and
// reports a finished load; any other address is refused and reported as failed. A local HTML
// file is shown inside the node as formatted text.
class WebView : public Node {
public:
    using ShouldStartCallback = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadCallback = std::function<void(WebView* sender, const std::string& url)>;

    static WebView* create();
    bool init() override;
    const char* getClassName() const override { return "WebView"; }

    void loadURL(const std::string& url);
    // fileName goes through FileUtils.
    void loadFile(const std::string& fileName);
    void stopLoading();
    bool isLoading() const { return mLoading; }
    void setScalesPageToFit(bool scales) { mScalesPageToFit = scales; }
    bool getScalesPageToFit() const { return mScalesPageToFit; }
    // Frame in the parent's space: the content size of the node.
    void setFrame(const Rect& frame);
    // Lays a shown local page out again in the new frame.
    void setContentSize(const Size& size) override;

    void setOnShouldStartLoading(const ShouldStartCallback& callback) { mShouldStart = callback; }
    void setOnDidFinishLoading(const LoadCallback& callback) { mDidFinish = callback; }
    void setOnDidFailLoading(const LoadCallback& callback) { mDidFail = callback; }

    // Every address handed to the browser (or that would have been, headless).
    static const std::vector<std::string>& getOpenedAddresses();
    static void clearOpenedAddresses();
    // Whether to start the browser at all (off in headless runs).
    static void setLaunchBrowser(bool launch);
    // Seconds an address handed to the browser counts as loading before it is reported finished
    // (default 0: the next frame). A long time stands in for a page that never loads.
    static void setBrowserLoadTime(float seconds);
    // Plain text of the local page shown now ("" when none).
    std::string getShownText() const;
    const std::string& getCurrentUrl() const { return mCurrentUrl; }

protected:
    ~WebView() override;

private:
    void showLocalPage(const std::string& html);
    void showBrowserNotice(const std::string& url);
    void layoutPage();
    void clearPage();
    void cancelPendingLoad();
    void reportFailure(const std::string& url);
    void reportFinish(const std::string& url);
    bool mReportingFailure = false;
    std::string mShownText;
    std::string mPageHtml;
    bool mLoading = false;
    bool mScalesPageToFit = false;
    std::string mCurrentUrl;
    ShouldStartCallback mShouldStart;
    LoadCallback mDidFinish;
    LoadCallback mDidFail;
    Node* mPage = nullptr; // child holding the rendered local page
};

} // namespace engine
