// Load generator for quillory-server: holds N two-player matches on loopback, each side sending
// ten updates a second, and prints connections held, relay latency (p50/p99/max) and the server's
// RSS. With --websocket every player speaks WebSocket to the given port (one binary message per
// frame), as the browser build does. Bounded: at most 20,000 matches and 600 seconds, and only a
// loopback server.
//
// --payload updates sends the game's own 12-byte updates (a rising score, reported too, and now and
// then a strike count) instead of 8-byte time stamps, so the server checks, records and stores
// them; the relay is timed by the sender's clock for each score. --probe-after S starts one more
// match S seconds after the others and times only its relay (with --tournament-seconds on the
// server, the probe sees the others' tournaments all end). --query-board ID asks a leaderboard
// --query-rate times a second on one more connection.
//
//   load_generator --port P --word-db PATH [--websocket 1] [--server-pid PID] [--matches N]
//                  [--seconds S] [--idle N] [--rate PER_SECOND] [--payload stamps|updates]
//                  [--probe-after S] [--query-board ID] [--query-rate PER_SECOND]

#include "protocol/BankContentHash.h"
#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/FrameBuffer.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int MAX_MATCHES = 20000;
constexpr int MAX_IDLE = 40000;
constexpr int MAX_SECONDS = 600;

struct Options {
    uint16_t port = 0;
    std::string wordDb;
    int serverPid = 0;
    int matches = 100;
    int idle = 0;
    int seconds = 10;
    double rate = 10;
    bool webSocket = false;
    bool updates = false; // the game's 12-byte updates instead of time stamps
    int probeAfter = -1;  // seconds; -1: every match is timed
    std::string queryBoard;
    double queryRate = 45;
};

// Reads the resident memory from Linux's /proc. Without a pid, or when the process is gone, the
// result is -1, and main then leaves out the memory lines.
long residentKiB(int pid) {
    if (pid <= 0) {
        return -1;
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // The six characters of the label are cut off; stol skips the blanks and stops at the
            // unit, so "VmRSS:   5120 kB" gives 5120.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The process's user and system time so far, in seconds (-1 when it cannot be read).
double cpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself hold spaces or a
    // parenthesis, so the fields are counted from the last closing one.
    const size_t end = text.rfind(')');
    if (pid <= 0 || end == std::string::npos) {
        return -1;
    }
    // Skipping the parenthesis and the blank after it leaves field 3 as the first one read, which
    // is why the count starts at 3. Fields 14 and 15 are user and system time in clock ticks.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stod(field);
        }
    }
    // With 100 ticks a second, 250 ticks are 2.5 seconds.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One instance is shared by all the players. Their handlers run only while main runs the loop, on
// its single thread, so the counters need no lock.
struct Stats {
    std::vector<int64_t> latenciesNs;
    // With updates: when each player sent each score, to time the relay on arrival.
    std::map<std::string, std::map<int32_t, int64_t>> sentAt;
    uint64_t ended = 0;
    uint64_t queries = 0;
    uint64_t answers = 0;
    uint64_t sent = 0;
    uint64_t received = 0;
    uint64_t errors = 0;
    int welcomed = 0;
    int started = 0;
    int closed = 0;  // connections that ended, or never opened
    int dropped = 0; // of those, ones that had been welcomed
    int failed = 0;  // never opened
    bool measuring = false;
};

using error_code = boost::system::error_code;

// One simulated player, over TCP or WebSocket. Peer data carries the send time, so the receiver
// measures the relay.
class Player : public std::enable_shared_from_this<Player> {
public:
    // A player with plays false stays connected after WELCOME and asks for no match, which serves
    // the idle connections and the querier. With timed false its incoming updates are counted but
    // give no latency.
    Player(asio::io_context& io, Stats& stats, bool plays, bool webSocket, bool updates = false,
           bool timed = true)
        : mStream(io), mTimer(io), mStats(stats), mPlays(plays), mWebSocket(webSocket), mUpdates(updates),
          mTimed(timed) {}

