/*
 * Drives a WebView through loads of local pages and web addresses in the headless engine and
 * checks what it reports and shows. The fixture wires the three callbacks so that addresses are
 * recorded in asked, finished or failed, then runs a scene with the view; a test starts a load,
 * steps the engine where needed and compares the lists. Local pages finish within the call, while
 * web addresses finish only after frames have been stepped. The opened addresses and the load time
 * are static on WebView, so the fixture resets them before and after each test.
 */
#include "support/HeadlessEngine.h"

#include "engine/Label.h"
#include "engine/WebView.h"

using namespace engine;

namespace {

class WebViewTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // Keeps a real browser from starting; the tests read getOpenedAddresses() to see what was
        // handed over.
        WebView::setLaunchBrowser(false);
        WebView::setBrowserLoadTime(0);
        WebView::clearOpenedAddresses();
        view = WebView::create();
        view->setFrame(Rect(0, 0, 768, 900));
        view->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            // Recorded before the answer is given, so asked lists forbidden loads as well as
            // allowed ones.
            asked.push_back(url);
            return allow;
        });
        view->setOnDidFinishLoading([this](WebView*, const std::string& url) { finished.push_back(url); });
        view->setOnDidFailLoading([this](WebView* sender, const std::string& url) {
            failed.push_back(url);
            // Runs inside the failure callback, so the fallback starts while the failed load is
            // still being reported. An empty fallback leaves the failure as it is.
            if (!fallback.empty())
                sender->loadFile(fallback);
        });
        runScene(view);
    }
    void TearDown() override {
        WebView::setBrowserLoadTime(0);
        WebView::clearOpenedAddresses();
        HeadlessEngineTest::TearDown();
    }
    static std::vector<Label*> labelsOf(Node* node) {
        std::vector<Label*> labels;
        for (Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child))
                labels.push_back(label);
            // Deeper labels follow directly after the child that holds them, so the result keeps
            // the order of the children at every depth.
            for (Label* inner : labelsOf(child))
                labels.push_back(inner);
        }
        return labels;
    }
    WebView* view = nullptr;
    bool allow = true;
    std::string fallback;
    std::vector<std::string> asked, finished, failed;
};

const char* const kPage = "<html><head><title>Not shown</title><style>p { color: red; }</style></head><body>"
                          "<h1>Offline</h1><p>The dictionary &amp; its pages\n   are out of reach.</p>"
                          "<p>Try <a href=\"https://example.org\">the word list</a> later.</p>"
                          "<ul><li>one</li><li>two</li></ul><script>alert(1)</script></body></html>";

TEST_F(WebViewTest, ALocalPageIsShownInGameAsFormattedText) {
    writeFile("test.html", kPage);
    view->loadFile("test.html");
    EXPECT_EQ(finished, (std::vector<std::string>{"test.html"}));
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(view->getShownText(), "Offline\nThe dictionary & its pages are out of reach.\n"
                                    "Try the word list later.\none\ntwo");
    const std::vector<Label*> labels = labelsOf(view);
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[0]->getString(), "Offline");
    EXPECT_GT(labels[0]->getFontSize(), labels[1]->getFontSize()); // the heading stands out
    for (Label* label : labels) {
        EXPECT_LE(label->getDimensions().width, 768); // wrapped inside the frame
        // Y grows upwards, so no label may sit below the last one; the allowance of 1 lets the
        // last label pass against itself.
        EXPECT_GT(label->getPositionY(), labels.back()->getPositionY() - 1);
    }
    EXPECT_TRUE(WebView::getOpenedAddresses().empty());
}

TEST_F(WebViewTest, WebAddressesGoToTheBrowserAndFinishOnALaterFrame) {
    view->loadURL("https://en.example.org/wiki/cat");
    EXPECT_EQ(asked, (std::vector<std::string>{"https://en.example.org/wiki/cat"}));
    EXPECT_EQ(WebView::getOpenedAddresses(), (std::vector<std::string>{"https://en.example.org/wiki/cat"}));
    // The address is handed over at once, but the load stays open until the engine has stepped,
    // even with a load time of 0.
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(finished.empty());
    step(2);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(finished, (std::vector<std::string>{"https://en.example.org/wiki/cat"}));
    EXPECT_TRUE(failed.empty());
}

TEST_F(WebViewTest, AddressesThatAreNotHttpOrHttpsAreRefusedAsFailedLoads) {
    const char* refused[] = {"ftp://example.org/file",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "https://example.org/a b",
                             "http://example.org/\nrm",
                             "http:/example.org",
                             "https://",
                             "--help",
                             "",
                             "http://example.org/\x01"};
    for (const char* url : refused) {
        failed.clear();
        view->loadURL(url);
        // The whole list is compared, so each address must fail exactly once, and within the
        // loadURL call, since no frame is stepped in between.
        EXPECT_EQ(failed, (std::vector<std::string>{url})) << url;
        EXPECT_FALSE(view->isLoading());
    }
    step(2);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(WebView::getOpenedAddresses().empty());
    EXPECT_TRUE(asked.empty()); // refused before anyone is asked
}

TEST_F(WebViewTest, ALoadTheCallerForbidsIsNotStarted) {
    allow = false;
    view->loadURL("http://example.org/");
    step(2);
    EXPECT_TRUE(WebView::getOpenedAddresses().empty());
    EXPECT_TRUE(finished.empty());
    // A load the caller turns down is dropped silently, unlike a refused address, which is
    // reported as failed.
    EXPECT_TRUE(failed.empty());
}

TEST_F(WebViewTest, StoppingALoadInProgressFailsItAndTheFallbackPageShows) {
    writeFile("test.html", kPage);
    fallback = "test.html";
    WebView::setBrowserLoadTime(60); // a page that never answers
    view->loadURL("https://example.org/slow");
    stepSeconds(30);
    EXPECT_TRUE(view->isLoading());
    view->stopLoading();
    EXPECT_EQ(failed, (std::vector<std::string>{"https://example.org/slow"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"test.html"}));
    EXPECT_NE(view->getShownText().find("Offline"), std::string::npos);
    // 30 + 40 = 70 seconds is past the 60 the load would have taken, so a finish left pending
    // would show up now.
    stepSeconds(40);
    EXPECT_EQ(finished.size(), 1u); // the stopped load never finishes late
    view->stopLoading();            // nothing in progress: nothing reported
    EXPECT_EQ(failed.size(), 1u);
}

TEST_F(WebViewTest, AMissingFallbackPageFailsOnceWithoutLooping) {
    fallback = "test.html"; // not written
    // The refusal calls the handler, which asks for the missing page. If that failure came back to
    // the handler too, it would ask for the same page again without end.
    view->loadURL("gopher://example.org");
    // The fallback's own failure is logged, not reported into the handler that asked for it.
    EXPECT_EQ(failed, (std::vector<std::string>{"gopher://example.org"}));
    EXPECT_TRUE(logContains("test.html"));
    EXPECT_TRUE(view->getShownText().empty());
}

} // namespace
