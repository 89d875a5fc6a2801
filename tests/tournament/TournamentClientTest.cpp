// The game's tournament client against a real quillory-server on loopback, against the service
// run in the game itself, and against a server the test plays, with its dashboard on the headless
// engine.

#include "menus/MenuTestSupport.h"
#include "server/ServerProcess.h"
#include "ui/AchievementToast.h"
#include "versus/TournamentDashboard.h"

#include "EngineTournamentLoop.h"
#include "TournamentClient.h"
#include "TournamentEndData.h"
#include "TournamentLink.h"
#include "TournamentP2PData.h"
#include "TournamentRoutes.h"
#include "TournamentStartData.h"

#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/PeerUpdate.h"

#include "engine/Label.h"
#include "engine/NotificationCenter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace engine;
namespace Notification = nextpeer::TournamentNotification;

namespace {

// The fixture subscribes to each name in this list. One that is left out would not reach mSeen,
// and count() would answer 0 for it even if the client had posted it.
const char* const ALL_NOTIFICATIONS[] = {
    Notification::TOURNAMENT_STARTED,      Notification::TOURNAMENT_ENDED,
    Notification::INCOMING_DATA_PACKET,    Notification::DASHBOARD_WILL_APPEAR,
    Notification::DASHBOARD_DID_APPEAR,    Notification::DASHBOARD_WILL_DISAPPEAR,
    Notification::DASHBOARD_DID_DISAPPEAR, Notification::DASHBOARD_RETURN_TO_GAME,
    Notification::OPPONENT_LEFT,
};

// A loopback listener that takes connections (the kernel does) and never says a word.
struct SilentListener {
    SilentListener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which asks the kernel for a free one; getsockname below reads back
        // the number it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 4);
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd); }
    int fd = -1;
    // In host byte order, as the routes take it.
    uint16_t port = 0;
};

