// libFuzzer target: any bytes as an automation script, run line by line against a small stage
// (a named label and a menu item with a selector) on the virtual clock. Lines that would write
// files (shot, dump/settings to anything but "-") or wait longer than half a second are left out, so every
// input stays fast and touches nothing outside the process; everything else runs as given.

#include "engine/AutomationDriver.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/Scene.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string firstWord(const std::string& line, std::string* rest) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    std::getline(words, *rest);
    return word;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool isFastAndContained(const std::string& line) {
    std::string rest;
    const std::string command = firstWord(line, &rest);
    if (command == "shot") {
        return false;
    }
    if (command == "dump" || command == "settings") {
        return trimmed(rest) == "-"; // anything else names a file to write
    }
    if (command == "wait" || command == "sleep") {
        const double seconds = std::strtod(rest.c_str(), nullptr);
        return !(seconds > 0.5);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Belt and braces: should a line get past the filter, relative paths land in a scratch folder.
    char scratch[] = "/tmp/quillory-script-fuzz-XXXXXX";
    if (mkdtemp(scratch) == nullptr || chdir(scratch) != 0) {
        return 1;
    }
    static std::string scratchFolder = scratch;
    std::atexit([] { rmdir(scratchFolder.c_str()); });
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string&) {});
    engine::Scene* stage = engine::Scene::create();
    engine::Label* title = engine::Label::create();
    title->setName("title");
    title->setString("FUZZ");
    stage->addChild(title);
    engine::MenuItemLabel* item = engine::MenuItemLabel::create(engine::Label::create(), [](engine::Ref*) {});
    item->setName("button");
    item->setSelectorName("onFuzzSelected:");
    item->setContentSize(engine::Size(100, 60));
    item->setPosition(engine::Vec2(200, 300));
    stage->addChild(engine::Menu::create(item));
    engine::Director::getInstance()->runWithScene(stage);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream output;
    engine::AutomationDriver& driver = engine::AutomationDriver::getInstance();
    std::string line;
    for (int count = 0; count < 32 && std::getline(script, line); ++count) {
        if (isFastAndContained(line)) {
            driver.execute(line, output);
        }
        output.str("");
    }
    return 0;
}
