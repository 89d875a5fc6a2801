/*
 * Checks what WordList accepts and refuses, and that a failed database write leaves nothing
 * behind. Parsing is fed from string streams, with one good list and a table of single bad lines
 * run through the same test body. The load and writer tests need real paths, so they work inside a
 * TempDir.
 */
#include "WordDbTestSupport.h"

#include "WordDatabaseWriter.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using worddb_test::TempDir;

TEST(WordListTest, ReadsWordsAndSizes) {
    std::istringstream in("able\t20\ncat\t10\nzebra\t35\nzebu\t60\n");
    WordList list;
    std::string error;
    ASSERT_TRUE(list.parse(in, error)) << error;
    ASSERT_EQ(list.words().size(), 4u);
    EXPECT_EQ(list.words()[0].text, "able");
    EXPECT_EQ(list.words()[0].size, 20);
    EXPECT_EQ(list.words()[2].size, 35);
    EXPECT_EQ(list.words()[3].size, 60);
}

struct BadLine {
    const char* text;
    const char* why;
};

class WordListBadLineTest : public testing::TestWithParam<BadLine> {};

// Each list has one good line before the bad one, so the error must name line 2.
TEST_P(WordListBadLineTest, RejectsTheLineAndKeepsNothing) {
    // The good line also gives the last two cases something to clash with: a second able is a
    // duplicate, and aardvark sorts before it.
    std::istringstream in(std::string("able\t20\n") + GetParam().text + "\n");
    WordList list;
    std::string error;
    EXPECT_FALSE(list.parse(in, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // The good first line must be gone too: a failed parse may not leave a partial list.
    EXPECT_TRUE(list.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tampered, WordListBadLineTest,
    testing::Values(BadLine{"Boston\t10", "capital"}, BadLine{"can't\t10", "apostrophe"},
                    BadLine{"caf\xc3\xa9\t20", "accent"}, BadLine{"be\t10", "too short"},
                    BadLine{"abundant\t20", "too long"}, BadLine{"bread\t45", "unknown size"},
                    BadLine{"bread\t-10", "negative size"}, BadLine{"bread\t999999999999", "huge size"},
                    BadLine{"bread", "no size"}, BadLine{"bread\t", "empty size"},
                    BadLine{"\t10", "empty word"}, BadLine{"bread\t10\t10", "two tabs"},
                    BadLine{"bread 10", "space"}, BadLine{"bread\t10\r", "carriage return"},
                    BadLine{"", "blank line"}, BadLine{"able\t20", "duplicate"},
                    BadLine{"aardvark\t35", "unsorted"}),
    [](const testing::TestParamInfo<BadLine>& info) {
        // GoogleTest allows no spaces in parameterized test names, so "too short" becomes
        // too_short. Each reason must also stay unique within the suite.
        std::string name = info.param.why;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(WordListTest, RejectsEmptyAndMissingFiles) {
    TempDir dir("worddb-list");
    worddb_test::writeText(dir.file("empty.txt"), "");
    WordList list;
    std::string error;
    EXPECT_FALSE(list.load(dir.file("empty.txt").string(), error));
    EXPECT_FALSE(list.load(dir.file("missing.txt").string(), error));
    // Both loads share the error string, so this shows that the second failure reported its own
    // path.
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
}

TEST(WordDatabaseWriterTest, FailedWriteLeavesNoFile) {
    TempDir dir("worddb-writer");
    // The parent directory is never created, so the writer cannot open its target.
    const auto target = dir.file("no-such-dir") / "words.db";
    std::string error;
    EXPECT_FALSE(WordDatabaseWriter().write({}, target.string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