// A loopback port with nothing listening on it.
uint16_t closedPort() {
    // Binding to port zero yields a number that was free, and the socket is closed without having
    // listened, so a connection to that port is refused at once instead of timing out.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A server played by the test on the game's loop: it welcomes every hello and queues every search;
// the test sends the rest.
class ScriptedServer : public TournamentLink {
public:
    explicit ScriptedServer(TournamentLoop& loop) : mLoop(loop) {}

    // The handler hears of the opening from a posted task, not inside this call, as it would from
    // a real connection. The task carries the number of its opening: if the client closes and
    // opens again before it runs, 1 no longer equals 2 and the stale task does nothing.
    void open(Handler& handler, const protocol::Sha256Digest&) override {
        mHandler = &handler;
        ++openings;
        mLoop.post([this, opening = openings] {
            if (mHandler && opening == openings)
                mHandler->linkOpened();
        });
    }
    // A hello is answered with the player's id and a search with a place in the queue. Other
    // frames, such as scores or a forfeit, get no answer, so whatever follows is up to the test.
    void send(std::vector<uint8_t> frame) override {
        if (protocol::decode<protocol::Hello>(frame).ok())
            tell(protocol::Welcome{playerId(), "scripted"});
        else if (protocol::decode<protocol::FindMatch>(frame).ok())
            tell(protocol::MatchQueued{30});
    }
    // Tasks still queued find no handler and deliver nothing.
    void close() override { mHandler = nullptr; }
    std::string describe() const override { return "the scripted server"; }

    // A frame to the client, on the loop, as a server's would come.
    template <typename Message> void tell(const Message& message) {
        // The message is encoded now but delivered on a later turn of the loop. It belongs to the
        // opening that was current when tell was called, so a frame meant for a closed connection
        // cannot turn up on the next one.
        mLoop.post([this, frame = protocol::encode(message), opening = openings] {
            if (mHandler && opening == openings)
                mHandler->linkReceived(frame.data(), frame.size());
        });
    }
    // The start of tournament id for the player of the current opening, against a robot.
    void start(const std::string& id) {
        // Ann gets the same id that the welcome gave this connection, which is how the client can
        // find itself among the players.
        tell(protocol::TournamentStart{
            id, "Scripted", 60, 1, false, {{"Ann", playerId(), "", false}, {"Rob", "r", "", true}}});
    }
    // The player's id of the current opening. Appended, not "p" + ...: GCC 12 warns falsely
    // (-Wrestrict) on that.
    std::string playerId() const {
        std::string id = "p";
        id += std::to_string(openings);
        return id;
    }

    // Counts the calls of open. It marks tasks with their connection and makes the player ids
    // differ: "p1" after the first opening, "p2" after the second.
    int openings = 0;

private:
    TournamentLoop& mLoop;
    // Not owned. Null before the first open and after each close.
    Handler* mHandler = nullptr;
};

// The bytes of a score update as one game sends it to another. The tests compare whole messages
// against it, since the client hands peer data on as it came.
std::vector<uint8_t> scoreUpdate(int32_t score) {
    return protocol::PeerUpdate{protocol::PeerUpdate::Kind::SCORE, score}.toBytes();
}

// Records what the clients tell the game and drives them frame by frame. A test makes its clients
// with one of the helpers, launches a dashboard, runs frames until a condition holds, and then
// reads mSeen. Clients in the same test share one notification center, so mSeen mixes their
// notifications in order of arrival.
class TournamentClientTest : public menutest::MenuScreenTest {
protected:
    // One notification as it arrived. The RefPtr keeps its object alive, so a test can read the
    // record long after the post has returned.
    struct Seen {
        std::string name;
        int frame = 0;
        bool onMainThread = false;
        RefPtr<Ref> object;
    };

    // The thread id is taken before the observers are added, because each of them compares against
    // it.
    void SetUp() override {
        MenuScreenTest::SetUp();
        mMainThread = std::this_thread::get_id();
        for (const char* name : ALL_NOTIFICATIONS) {
            NotificationCenter::getInstance().addObserver(
                this,
                [this, name](Ref* object) {
                    mSeen.push_back({name, mFrame, std::this_thread::get_id() == mMainThread, object});
                },
                name);
        }
        show(Scene::create());
    }

    // The observers go first, so nothing the clients post while being destroyed is recorded. The
    // clients go before the base class takes down the rest of the fixture, while the engine they
    // use is still there.
    void TearDown() override {
        NotificationCenter::getInstance().removeAllObservers(this);
        mClients.clear();
        MenuScreenTest::TearDown();
    }

    // The reference stays good until TearDown: the vector holds pointers, so adding a second
    // client moves the pointers and not the clients.
    TournamentClient& client(TournamentConnection::Route link, const std::string& wordDb,
                             const std::string& name,
                             std::chrono::milliseconds helloTimeout = std::chrono::seconds(10)) {
        TournamentClient::Config config;
        config.helloTimeout = helloTimeout;
        config.route = std::move(link);
        config.wordDatabasePath = wordDb;
        // The name is copied into the callback, because the client lives on after the caller's
        // string may be gone.
        config.playerName = [name] { return name; };
        config.dashboard = [](const std::string& player, std::function<void()> onCancel,
                              std::function<void()> onFound) {
            return TournamentDashboard::create(player, std::move(onCancel), std::move(onFound));
        };
        // Notes outside the dashboard come up as a toast, which the test of the killed server
        // looks for on the screen.
        config.note = [](const std::string& text) {
            if (AchievementToast* note = AchievementToast::create(text, "error.png"))
                note->show();
        };
        mClients.push_back(std::make_unique<TournamentClient>(std::move(config)));
        return *mClients.back();
    }
    // The client reads the word database in the server's own directory. Both sides must have the
    // same word list, or the server turns the client away, as the test of failing searches shows.
    TournamentClient& serverClient(const ServerProcess& server, const std::string& name) {
        return client(TournamentRoutes::server("127.0.0.1", server.port()), server.directory() + "/words.db",
                      name);
    }
    // The word database for the clients that do not use a real server's. Given to a client of the
    // real test server, it is the wrong list and the search is refused.
    std::string shippedWords() const { return FileUtils::getInstance().getResourceRoot() + "Quillory4.mp3"; }

    // Only frames run through here count in mFrame. Those of stepSeconds do not, so a test that
    // measures in frames has to wait with runUntil.
    void frame() {
        ++mFrame;
        Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // Frames on the virtual clock, with a little real time between them for the network, until
    // done() or the real-time limit.
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        // The limit is in real time because a server process answers in real time. A frame is 1/60
        // second of game time but costs little more than 2 ms, so game time can run up to about
        // eight times faster: ten real seconds may cover some 80 on the virtual clock. A wait that
        // fails returns false instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(mSeen.begin(), mSeen.end(), [&](const Seen& s) { return s.name == name; }));
    }
    // The pointers lead into mSeen and hold only until it next grows or is cleared. The objects of
    // the records last longer, as each Seen keeps its own reference.
    std::vector<const Seen*> all(const std::string& name) const {
        std::vector<const Seen*> found;
        for (const Seen& seen : mSeen) {
            if (seen.name == name)
                found.push_back(&seen);
        }
        return found;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const Seen& seen : mSeen)
            list.push_back(seen.name);
        return list;
    }
    // The game's dashboard the client shows; null while none is shown.
    static TournamentDashboard* dashboardOf(const TournamentClient& client) {
        // The cast gives null both for no dashboard and for one of another class, so callers need
        // a single check.
        return dynamic_cast<TournamentDashboard*>(client.getDashboard());
    }
    // A missing dashboard or label reads as empty text, so a test can poll this before the
    // dashboard is up and a failed check prints instead of crashing.
    static std::string text(TournamentDashboard* dashboard, const char* label) {
        const auto* found =
            dashboard ? dynamic_cast<const Label*>(dashboard->findNodeByName(label)) : nullptr;
        return found ? found->getString() : "";
    }
    // The seconds until a robot joins as the dashboard shows them; -1 while not shown.
    static int robotWaitShown(TournamentDashboard* dashboard) {
        const std::string detail = text(dashboard, "dashboardDetail");
        const std::string lead = "A robot joins in ";
        const size_t at = detail.find(lead);
        // atoi stops at the first character that is no digit, so 27 comes out whatever follows the
        // number. The -1 keeps "not shown" apart from a wait of 0, and callers poll for more than
        // 0.
        return at == std::string::npos ? -1 : std::atoi(detail.c_str() + at + lead.size());
    }
    // Both halves of a started versus game: the record the game got and its client.
    static nextpeer::TournamentStartData* startOf(const Seen* seen) {
        return seen ? dynamic_cast<nextpeer::TournamentStartData*>(seen->object.get()) : nullptr;
    }

    // A client of a server the test plays; scripted() is that server once a search has begun.
    TournamentClient& scriptedClient() {
        // The route carries two factories, one for the loop and one for the link running on it.
        // Here the loop is the real one on the engine's frames and only the link is replaced, so
        // the client goes through its usual steps.
        TournamentConnection::Route route;
        route.loop = [] { return std::make_unique<EngineTournamentLoop>(); };
        route.link = [this](TournamentLoop& loop) {
            auto server = std::make_unique<ScriptedServer>(loop);
            // The plain pointer is taken before the ownership passes to the caller, and is good
            // only as long as that link lives.
            mScripted = server.get();
            return server;
        };
        return client(route, shippedWords(), "Ann");
    }
    ScriptedServer& scripted() { return *mScripted; }

    std::thread::id mMainThread;
    // Null until a route has built its link, so scripted() must wait for a launched search.
    ScriptedServer* mScripted = nullptr;
    int mFrame = 0;
    std::vector<Seen> mSeen;
    std::vector<std::unique_ptr<TournamentClient>> mClients;
};

