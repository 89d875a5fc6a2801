// libFuzzer target: any bytes as a local HTML page through the in-game page renderer's parser.

#include "web/HtmlText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    size_t characters = 0;
    for (const engine::HtmlBlock& block : engine::parseHtmlBlocks(html)) {
        characters += block.text.size();
    }
    return characters > 4 * size + 16 ? 1 : 0;
}
