/*
 * Connects the desktop games service to the game's overlays, catalogue and toasts. install()
 * passes the catalogue as data but the screens as callbacks, so no overlay is built until the
 * service asks for one.
 */
#include "app/DesktopServiceSetup.h"

#include "DesktopGamesService.h"
#include "app/GamesCatalog.h"
#include "ui/AchievementToast.h"
#include "ui/GamesListOverlay.h"
#include "ui/ProfileNameOverlay.h"

void DesktopServiceSetup::install(DesktopGamesService& service) {
    DesktopGamesService::Screens screens;
    screens.list = [](const std::string& title, std::vector<GamesListView::Page> pages) -> GamesListView* {
        return GamesListOverlay::create(title, std::move(pages));
    };
    screens.name = [](const std::string& name, ProfileNameView::Confirmed onConfirmed,
                      ProfileNameView::Cancelled onCancelled) -> ProfileNameView* {
        return ProfileNameOverlay::create(name, std::move(onConfirmed), std::move(onCancelled));
    };
    service.setScreens(std::move(screens));
    service.setCatalog(GamesCatalog::forGamesService());
    service.setNote([](const std::string& text, const std::string& picture) {
        // create() may return null, in which case the note is dropped.
        if (AchievementToast* toast = AchievementToast::create(text, picture))
            toast->show();
    });
}
