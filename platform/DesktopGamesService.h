#pragma once

#include "GamesListView.h"
#include "GamesServiceCatalog.h"
#include "GamesServiceStore.h"
#include "ProfileNameView.h"
#include "RemoteLeaderboards.h"

#include "engine/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The games service of a desktop build: a local profile (a name chosen on the first sign-in),
// achievements and leaderboards in the writable area, a toast for each unlock and the game's own
// overlay screens listing them. Signed out, no achievement is recorded; scores are kept on the
// device either way (signing in adds the server board).
class DesktopGamesService {
public:
    static constexpr const char* SIGNED_IN_KEY = "desktopProfileSignedIn";
    static constexpr const char* SIGN_IN_CANCELLED_KEY = "desktopProfileSignInCancelled";

    using Clock = std::function<int64_t()>;
    // A short note over the running screen, with a picture ("" for none); the game draws it.
    using Note = std::function<void(const std::string& text, const std::string& picture)>;

    bool isSignedIn() const;
    bool isSignInCancelled() const;
    // First sign-in asks for a name (the system's user name to start with) when a screen is shown;
    // with none, the default name is taken at once.
    void signIn();
    void signOut();

    void unlockAchievement(const std::string& id);
    void incrementAchievement(const std::string& id, int steps);
    void submitScore(const std::string& leaderboardId, int64_t score);

    void showAchievements();
    void showLeaderboards();
    // "" or an unknown id opens the first leaderboard.
    void showLeaderboard(const std::string& leaderboardId);
    // Opens the name chooser; the name is kept on confirm.
    void changeProfileName();

    // The leaderboard server scores also go to, and whose top the lists show; none by default.
    void setRemote(std::unique_ptr<RemoteLeaderboards> remote);
    RemoteLeaderboards* remote();

    // The store in the current writable area (opened, or reopened after the area changed).
    GamesServiceStore& store();
    void setClock(Clock clock) { mClock = std::move(clock); }
    // How an unlocked achievement is announced on the screen; none: only in the log.
    void setNote(Note note) { mNote = std::move(note); }
    // The screens the service shows, drawn by the game. Without a list, the lists are not shown;
    // without a name prompt, the first sign-in takes the default name at once.
    struct Screens {
        std::function<GamesListView*(const std::string& title, std::vector<GamesListView::Page> pages)> list;
        std::function<ProfileNameView*(const std::string& name, ProfileNameView::Confirmed onConfirmed,
                                       ProfileNameView::Cancelled onCancelled)>
            name;
    };
    void setScreens(Screens screens) { mScreens = std::move(screens); }
    // The achievements and leaderboards it knows; an identifier not in it is logged and ignored.
    void setCatalog(GamesServiceCatalog catalog) { mCatalog = std::move(catalog); }
    static std::string defaultPlayerName();

private:
    int64_t now() const;
    void completeSignIn(const std::string& name);
    const GamesServiceCatalog::Achievement* knownAchievement(const std::string& id) const;
    void record(const GamesServiceCatalog::Achievement& info, int steps);
    // Steps the store could not keep (a full disk, a lock): kept here and tried again with the next
    // use of the store.
    void retryFailedSteps();
    void announceUnlock(const GamesServiceCatalog::Achievement& info);

    void addServerPages(std::vector<GamesListView::Page>& pages);
    void showServerTop(const std::string& leaderboardId, bool ok,
                       const std::vector<RemoteLeaderboards::Entry>& top);

    GamesServiceStore mStore;
    struct FailedSteps {
        std::string id;
        int steps;
    };
    std::vector<FailedSteps> mFailedSteps;
    std::unique_ptr<RemoteLeaderboards> mRemote;
    Note mNote;
    Screens mScreens;
    GamesServiceCatalog mCatalog;
    engine::RefPtr<GamesListView> mLeaderboards; // the leaderboards list last shown
    std::string mStorePath;
    Clock mClock;
};
