// The lobby with a queue that answers later and players on other processes, as with Redis.

#include "FakeParticipant.h"

#include "protocol/PeerUpdate.h"
#include "service/ClusterLink.h"
#include "service/Service.h"
#include "service/VirtualTimers.h"

#include <gtest/gtest.h>

#include <deque>

using namespace server;
using namespace std::chrono_literals;

namespace {

// Takes effect at once, as the shared queue does, but answers only when told.
class SlowQueue : public MatchQueue {
public:
    // The queue changes now and the partner is fixed now; only the news of it is held back.
    // Between this call and answerAll an entry can therefore be taken already while the lobby does
    // not know it, which is the gap these tests aim at.
    void offer(const QueueEntry& entry, std::function<void(std::optional<QueueEntry>)> done) override {
        std::optional<QueueEntry> partner;
        if (!mWaiting.empty()) {
            partner = mWaiting.front();
            mWaiting.pop_front();
        } else {
            mWaiting.push_back(entry);
        }
        mAnswers.push_back([done = std::move(done), partner] { done(partner); });
    }
    // Reports false when the entry is no longer waiting, for example because another offer has
    // taken it.
    void withdraw(const QueueEntry& entry, std::function<void(bool)> done) override {
        const auto found = std::find(mWaiting.begin(), mWaiting.end(), entry);
        const bool removed = found != mWaiting.end();
        if (removed) {
            mWaiting.erase(found);
        }
        mAnswers.push_back([done = std::move(done), removed] { done(removed); });
    }
    void answerAll() {
        while (!mAnswers.empty()) {
            // Taken off the list before it runs, since an answer may make the lobby call offer or
            // withdraw again, which adds to mAnswers. Those new answers are run by the same loop.
            auto answer = std::move(mAnswers.front());
            mAnswers.pop_front();
            answer();
        }
    }
    // Another process's player waiting in the shared queue.
    void addRemote(const QueueEntry& entry) { mWaiting.push_back(entry); }
    size_t waiting() const { return mWaiting.size(); }

private:
    std::deque<QueueEntry> mWaiting;
    std::deque<std::function<void()>> mAnswers;
};

// The pointers in remotes do not own anything: the participants belong to whoever received the
// unique_ptr, so they may be read only while that owner keeps them.
struct FakeCluster : ClusterLink {
    std::vector<FakeParticipant*> remotes;
    std::vector<QueueEntry> returned;
    std::unique_ptr<Participant> remotePlayer(const QueueEntry&, const std::string&) override {
        auto remote = std::make_unique<FakeParticipant>();
        remotes.push_back(remote.get());
        return remote;
    }
    void returnToQueue(const QueueEntry& entry) override { returned.push_back(entry); }
};

// Writes each call as a word and the player's id, and accepts everything. The log is the test's
// own vector, held by reference, because the handle itself is given away and may be gone when the
// test reads the calls.
struct FakeRemoteTournament : TournamentHandle {
    std::vector<std::string>& calls;
    explicit FakeRemoteTournament(std::vector<std::string>& log) : calls(log) {}
    Refusal relay(const std::string& id, const std::vector<uint8_t>&) override { return note("relay " + id); }
    Refusal reportScore(const std::string& id, uint32_t) override { return note("report " + id); }
    Refusal forfeit(const std::string& id) override { return note("forfeit " + id); }
    void leave(const std::string& id) override { note("leave " + id); }
    Refusal note(const std::string& call) {
        calls.push_back(call);
        return std::nullopt;
    }
};

class LobbyClusterTest : public ::testing::Test {
protected:
    LobbyClusterTest() {
        ServiceConfig config;
        config.serverId = "here";
        auto owned = std::make_unique<SlowQueue>();
        // The plain pointer is taken before ownership moves into the service, so the tests can
        // still steer the queue.
        queue = owned.get();
        service = std::make_unique<Service>(config, timers, std::move(owned));
        service->lobby().setCluster(&cluster);
    }
    Lobby& lobby() { return service->lobby(); }

