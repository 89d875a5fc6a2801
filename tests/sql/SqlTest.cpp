/*
 * Runs the SQLite wrapper against a real file whose table t starts with the single value 1. Tests
 * insert through mDb and then compare sums: sum() reads on the same connection and sees
 * uncommitted rows, while committedSum() opens a second one and sees only what was committed. The
 * amounts differ so much that a sum tells which inserts survived.
 */
#include "sql/Connection.h"
#include "sql/Savepoint.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>

namespace {

class SqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        mPath =
            (std::filesystem::temp_directory_path() / ("quillory-sql-" + std::to_string(::getpid()) + ".db"))
                .string();
        // The process id keeps parallel runs apart, but ids are reused, so a file left by an
        // earlier run may be in the way.
        std::filesystem::remove(mPath);
        ASSERT_EQ(mDb.open(mPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
        ASSERT_EQ(mDb.exec("CREATE TABLE t(v); INSERT INTO t VALUES (1);"), SQLITE_OK);
    }
    void TearDown() override {
        // Closed before the file is removed, so no open handle is left on it.
        mDb.close();
        std::filesystem::remove(mPath);
    }
    // What another connection reads: only what reached the file.
    int64_t committedSum() {
        sql::Connection other;
        other.open(mPath, SQLITE_OPEN_READONLY);
        int64_t sum = -1;
        // total() gives 0 for a table without rows, where SQL's sum() would give NULL.
        EXPECT_EQ(other.queryInteger("SELECT total(v) FROM t", sum), SQLITE_OK);
        return sum;
    }
    int64_t sum() {
        int64_t value = -1;
        EXPECT_EQ(mDb.queryInteger("SELECT total(v) FROM t", value), SQLITE_OK);
        return value;
    }
    std::string mPath;
    sql::Connection mDb;
};

} // namespace

TEST_F(SqlTest, ATransactionLandsOnlyAtCommitAndRollsBackWhenLeftOpen) {
    {
        sql::Transaction left(mDb);
        ASSERT_TRUE(left.isActive());
        mDb.run("INSERT INTO t VALUES (10)");
        // The insert of 10 is still open, so the other connection reads 1. Leaving the scope
        // without commit() rolls it back.
        EXPECT_EQ(committedSum(), 1);
    }
    EXPECT_FALSE(mDb.inTransaction());
    EXPECT_EQ(sum(), 1);
    sql::Transaction kept(mDb, sql::Transaction::Mode::IMMEDIATE);
    mDb.run("INSERT INTO t VALUES (?)", {int64_t{5}});
    EXPECT_EQ(kept.commit(), SQLITE_OK);
    EXPECT_FALSE(kept.isActive());
    EXPECT_EQ(committedSum(), 6);
}

TEST_F(SqlTest, NestedTransactionsAndSavepointsRollBackOnlyTheirOwnPart) {
    sql::Transaction outer(mDb);
    mDb.run("INSERT INTO t VALUES (2)");
    {
        sql::Transaction inner(mDb); // a savepoint inside outer
        mDb.run("INSERT INTO t VALUES (100)");
    }
    {
        sql::Savepoint part(mDb, "part");
        mDb.run("INSERT INTO t VALUES (1000)");
        // Undoes the 1000 alone; the 2 inserted before the savepoint stays.
        part.rollback();
    }
    {
        sql::Transaction inner(mDb);
        mDb.run("INSERT INTO t VALUES (20)");
        EXPECT_EQ(inner.commit(), SQLITE_OK);
        EXPECT_TRUE(mDb.inTransaction()) << "the outer transaction decides";
        // The inner commit reports success, yet nothing reaches the file until outer commits.
        EXPECT_EQ(committedSum(), 1);
    }
    {
        sql::Savepoint part(mDb, "part");
        mDb.run("INSERT INTO t VALUES (200)");
        EXPECT_EQ(part.release(), SQLITE_OK);
    }
    EXPECT_EQ(outer.commit(), SQLITE_OK);
    EXPECT_EQ(committedSum(), 1 + 2 + 20 + 200);
}

TEST_F(SqlTest, FailuresComeBackAsCodesAndValuesStayValues) {
    // A savepoint name is an identifier and cannot be bound as a value, so an unfit name leaves
    // the savepoint inactive.
    EXPECT_FALSE(sql::Savepoint(mDb, "no; DROP TABLE t").isActive());
    EXPECT_NE(mDb.run("INSERT INTO missing VALUES (1)"), SQLITE_OK);
    EXPECT_NE(mDb.errorMessage().find("missing"), std::string::npos);
    sql::Statement broken = mDb.prepare("SELEC 1");
    EXPECT_FALSE(broken.isValid());
    // Stepping a statement that failed to prepare returns the prepare error again.
    EXPECT_EQ(broken.step(), broken.result());
    EXPECT_NE(broken.result(), SQLITE_OK);

    ASSERT_EQ(
        mDb.run("INSERT INTO t VALUES (?), (?), (?)", {std::string("'); DROP TABLE t; --"), nullptr, 2.5}),
        SQLITE_OK);
    sql::Statement rows = mDb.prepare("SELECT v, typeof(v) FROM t ORDER BY rowid");
    std::vector<std::string> seen;
    while (rows.step() == SQLITE_ROW)
        seen.push_back(rows.columnText(0) + "/" + rows.columnText(1));
    // typeof() shows that bound values keep their types, and the quote and semicolon in the text
    // stay plain data.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"1/integer", "'); DROP TABLE t; --/text", "/null", "2.5/real"}));

    // On a connection that was never opened, calls return error codes and a transaction is
    // inactive from the start.
    sql::Connection closed;
    EXPECT_NE(closed.run("SELECT 1"), SQLITE_OK);
    sql::Transaction none(closed);
    EXPECT_FALSE(none.isActive());
    EXPECT_NE(none.commit(), SQLITE_OK);
    EXPECT_NE(closed.open("/nonexistent-folder/x.db", SQLITE_OPEN_READWRITE), SQLITE_OK);
    EXPECT_FALSE(closed.isOpen());
}
