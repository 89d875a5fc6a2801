// Resource lookup order, the writable area and atomic writes.

#include "EngineFixture.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {
class FilesTest : public EngineFixture {};
} // namespace

// For each search path the resolution folders are tried in order, then the path itself. With
// Assets first, widescreen has no tile.png, retina has one and wins, and only.png falls back to
// the plain folder.
TEST_F(FilesTest, LookupFollowsSearchPathsThenResolutionOrder) {
    writeResource("Assets/tile.png", "plain");
    writeResource("Assets/retina/tile.png", "retina");
    writeResource("Scenes/tile.png", "scenes");
    writeResource("Assets/only.png", "only");
    auto& files = FileUtils::getInstance();
    files.setSearchPaths({"Assets", "Scenes"});
    files.setSearchResolutionsOrder({"widescreen", "retina"});
    const std::string root = mDir + "res/";
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"tile.png", root + "Assets/retina/tile.png"},
        {"only.png", root + "Assets/only.png"},
        {"missing.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
    }
    // With the paths swapped, the plain file in Scenes beats the retina one in Assets: path order
    // outranks resolution.
    files.setSearchPaths({"Scenes", "Assets"});
    EXPECT_EQ(files.getStringFromFile("tile.png"), "scenes");
    EXPECT_TRUE(files.isFileExist("only.png"));
    // A folder does exist under that name, but only regular files count.
    EXPECT_FALSE(files.isFileExist("Assets"));
    // An absolute name is taken as it is.
    EXPECT_EQ(files.fullPathForFilename(root + "Assets/only.png"), root + "Assets/only.png");
    // Reading a missing file gives empty data, so a caller cannot tell it from an empty file by
    // this alone.
    EXPECT_TRUE(files.getDataFromFile("missing.png").empty());
}

TEST_F(FilesTest, WritablePathExistsAndEndsWithASeparator) {
    auto& files = FileUtils::getInstance();
    const std::string path = files.getWritablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(path));
    files.setWritablePath("");
    setenv("XDG_DATA_HOME", (mDir + "xdg").c_str(), 1);
    EXPECT_EQ(files.getWritablePath(), mDir + "xdg/quillory/");
    // The environment belongs to the whole process, so leaving it set would point later tests at a
    // folder that TearDown deletes.
    unsetenv("XDG_DATA_HOME");
}

TEST_F(FilesTest, WritesReplaceTheWholeFileAtOnce) {
    auto& files = FileUtils::getInstance();
    const std::string target = files.getWritablePath() + "save.json";
    EXPECT_TRUE(files.writeStringToFile("first version", target));
    // The second text is shorter on purpose: written over the first without truncating, it would
    // leave "secondversion".
    EXPECT_TRUE(files.writeStringToFile("second", target));
    EXPECT_EQ(files.getStringFromFile(target), "second");
    size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(files.getWritablePath())) {
        leftovers += entry.path().string().find(".tmp") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(leftovers, 0u);
    // Missing folders are not created for the caller; the write fails and says so.
    EXPECT_FALSE(files.writeStringToFile("x", mDir + "no/such/dir/file"));
}

TEST_F(FilesTest, StaleTemporariesAreRemovedAndLiveOnesAndOthersKept) {
    FileUtils& files = FileUtils::getInstance();
    const std::string dir = files.getWritablePath();
    // A child that exits at once supplies a process id that is no longer running. It leaves by
    // _exit so that it does not run the test program's exit handlers, and waitpid is needed
    // because an unreaped child would still hold its id.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string live = std::to_string(getpid());
    const std::vector<std::string> stale = {"Quillory4.mp3.tmp" + dead, "resume.s3db.tmp" + dead,
                                            "resume.s3db.tmp" + dead + "-journal"};
    // Near misses, one rule each: the process is alive, no process id follows .tmp, there is no
    // temporary suffix at all, and the ending after the id is not -journal.
    const std::vector<std::string> kept = {"Quillory4.mp3.tmp" + live, "notes.tmpfile", "resume.s3db",
                                           "resume.s3db.tmp" + dead + "-old"};
    for (const auto& name : stale)
        std::ofstream(dir + name) << "x";
    for (const auto& name : kept)
        std::ofstream(dir + name) << "x";
    EXPECT_EQ(files.removeStaleTemporaries(dir), 3);
    for (const auto& name : stale)
        EXPECT_FALSE(std::filesystem::exists(dir + name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir + name)) << name;
}

TEST_F(FilesTest, ASetAsideFileTakesItsJournalAlongAndOnlyTheLatestIsKept) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.getWritablePath() + "resume.s3db";
    // Two rounds, with the same text in a file and its journal, show that the second pair replaces
    // the first and that the two stay matched.
    for (const char* generation : {"first", "second"}) {
        std::ofstream(path) << generation;
        std::ofstream(path + "-journal") << generation;
        ASSERT_TRUE(files.setAside(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal")); // never played back into a new file
    EXPECT_EQ(files.getStringFromFile(path + ".corrupt"), "second");
    EXPECT_EQ(files.getStringFromFile(path + ".corrupt-journal"), "second");
}