TEST_F(TournamentClientTest, TwoPlayersOnARealServerGetOneStartAndEachOthersDataStamped) {
    // The robot's wait is far longer than the test needs to bring in Bo, so the two players meet
    // each other and not a robot.
    ServerProcess server({"--bot-wait", "30", "--tournament-seconds", "30"});
    ASSERT_TRUE(server.running()) << server.log();
    TournamentClient& ann = serverClient(server, "Ann");
    TournamentClient& bo = serverClient(server, "Bo");

    ann.launchDashboard();
    EXPECT_TRUE(mSeen.empty()) << "nothing is told inside the game's own call";
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{Notification::DASHBOARD_WILL_APPEAR,
                                                 Notification::DASHBOARD_DID_APPEAR}));
    ASSERT_TRUE(runUntil([&] { return robotWaitShown(dashboardOf(ann)) > 0; }));
    EXPECT_LE(robotWaitShown(dashboardOf(ann)), 30) << "the wait for a robot is shown";
    // The lower bound leaves five seconds for connecting and for a slow machine.
    EXPECT_GE(robotWaitShown(dashboardOf(ann)), 25);
    bo.launchDashboard();
    ASSERT_TRUE(runUntil([&] { return count(Notification::TOURNAMENT_STARTED) == 2; })) << server.log();

    // Either client may hear of its start first, so these two records are not tied to Ann or Bo.
    // The checks below hold for both, because the server sends the players in one order.
    const auto starts = all(Notification::TOURNAMENT_STARTED);
    nextpeer::TournamentStartData* first = startOf(starts[0]);
    nextpeer::TournamentStartData* second = startOf(starts[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->tournamentUuid, second->tournamentUuid);
    EXPECT_EQ(first->tournamentRandomSeed, second->tournamentRandomSeed);
    EXPECT_EQ(first->tournamentTimeSeconds, 30);
    EXPECT_FALSE(first->tournamentIsGameControlled);
    ASSERT_EQ(first->players.size(), 2u);
    EXPECT_EQ(first->players[0].playerName, "Ann");
    EXPECT_EQ(first->players[1].playerName, "Bo");
    EXPECT_FALSE(first->players[1].playerIsBot);
    EXPECT_EQ(second->players[0].playerId, first->players[0].playerId);
    EXPECT_TRUE(ann.isCurrentlyInTournament() && bo.isCurrentlyInTournament());
    EXPECT_EQ(ann.getCurrentPlayerName(), "Ann");
    EXPECT_EQ(dashboardOf(ann), nullptr);
    EXPECT_LE(ann.timeLeftInTournament(), 30);
    EXPECT_GE(ann.timeLeftInTournament(), 25);

    const std::vector<uint8_t> annScore = scoreUpdate(250);
    ann.pushDataToOtherPlayers(annScore.data(), annScore.size());
    ann.reportScoreForCurrentTournament(250);
    ASSERT_TRUE(runUntil([&] { return count(Notification::INCOMING_DATA_PACKET) == 1; })) << server.log();
    auto* packet =
        dynamic_cast<nextpeer::TournamentP2PData*>(all(Notification::INCOMING_DATA_PACKET)[0]->object.get());
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->playerName, "Ann");
    // The update itself holds only a kind and a score, so the name and id must have come from the
    // server.
    EXPECT_EQ(packet->playerId, first->players[0].playerId) << "stamped with the true sender";
    EXPECT_EQ(packet->message, annScore);

    // The clock is the server's, less the time since the start arrived.
    const int before = ann.timeLeftInTournament();
    // No frame runs during this sleep, so the drop shows that against a real server the time left
    // follows real time. It is given in whole seconds, and a pause of more than one second lowers
    // it by at least one however it is rounded.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_LT(ann.timeLeftInTournament(), before);

    ann.reportForfeitForCurrentTournament();
    EXPECT_FALSE(ann.isCurrentlyInTournament()) << "out at once";
    // Exactly one end is expected, Ann's own; Bo's tournament goes on, which is checked further
    // down.
    ASSERT_TRUE(runUntil([&] { return count(Notification::TOURNAMENT_ENDED) == 1; })) << server.log();
    // Bo is told, and plays on.
    ASSERT_TRUE(runUntil([&] { return count(Notification::OPPONENT_LEFT) == 1; })) << server.log();
    auto* left =
        dynamic_cast<nextpeer::TournamentP2PData*>(all(Notification::OPPONENT_LEFT)[0]->object.get());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->playerName, "Ann");
    EXPECT_TRUE(left->message.empty());
    EXPECT_TRUE(bo.isCurrentlyInTournament());
    // Covers the whole run, including what was set off by data from the network.
    for (const Seen& seen : mSeen)
        EXPECT_TRUE(seen.onMainThread) << seen.name;
}

