/*
 * Keeps a player's achievements, scores and profile name in a local store, and passes scores on to
 * a remote leaderboard server when one is set and the player is signed in. Calls from the game
 * check the id against mCatalog, then write through store(), which opens the store when needed.
 * Achievement steps that the store fails to take wait in mFailedSteps and are tried again before
 * the next record, score or achievements list. The two list screens are built from the store, and
 * server answers replace their placeholder pages by id.
 */
#include "DesktopGamesService.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

using namespace engine;

namespace {

constexpr const char* FALLBACK_NAME = "Player";

std::string dateText(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&time, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// Cuts the rows into pages that share one heading. An empty list still gives one page, since
// pages.empty() lets the loop run once, and that page carries emptyText with no rows. With 5 rows
// to a page, 12 rows would give pages of 5, 5 and 2.
std::vector<GamesListView::Page>
paged(const std::string& heading, const std::vector<GamesListView::Row>& rows, const std::string& emptyText) {
    std::vector<GamesListView::Page> pages;
    for (size_t first = 0; first < rows.size() || pages.empty(); first += GamesListView::ROWS_PER_PAGE) {
        GamesListView::Page page{heading, {}, emptyText, ""};
        for (size_t i = first; i < rows.size() && i < first + GamesListView::ROWS_PER_PAGE; ++i)
            page.rows.push_back(rows[i]);
        pages.push_back(std::move(page));
        if (rows.empty())
            break;
    }
    return pages;
}

} // namespace

std::string DesktopGamesService::defaultPlayerName() {
    std::string name;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        name = entry->pw_name;
    // The name root is passed over like an empty one. It is checked again after cleaning, because
    // USER can hold root as well.
    if (name.empty() || name == "root") {
        if (const char* user = std::getenv("USER"))
            name = user;
    }
    name = ProfileNameView::cleanName(name);
    if (name.empty() || name == "root")
        return FALLBACK_NAME;
    // toupper() is undefined for a negative char, hence the cast: "guest" becomes "Guest".
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

GamesServiceStore& DesktopGamesService::store() {
    const std::string path = FileUtils::getInstance().getWritablePath() + GamesServiceStore::FILE_NAME;
    // A changed writable path closes the old store and opens the one in the new folder. While the
    // store is not open, each call tries to open it again.
    if (!mStore.isOpen() || path != mStorePath) {
        mStore.close();
        mStorePath = path;
        if (!mStore.open(path))
            log("Games service: achievements and scores will not be kept this run");
    }
    return mStore;
}

void DesktopGamesService::setRemote(std::unique_ptr<RemoteLeaderboards> remote) {
    mRemote = std::move(remote);
}

RemoteLeaderboards* DesktopGamesService::remote() {
    return mRemote.get();
}

int64_t DesktopGamesService::now() const {
    // mClock, when set, replaces the system clock and must also give seconds since the epoch, as
    // dateText() expects.
    return mClock ? mClock() : static_cast<int64_t>(std::time(nullptr));
}

bool DesktopGamesService::isSignedIn() const {
    return UserDefault::getInstance().getBoolForKey(SIGNED_IN_KEY, false);
}

bool DesktopGamesService::isSignInCancelled() const {
    return UserDefault::getInstance().getBoolForKey(SIGN_IN_CANCELLED_KEY, false);
}

void DesktopGamesService::signIn() {
    // A name kept from an earlier sign-in is used without asking, since signOut() leaves it in the
    // store.
    const std::string known = store().profileName();
    if (!known.empty()) {
        completeSignIn(known);
        return;
    }
    ProfileNameView* chooser =
        !mScreens.name ? nullptr
                       : mScreens.name(
                             defaultPlayerName(), [this](const std::string& name) { completeSignIn(name); },
                             [] {
                                 log("Games service: sign-in cancelled");
                                 UserDefault& settings = UserDefault::getInstance();
                                 settings.setBoolForKey(SIGN_IN_CANCELLED_KEY, true);
                                 settings.flush();
                             });
    // With no name screen, or one that will not show, sign-in still completes under the default
    // name.
    if (!chooser || !chooser->show())
        completeSignIn(defaultPlayerName());
}

void DesktopGamesService::completeSignIn(const std::string& name) {
    store().setProfileName(name);
    UserDefault& settings = UserDefault::getInstance();
    settings.setBoolForKey(SIGNED_IN_KEY, true);
    settings.setBoolForKey(SIGN_IN_CANCELLED_KEY, false);
    settings.flush();
    log("Games service: signed in as %s", name.c_str());
}

void DesktopGamesService::signOut() {
    UserDefault& settings = UserDefault::getInstance();
    settings.setBoolForKey(SIGNED_IN_KEY, false);
    settings.flush();
}

void DesktopGamesService::changeProfileName() {
    ProfileNameView* chooser =
        !mScreens.name ? nullptr
                       : mScreens.name(
                             store().profileName(),
                             [this](const std::string& name) { store().setProfileName(name); }, nullptr);
    if (chooser)
        chooser->show();
}

void DesktopGamesService::unlockAchievement(const std::string& id) {
    // The whole step count goes in at once, so an unlock takes the same path as gradual progress:
    // an achievement of 10 steps is recorded with 10.
    if (const GamesServiceCatalog::Achievement* info = knownAchievement(id))
        record(*info, info->steps);
}

void DesktopGamesService::incrementAchievement(const std::string& id, int steps) {
    const GamesServiceCatalog::Achievement* info = knownAchievement(id);
    if (!info)
        return;
    if (steps <= 0) {
        log("Games service: %d steps for \"%s\"; ignored", steps, id.c_str());
        return;
    }
    record(*info, steps);
}

const GamesServiceCatalog::Achievement* DesktopGamesService::knownAchievement(const std::string& id) const {
    const GamesServiceCatalog::Achievement* info = mCatalog.findAchievement(id);
    if (!info)
        log("Games service: no achievement \"%s\"; ignored", id.c_str());
    return info;
}

void DesktopGamesService::record(const GamesServiceCatalog::Achievement& info, int steps) {
    if (!isSignedIn()) {
        log("Games service: signed out; achievement \"%s\" not recorded", info.id);
        return;
    }
    // Older failed steps go first. If they fail again they are put back in the list, and a new
    // failure is added behind them.
    retryFailedSteps();
    bool failed = false;
    // The return value decides the announcement, while a failed write is reported apart, through
    // failed; a plain false needs no action.
    if (store().increment(info.id, steps, info.steps, now(), &failed))
        announceUnlock(info);
    if (failed) {
        log("Games service: achievement \"%s\" not stored now; kept to try again", info.id);
        mFailedSteps.push_back({info.id, steps});
    }
}

void DesktopGamesService::retryFailedSteps() {
    std::vector<FailedSteps> waiting;
    // The list is emptied before the walk, so entries that are stored, or whose id the catalog
    // does not have, simply drop out. If the second of three fails, the last two go back in the
    // list.
    waiting.swap(mFailedSteps);
    for (size_t i = 0; i < waiting.size(); ++i) {
        const GamesServiceCatalog::Achievement* info = mCatalog.findAchievement(waiting[i].id);
        bool failed = false;
        if (info && store().increment(info->id, waiting[i].steps, info->steps, now(), &failed))
            announceUnlock(*info);
        if (failed) {
            // Still refused: keep this one and the rest, in order, for the next try.
            mFailedSteps.assign(waiting.begin() + static_cast<std::ptrdiff_t>(i), waiting.end());
            return;
        }
    }
}

void DesktopGamesService::announceUnlock(const GamesServiceCatalog::Achievement& info) {
    log("Achievement unlocked: %s", info.title);
    if (mNote)
        mNote(std::string("Achievement unlocked: ") + info.title, info.picture);
}

void DesktopGamesService::submitScore(const std::string& leaderboardId, int64_t score) {
    if (!mCatalog.findLeaderboard(leaderboardId)) {
        log("Games service: no leaderboard \"%s\"; ignored", leaderboardId.c_str());
        return;
    }
    retryFailedSteps();
    // The device keeps its best scores signed in or not; signing in adds the name and the server.
    const bool signedIn = isSignedIn();
    // Before the first sign-in there is no stored name, so the score goes in under the default
    // one.
    const std::string known = store().profileName();
    store().submitScore(leaderboardId, known.empty() ? defaultPlayerName() : known, score, now());
    if (!signedIn)
        return;
    // Only here, past the signed-in check, is a score submitted to the server; with no remote set,
    // the local copy is all there is.
    if (RemoteLeaderboards* server = remote())
        server->submit(store().profileName(), leaderboardId, score);
}

void DesktopGamesService::showAchievements() {
    retryFailedSteps();
    GamesServiceStore& games = store();
    std::vector<GamesListView::Row> rows;
    int unlocked = 0;
    int points = 0;
    for (const GamesServiceCatalog::Achievement& info : mCatalog.achievements) {
        const auto state = games.achievement(info.id);
        // Rows start greyed; only an unlock time in the store clears that.
        GamesListView::Row row{info.picture, info.title, info.description, "", "", true};
        if (state && state->unlockedAt) {
            ++unlocked;
            points += info.points;
            row.greyed = false;
            row.valueDetail = dateText(*state->unlockedAt);
            row.value = std::to_string(info.points) + " pts";
        } else {
            // A count is shown only for more than one step: 3 of 10 steps shows "3/10", no record
            // yet shows "0/10", and a one-step achievement shows "Locked".
            row.value = info.steps > 1
                            ? std::to_string(state ? state->steps : 0) + "/" + std::to_string(info.steps)
                            : "Locked";
        }
        rows.push_back(std::move(row));
    }
    // Two unlocked out of 12, worth 5 and 10 points, give "2 of 12 unlocked, 15 points".
    const std::string heading = std::to_string(unlocked) + " of " + std::to_string(rows.size()) +
                                " unlocked, " + std::to_string(points) + " points";
    GamesListView* overlay =
        mScreens.list ? mScreens.list("Achievements", paged(heading, rows, "")) : nullptr;
    if (!overlay)
        return;
    if (isSignedIn())
        overlay->setFooter("Player: " + games.profileName(), [this] { changeProfileName(); });
    else
        overlay->setFooter("Signed out: sign in to earn achievements", nullptr);
    overlay->show();
}

void DesktopGamesService::showLeaderboards() {
    showLeaderboard("");
}

void DesktopGamesService::showLeaderboard(const std::string& leaderboardId) {
    GamesServiceStore& games = store();
    std::vector<GamesListView::Page> pages;
    size_t firstPage = 0;
    for (const GamesServiceCatalog::Leaderboard& board : mCatalog.leaderboards) {
        // The page count so far is the index of this board's first page: if the first board fills
        // pages 0 and 1, the second starts at 2. An id that matches no board leaves 0.
        if (leaderboardId == board.id)
            firstPage = pages.size();
        std::vector<GamesListView::Row> rows;
        int rank = 0;
        for (const GamesServiceStore::Score& score : games.topScores(board.id)) {
            rows.push_back({"", std::to_string(++rank) + ". " + score.player, dateText(score.submittedAt),
                            std::to_string(score.score), "", false});
        }
        for (GamesListView::Page& page : paged(board.title, rows, "No scores yet: play a game!"))
            pages.push_back(std::move(page));
    }
    // The server pages go behind the local ones, so firstPage stays right.
    addServerPages(pages);
    GamesListView* overlay = mScreens.list ? mScreens.list("Leaderboards", std::move(pages)) : nullptr;
    if (!overlay)
        return;
    mLeaderboards = overlay;
    overlay->showPage(firstPage);
    if (isSignedIn())
        overlay->setFooter("Player: " + games.profileName(), [this] { changeProfileName(); });
    else
        overlay->setFooter("Signed out: sign in to post scores", nullptr);
    overlay->show();
}

void DesktopGamesService::addServerPages(std::vector<GamesListView::Page>& pages) {
    RemoteLeaderboards* server = remote();
    if (!server)
        return;
    // The server is asked for signed-out players too, so the default name is used where none is
    // stored.
    const std::string player = store().profileName().empty() ? defaultPlayerName() : store().profileName();
    for (const GamesServiceCatalog::Leaderboard& board : mCatalog.leaderboards) {
        const std::string id = board.id;
        // The page id is the board's id with "@server" added; showServerTop() builds the same id
        // to find the page, so the two must change together.
        pages.push_back(
            {std::string(board.title) + " on the server", {}, "Asking the server...", id + "@server"});
        server->query(player, id, [this, id](bool ok, const std::vector<RemoteLeaderboards::Entry>& top) {
            showServerTop(id, ok, top);
        });
    }
}

void DesktopGamesService::showServerTop(const std::string& leaderboardId, bool ok,
                                        const std::vector<RemoteLeaderboards::Entry>& top) {
    const GamesServiceCatalog::Leaderboard* board = mCatalog.findLeaderboard(leaderboardId);
    if (!board || !mLeaderboards || !mLeaderboards->getParent())
        return; // the list was closed meanwhile
    std::vector<GamesListView::Row> rows;
    int rank = 0;
    for (const RemoteLeaderboards::Entry& entry : top)
        rows.push_back(
            {"", std::to_string(++rank) + ". " + entry.player, "", std::to_string(entry.score), "", false});
    // This text is for a list without rows; it tells an empty board from a failed request.
    const std::string empty = ok ? "No scores on the server yet" : "The server did not answer";
    mLeaderboards->replacePages(leaderboardId + "@server",
                                paged(std::string(board->title) + " on the server", rows, empty));
}
