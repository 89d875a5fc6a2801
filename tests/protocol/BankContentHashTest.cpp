/*
 * Checks the SHA-256 code against known digests, then the content hash that is built on it for a
 * word database. The database tests write a small SQLite file, change it with SQL and have
 * BankContentHash read it again from disk. The expected value comes from feeding the same rows by
 * hand, in order, to a second BankContentHash. A last test compares two shipped database files,
 * but only when the environment names their folder.
 */
#include "protocol/BankContentHash.h"
#include "protocol/Sha256.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace protocol;

TEST(Sha256, knownVectors) {
    EXPECT_EQ(Sha256::toHex(Sha256::of("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::toHex(Sha256::of("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes leave too little room in the 64-byte block for the padding and the length, so
    // the digest needs a second block.
    EXPECT_EQ(Sha256::toHex(Sha256::of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // One million letters in pieces of 1000. As 1000 = 15 * 64 + 40, the first piece leaves 40
    // bytes waiting, so update must carry a partial block over to the next call.
    Sha256 million;
    const std::string block(1000, 'a');
    for (int i = 0; i < 1000; ++i) {
        million.update(block);
    }
    EXPECT_EQ(Sha256::toHex(million.finish()),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

namespace {

class BankDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the path, so a leftover file is removed before the tables are created.
        path = (std::filesystem::temp_directory_path() / ("bankhash-" + std::to_string(::getpid()) + ".db"))
                   .string();
        std::filesystem::remove(path);
        run("CREATE TABLE LetterBank (BankLetters TEXT NOT NULL, TimesUsed INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE WordCombos (BankLetters TEXT NOT NULL, RequiredWord TEXT NOT NULL, Word TEXT NOT "
            "NULL,"
            " Difficulty INTEGER NOT NULL);"
            "INSERT INTO LetterBank (BankLetters) VALUES ('AERTSLP'), ('ONIGRST');"
            "INSERT INTO WordCombos VALUES ('AERTSLP', '1', 'PLATES', 2), ('AERTSLP', '0', 'PALE', 2),"
            " ('ONIGRST', '1', 'STRING', 3);");
    }
    void TearDown() override { std::filesystem::remove(path); }

    // Opens and closes its own connection, so the change is in the file before hash() reads it. A
    // failed ASSERT leaves only this function; the calling test goes on.
    void run(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::string hash() {
        std::string error;
        const auto digest = BankContentHash::ofDatabase(path, &error);
        EXPECT_TRUE(digest) << error;
        return digest ? Sha256::toHex(*digest) : "";
    }

    // The stream of the fixture's banks and words, as docs/PROTOCOL.md defines it.
    static void addFixtureRows(BankContentHash& expected) {
        // The order is part of the hash: all banks first, then all words in table order, with the
        // difficulty as text although its column is an integer.
        expected.addBank("AERTSLP");
        expected.addBank("ONIGRST");
        expected.addWord("AERTSLP", "PLATES", "1", "2");
        expected.addWord("AERTSLP", "PALE", "0", "2");
        expected.addWord("ONIGRST", "STRING", "1", "3");
    }

    std::string path;
};

} // namespace

TEST_F(BankDatabase, hashIsTheDocumentedStreamOfRows) {
    BankContentHash expected;
    addFixtureRows(expected);
    EXPECT_EQ(hash(), Sha256::toHex(expected.finish()));
}

TEST_F(BankDatabase, usageCountsDoNotChangeTheHashButContentAndOrderDo) {
    const std::string original = hash();
    run("UPDATE LetterBank SET TimesUsed = 5");
    EXPECT_EQ(hash(), original);
    // Swaps the required flag between two words of one bank, so the words and the number of flags
    // stay the same and only their assignment differs.
    run("UPDATE WordCombos SET RequiredWord = '0' WHERE Word = 'PLATES';"
        "UPDATE WordCombos SET RequiredWord = '1' WHERE Word = 'PALE'");
    const std::string requiredMoved = hash();
    EXPECT_NE(requiredMoved, original);
    // Puts the same two banks back in reverse order. The comparison is with requiredMoved, the
    // state just before, so order is the only difference.
    run("DELETE FROM LetterBank; INSERT INTO LetterBank (BankLetters) VALUES ('ONIGRST'), ('AERTSLP')");
    EXPECT_NE(hash(), requiredMoved);
}

TEST_F(BankDatabase, bonusWordsFollowTheWordsAndChangeTheHash) {
    // Taken before the table exists: BonusWords is optional, and a database without it still has a
    // hash.
    const std::string withoutTable = hash();
    run("CREATE TABLE BonusWords (BankLetters TEXT NOT NULL, Word TEXT NOT NULL);"
        "INSERT INTO BonusWords VALUES ('AERTSLP', 'PLEAT'), ('ONIGRST', 'GRIST');");
    BankContentHash expected;
    addFixtureRows(expected);
    expected.addBonusWord("AERTSLP", "PLEAT");
    expected.addBonusWord("ONIGRST", "GRIST");
    const std::string withBonus = hash();
    EXPECT_EQ(withBonus, Sha256::toHex(expected.finish()));
    EXPECT_NE(withBonus, withoutTable);
    run("DELETE FROM BonusWords WHERE Word = 'GRIST'");
    EXPECT_NE(hash(), withBonus);
}

TEST_F(BankDatabase, missingFileOrTablesGiveNoHash) {
    std::string error;
    EXPECT_FALSE(BankContentHash::ofDatabase(path + ".absent", &error));
    EXPECT_FALSE(error.empty());
    // LetterBank is still there, so one missing required table is enough to get no hash.
    run("DROP TABLE WordCombos");
    EXPECT_FALSE(BankContentHash::ofDatabase(path, &error));
}

TEST(BankContentHashShipped, shippedDatabaseHasAHash) {
    const char* resources = std::getenv("QUILLORY_RESOURCES");
    if (resources == nullptr) {
        GTEST_SKIP() << "QUILLORY_RESOURCES not set";
    }
    const auto mp3 = BankContentHash::ofDatabase(std::string(resources) + "/Quillory4.mp3");
    const auto s3db = BankContentHash::ofDatabase(std::string(resources) + "/Quillory4.s3db");
    ASSERT_TRUE(mp3);
    ASSERT_TRUE(s3db);
    // Compares the hashes of the rows, not the bytes of the files, so the two may differ in layout
    // as long as their content agrees.
    EXPECT_EQ(*mp3, *s3db);
}
