#pragma once

#include "engine/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class Node;
class Sprite;
} // namespace engine

// The three rules pages shown on the pause and resume panels, turned with two arrows.
class RulesPages {
public:
    static constexpr int NUM_PAGES = 3;
    static const std::array<const char*, NUM_PAGES> g_helpImages;
    static constexpr const char* PAGE_NAME = "rules";
    static constexpr const char* LEFT_NAME = "rulesLeft";
    static constexpr const char* RIGHT_NAME = "rulesRight";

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
    void updateArrows();

    engine::RefPtr<engine::Sprite> mPageImage;
    engine::RefPtr<engine::Button> mLeft;
    engine::RefPtr<engine::Button> mRight;
    int mPage = 0;
};
