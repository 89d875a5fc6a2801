#pragma once

#include "engine/Application.h"

// The game's side of start-up: opens the view and shows the first screen.
class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
