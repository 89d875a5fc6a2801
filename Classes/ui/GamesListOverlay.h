#pragma once

#include "GamesListView.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// The desktop games service's list over the running screen, as the game draws it: a card with a title, one
// page of rows at a time (arrows turn the pages) and a close button. It takes every touch while shown, and
// the back key closes it.
class GamesListOverlay : public GamesListView {
public:
    static constexpr int Z_ORDER = 10000;
    static constexpr const char* NODE_NAME = "gamesOverlay";

    static GamesListOverlay* create(const std::string& title, std::vector<Page> pages);
    // Adds it over the running screen; false when there is none.
    bool show() override;
    void close();
    void showPage(size_t index) override;
    // Puts pages in place of the run of pages tagged tag (the shown page stays where it was).
    void replacePages(const std::string& tag, std::vector<Page> pages) override;
    const Page& getPage(size_t index) const { return mPages[index]; }
    size_t getPageIndex() const { return mPage; }
    size_t getPageCount() const { return mPages.size(); }
    // The line under the title ("Player: ..."); a touch on it calls onFooter when set.
    void setFooter(const std::string& text, std::function<void()> onTouched) override;

    bool init(const std::string& title, std::vector<Page> pages);
    const char* getClassName() const override { return "GamesListOverlay"; }

private:
    void build();
    void layoutRows();
    void onTouchEnded(const engine::Vec2& point);

    std::string mTitle;
    std::vector<Page> mPages;
    size_t mPage = 0;
    engine::Node* mCard = nullptr;
    engine::Node* mRows = nullptr;
    engine::Label* mHeading = nullptr;
    engine::Label* mFooter = nullptr;
    engine::Sprite* mClose = nullptr;
    engine::Sprite* mPrevious = nullptr;
    engine::Sprite* mNext = nullptr;
    std::function<void()> mOnFooter;
    bool mClosed = false;
};
