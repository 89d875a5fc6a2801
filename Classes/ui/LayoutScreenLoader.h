#pragma once

#include "ui/ScreenLayout.h"

#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/NodeLoader.h"
#include "engine/NodeLoaderLibrary.h"

#include <memory>
#include <string>

// Loader of a screen whose root class is Screen: makes the root for the layout reader, and reads
// the screen's layout file. A file that is missing or gives another root still yields a working
// (bare) screen, so a broken install never stops the game.
template <class Screen> class LayoutScreenLoader : public engine::NodeLoader {
public:
    engine::Node* createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/) override {
        return Screen::create();
    }

protected:
    template <class Loader> static Screen* loadScreen(const std::string& className) {
        engine::log("Loading the %s...", className.c_str());
        engine::NodeLoaderLibrary::getInstance()->registerNodeLoader(className, std::make_unique<Loader>());
        const std::string file = className + ".ccbi";
        engine::LayoutReader reader;
        engine::Node* root = reader.readNodeGraphFromFile(file);
        engine::log("%s path = %s", file.c_str(), reader.getLastPath().c_str());
        Screen* screen = dynamic_cast<Screen*>(root);
        if (!screen) {
            engine::log("%s did not give a %s; using a bare screen", file.c_str(), className.c_str());
            screen = Screen::create();
        }
        ScreenLayout::reportDamagedLayout(screen, file, reader.getLastPath(), reader.getErrors());
        return screen;
    }
};
