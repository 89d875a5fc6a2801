/*
 * Finds the pictures a layout file names so they can be decoded before the layout is built. The
 * walk goes by key names alone, without knowing node classes, and keeps each name once in the
 * order met.
 */
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Texture2D.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {

bool namesAPicture(const std::string& key) {
    // "pressedImage" matches; a bare "Image" does not, as something must stand before the suffix.
    return key == "image" || (key.size() > 5 && key.compare(key.size() - 5, 5, "Image") == 0);
}

void collect(const nlohmann::json& value, std::vector<std::string>& names) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            if (child.is_string() && namesAPicture(key)) {
                const std::string name = child.get<std::string>();
                if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
                    names.push_back(name);
                }
            } else {
                // Reached also by a string under some other key, where the call does nothing.
                collect(child, names);
            }
        }
    } else if (value.is_array()) {
        for (const auto& child : value) {
            collect(child, names);
        }
    }
}

} // namespace

std::vector<std::string> LayoutReader::pictureNames(const std::string& fileName) {
    const std::string text = FileUtils::getInstance().getStringFromFile(fileName);
    // A damaged file yields what it yields; reading it for real reports the fault.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false, true);
    std::vector<std::string> names;
    if (!document.is_discarded()) {
        collect(document, names);
    }
    return names;
}

void LayoutReader::preloadPictures(const std::string& fileName) {
    TextureCache& cache = TextureCache::getInstance();
    // Without decoding ahead the file is not even read here.
    if (cache.decodesAhead()) {
        cache.preloadImages(pictureNames(fileName));
    }
}

} // namespace engine