    // Connects and shakes hands while blocking, then sends HELLO and starts the endless read. The
    // player must already be held by a shared_ptr, because the handlers keep it alive through
    // shared_from_this.
    void start(const asio::ip::tcp::endpoint& server, const protocol::Sha256Digest& hash, int index) {
        error_code error;
        mStream.next_layer().connect(server, error);
        if (!error) {
            mStream.next_layer().set_option(asio::ip::tcp::no_delay(true), error);
        }
        if (!error && mWebSocket) {
            mStream.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
                request.set(boost::beast::http::field::origin, "http://localhost");
            }));
            mStream.handshake("127.0.0.1:" + std::to_string(server.port()), "/play", error);
            mStream.binary(true);
            // Keeps each message in a single WebSocket frame instead of letting the stream split
            // it up.
            mStream.auto_fragment(false);
        }
        if (error) {
            // A connection that never opened counts as closed too, so a wait for welcomed plus
            // closed can still finish.
            ++mStats.closed;
            ++mStats.failed;
            return;
        }
        send(protocol::encode(protocol::Hello{"load" + std::to_string(index), "load", hash}));
        read();
    }

    // Starts the ticks after offset and then repeats them at the given rate: 10 a second gives an
    // interval of 100 ms. Cancelling the timer makes the wait end with an error, so no tick
    // follows and the chain stops.
    void beginPlaying(double rate, Clock::duration offset) {
        mInterval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        mTimer.expires_after(offset);
        mTimer.async_wait([self = shared_from_this()](const error_code& e) {
            if (!e) {
                self->tick();
            }
        });
    }
    void stop() { mTimer.cancel(); }
    bool inTournament() const { return !mTournament.empty(); }
    // Asks for a leaderboard's top every interval (a connection that plays no match).
    void beginQuerying(const std::string& board, double rate) {
        mBoard = board;
        beginPlaying(rate, Clock::duration::zero());
    }

