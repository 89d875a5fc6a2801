/*
 * Joins the folders the display classifier picks into one comma-separated C string.
 */
#include "app/PictureFolders.h"

#include "app/DisplayClassifier.h"

#include <string>

extern "C" const char* quillory_picture_folders(int width, int height) {
    // Static, so the pointer returned below outlives the call; cleared first, or the previous
    // answer would stay in front.
    static std::string folders;
    folders.clear();
    const DisplayClass display = DisplayClassifier::classify(
        DisplayClassifier::ANDROID, static_cast<float>(width), static_cast<float>(height));
    for (const std::string& folder : display.resolutionOrder) {
        folders += (folders.empty() ? "" : ",") + folder;
    }
    return folders.c_str();
}
