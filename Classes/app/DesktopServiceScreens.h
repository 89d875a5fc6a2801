#pragma once

class DesktopGamesService;

// The game's screens for the desktop games service: its lists, its name prompt and its note.
class DesktopServiceScreens {
public:
    static void install(DesktopGamesService& service);
};