private:
    // Sends one round and arms the timer for the next. A board to query comes first, so a querying
    // player sends no peer data.
    void tick() {
        const int64_t now = Clock::now().time_since_epoch().count();
        if (!mBoard.empty()) {
            send(protocol::encode(protocol::QueryLeaderboard{mBoard}));
            ++mStats.queries;
        } else if (mUpdates) {
            // A word of three to five letters a tick; a strike every twentieth.
            mScore += 25 + 25 * static_cast<int32_t>(mTicks % 3);
            // The score only rises, so within one player it is a unique key for its send time. The
            // first three ticks add 25, 50 and 75 and give the scores 25, 75 and 150. The time is
            // stored before sending, so the entry is there when the opponent's copy arrives.
            mStats.sentAt[mId][mScore] = now;
            send(protocol::encode(protocol::SendPeerData{
                mTournament, mId,
                protocol::PeerUpdate{protocol::PeerUpdate::Kind::SCORE, mScore}.toBytes()}));
            send(protocol::encode(protocol::ReportScore{mTournament, mId, static_cast<uint32_t>(mScore)}));
            // Ticks 19, 39, 59 and 79 send the strike counts 0, 1, 2 and 3, and tick 99 begins
            // again at 0.
            if (mTicks % 20 == 19) {
                send(protocol::encode(
                    protocol::SendPeerData{mTournament, mId,
                                           protocol::PeerUpdate{protocol::PeerUpdate::Kind::STRIKES,
                                                                static_cast<int32_t>(mTicks / 20 % 4)}
                                               .toBytes()}));
            }
            // Counts one message a tick; the score report and the strike update are not included.
            ++mStats.sent;
        } else {
            std::vector<uint8_t> stamp(8);
            std::memcpy(stamp.data(), &now, sizeof now);
            send(protocol::encode(protocol::SendPeerData{mTournament, mId, stamp}));
            ++mStats.sent;
        }
        ++mTicks;
        // Counts from the last due time and not from now, so a late tick does not lower the rate:
        // with 100 ms intervals, a tick due at 100 that runs at 130 is still followed by one at
        // 200.
        mTimer.expires_at(mTimer.expiry() + mInterval);
        mTimer.async_wait([self = shared_from_this()](const error_code& e) {
            if (!e) {
                self->tick();
            }
        });
    }

    // Queues a frame and starts a write if none is running. TCP is a byte stream, so frames can be
    // joined into one buffer; WebSocket frames are kept apart because each must be a message of
    // its own.
    void send(std::vector<uint8_t> frame) {
        if (mWebSocket) {
            mMessages.push_back(std::move(frame));
        } else {
            mPending.insert(mPending.end(), frame.begin(), frame.end());
        }
        if (!mWriting) {
            flush();
        }
    }

    // TCP: what is pending in one write. WebSocket: one message a frame, one write at a time.
    void flush() {
        if (mPending.empty() && mMessages.empty()) {
            mWriting = false;
            return;
        }
        // Stays true until a flush finds both queues empty. After a failed write nothing resets
        // it, so later frames are queued but no new write starts.
        mWriting = true;
        const auto written = [self = shared_from_this()](error_code e, size_t) {
            self->mInFlight.clear();
            if (!e) {
                self->flush();
            }
        };
        if (mWebSocket) {
            mInFlight = std::move(mMessages.front());
            mMessages.erase(mMessages.begin());
            mStream.async_write(asio::buffer(mInFlight), written);
            return;
        }
        // The buffer being written must not change until the handler runs, so the waiting bytes
        // are swapped into mInFlight and new frames collect in mPending meanwhile.
        mInFlight.swap(mPending);
        mPending.clear();
        asio::async_write(mStream.next_layer(), asio::buffer(mInFlight), written);
    }

    // Keeps one read outstanding: the handler passes the bytes on and then calls read again. An
    // error ends the chain, and that is where a lost connection is counted.
    void read() {
        const auto arrived = [self = shared_from_this()](error_code e, size_t n) {
            if (e) {
                ++self->mStats.closed;
                // The id is set by WELCOME, so a non-empty one tells a dropped connection from one
                // that ended before it was welcomed.
                if (!self->mId.empty()) {
                    ++self->mStats.dropped;
                }
                return;
            }
            const uint8_t* data = self->mChunk.data();
            if (self->mWebSocket) {
                data = static_cast<const uint8_t*>(self->mMessage.data().data());
                n = self->mMessage.size();
            }
            // A TCP read can end in the middle of a frame or hold several, so the bytes go through
            // mFrames. Returning true asks for the next frame in the same bytes.
            self->mFrames.feed(data, n, [&](const protocol::FrameView& frame) {
                self->handle(frame);
                return true;
            });
            // async_read appends to the buffer, so without clearing it the next message would come
            // with the old one in front.
            self->mMessage.clear();
            self->read();
        };
        if (mWebSocket) {
            mStream.async_read(mMessage, arrived);
        } else {
            mStream.next_layer().async_read_some(asio::buffer(mChunk), arrived);
        }
    }

    // Moves the player along its course: WELCOME gives the id and, for a playing one, asks for a
    // match; TOURNAMENT_START gives the tournament that main checks before starting the ticks.
    void handle(const protocol::FrameView& frame) {
        switch (frame.type) {
        case protocol::MessageType::WELCOME:
            mId = protocol::decode<protocol::Welcome>(frame).message.playerId;
            ++mStats.welcomed;
            if (mPlays) {
                send(protocol::encode(protocol::FindMatch{}));
            }
            return;
        case protocol::MessageType::TOURNAMENT_START:
            mTournament = protocol::decode<protocol::TournamentStart>(frame).message.tournamentId;
            ++mStats.started;
            return;
        case protocol::MessageType::PEER_DATA: {
            const auto peer = protocol::decode<protocol::PeerData>(frame).message;
            const int64_t now = Clock::now().time_since_epoch().count();
            const bool timing = mStats.measuring && mTimed;
            // Eight bytes are a sender's time stamp. Both players live in this process and read
            // the same steady clock, so the difference is the time through the server.
            if (peer.data.size() == 8 && timing) {
                int64_t sentAt = 0;
                std::memcpy(&sentAt, peer.data.data(), sizeof sentAt);
                mStats.latenciesNs.push_back(now - sentAt);
            } else if (const auto update = protocol::PeerUpdate::fromBytes(peer.data);
                       update && update->kind == protocol::PeerUpdate::Kind::SCORE) {
                // Looks up when the sender, known by its id, sent this score. The entry is removed
                // even outside the measured period, which keeps the map from growing while the
                // load settles.
                auto& sent = mStats.sentAt[peer.sender.id];
                if (auto found = sent.find(update->value); found != sent.end()) {
                    if (timing) {
                        mStats.latenciesNs.push_back(now - found->second);
                    }
                    // Drops the found score and the lower ones before it, since a sender's scores
                    // go out in rising order. With 25, 75 and 150 stored, the arrival of 75 leaves
                    // only 150.
                    sent.erase(sent.begin(), std::next(found));
                }
            }
            ++mStats.received;
            return;
        }
        case protocol::MessageType::TOURNAMENT_END:
            ++mStats.ended;
            mTournament.clear();
            mTimer.cancel(); // a player stops sending once its tournament is over
            return;
        case protocol::MessageType::LEADERBOARD_TOP:
            ++mStats.answers;
            return;
        case protocol::MessageType::ERROR:
        case protocol::MessageType::REFUSED:
            // Any such reply makes the program exit with 1 after the report.
            ++mStats.errors;
            return;
        default:
            return;
        }
    }

    websocket::stream<asio::ip::tcp::socket> mStream; // over TCP only its socket is used
    asio::steady_timer mTimer;
    Stats& mStats;
    bool mPlays;
    bool mWebSocket;
    bool mUpdates;
    bool mTimed;
    std::string mBoard;
    int32_t mScore = 0;
    uint64_t mTicks = 0;
    boost::beast::flat_buffer mMessage;
    // WebSocket only: frames waiting to be written, oldest first. mPending does the same job for
    // TCP.
    std::vector<std::vector<uint8_t>> mMessages;
    std::string mId;
    std::string mTournament;
    Clock::duration mInterval{};
    std::array<uint8_t, 4096> mChunk{};
    protocol::FrameBuffer mFrames{1 << 20};
    std::vector<uint8_t> mPending;
    // Owned by the running write; it is cleared in the write's handler.
    std::vector<uint8_t> mInFlight;
    bool mWriting = false;
};

