#pragma once

#include "app/DisplayClassifier.h"

#include "engine/Application.h"

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

// The game's side of start-up and of going to the background: classifies the display, stores the
// scale factors every screen lays itself out with, makes sure both databases exist, starts the
// platform services and the tournament service, and shows the first screen.
class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidLoseFocus() override;
    void applicationWillTerminate() override;

    int32_t getPhoneType() const { return mPhoneType; }

    // Logs which kind of display it is.
    static bool isWideScreen(float width, float height);
    // Stores "scaleX" and "scaleY" for the design size of the display class.
    static void calculateImageScalingFactor(float frameWidth, float frameHeight, float designWidth,
                                            float designHeight);
    // The game's data folder when the launch found that it cannot be written; empty otherwise.
    static const std::string& unwritableDataFolder() { return sUnwritableDataFolder; }
    // What the player is told about it (empty when there is nothing to tell).
    static std::string dataFolderNotice();
    // The notice once after each launch check, for the first screen that can show it.
    static std::string takeDataFolderNotice();

private:
    void adaptToDisplay(float width, float height);
    void startServices();
    // The client to --tournament-server, else the service run inside the game.
    void installTournamentService() const;
    engine::Scene* createFirstScene() const;

    // Leftovers of a stopped run, a folder that cannot be written: checked before the databases.
    static void checkDataFolder();

    int32_t mPhoneType = DisplayClass::UNSET;
    static std::string sUnwritableDataFolder;
    static bool sNoticeTaken;
};
