#pragma once

#include "engine/Layer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A paged list over the running screen (achievements, leaderboards) as the desktop games service
// fills it; the game draws it (DesktopGamesService::Screens::list makes one).
class GamesListView : public engine::Layer {
public:
    static constexpr size_t ROWS_PER_PAGE = 8;

    struct Row {
        std::string picture; // "" for none
        std::string title;
        std::string detail;
        std::string value;       // right-aligned: points, a score, progress
        std::string valueDetail; // small, under the value: a date
        bool greyed = false;
    };
    struct Page {
        std::string heading;
        std::vector<Row> rows;
        std::string emptyText; // shown when there are no rows
        std::string tag;       // names a run of pages for replacePages
    };

    // Adds it over the running screen; false when there is none.
    virtual bool show() = 0;
    virtual void showPage(size_t index) = 0;
    // Puts pages in place of the run of pages tagged tag (the shown page stays where it was).
    virtual void replacePages(const std::string& tag, std::vector<Page> pages) = 0;
    // The line under the title ("Player: ..."); a touch on it calls onTouched when set.
    virtual void setFooter(const std::string& text, std::function<void()> onTouched) = 0;
};
