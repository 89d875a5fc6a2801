// The deployment files as shipped: deploy/nginx.conf run by a real nginx on loopback in front of a
// real quillory-server, and deploy/quillory-server.service checked by systemd-analyze.

#include "HttpProbe.h"
#include "ServerProcess.h"
#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace server;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const char* NGINX = "/usr/sbin/nginx";

// Reads from QUILLORY_SOURCE_DIR, or from the current directory if it is unset. A file that cannot
// be opened gives an empty string, which the replaceAll calls on the result then report.
std::string sourceFile(const std::string& relative) {
    const char* root = std::getenv("QUILLORY_SOURCE_DIR");
    std::ifstream file(fs::path(root != nullptr ? root : ".") / relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // A missing text fails the test, so a shipped file that no longer has the expected line is
    // noticed instead of running with its real ports and paths.
    ASSERT_NE(text.find(from), std::string::npos) << from;
    // Moves on by the length of the new text, so that a replacement containing the old one, such
    // as a longer path ending in it, is not replaced again without end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

// Binds to port 0, for which the system picks a free port, and reads the number back. The socket
// is closed so that nginx can bind that port.
uint16_t freePort() {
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

// deploy/nginx.conf in a main file of its own (paths in a scratch folder, no daemon), listening on
// a free loopback port and proxying /play to the given port; stopped when the object goes.
class Nginx {
public:
    Nginx(const fs::path& folder, const fs::path& site, uint16_t playPort)
        : mFolder(folder), mPort(freePort()) {
        // The listeners, the upstream and the site folder are swapped; the other directives stay
        // as shipped, since they are what is tested.
        std::string siteConf = sourceFile("deploy/nginx.conf");
        replaceAll(siteConf, "    listen 80;\n", "    listen 127.0.0.1:" + std::to_string(mPort) + ";\n");
        replaceAll(siteConf, "    listen [::]:80;\n", "");
        replaceAll(siteConf, "server 127.0.0.1:7478;", "server 127.0.0.1:" + std::to_string(playPort) + ";");
        replaceAll(siteConf, "root /srv/quillory/site;", "root " + site.string() + ";");
        writeFile(folder / "site.conf", siteConf);
        const std::string dir = folder.string();
        // The shipped file is included inside this http block. Pid, logs and temporary folders lie
        // under the scratch folder, so nginx needs no write access to system paths.
        writeFile(folder / "nginx.conf",
                  "worker_processes 1;\npid " + dir + "/nginx.pid;\nerror_log " + dir +
                      "/error.log info;\nevents { worker_connections 128; }\nhttp {\n"
                      "  include /etc/nginx/mime.types;\n  default_type application/octet-stream;\n"
                      "  access_log " +
                      dir + "/access.log;\n  client_body_temp_path " + dir + "/body;\n  proxy_temp_path " +
                      dir + "/proxy;\n  fastcgi_temp_path " + dir + "/fastcgi;\n  uwsgi_temp_path " + dir +
                      "/uwsgi;\n  scgi_temp_path " + dir + "/scgi;\n  include " + dir + "/site.conf;\n}\n");
        // With daemon off nginx stays in the foreground, so mPid is the process to signal and wait
        // for. -e covers errors met before the configuration is read.
        mPid = ServerProcess::spawn(
            {NGINX, "-p", dir, "-c", dir + "/nginx.conf", "-e", dir + "/error.log", "-g", "daemon off;"},
            dir + "/output");
        // A status of 0 means no answer yet. After five seconds the constructor returns anyway,
        // and the test's first request reports the failure with the log.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline && HttpProbe::get(mPort, "/").status == 0) {
            std::this_thread::sleep_for(20ms);
        }
    }
    ~Nginx() {
        // A pid of -1 must never reach kill, which would signal every process it may. Waiting
        // afterwards reaps the child, so nginx is gone before the server behind it is stopped.
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    uint16_t port() const { return mPort; }
    std::string log() const {
        std::ifstream file(mFolder / "error.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    fs::path mFolder;
    uint16_t mPort;
    pid_t mPid = -1;
};

// A site of the shape scripts/web makes: the page, the service worker, the program with its
// precompressed copy, and a pack named by its content.
fs::path writeSite(const fs::path& folder) {
    const fs::path site = folder / "site";
    writeFile(site / "index.html", "<!doctype html><title>Quillory</title>\n");
    writeFile(site / "sw.js", "self.addEventListener('fetch', () => {});\n");
    writeFile(site / "manifest.webmanifest", "{\"name\": \"Quillory\"}\n");
    // The length 8 is given because the text begins with a zero byte, where a plain literal would
    // end.
    writeFile(site / "quillory.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(4000, 'x'));
    // -k keeps the plain file next to the .gz, as the test asks for both forms. The pack gets no
    // .gz, so its gzip answer has to be compressed by nginx.
    std::system(("gzip -9 -n -k " + (site / "quillory.wasm").string()).c_str());
    writeFile(site / "packs" / "common-75d958bcd9dd.pack", std::string(3000, 'p'));
    return site;
}

} // namespace

TEST(Deploy, nginxServesTheSiteAndCarriesAVersusGameOverPlay) {
    if (!fs::exists(NGINX)) {
        GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it)";
    }
    const std::string origin = "https://play.example.org";
    // Port 0 lets the server choose, and webSocketPort tells which. Games last 2 seconds so that
    // the 4-second wait below sees the end, and the long bot wait leaves the second seat to the
    // desktop client.
    ServerProcess server({"--ws-listen", "127.0.0.1:0", "--allow-origin", origin, "--tournament-seconds", "2",
                          "--bot-wait", "30"},
                         "nginx");
    ASSERT_TRUE(server.running()) << server.log();
    const fs::path folder = fs::path(server.directory()) / "nginx";
    Nginx nginx(folder, writeSite(folder), server.webSocketPort());
    ASSERT_EQ(HttpProbe::get(nginx.port(), "/").status, 200) << nginx.log();

    struct Expected {
        const char* path;
        const char* headers;
        const char* contentType;
        const char* cacheControl;
        const char* contentEncoding;
    };
    // Only the pack may be cached for a year (31536000 seconds) unchecked, since new content gets
    // a new name; the others keep their names and must be revalidated.
    const Expected files[] = {
        {"/", "", "text/html", "no-cache", ""},
        {"/sw.js", "", "application/javascript", "no-cache", ""},
        {"/manifest.webmanifest", "", "application/manifest+json", "no-cache", ""},
        {"/quillory.wasm", "Accept-Encoding: gzip\r\n", "application/wasm", "no-cache", "gzip"},
        {"/quillory.wasm", "", "application/wasm", "no-cache", ""},
        {"/packs/common-75d958bcd9dd.pack", "Accept-Encoding: gzip\r\n", "application/octet-stream",
         "public, max-age=31536000, immutable", "gzip"},
    };
    for (const Expected& file : files) {
        const auto response = HttpProbe::get(nginx.port(), file.path, file.headers);
        EXPECT_EQ(response.status, 200) << file.path;
        // A prefix match, so that a charset after the type is allowed.
        EXPECT_EQ(response.header("Content-Type").rfind(file.contentType, 0), 0u)
            << file.path << ": " << response.header("Content-Type");
        EXPECT_EQ(response.header("Cache-Control"), file.cacheControl) << file.path;
        EXPECT_EQ(response.header("Content-Encoding"), file.contentEncoding)
            << file.path << " " << file.headers;
    }
    EXPECT_EQ(HttpProbe::get(nginx.port(), "/missing.js").status, 404);

    // The page's origin is passed through to the server's check.
    HttpProbe stranger;
    ASSERT_TRUE(stranger.connect(nginx.port()));
    stranger.send(HttpProbe::upgradeRequest("https://evil.example"));
    EXPECT_EQ(stranger.readHead(2s).rfind("HTTP/1.1 403", 0), 0u);

    // A browser's player through /play meets a desktop player over TCP.
    TestClient page;
    ASSERT_TRUE(page.connectWebSocket("127.0.0.1", nginx.port(), origin, "/play")) << nginx.log();
    ASSERT_FALSE(page.hello("Pia", server.bankHash()).empty());
    TestClient desk;
    ASSERT_TRUE(desk.connect("127.0.0.1", server.port()));
    ASSERT_FALSE(desk.hello("Dev", server.bankHash()).empty());
    page.send(protocol::FindMatch{});
    // Waiting for MatchQueued fixes the order: the page is in the queue before the desktop player
    // asks.
    ASSERT_TRUE(page.expect<protocol::MatchQueued>(2s));
    desk.send(protocol::FindMatch{});
    const auto start = page.expect<protocol::TournamentStart>(2s);
    ASSERT_TRUE(start && desk.expect<protocol::TournamentStart>(2s));
    // The peer data goes to the opponent, while the reported score counts for the ranking. The
    // desktop player reports none, so the page comes first and the game runs until its time is up.
    page.send(protocol::SendPeerData{start->tournamentId, page.playerId(),
                                     protocol::PeerUpdate{protocol::PeerUpdate::Kind::SCORE, 90}.toBytes()});
    page.send(protocol::ReportScore{start->tournamentId, page.playerId(), 90});
    const auto relayed = desk.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->sender.name, "Pia");
    const auto end = page.expect<protocol::TournamentEnd>(4s);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->reason, protocol::EndReason::TIME_UP);
    EXPECT_EQ(end->ranking[0].playerId, page.playerId());
}

TEST(Deploy, theSystemdUnitPassesSystemdAnalyzeVerify) {
    if (!fs::exists("/usr/bin/systemd-analyze")) {
        GTEST_SKIP() << "systemd-analyze is not installed (scripts/install-deps installs systemd)";
    }
    std::string unit = sourceFile("deploy/quillory-server.service");
    // The unit names the installed program; verify checks that it exists.
    replaceAll(unit, "/usr/bin/quillory-server", ServerProcess::binary());
    const fs::path folder = fs::temp_directory_path() / ("quillory-unit-" + std::to_string(::getpid()));
    writeFile(folder / "quillory-server.service", unit);
    const auto [status, output] = ServerProcess::runCommand(
        {"/usr/bin/systemd-analyze", "verify", (folder / "quillory-server.service").string()});
    EXPECT_EQ(status, 0) << output;
    // Warnings can be printed with an exit status of 0, so the output must be empty as well.
    // EXPECT rather than ASSERT lets the folder be removed after a failure.
    EXPECT_EQ(output, "");
    fs::remove_all(folder);
}
