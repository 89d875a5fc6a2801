#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine::detail {

// Open fonts by (file name, size). A font that cannot be found or opened is logged once per file
// name and replaced by the default font; nullptr only when that cannot be opened either.
TTF_Font* findFont(const std::string& fontFile, float size);
void closeAllFonts();

} // namespace engine::detail