    VirtualTimers timers;
    SlowQueue* queue = nullptr;
    FakeCluster cluster;
    // Declared after the timers and the cluster it was given, so it is destroyed before them.
    std::unique_ptr<Service> service;
    FakeParticipant ann, bo;
};

protocol::PlayerInfo person(const std::string& name, const std::string& id) {
    return {name, id, "", false};
}

} // namespace

// Both players go while their offers are still unanswered, so the lobby has to settle it when the
// answers come in. Ann cancelled and is told so once; Bo left and hears nothing.
TEST_F(LobbyClusterTest, aCancelOrLeaveWhileTheOfferIsOutTakesThePlayerBackOut) {
    lobby().findMatch(person("Ann", "a"), ann);
    lobby().cancel("a");
    lobby().findMatch(person("Bo", "b"), bo);
    lobby().leave("b");
    queue->answerAll();
    queue->answerAll();
    EXPECT_EQ(ann.cancelled, 1);
    EXPECT_EQ(bo.cancelled, 0) << "nothing is sent to a player who left";
    EXPECT_EQ(queue->waiting(), 0u);
    EXPECT_EQ(lobby().waitingCount(), 0u);
    // In the next test 8 s of waiting bring a bot, so 20 s would start a match for anyone still
    // held as waiting.
    timers.advance(20s);
    EXPECT_TRUE(ann.starts.empty() && bo.starts.empty());
}

// Bo's offer removes Ann from the queue at once, but its answer, naming Ann, is delivered only
// after she has left. The lobby must notice that this partner is gone and keep Bo waiting instead
// of starting a match.
TEST_F(LobbyClusterTest, aPartnerWhoLeftAfterBeingTakenIsNotPlayed) {
    lobby().findMatch(person("Ann", "a"), ann);
    queue->answerAll();                       // Ann waits
    lobby().findMatch(person("Bo", "b"), bo); // takes Ann from the queue...
    lobby().leave("a");                       // ...as Ann goes
    queue->answerAll();
    queue->answerAll();
    EXPECT_TRUE(bo.starts.empty());
    EXPECT_EQ(lobby().tournamentCount(), 0u);
    EXPECT_EQ(lobby().waitingCount(), 1u) << "Bo waits on, Ann is forgotten";
    timers.advance(8s);
    // Whatever the lobby asks of the queue when the wait runs out is held like any other answer,
    // so it is released before the start is checked.
    queue->answerAll();
    ASSERT_EQ(bo.starts.size(), 1u);
    EXPECT_TRUE(bo.starts[0].players[1].isBot);
}

// Cy already waits, so Ann's offer takes him, and the cluster supplies a participant to stand for
// him here. Both get the same start, with Cy, who waited first, in seat 0.
TEST_F(LobbyClusterTest, aPlayerOfAnotherProcessIsSeatedThroughTheCluster) {
    queue->addRemote({"there", "there-p1", "Cy"});
    lobby().findMatch(person("Ann", "a"), ann);
    queue->answerAll();
    ASSERT_EQ(ann.starts.size(), 1u);
    ASSERT_EQ(cluster.remotes.size(), 1u);
    EXPECT_EQ(cluster.remotes[0]->starts.at(0), ann.starts[0]);
    EXPECT_EQ(ann.starts[0].players[0].id, "there-p1");
    Tournament* tournament = lobby().findTournament(ann.starts[0].tournamentId);
    ASSERT_NE(tournament, nullptr);
    // A Refusal without a value means the call was accepted, so EXPECT_FALSE checks for success
    // here and in the tests below.
    EXPECT_FALSE(tournament->relay("there-p1", {1, 2}));
    EXPECT_EQ(ann.data.at(0).sender.name, "Cy");
}

// The offer has already taken Cy out of the shared queue when Ann leaves. Unless the lobby hands
// him back through the cluster, nobody could be matched with him any more.
TEST_F(LobbyClusterTest, aTakenPartnerGoesBackWhenOurPlayerLeftMeanwhile) {
    queue->addRemote({"there", "there-p1", "Cy"});
    lobby().findMatch(person("Ann", "a"), ann);
    lobby().leave("a");
    queue->answerAll();
    ASSERT_EQ(cluster.returned.size(), 1u);
    EXPECT_EQ(cluster.returned[0].playerId, "there-p1");
    EXPECT_EQ(lobby().tournamentCount(), 0u);
}

