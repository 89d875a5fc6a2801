/*
 * Turns the command line into a ServerOptions value and holds the help text. Parsing starts from
 * the defaults in the struct and walks the arguments once, handling the flags without a value
 * directly and looking up the others in a table that maps an option's name to a setter. A setter
 * checks its text and writes the field, and its false result ends the parse with a message and no
 * options. Numbers and HOST:PORT pairs go through two shared helpers that write their outputs only
 * on success.
 */
#include "app/ServerOptions.h"

#include "protocol/HostPort.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

namespace server {

namespace {

// Accepts the text only if from_chars uses it up entirely: "12x" stops at the x and fails, and so
// do an empty text, a leading space and a leading plus sign. An overflowing number comes back as
// an error too. Both bounds are themselves accepted.
template <typename Number>
bool parseNumber(const std::string& text, Number& out, Number minimum, Number maximum) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) {
        return false;
    }
    // Assigned only after the checks, so a refused value leaves the caller's field as it was.
    out = value;
    return true;
}

} // namespace

// Splits the protocol's optional result into two output fields, which fit the option setters. On
// false neither host nor port has been touched, so a default stays whole.
bool parseHostPort(const std::string& text, std::string& host, uint16_t& port) {
    const std::optional<protocol::HostPort> address = protocol::parseHostPort(text);
    if (!address) {
        return false;
    }
    host = address->host;
    port = address->port;
    return true;
}

// The defaults quoted here are typed by hand, so a changed default in the struct needs the same
// change in this text. The adjacent literals join into one string, which is why a line needs its
// own \n.
std::string ServerOptions::helpText() {
    return "Usage: quillory-server [OPTIONS]\n"
           "The Quillory tournament service: matchmaking, tournaments and the relay between players.\n\n"
           "  --listen HOST:PORT        address to listen on (default 127.0.0.1:7477; port 0 picks one)\n"
           "  --port-file PATH          write the port listened on to PATH once listening (with\n"
           "                            ws=PORT and metrics=PORT lines for those listeners)\n"
           "  --ws-listen HOST:PORT     also take players over WebSocket (for browsers; one binary\n"
           "                            message per frame); the same lobby, limits and checks\n"
           "  --allow-origin ORIGIN     take WebSocket handshakes only from this page origin, e.g.\n"
           "                            https://play.example.org (repeatable; default: any origin)\n"
           "  --metrics HOST:PORT       serve /metrics (Prometheus) and /healthz over HTTP here\n"
           "  --drain-seconds N         on SIGTERM or SIGINT, let running tournaments play on this\n"
           "                            long at most while no new players are taken (default 150)\n"
           "  --db PATH                 SQLite file for recorded games and leaderboards\n"
           "                            (default quillory-server.db); a file that cannot be opened\n"
           "                            and written stops the server (status 2); :memory: keeps\n"
           "                            nothing across restarts\n"
           "  --keep-recordings N       recorded games kept for the bots, the oldest removed first\n"
           "                            (default 10000)\n"
           "  --leaderboard ID:MAX      a leaderboard kept, with the highest score it takes; repeat\n"
           "                            for more (default leaderboard_total_score:100000000 and\n"
           "                            leaderboard_level:100000); others are refused\n"
           "  --word-db PATH            the word database whose bank hash clients must match\n"
           "                            (default resources/Quillory4.mp3 next to this program, else\n"
           "                            ../share/quillory/Quillory4.mp3 as the package installs it)\n"
           "  --bot-wait SECONDS        wait for a person before a bot opponent joins (default 8)\n"
           "  --no-bots                 never offer a bot opponent\n"
           "  --tournament-seconds N    length of a tournament (default 120)\n"
           "  --redis HOST:PORT         share the queue and the relay with other processes via Redis\n"
           "  --server-id ID            this process's id among those sharing Redis (default random); a\n"
           "                            second live process with the same id refuses to start\n"
           "  --alive-seconds N         with --redis: a process whose heartbeat is this old is taken\n"
           "                            as gone: its waiting players dropped, its tournaments ended\n"
           "                            (default 3)\n"
           "  --max-frame BYTES         largest frame a client may declare (default 16384)\n"
           "  --max-output BYTES        unsent bytes kept for a client before it is dropped (default 65536)\n"
           "  --socket-buffer BYTES     kernel send buffer per connection (default: half of\n"
           "                            --max-output, so a client that does not read holds at most\n"
           "                            about twice --max-output in the server and the kernel)\n"
           "  --idle-timeout SECONDS    close a connection that sends nothing this long (default 60)\n"
           "  --read-timeout SECONDS    close a connection that leaves a frame unfinished this long\n"
           "                            (default 10)\n"
           "  --rate N                  messages a second per connection (default 50)\n"
           "  --burst N                 messages above the rate taken at once (default 100)\n"
           "  --max-connections N       connections served at once (default 20000)\n"
           "  --max-per-address N       connections from one address at once (default 0: no limit)\n"
           "  --log-level LEVEL         error, warn, info or debug (default info)\n"
           "  --help                    this text\n\n"
           "It logs to standard error: matches, tournament ends and problems at info, one line per\n"
           "connection too at debug. SIGTERM or SIGINT drains: new players are refused\n"
           "(SHUTTING_DOWN), running tournaments end with their results, then it exits 0; a second\n"
           "signal exits at once. SIGHUP is ignored (the log is standard error, nothing to reopen).\n";
}

