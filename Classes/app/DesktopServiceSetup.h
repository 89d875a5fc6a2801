#pragma once

class DesktopGamesService;

// What the game gives the desktop games service: its catalogue, and the screens it shows (lists,
// name prompt, note).
class DesktopServiceSetup {
public:
    static void install(DesktopGamesService& service);
};