TEST_F(LobbyClusterTest, ourPlayerPlaysATournamentRunElsewhere) {
    std::vector<std::string> calls;
    lobby().findMatch(person("Ann", "a"), ann);
    queue->answerAll();
    protocol::TournamentStart start{"there-t1", "Versus", 120,
                                    9,          false,    {person("Cy", "there-p1"), person("Ann", "a")}};
    // Stands for the other process having taken Ann from the shared queue: the start comes from
    // outside, not as an answer to her own offer.
    lobby().joinRemote("a", start, "there", std::make_unique<FakeRemoteTournament>(calls));
    ASSERT_EQ(ann.starts.size(), 1u);
    timers.advance(10s);
    EXPECT_EQ(ann.starts.size(), 1u) << "no bot once matched elsewhere";

    EXPECT_FALSE(lobby().relay("a", "there-t1", {1}));
    EXPECT_EQ(lobby().relay("a", "there-t2", {1}), protocol::ErrorCode::NOT_IN_TOURNAMENT);
    lobby().remoteEnded("a", protocol::TournamentEnd{"there-t1", protocol::EndReason::TIME_UP, {}});
    EXPECT_EQ(ann.ends.size(), 1u);
    EXPECT_EQ(lobby().relay("a", "there-t1", {1}), protocol::ErrorCode::NOT_IN_TOURNAMENT);
    // Three relays were tried, but just the first reached the handle: the wrong tournament id and
    // the one after the end were refused by the lobby itself.
    EXPECT_EQ(calls, std::vector<std::string>{"relay a"});

    // A start for a player who has gone is answered by leaving at once.
    std::vector<std::string> late;
    lobby().joinRemote("nobody", start, "there", std::make_unique<FakeRemoteTournament>(late));
    EXPECT_EQ(late, std::vector<std::string>{"leave nobody"});
}

namespace {

protocol::TournamentStart remoteStart() {
    return {"there-t1", "Versus", 120, 9, false, {person("Cy", "there-p1"), person("Ann", "a")}};
}

// The bytes of a client's score update. The lobby has to read them itself to know the other
// player's score when the owner's end never comes.
std::vector<uint8_t> scoreUpdate(int32_t score) {
    return protocol::PeerUpdate{protocol::PeerUpdate::Kind::SCORE, score}.toBytes();
}

} // namespace

// With no end from the owner, the lobby makes one from what passed through it: Ann's reported 200
// and the 75 in Cy's last update, so Ann ranks first. Cy counts as forfeited only when his process
// died, not when its end merely failed to come.
TEST_F(LobbyClusterTest, aTournamentElsewhereEndsHereWhenItsOwnerFallsSilentOrDies) {
    struct Case {
        const char* what;
        bool ownerDies;
        protocol::EndReason reason;
        Duration after;
    };
    for (const Case& c : {Case{"the owner's end never comes", false, protocol::EndReason::TIME_UP, 123s},
                          Case{"the owner is dead", true, protocol::EndReason::ALL_FINISHED, 30s}}) {
        SCOPED_TRACE(c.what);
        // New for each case so the counts start at zero, while the lobby is shared by both. Each
        // round must therefore leave "a" free for the next.
        FakeParticipant player;
        std::vector<std::string> calls;
        lobby().findMatch(person("Ann", "a"), player);
        queue->answerAll();
        lobby().joinRemote("a", remoteStart(), "there", std::make_unique<FakeRemoteTournament>(calls));
        EXPECT_EQ(lobby().remoteServers(), std::set<std::string>{"there"});
        lobby().remotePeerData("a",
                               protocol::PeerData{"there-t1", person("Cy", "there-p1"), scoreUpdate(75)});
        EXPECT_FALSE(lobby().reportScore("a", "there-t1", 200));
        ASSERT_EQ(player.data.size(), 1u);
        timers.advance(c.after);
        if (c.ownerDies) {
            // After 30 s the tournament is still running, so the end checked below can only come
            // from serverGone.
            EXPECT_TRUE(player.ends.empty());
            lobby().serverGone("there");
        }
        ASSERT_EQ(player.ends.size(), 1u);
        const protocol::TournamentEnd& end = player.ends[0];
        EXPECT_EQ(end.reason, c.reason);
        ASSERT_EQ(end.ranking.size(), 2u);
        EXPECT_EQ(end.ranking[0].playerId, "a");
        EXPECT_EQ(end.ranking[0].score, 200u);
        EXPECT_FALSE(end.ranking[0].forfeited);
        EXPECT_EQ(end.ranking[1].score, 75u);
        EXPECT_EQ(end.ranking[1].forfeited, c.ownerDies);
        EXPECT_TRUE(lobby().remoteServers().empty());
        // Free again: a new search is queued, not refused as already in a match.
        EXPECT_EQ(lobby().relay("a", "there-t1", {1}), protocol::ErrorCode::NOT_IN_TOURNAMENT);
        EXPECT_FALSE(lobby().findMatch(person("Ann", "a"), player));
        // Takes back the search just made, before player goes out of scope and the next case uses
        // the same id.
        lobby().leave("a");
        queue->answerAll();
        // Runs past any timer left over from the ended tournament, which would otherwise send a
        // second end.
        timers.advance(200s);
        EXPECT_EQ(player.ends.size(), 1u) << "one end only";
    }
}