TEST_F(TournamentClientTest, AKilledServerEndsTheTournamentOnTheClientWithAMessage) {
    // A robot joins after 0.2 seconds, so one client is enough. The sixty seconds of play are well
    // beyond the limit of runUntil, so the end cannot come from the time running out.
    ServerProcess server({"--bot-wait", "0.2", "--tournament-seconds", "60"});
    ASSERT_TRUE(server.running()) << server.log();
    TournamentClient& ann = serverClient(server, "Ann");
    ann.launchDashboard();
    ASSERT_TRUE(runUntil([&] { return count(Notification::TOURNAMENT_STARTED) == 1; })) << server.log();
    ASSERT_TRUE(ann.isCurrentlyInTournament());

    ::kill(server.pid(), SIGKILL);
    ASSERT_TRUE(runUntil([&] { return count(Notification::TOURNAMENT_ENDED) == 1; }))
        << "a dead server never leaves the game waiting";
    auto* end =
        dynamic_cast<nextpeer::TournamentEndData*>(all(Notification::TOURNAMENT_ENDED)[0]->object.get());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->connectionLost);
    EXPECT_NE(end->message.find("connection to the tournament server was lost"), std::string::npos)
        << end->message;
    EXPECT_FALSE(ann.isCurrentlyInTournament());
    EXPECT_EQ(ann.timeLeftInTournament(), 0);
    EXPECT_NE(find("achievementToast"), nullptr) << "the player is told on the screen";
    const std::vector<uint8_t> update = scoreUpdate(1);
    ann.pushDataToOtherPlayers(update.data(), update.size()); // nothing to send it to; no harm
    frame();
}

