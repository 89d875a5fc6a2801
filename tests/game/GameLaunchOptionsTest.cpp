// The game's own command-line options, added to the engine's.

#include "app/GameLaunchOptions.h"

#include "engine/LaunchOptions.h"

#include <gtest/gtest.h>

#include <vector>

using engine::LaunchOptions;

namespace {

// Registration comes before the parse so that the game's options are known, and it runs on each
// call, so it must bear repetition. The program name goes in front because the first argument is
// by convention not an option.
bool parse(std::vector<const char*> args, LaunchOptions& options, std::string& error) {
    GameLaunchOptions::registerAll();
    args.insert(args.begin(), "quillory");
    return LaunchOptions::parse(int(args.size()), args.data(), options, error);
}

TEST(GameLaunchOptionsTest, TheServerAndTheNameAreTheGamesOwn) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--tournament-server", "localhost:7000", "--player-name", "Ann"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    const auto server = GameLaunchOptions::tournamentServer(options);
    // Stops the test here if there is no server, since the next lines dereference it.
    ASSERT_TRUE(server);
    EXPECT_EQ(server->host, "localhost");
    EXPECT_EQ(server->port, 7000);
    EXPECT_EQ(GameLaunchOptions::playerName(options), "Ann");

    // The form with an equals sign works too, and the brackets around an IPv6 address are removed
    // from the host.
    ASSERT_TRUE(parse({"--tournament-server=[::1]:7477"}, options, error)) << error;
    EXPECT_EQ(GameLaunchOptions::tournamentServer(options)->host, "::1");

    LaunchOptions defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_FALSE(GameLaunchOptions::tournamentServer(defaults)) << "the game's own service";
    EXPECT_EQ(GameLaunchOptions::playerName(defaults), "");

    // Each text breaks HOST:PORT differently: no port, an empty host, port 0, a port above 65535,
    // or a letter in the port. An IPv6 address without brackets is refused as well.
    for (const char* bad : {"nohost", "host:", ":7000", "host:0", "host:70000", "host:7x", "::1:80", ""}) {
        LaunchOptions refused;
        EXPECT_FALSE(parse({"--tournament-server", bad}, refused, error)) << bad;
        EXPECT_NE(error.find("expected HOST:PORT"), std::string::npos) << bad << ": " << error;
    }
}

TEST(GameLaunchOptionsTest, HelpListsTheGamesOptionsAndCommands) {
    // Repeated here so that the test also passes when run alone.
    GameLaunchOptions::registerAll();
    const std::string help = LaunchOptions::helpText();
    for (const char* line : {"--tournament-server HOST:PORT", "--player-name NAME", "spell WORD", "wait S"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

} // namespace