// A whole number or decimal in [low, high]; false for anything else (never throws).
template <typename Number> bool number(const std::string& text, Number& out, Number low, Number high) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "10x" is refused, and so is a value too large for
    // the type. On refusal out keeps its old value.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    // A number outside the range is moved to the nearest limit and still accepted: 50000 matches
    // become 20000.
    out = std::clamp(value, low, high);
    return true;
}

// Reads the arguments as pairs of a name and a value. An unknown name or a value that cannot be
// read stops the parse, and a repeated option takes its last value.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        int port = 0;
        bool ok = true;
        if (name == "--port") {
            ok = number(value, port, 0, 65535);
            options.port = static_cast<uint16_t>(port);
        } else if (name == "--word-db") {
            options.wordDb = value;
        } else if (name == "--server-pid") {
            ok = number(value, options.serverPid, 0, 1 << 30);
        } else if (name == "--matches") {
            ok = number(value, options.matches, 0, MAX_MATCHES);
        } else if (name == "--idle") {
            ok = number(value, options.idle, 0, MAX_IDLE);
        } else if (name == "--seconds") {
            ok = number(value, options.seconds, 1, MAX_SECONDS);
        } else if (name == "--websocket") {
            options.webSocket = value == "1";
        } else if (name == "--rate") {
            ok = number(value, options.rate, 0.1, 100.0);
        } else if (name == "--payload") {
            ok = value == "stamps" || value == "updates";
            options.updates = value == "updates";
        } else if (name == "--probe-after") {
            ok = number(value, options.probeAfter, 0, MAX_SECONDS);
        } else if (name == "--query-board") {
            options.queryBoard = value;
        } else if (name == "--query-rate") {
            ok = number(value, options.queryRate, 0.1, 1000.0);
        } else {
            return false;
        }
        if (!ok) {
            return false;
        }
    }
    // The program's name plus whole pairs makes argc odd; an even count means that the last option
    // has no value.
    return options.port != 0 && !options.wordDb.empty() && argc % 2 == 1;
}

// Runs the loop until pred() or the deadline.
template <typename Pred> bool runUntil(asio::io_context& io, Pred pred, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!pred() && Clock::now() < deadline) {
        io.run_for(std::chrono::milliseconds(20));
        // A context that ran out of work stays stopped and would run nothing in the next slice
        // without this.
        io.restart();
    }
    return pred();
}

// Picks the value at position p times the count, kept within the last index: the median of 200
// values is at index 100. nth_element reorders the caller's vector, and an empty one gives 0.
int64_t percentile(std::vector<int64_t>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

} // namespace