// Each case fails at another stage: no answer after connecting, a refusal by the server, no
// connection, and a word database that is not there. All of them must lead to the same PROBLEM
// state, with a text of their own.
TEST_F(TournamentClientTest, ASearchThatCannotGoOnSaysWhyOnTheDashboard) {
    ServerProcess server({"--bot-wait", "0.2"});
    ASSERT_TRUE(server.running()) << server.log();
    const SilentListener silent;
    const struct {
        const char* what;
        TournamentConnection::Route link;
        std::string wordDb;
        std::string message;
    } cases[] = {
        {"a server that never answers", TournamentRoutes::server("127.0.0.1", silent.port), shippedWords(),
         "no answer to the hello"},
        {"another word list", TournamentRoutes::server("127.0.0.1", server.port()), shippedWords(),
         "another word list"},
        {"nothing listening", TournamentRoutes::server("127.0.0.1", closedPort()), shippedWords(),
         "Cannot reach 127.0.0.1:"},
        {"no word database", TournamentRoutes::server("127.0.0.1", server.port()), mDir / "missing.db",
         "cannot be read"},
    };
    for (const auto& c : cases) {
        // The hello timeout is cut to 1.5 seconds so that the silent server is given up well
        // within the ten seconds of runUntil.
        TournamentClient& player = client(c.link, c.wordDb, "Ann", std::chrono::milliseconds(1500));
        player.launchDashboard();
        ASSERT_TRUE(runUntil([&] {
            return dashboardOf(player) &&
                   dashboardOf(player)->getState() == TournamentDashboard::State::PROBLEM;
        })) << c.what;
        EXPECT_NE(text(dashboardOf(player), "dashboardDetail").find(c.message), std::string::npos)
            << c.what << ": " << text(dashboardOf(player), "dashboardDetail");
        // The button is the one that cancels a running search; in the PROBLEM state it closes the
        // dashboard within the tap, before another frame.
        tap(dashboardOf(player)->findNodeByName("dashboardCancel"));
        EXPECT_EQ(dashboardOf(player), nullptr) << c.what << ": its button closes it";
        frame();
    }
    EXPECT_EQ(count(Notification::TOURNAMENT_STARTED), 0);
    // One for each of the four cases, so no failed search leaves its dashboard behind or closes it
    // twice.
    EXPECT_EQ(count(Notification::DASHBOARD_DID_DISAPPEAR), 4);
}

