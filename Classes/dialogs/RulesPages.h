#pragma once

#include "engine/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class Node;
class Sprite;
} // namespace engine

// The three rules pages shown on the pause and resume panels, turned with two arrows. Each page
// is a picture (paper, title band, one illustration a row) with its words written over it live.
class RulesPages {
public:
    static constexpr int NUM_PAGES = 3;
    static constexpr int ROWS = 5; // paragraphs a page, one beside each illustration
    static const std::array<const char*, NUM_PAGES> g_helpImages;
    static constexpr const char* PAGE_NAME = "rules";
    static constexpr const char* LEFT_NAME = "rulesLeft";
    static constexpr const char* RIGHT_NAME = "rulesRight";
    static constexpr const char* TITLE_NAME = "rulesTitle";
    static constexpr const char* COUNT_NAME = "rulesPageCount";
    // "rulesRow1" .. "rulesRow5", top to bottom.
    static std::string rowName(int row);

    struct PageText {
        const char* title;
        std::array<const char*, ROWS> rows;
    };
    // The words of the rules, page by page.
    static const std::array<PageText, NUM_PAGES> g_pageText;
    // "Page 2 of 3".
    static std::string pageCount(int page);

    RulesPages();
    ~RulesPages();
    RulesPages(const RulesPages&) = delete;
    RulesPages& operator=(const RulesPages&) = delete;

    // The pictures shown first (the first page and the arrows), so a screen can have them
    // decoded before it is built.
    static std::vector<std::string> pictureNames();
    // Makes the page and its arrows on the screen, hidden.
    void attach(engine::Node* screen, int z);
    void show();
    void hide();
    void turnLeft();
    void turnRight();
    int getPage() const { return mPage; }
    bool isShown() const;

private:
    void loadPage();
    void writeText();
    void updateArrows();

    engine::RefPtr<engine::Sprite> mPageImage;
    engine::RefPtr<engine::Label> mTitle;
    std::array<engine::RefPtr<engine::Label>, ROWS> mRows;
    engine::RefPtr<engine::Label> mCount;
    engine::RefPtr<engine::Button> mLeft;
    engine::RefPtr<engine::Button> mRight;
    int mPage = 0;
};