// Reads the arguments from left to right and gives up at the first bad one. An option given twice
// keeps its last value, except --allow-origin, which collects its values, and --leaderboard, which
// collects by ID. --help only sets a flag and parsing goes on, so a bad option after it still
// fails; printing the text is left to the caller.
std::optional<ServerOptions> ServerOptions::parse(int argc, char** argv) {
    ServerOptions options;
    using Setter = std::function<bool(const std::string&)>;
    // The setters capture options by reference. That holds because the table is local to this call
    // and no setter outlives it. A new option with a value needs an entry here, a field in the
    // struct and a line in the help text.
    const std::map<std::string, Setter> withValue = {
        {"--listen",
         [&](const std::string& v) { return parseHostPort(v, options.listenHost, options.listenPort); }},
        {"--ws-listen",
         [&](const std::string& v) {
             return parseHostPort(v, options.webSocketHost, options.webSocketPort);
         }},
        {"--allow-origin",
         [&](const std::string& v) { return options.allowedOrigins.push_back(v), !v.empty(); }},
        {"--metrics",
         [&](const std::string& v) { return parseHostPort(v, options.metricsHost, options.metricsPort); }},
        {"--drain-seconds",
         [&](const std::string& v) { return parseNumber(v, options.drainSeconds, 0, 86400); }},
        {"--port-file", [&](const std::string& v) { return options.portFile = v, !v.empty(); }},
        {"--db", [&](const std::string& v) { return options.dbPath = v, !v.empty(); }},
        {"--word-db", [&](const std::string& v) { return options.wordDbPath = v, !v.empty(); }},
        {"--bot-wait",
         [&](const std::string& v) { return parseNumber(v, options.botWaitSeconds, 0.0, 3600.0); }},
        {"--tournament-seconds",
         [&](const std::string& v) { return parseNumber(v, options.tournamentSeconds, 1, 86400); }},
        {"--redis",
         [&](const std::string& v) { return parseHostPort(v, options.redisHost, options.redisPort); }},
        {"--alive-seconds",
         [&](const std::string& v) { return parseNumber(v, options.aliveSeconds, 0.5, 60.0); }},
        {"--server-id",
         [&](const std::string& v) { return options.serverId = v, !v.empty() && v.size() <= 24; }},
        {"--max-frame",
         [&](const std::string& v) { return parseNumber<uint32_t>(v, options.maxFrame, 64, 1 << 24); }},
        {"--max-output",
         [&](const std::string& v) {
             // The cast makes the shift happen in size_t; the upper bound is 1 GiB.
             return parseNumber<size_t>(v, options.maxOutput, 1024, size_t(1) << 30);
         }},
        {"--socket-buffer",
         [&](const std::string& v) { return parseNumber(v, options.socketBuffer, 0, 1 << 26); }},
        {"--idle-timeout",
         [&](const std::string& v) { return parseNumber(v, options.idleTimeoutSeconds, 0.1, 86400.0); }},
        {"--read-timeout",
         [&](const std::string& v) { return parseNumber(v, options.readTimeoutSeconds, 0.1, 86400.0); }},
        {"--rate", [&](const std::string& v) { return parseNumber(v, options.rate, 0.1, 1e7); }},
        {"--burst", [&](const std::string& v) { return parseNumber(v, options.burst, 1.0, 1e7); }},
        {"--keep-recordings",
         [&](const std::string& v) {
             // The least that can be kept is 1, so 0 is refused and does not switch recording off.
             return parseNumber<int64_t>(v, options.keepRecordings, 1, 1'000'000'000);
         }},
        {"--leaderboard",
         [&](const std::string& v) {
             // Splitting at the last colon lets an ID contain colons itself: "a:b:100" gives the
             // ID "a:b" and the maximum 100.
             const size_t colon = v.rfind(':');
             int64_t maximum = 0;
             // The colon's position is also the length of the ID, so these tests demand 1 to 64
             // bytes. For "leaderboard_level:100000" the colon is at 17 and the number is read
             // from position 18. A missing colon has to be ruled out before the substr, since npos
             // + 1 wraps to 0 and the whole text would be read as the maximum.
             if (colon == std::string::npos || colon == 0 || colon > 64 ||
                 !parseNumber<int64_t>(v.substr(colon + 1), maximum, 0, INT64_MAX)) {
                 return false;
             }
             // Repeating an ID replaces its maximum, while a new ID adds a board.
             options.leaderboards[v.substr(0, colon)] = maximum;
             return true;
         }},
        {"--max-per-address",
         [&](const std::string& v) { return parseNumber<size_t>(v, options.maxPerAddress, 0, 10000000); }},
        {"--max-connections",
         [&](const std::string& v) { return parseNumber<size_t>(v, options.maxConnections, 1, 10000000); }},
        {"--log-level", [&](const std::string& v) { return Log::parseLevel(v, options.logLevel); }},
    };
    // argv[0] is the program's name, so the options start at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // The flags without a value are matched before the table, so that the argument after them
        // is read as the next option.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--no-bots") {
            options.bots = false;
            continue;
        }
        // The match is on the whole argument, so a value has to be an argument of its own: "--rate
        // 50" is found, "--rate=50" is an unknown option.
        auto setter = withValue.find(name);
        if (setter == withValue.end()) {
            std::fprintf(stderr, "quillory-server: unknown option %s (see --help)\n", name.c_str());
            return std::nullopt;
        }
        // The bound is tested first, so argv[i + 1] is not read when the option is the last
        // argument. Whatever follows is taken as the value, even if it begins with dashes.
        if (i + 1 >= argc || !setter->second(argv[i + 1])) {
            std::fprintf(stderr, "quillory-server: %s needs a valid value (see --help)\n", name.c_str());
            return std::nullopt;
        }
        // Steps over the value just used; the loop's own increment steps over the name.
        ++i;
    }
    return options;
}

} // namespace server