TEST_F(TournamentClientTest, TheGamesOwnServiceMatchesARobotAfterTheWait) {
    // The tournament's length is left to its default here, which the check for 120 seconds below
    // pins down.
    TournamentClient& player =
        client(TournamentRoutes::embedded(std::chrono::milliseconds(300)), shippedWords(), "Ann");
    player.launchDashboard();
    ASSERT_TRUE(runUntil([&] {
        return dashboardOf(player) && dashboardOf(player)->getState() == TournamentDashboard::State::FOUND;
    }));
    TournamentDashboard* dashboard = dashboardOf(player);
    EXPECT_EQ(text(dashboard, "dashboardStatus"), "Opponent found");
    EXPECT_FALSE(text(dashboard, "dashboardOpponent").empty());
    EXPECT_NE(text(dashboard, "dashboardDetail").find("robot"), std::string::npos);
    EXPECT_FALSE(dashboard->findNodeByName("dashboardCancel")->isVisible());
    EXPECT_TRUE(player.isCurrentlyInTournament());
    EXPECT_EQ(count(Notification::TOURNAMENT_STARTED), 0) << "the dashboard shows the opponent first";

    // From here to the start, frames are counted with mFrame, to show that the opponent stays on
    // the screen for at least FOUND_SECONDS.
    const int shownAt = mFrame;
    ASSERT_TRUE(runUntil([&] { return count(Notification::TOURNAMENT_STARTED) == 1; }));
    EXPECT_GE(mFrame - shownAt, static_cast<int>(TournamentDashboard::FOUND_SECONDS * 60));
    // The start comes last: the game is told only once the dashboard is gone.
    EXPECT_EQ(names(), (std::vector<std::string>{
                           Notification::DASHBOARD_WILL_APPEAR, Notification::DASHBOARD_DID_APPEAR,
                           Notification::DASHBOARD_WILL_DISAPPEAR, Notification::DASHBOARD_DID_DISAPPEAR,
                           Notification::TOURNAMENT_STARTED}));
    nextpeer::TournamentStartData* start = startOf(all(Notification::TOURNAMENT_STARTED)[0]);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->players.size(), 2u);
    EXPECT_EQ(start->players[0].playerName, "Ann");
    EXPECT_TRUE(start->players[1].playerIsBot);
    EXPECT_EQ(start->tournamentTimeSeconds, 120);

    // The forfeit takes the player out within the call, while the end with its ranking arrives on
    // a later frame.
    player.reportForfeitForCurrentTournament();
    EXPECT_FALSE(player.isCurrentlyInTournament());
    ASSERT_TRUE(runUntil([&] { return count(Notification::TOURNAMENT_ENDED) == 1; }));
    auto* end =
        dynamic_cast<nextpeer::TournamentEndData*>(all(Notification::TOURNAMENT_ENDED)[0]->object.get());
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->connectionLost);
    // The player who gave up is still ranked beside the robot.
    ASSERT_EQ(end->ranking.size(), 2u);
}

TEST_F(TournamentClientTest, TheDashboardShowsTheWaitAndCancelLeavesIt) {
    TournamentClient& player =
        client(TournamentRoutes::embedded(std::chrono::seconds(60)), shippedWords(), "Ann");
    // The same client goes through both rounds, so the second also shows that a cancelled search
    // can be followed by a new one.
    for (const char* how : {"cancel button", "back key"}) {
        mSeen.clear();
        player.launchDashboard();
        ASSERT_TRUE(runUntil([&] { return robotWaitShown(dashboardOf(player)) > 0; })) << how;
        EXPECT_EQ(text(dashboardOf(player), "dashboardPlayer"), "Playing as Ann");
        const int robotBefore = robotWaitShown(dashboardOf(player));
        const float waitedBefore = dashboardOf(player)->getWaitedSeconds();
        // This steps 180 frames with no real pause between them, so the growth of the wait can
        // only come from the game's clock.
        stepSeconds(3.0f);
        const float waited = dashboardOf(player)->getWaitedSeconds();
        EXPECT_NEAR(waited - waitedBefore, 3.0f, 0.05f) << "the wait runs on the game's clock";
        // The label shows whole seconds, so the difference may be off by one from where the two
        // readings fall within a second.
        EXPECT_NEAR(robotWaitShown(dashboardOf(player)), robotBefore - 3, 1);
        char shown[32];
        // The seconds are cut, not rounded, and padded to two digits: 3.9 gives "0:03" and 65
        // gives "1:05".
        std::snprintf(shown, sizeof shown, "Waiting %d:%02d", int(waited) / 60, int(waited) % 60);
        EXPECT_NE(text(dashboardOf(player), "dashboardDetail").find(shown), std::string::npos)
            << text(dashboardOf(player), "dashboardDetail");
        // Drops the appearances recorded since the launch, so that the names below are those of
        // the cancel alone.
        mSeen.clear();
        if (std::string(how) == "back key")
            backKey();
        else
            tap(dashboardOf(player)->findNodeByName("dashboardCancel"));
        EXPECT_EQ(find(TournamentDashboard::NODE_NAME), nullptr) << how;
        EXPECT_EQ(names(), (std::vector<std::string>{Notification::DASHBOARD_WILL_DISAPPEAR,
                                                     Notification::DASHBOARD_DID_DISAPPEAR,
                                                     Notification::DASHBOARD_RETURN_TO_GAME}))
            << how;
        EXPECT_FALSE(player.isCurrentlyInTournament());
    }
}