// The steps build on each other: idle connections first, so that their memory can be read alone,
// then the matches, the optional probe and querier, a settling second and the measured period. Bad
// arguments give 2, and a failed start gives 1.
int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: load_generator --port P --word-db PATH [--websocket 1] [--server-pid PID] "
            "[--matches N<=%d] [--idle N<=%d] [--seconds S<=%d] [--rate PER_SECOND] "
            "[--payload stamps|updates] [--probe-after S] [--query-board ID] [--query-rate PER_SECOND]\n",
            MAX_MATCHES, MAX_IDLE, MAX_SECONDS);
        return 2;
    }
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Each match needs two sockets, with 64 descriptors to spare for the rest: 100 matches without
    // idle connections ask for 264.
    const rlim_t wanted = static_cast<rlim_t>(options.matches * 2 + options.idle + 64);
    rlimit raised{wanted, std::max(limit.rlim_max, wanted)};
    if (setrlimit(RLIMIT_NOFILE, &raised) != 0) {
        // Raising the hard limit needs privileges, so a refusal falls back to as much as the
        // present hard limit allows.
        raised = {std::min(limit.rlim_max, wanted), limit.rlim_max};
        setrlimit(RLIMIT_NOFILE, &raised);
    }
    const auto hash = protocol::BankContentHash::ofDatabase(options.wordDb);
    if (!hash) {
        std::fprintf(stderr, "cannot read %s\n", options.wordDb.c_str());
        return 1;
    }
    // Loopback only: this program must not load anyone else's server.
    const asio::ip::tcp::endpoint server(asio::ip::address_v4::loopback(), options.port);
    // The one thread that runs this context is main's, and handlers run only inside poll and
    // runUntil.
    asio::io_context io(1);
    Stats stats;
    const long rssBefore = residentKiB(options.serverPid);

    std::vector<std::shared_ptr<Player>> idle;
    for (int i = 0; i < options.idle; ++i) {
        idle.push_back(std::make_shared<Player>(io, stats, false, options.webSocket));
        idle.back()->start(server, *hash, i);
        // start blocks, so after every 500 connections the handlers that are ready get a turn, and
        // WELCOME frames are read while the rest still connect.
        if (i % 500 == 499) {
            io.poll();
            io.restart();
        }
    }
    runUntil(
        io, [&] { return stats.welcomed + stats.closed >= options.idle; }, std::chrono::seconds(60));
    const long rssIdle = residentKiB(options.serverPid);
    if (options.idle > 0) {
        std::printf("idle connections held: %d of %d (closed %d)\n", stats.welcomed, options.idle,
                    stats.closed);
        if (rssBefore > 0) {
            // Growth from 10000 to 60000 KiB with 2000 connections prints 25.00. The divisor is at
            // least 1, so no welcome at all does not divide by zero.
            std::printf(
                "server RSS: %ld KiB before, %ld KiB with the idle connections: %.2f KiB per connection\n",
                rssBefore, rssIdle, double(rssIdle - rssBefore) / std::max(1, stats.welcomed));
        }
    }

    std::vector<std::shared_ptr<Player>> players;
    const int welcomedIdle = stats.welcomed;
    for (int i = 0; i < options.matches * 2; ++i) {
        // With a probe asked for, these players only make load and their relay is not timed.
        players.push_back(std::make_shared<Player>(io, stats, true, options.webSocket, options.updates,
                                                   options.probeAfter < 0));
        // The index goes on after the idle ones, so each connection gets a different name.
        players.back()->start(server, *hash, options.idle + i);
        if (i % 500 == 499) {
            io.poll();
            io.restart();
        }
    }
    // Each player counts its own TOURNAMENT_START, so a match adds two. The wait also ends when
    // every player failed to open, instead of lasting the full minute.
    const bool allStarted = runUntil(
        io, [&] { return stats.started >= options.matches * 2 || stats.failed >= options.matches * 2; },
        std::chrono::seconds(60));
    if (stats.welcomed == 0 && stats.failed > 0) {
        std::fprintf(stderr, "cannot connect to a server on 127.0.0.1:%u\n", options.port);
        return 1;
    }
    std::printf("players in tournaments: %d of %d%s\n", stats.started, options.matches * 2,
                allStarted ? "" : " (timed out)");
    // A run with idle connections only ends here, which also keeps the division by the number of
    // players below from meeting zero.
    if (options.matches == 0) {
        return 0;
    }
    // Spreads the first ticks evenly over one interval so that the players do not send in bursts:
    // at 10 a second with 200 players they are 0.5 ms apart, and the last starts after 99.5 ms.
    const auto spacing = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / options.rate / static_cast<double>(players.size())));
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i]->inTournament()) {
            players[i]->beginPlaying(options.rate, spacing * static_cast<long>(i));
        }
    }
    if (options.probeAfter >= 0) {
        // The probe pair starts later, so its tournament outlasts the others'.
        runUntil(
            io, [] { return false; }, std::chrono::seconds(options.probeAfter));
        const int startedBefore = stats.started;
        for (int i = 0; i < 2; ++i) {
            players.push_back(
                std::make_shared<Player>(io, stats, true, options.webSocket, options.updates, true));
            players.back()->start(server, *hash, options.idle + options.matches * 2 + i);
        }
        runUntil(
            io, [&] { return stats.started >= startedBefore + 2; }, std::chrono::seconds(10));
        for (size_t i = players.size() - 2; i < players.size(); ++i) {
            // The offset is 0 for the first of the pair and one spacing for the second.
            players[i]->beginPlaying(options.rate, spacing * static_cast<long>(i - players.size() + 2));
        }
    }
    std::shared_ptr<Player> querier;
    if (!options.queryBoard.empty()) {
        querier = std::make_shared<Player>(io, stats, false, options.webSocket);
        querier->start(server, *hash, options.idle + options.matches * 2 + 2);
        runUntil(
            io, [&] { return stats.welcomed > welcomedIdle + options.matches * 2; },
            std::chrono::seconds(10));
        querier->beginQuerying(options.queryBoard, options.queryRate);
    }
    // One second to settle, then measure.
    runUntil(
        io, [] { return false; }, std::chrono::seconds(1));
    stats.measuring = true;
    // Ticks were counted before the measured period too, so the rate is taken from the difference.
    const uint64_t sentBefore = stats.sent;
    const double cpuBefore = cpuSeconds(options.serverPid);
    const auto measureStart = Clock::now();
    runUntil(
        io, [] { return false; }, std::chrono::seconds(options.seconds));
    stats.measuring = false;
    // The real length is measured because the loop's last slice can run past the requested
    // seconds.
    const double elapsed = std::chrono::duration<double>(Clock::now() - measureStart).count();
    // Without a pid both readings are -1 and the difference is 0; the line that prints it is then
    // skipped.
    const double cpuUsed = cpuSeconds(options.serverPid) - cpuBefore;
    const long rssLoaded = residentKiB(options.serverPid);
    for (auto& player : players) {
        player->stop();
    }
    if (querier) {
        querier->stop();
    }

    auto& latencies = stats.latenciesNs;
    // Connections welcomed and still open.
    const int held = std::max(0, stats.welcomed - stats.dropped);
    std::printf("connections held: %d\n", held);
    if (stats.ended > 0) {
        std::printf("tournament ends received: %llu\n", static_cast<unsigned long long>(stats.ended));
    }
    if (querier) {
        std::printf("leaderboard queries: %llu sent, %llu answered\n",
                    static_cast<unsigned long long>(stats.queries),
                    static_cast<unsigned long long>(stats.answers));
    }
    std::printf("messages: %.0f sent/s, %zu relayed and timed in %.1f s, %llu errors\n",
                double(stats.sent - sentBefore) / elapsed, latencies.size(), elapsed,
                static_cast<unsigned long long>(stats.errors));
    const int64_t maxNs = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    // The latencies are in nanoseconds, and dividing by 1e6 gives milliseconds.
    std::printf("relay latency: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", percentile(latencies, 0.50) / 1e6,
                percentile(latencies, 0.99) / 1e6, maxNs / 1e6);
    if (rssLoaded > 0) {
        std::printf("server RSS under load: %ld KiB\n", rssLoaded);
        // 2.5 seconds of processor time in a 10 second period print as 25%; a server busy on
        // several cores can pass 100%.
        std::printf("server CPU under load: %.0f%% of one core\n", 100 * cpuUsed / elapsed);
    }
    return stats.errors == 0 ? 0 : 1;
}