// Ann gets her end from the forfeit call itself, without waiting for the owner's remoteEnded. She
// ranks last though nobody has scored, and the owner hears of it once, with no leave after it.
TEST_F(LobbyClusterTest, aForfeitInATournamentElsewhereIsAnsweredAtOnce) {
    std::vector<std::string> calls;
    lobby().findMatch(person("Ann", "a"), ann);
    queue->answerAll();
    lobby().joinRemote("a", remoteStart(), "there", std::make_unique<FakeRemoteTournament>(calls));
    EXPECT_FALSE(lobby().forfeit("a", "there-t1"));
    ASSERT_EQ(ann.ends.size(), 1u);
    EXPECT_EQ(ann.ends[0].reason, protocol::EndReason::FORFEITED);
    EXPECT_TRUE(ann.ends[0].ranking[0].playerId == "there-p1" && ann.ends[0].ranking[1].forfeited);
    EXPECT_EQ(calls, std::vector<std::string>{"forfeit a"}) << "the owner is told";
}

TEST_F(LobbyClusterTest, aPlayerOfADeadProcessHasLeftOurTournament) {
    queue->addRemote({"there", "there-p1", "Cy"});
    lobby().findMatch(person("Ann", "a"), ann);
    queue->answerAll();
    ASSERT_EQ(ann.starts.size(), 1u);
    EXPECT_EQ(lobby().remoteServers(), std::set<std::string>{"there"});
    // No player here comes from "elsewhere"; the second call is the one that concerns Cy.
    lobby().serverGone("elsewhere");
    lobby().serverGone("there");
    // Still accepted, so losing Cy has not ended the tournament. It runs until its time is up, and
    // Cy then ranks below Ann as forfeited.
    EXPECT_FALSE(lobby().reportScore("a", ann.starts[0].tournamentId, 25));
    timers.advance(121s);
    ASSERT_EQ(ann.ends.size(), 1u);
    EXPECT_EQ(ann.ends[0].reason, protocol::EndReason::TIME_UP) << "the one left plays on to the end";
    EXPECT_EQ(ann.ends[0].ranking[1].playerId, "there-p1");
    EXPECT_TRUE(ann.ends[0].ranking[1].forfeited);
}

// The lobby does not run this tournament, yet stopping must still give Ann an end. The owner is
// told with a leave, not a forfeit.
TEST_F(LobbyClusterTest, stoppingEndsOurPlayersTournamentsElsewhereToo) {
    std::vector<std::string> calls;
    lobby().findMatch(person("Ann", "a"), ann);
    queue->answerAll();
    lobby().joinRemote("a", remoteStart(), "there", std::make_unique<FakeRemoteTournament>(calls));
    lobby().stopAll();
    ASSERT_EQ(ann.ends.size(), 1u);
    EXPECT_EQ(ann.ends[0].reason, protocol::EndReason::SERVER_STOPPING);
    EXPECT_EQ(calls, std::vector<std::string>{"leave a"});
}
