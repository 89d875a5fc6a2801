#pragma once

#include <string>
#include <vector>

namespace engine {

// A local HTML page reduced to the blocks the in-game page view draws.
struct HtmlBlock {
    enum class Kind { HEADING, PARAGRAPH, ITEM };
    Kind kind = Kind::PARAGRAPH;
    int level = 0; // heading level 1..6
    std::string text;
};

// Headings, paragraphs and list items with their text; links keep their text, scripts, styles
// and the head are dropped, entities decoded, white space collapsed.
std::vector<HtmlBlock> parseHtmlBlocks(const std::string& html);

} // namespace engine