// The game's own service keeps the engine's clock: its robot's wait and its tournament's minutes
// pass with the frames stepped, not with wall time, so a headless run plays a whole tournament at
// once.
TEST_F(TournamentClientTest, TheGamesOwnServiceRunsOnTheGamesClock) {
    TournamentClient& player = client(
        TournamentRoutes::embedded(std::chrono::seconds(5), std::chrono::seconds(90)), shippedWords(), "Ann");
    player.launchDashboard();
    // These 270 frames end half a second short of the robot's five seconds, and the next step ends
    // half a second past them, which leaves room for the few frames of setting up the search.
    stepSeconds(4.5f);
    ASSERT_NE(dashboardOf(player), nullptr);
    EXPECT_EQ(dashboardOf(player)->getState(), TournamentDashboard::State::FINDING)
        << "no robot before its wait is up on the game's clock";
    stepSeconds(1.0f);
    EXPECT_EQ(dashboardOf(player)->getState(), TournamentDashboard::State::FOUND);
    stepSeconds(TournamentDashboard::FOUND_SECONDS + 0.5f);
    ASSERT_EQ(count(Notification::TOURNAMENT_STARTED), 1);
    const int left = player.timeLeftInTournament();
    // The tournament's clock is already running while the dashboard shows the opponent. The
    // tolerance covers the extra half second stepped above and the rounding to whole seconds.
    EXPECT_NEAR(left, 90 - TournamentDashboard::FOUND_SECONDS, 1.5) << "counted from the match";

    stepSeconds(60.0f);
    EXPECT_NEAR(player.timeLeftInTournament(), left - 60, 1);
    EXPECT_EQ(count(Notification::TOURNAMENT_ENDED), 0);
    // Steps over what is left plus one second. With 87 left before the minute, 27 would remain,
    // and 28 seconds or 1680 frames would pass.
    stepSeconds(static_cast<float>(left - 60) + 1.0f);
    ASSERT_EQ(count(Notification::TOURNAMENT_ENDED), 1) << "the tournament ends when its time is up";
    auto* end =
        dynamic_cast<nextpeer::TournamentEndData*>(all(Notification::TOURNAMENT_ENDED)[0]->object.get());
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->connectionLost);
    EXPECT_EQ(end->ranking.size(), 2u);
    EXPECT_FALSE(player.isCurrentlyInTournament());
}

// A start that reaches the main thread after the player left its search starts no game, and
// the next search begins afresh.
TEST_F(TournamentClientTest, AStartForASearchThePlayerLeftIsDropped) {
    TournamentClient& player = scriptedClient();
    player.launchDashboard();
    ASSERT_TRUE(runUntil([&] { return robotWaitShown(dashboardOf(player)) > 0; }));
    scripted().start("T1");
    // The client counts itself in the tournament before its dashboard has changed from FINDING.
    // runUntil checks after every frame and so stops in that gap, where the cancel has to win over
    // a start already on its way.
    ASSERT_TRUE(runUntil([&] { return player.isCurrentlyInTournament(); }));
    ASSERT_EQ(dashboardOf(player)->getState(), TournamentDashboard::State::FINDING)
        << "the start is on its way to the main thread, not yet handled";
    player.cancelSearch();
    // Longer than an opponent is shown, so a start that had slipped through would have been told
    // by now.
    stepSeconds(TournamentDashboard::FOUND_SECONDS + 1.0f);
    EXPECT_EQ(count(Notification::TOURNAMENT_STARTED), 0) << "no game the player left";
    EXPECT_FALSE(player.isCurrentlyInTournament());

    player.launchDashboard();
    stepSeconds(1.0f);
    ASSERT_NE(dashboardOf(player), nullptr);
    EXPECT_EQ(dashboardOf(player)->getState(), TournamentDashboard::State::FINDING);
    EXPECT_EQ(count(Notification::TOURNAMENT_STARTED), 0);
    // Both searches went through one link object, opened twice. A link built anew for the second
    // search would have counted 1.
    EXPECT_EQ(scripted().openings, 2) << "the new search has a connection of its own";
}

