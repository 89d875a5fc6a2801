// libFuzzer target: any bytes as a layout file. The reader must log faults and build what it can,
// never crash, leak or trip a sanitizer; the tree it builds is put on the stage for a few frames
// so widgets, menus and timelines run too.

#include "engine/Director.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

engine::Scene* gStage = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string&) {});
    gStage = engine::Scene::create();
    gStage->retain();
    engine::Director::getInstance()->runWithScene(gStage);
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Director* director = engine::Director::getInstance();
    {
        engine::LayoutReader reader;
        engine::RefPtr<engine::Node> root =
            reader.readNodeGraphFromString(text, "Fuzz.ccbi", nullptr, engine::Size(1080, 1920));
        if (root) {
            gStage->addChild(root.get());
            for (int frame = 0; frame < 3; ++frame)
                director->mainLoop(1.0f / 60.0f);
            root->removeFromParent();
        }
    }
    director->mainLoop(0.0f); // drains the autorelease pool
    return 0;
}