// What a server relays for another tournament (an earlier one, a confused server) never reaches
// the game: neither its peer data nor its end.
TEST_F(TournamentClientTest, PeerDataAndAnEndOfAnotherTournamentAreIgnored) {
    TournamentClient& player = scriptedClient();
    player.launchDashboard();
    ASSERT_TRUE(
        runUntil([&] { return dashboardOf(player) != nullptr && robotWaitShown(dashboardOf(player)) > 0; }));
    scripted().start("T1");
    ASSERT_TRUE(runUntil([&] { return count(Notification::TOURNAMENT_STARTED) == 1; }));

    // The same robot as in the start, so the foreign data differs in the tournament's id and not
    // in its sender.
    const protocol::PlayerInfo robot{"Rob", "r", "", true};
    scripted().tell(protocol::PeerData{"T0", robot, scoreUpdate(900)});
    scripted().tell(protocol::TournamentEnd{"T0", protocol::EndReason::TIME_UP, {}});
    // Sent after the two foreign frames. The loop keeps their order, so once this one has arrived
    // the others have been handled too.
    scripted().tell(protocol::PeerData{"T1", robot, scoreUpdate(25)});
    ASSERT_TRUE(runUntil([&] { return count(Notification::INCOMING_DATA_PACKET) >= 1; }));
    stepSeconds(0.5f);
    ASSERT_EQ(count(Notification::INCOMING_DATA_PACKET), 1);
    auto* packet =
        dynamic_cast<nextpeer::TournamentP2PData*>(all(Notification::INCOMING_DATA_PACKET)[0]->object.get());
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->message, scoreUpdate(25)) << "only this tournament's data";
    EXPECT_EQ(count(Notification::TOURNAMENT_ENDED), 0);
    EXPECT_TRUE(player.isCurrentlyInTournament());

    // The same end as the one ignored above but for its id, which shows that the id alone decided.
    scripted().tell(protocol::TournamentEnd{"T1", protocol::EndReason::TIME_UP, {}});
    ASSERT_TRUE(runUntil([&] { return count(Notification::TOURNAMENT_ENDED) == 1; }));
    EXPECT_FALSE(player.isCurrentlyInTournament());
}

// Checks the cleaning of names on its own, without a client or an engine.
TEST(TournamentClient, PlayerNamesAreCutToWhatAServerTakes) {
    const std::string accent = "\xc3\xa9"; // é
    std::string accents;
    for (int i = 0; i < 20; ++i)
        accents += accent;
    // A name may take 32 bytes, not 32 letters: the twenty accented letters are 40 bytes and come
    // out as 16. Control characters go, also the two-byte one before Q, as do bytes that are not
    // valid UTF-8, such as those after Z. A name with nothing left becomes "Player". The literal
    // with B is split because a hex escape would otherwise take the B in as another digit.
    const struct {
        std::string given;
        std::string sent;
    } cases[] = {
        {"Ann", "Ann"},
        {"", "Player"},
        {"   ", "Player"},
        {"  Bo  ", "Bo"},
        {"A\x01\x7f"
         "B\n",
         "AB"},
        {std::string(40, 'x'), std::string(32, 'x')},
        {accents, accents.substr(0, 32)},
        {"Z\xff\xc3", "Z"},
        {"\xc2\x85Q", "Q"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TournamentClient::cleanPlayerName(c.given), c.sent) << c.given;
}

} // namespace
